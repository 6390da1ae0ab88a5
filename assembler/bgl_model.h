#pragma once
// The content of an airport directory BGL file, with every value already
// in the file's units, and the conversions between degrees and those units.

#include "assembler/payload_bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeb::scasm {

inline constexpr std::uint32_t extended_header_magic = 0x87654321;
inline constexpr std::uint32_t header_size = 0xA8;

inline constexpr std::uint32_t kind_aplocation = 0x10001;
inline constexpr std::uint32_t kind_setuploc = 0x10005;
inline constexpr std::uint32_t kind_icao_id = 0x10006;
inline constexpr std::uint32_t kind_frequency = 0x20001;

inline constexpr std::uint32_t name_region = 0x10001;
inline constexpr std::uint32_t name_country = 0x20001;
inline constexpr std::uint32_t name_state = 0x30001;
inline constexpr std::uint32_t name_city = 0x40001;
inline constexpr std::uint32_t name_airport = 0x50001;

struct record {
    std::uint32_t kind = 0;
    payload_bytes payload;  // the payload bytes as the file holds them
    friend bool operator==(const record&, const record&) = default;
};

struct container {
    std::uint32_t kind = 1;
    std::uint32_t number = 0;
    std::vector<record> records;
    friend bool operator==(const container&, const container&) = default;
};

struct name_entry {
    std::uint32_t kind = 0;
    std::uint32_t value = 0;  // for AIRPORT: the container number
    std::string name;         // Windows-1252, without the NUL
    friend bool operator==(const name_entry&, const name_entry&) = default;
};

struct name_list {
    std::uint16_t language = 0x409;
    std::vector<name_entry> entries;
    friend bool operator==(const name_list&, const name_list&) = default;
};

// The header words that an airport directory file does not use: copied
// from other files, written as given (zero in our own files).
struct header_words {
    std::uint32_t product_id = 0;          // 0x90
    std::uint32_t build = 0;               // 0x94
    std::uint32_t data_pointer_count = 0;  // 0x98
    std::uint32_t band_list = 0;           // 0xA0
    std::uint32_t object_list = 0;         // 0xA4
    friend bool operator==(const header_words&, const header_words&) = default;
};

struct bgl_model {
    std::uint16_t world_set = 1;
    std::int32_t north = 0;  // meter units
    std::int32_t south = 0;
    std::uint32_t east = 0;  // pseudodegrees
    std::uint32_t west = 0;
    header_words words;
    // The file id to write; empty: derived from the content.
    std::optional<std::array<std::uint8_t, 16>> id;
    std::optional<std::string> copyright;
    std::vector<container> containers;
    std::vector<name_list> name_lists;
    friend bool operator==(const bgl_model&, const bgl_model&) = default;
};

// Units (degrees are signed: north and east positive).
std::int32_t latitude_units(double degrees);            // meter units
std::uint32_t longitude_pseudodegrees(double degrees);  // degrees x 2^32 / 360 mod 2^32
std::int64_t latitude_record(double degrees);           // meter units x 2^32, low 16 bits zero
std::uint64_t longitude_record(double degrees);         // degrees / 360 x 2^64, low 16 bits zero
std::int64_t altitude_record(double metres);            // metres x 2^32, low 16 bits zero
std::uint32_t heading_units(double degrees);            // degrees / 360 x 2^32
std::uint32_t frequency_bcd(std::uint32_t hundred_hertz);

double degrees_of_latitude_units(std::int32_t units);
double degrees_of_longitude_pseudodegrees(std::uint32_t units);  // -180 < result <= 180
double degrees_of_latitude_record(std::int64_t value);
double degrees_of_longitude_record(std::uint64_t value);          // -180 < result <= 180
double metres_of_altitude_record(std::int64_t value);
double degrees_of_heading(std::uint32_t units);
std::optional<std::uint32_t> hundred_hertz_of_bcd(std::uint32_t bcd);

// Little-endian field access on byte texts; the writers inline, since a
// large file is laid out from millions of them.
inline void put_u16(std::string& out, std::uint16_t v)
{
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.append(bytes, 2);
}
inline void put_u32(std::string& out, std::uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out.append(bytes, 4);
}
inline void put_u64(std::string& out, std::uint64_t v)
{
    put_u32(out, static_cast<std::uint32_t>(v));
    put_u32(out, static_cast<std::uint32_t>(v >> 32));
}
// The same into a buffer: where the value ends.
inline char* put_u32(char* out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i, v >>= 8)
        *out++ = static_cast<char>(v & 0xFF);
    return out;
}
inline char* put_u64(char* out, std::uint64_t v)
{
    return put_u32(put_u32(out, static_cast<std::uint32_t>(v)), static_cast<std::uint32_t>(v >> 32));
}
std::uint16_t get_u16(std::string_view in, std::size_t at);
std::uint32_t get_u32(std::string_view in, std::size_t at);
std::uint64_t get_u64(std::string_view in, std::size_t at);

}  // namespace zeb::scasm
