#include "assembler/bgl_model.h"

#include <algorithm>
#include <cmath>

namespace zeb::scasm {
namespace {

constexpr double meter_units_per_degree = 10001750.0 / 90.0;
constexpr double two_16 = 65536.0;
constexpr double two_32 = 4294967296.0;
constexpr double two_48 = 281474976710656.0;

// A value modulo 2^bits, from a double that may be negative.
std::uint64_t wrapped(double value, double modulus)
{
    double r = std::fmod(std::nearbyint(value), modulus);
    if (r < 0)
        r += modulus;
    return static_cast<std::uint64_t>(r) % static_cast<std::uint64_t>(modulus);
}

// A whole number of 2^-16 steps as the 64-bit field with 16 more zero
// bits below it; values beyond the field wrap as the field would.
std::int64_t shifted_field(double steps)
{
    const double whole = std::nearbyint(steps);
    const auto bits = std::fabs(whole) < 9.2e18 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(whole))
                                                : std::uint64_t{0};
    return static_cast<std::int64_t>(bits << 16);
}

double signed_degrees(double fraction_of_turn)
{
    double degrees = fraction_of_turn * 360.0;
    if (degrees > 180.0)
        degrees -= 360.0;
    return degrees;
}

}  // namespace

std::int32_t latitude_units(double degrees)
{
    const double units = std::nearbyint(degrees * meter_units_per_degree);
    // Beyond the field (never from a real position): the nearest end.
    return static_cast<std::int32_t>(std::clamp(units, -2147483648.0, 2147483647.0));
}

std::uint32_t longitude_pseudodegrees(double degrees)
{
    return static_cast<std::uint32_t>(wrapped(degrees * two_32 / 360.0, two_32));
}

std::int64_t latitude_record(double degrees)
{
    return shifted_field(degrees * meter_units_per_degree * two_16);
}

std::uint64_t longitude_record(double degrees)
{
    return wrapped(degrees / 360.0 * two_48, two_48) << 16;
}

std::int64_t altitude_record(double metres)
{
    return shifted_field(metres * two_16);
}

std::uint32_t heading_units(double degrees)
{
    return static_cast<std::uint32_t>(wrapped(degrees / 360.0 * two_32, two_32));
}

std::uint32_t frequency_bcd(std::uint32_t hundred_hertz)
{
    std::uint32_t bcd = 0;
    for (int shift = 0; shift < 32 && hundred_hertz > 0; shift += 4) {
        bcd |= (hundred_hertz % 10) << shift;
        hundred_hertz /= 10;
    }
    return bcd;
}

double degrees_of_latitude_units(std::int32_t units)
{
    return units / meter_units_per_degree;
}

double degrees_of_longitude_pseudodegrees(std::uint32_t units)
{
    return signed_degrees(units / two_32);
}

double degrees_of_latitude_record(std::int64_t value)
{
    // The whole units of the record, cut as the file's readers cut them.
    return static_cast<double>(value / 65536) / two_16 / meter_units_per_degree;  // NOLINT(bugprone-integer-division)
}

double degrees_of_longitude_record(std::uint64_t value)
{
    return signed_degrees(static_cast<double>(value >> 16) / two_48);
}

double metres_of_altitude_record(std::int64_t value)
{
    return static_cast<double>(value / 65536) / two_16;  // NOLINT(bugprone-integer-division): whole units as above
}

double degrees_of_heading(std::uint32_t units)
{
    return units / two_32 * 360.0;
}

std::optional<std::uint32_t> hundred_hertz_of_bcd(std::uint32_t bcd)
{
    std::uint32_t value = 0;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const std::uint32_t digit = (bcd >> shift) & 0xF;
        if (digit > 9)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::uint16_t get_u16(std::string_view in, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at])
                                      | (static_cast<unsigned char>(in[at + 1]) << 8));
}

std::uint32_t get_u32(std::string_view in, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint64_t get_u64(std::string_view in, std::size_t at)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace zeb::scasm
