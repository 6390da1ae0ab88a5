#include "assembler/bgl_reader.h"

#include <cstring>
#include <map>

namespace zeb::scasm {
namespace {

struct refused {
    std::string problem;
};

void need(bool condition, const char* problem)
{
    if (!condition)
        throw refused{problem};
}

bool all_zero(const std::string& bytes, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] != '\0')
            return false;
    return true;
}

// Reads the containers between `from` and `to`; returns container offsets.
std::map<std::uint32_t, std::uint32_t> read_containers(const std::string& bytes, std::size_t at,
                                                       std::size_t to, bgl_model& model)
{
    std::map<std::uint32_t, std::uint32_t> numbers_by_offset;
    while (at < to) {
        need(to - at >= 16, "a container header runs past its area");
        need(get_u32(bytes, at) == 1, "a container does not begin with the value 1");
        const std::uint32_t count = get_u32(bytes, at + 4);
        need(count >= 8 && count <= to - at - 16, "a container's size runs past its area");
        container c{get_u32(bytes, at + 8), get_u32(bytes, at + 12), {}};
        std::size_t p = at + 16;
        const std::size_t end = p + count;
        for (;;) {
            need(end - p >= 8, "a container record runs past its container");
            const std::uint32_t kind = get_u32(bytes, p);
            const std::uint32_t length = get_u32(bytes, p + 4);
            if (kind == 0 && length == 0) {
                need(p + 8 == end, "data follows a container's terminator");
                break;
            }
            need(length <= end - p - 8, "a container record runs past its container");
            c.records.push_back({kind, bytes.substr(p + 8, length)});
            p += 8 + length;
        }
        for (const auto& [offset, number] : numbers_by_offset)
            need(number != c.number, "two containers have the same number");
        numbers_by_offset.emplace(static_cast<std::uint32_t>(at), c.number);
        model.containers.push_back(std::move(c));
        at = end;
    }
    return numbers_by_offset;
}

void read_name_lists(const std::string& bytes, std::size_t at,
                     const std::map<std::uint32_t, std::uint32_t>& numbers_by_offset, bgl_model& model)
{
    while (at < bytes.size()) {
        need(bytes.size() - at >= 24, "a name list header runs past the end of the file");
        need(get_u32(bytes, at) == 0x00030001, "a name list does not begin with 0x00030001");
        const std::uint32_t count = get_u32(bytes, at + 4);
        need(count >= 16 && count <= bytes.size() - at - 8, "a name list runs past the end of the file");
        name_list list{get_u16(bytes, at + 8), {}};
        need(all_zero(bytes, at + 0x0A, at + 0x14), "a name list's reserved bytes are not zero");
        const std::uint32_t entries = get_u32(bytes, at + 0x14);
        const std::size_t end = at + 8 + count;
        std::size_t p = at + 0x18;
        for (std::uint32_t i = 0; i < entries; ++i) {
            need(end - p >= 16, "a name entry runs past its name list");
            const std::uint32_t length = get_u32(bytes, p + 4);
            need(get_u32(bytes, p) == 0, "a name entry does not begin with zero");
            need(length >= 9 && length <= end - p - 8, "a name entry runs past its name list");
            name_entry e{get_u32(bytes, p + 8), get_u32(bytes, p + 12), {}};
            const std::string field = bytes.substr(p + 16, length - 8);
            const std::size_t nul = field.find('\0');
            need(nul != std::string::npos, "a name is not ended by a NUL");
            need(field.size() == (nul + 4) / 4 * 4 && all_zero(field, nul, field.size()),
                 "a name is not padded with zeros to a multiple of 4 bytes");
            e.name = field.substr(0, nul);
            if (e.kind == name_airport) {
                const auto found = numbers_by_offset.find(e.value);
                need(found != numbers_by_offset.end(), "an AIRPORT entry points at no container");
                e.value = found->second;
            }
            list.entries.push_back(std::move(e));
            p += 8 + length;
        }
        need(p == end, "a name list's size does not match its entries");
        model.name_lists.push_back(std::move(list));
        at = end;
    }
}

}  // namespace

bgl_reading read_bgl(const std::string& bytes)
{
    bgl_reading reading;
    try {
        need(bytes.size() >= header_size, "the file is shorter than a BGL header");
        need(get_u32(bytes, 0x76) == extended_header_magic,
             "no extended header: this is not an airport directory BGL file");
        bgl_model model;
        model.world_set = get_u16(bytes, 0);
        model.north = static_cast<std::int32_t>(get_u32(bytes, 2));
        model.south = static_cast<std::int32_t>(get_u32(bytes, 6));
        model.east = get_u32(bytes, 0x0A);
        model.west = get_u32(bytes, 0x0E);
        need(all_zero(bytes, 0x12, 0x76) && all_zero(bytes, 0x7A, 0x80), "reserved header bytes are not zero");
        std::memcpy(reading.id.data(), bytes.data() + 0x80, reading.id.size());
        model.words = {get_u32(bytes, 0x90), get_u32(bytes, 0x94), get_u32(bytes, 0x98), get_u32(bytes, 0xA0),
                       get_u32(bytes, 0xA4)};
        reading.name_list_offset = get_u32(bytes, 0x9C);
        const std::size_t names = reading.name_list_offset;
        need(names == 0 || (names >= header_size && names < bytes.size()),
             "the name list offset lies outside the file");
        const std::size_t containers_end = names == 0 ? bytes.size() : names;

        std::size_t at = header_size;
        if (at < containers_end && !(containers_end - at >= 4 && get_u32(bytes, at) == 1)) {
            const std::size_t nul = bytes.find('\0', at);
            need(nul != std::string::npos && nul < containers_end, "the copyright text is not ended by a NUL");
            model.copyright = bytes.substr(at, nul - at);
            at = nul + 1;
        }
        const auto numbers_by_offset = read_containers(bytes, at, containers_end, model);
        if (names != 0)
            read_name_lists(bytes, names, numbers_by_offset, model);
        reading.model = std::move(model);
    } catch (const refused& r) {
        reading.problem = r.problem;
    }
    return reading;
}

}  // namespace zeb::scasm
