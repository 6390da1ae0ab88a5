// The commands of the scenery language, one function each, as one part
// of the source meets them.
#include "assembler/part_parser.h"

#include "base/field_rules.h"
#include "base/number_scanner.h"
#include "base/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zeb::scasm {

// The most frequent commands of a source first: they are looked up in turn.
const std::pair<std::string_view, parser::handler> parser::commands[] = {
    {"setuploc", &parser::setuploc},
    {"nameentry", &parser::plain_name_entry},
    {"container", &parser::container_start},
    {"endc", &parser::container_end},
    {"aplocation", &parser::aplocation},
    {"icao_id", &parser::icao_id},
    {"frequency", &parser::frequency},
    {"header", &parser::header},
    {"latrange", &parser::lat_range},
    {"copyright", &parser::copyright},
    {"rawcopyright", &parser::raw_copyright},
    {"headerwords", &parser::header_words},
    {"headerbounds", &parser::header_bounds},
    {"fileid", &parser::file_id},
    {"rawrecord", &parser::raw_record},
    {"namelist", &parser::name_list_start},
    {"endnl", &parser::name_list_end},
    {"rawnameentry", &parser::raw_name_entry},
};

// Reports a wrong number of parameters and returns false. Handlers index c.parameters only after
// this has returned true, so the check must stay in front of the first access.
bool parser::expect_count(const command& c, std::size_t count)
{
    if (!c.has_parentheses && count > 0) {
        error(c, "parameters in parentheses expected");
        return false;
    }
    if (c.parameters.size() != count) {
        error(c, "expects " + std::to_string(count) + " parameter" + (count == 1 ? "" : "s") + ", found "
                     + std::to_string(c.parameters.size()));
        return false;
    }
    return true;
}

// The error names the command as written, so one check serves each kind of record. It stands first
// in the handlers' conditions, so a misplaced record gets this error alone and not a second one
// about its parameters.
bool parser::in_container(const command& c)
{
    if (!open_container_) {
        error(c, c.name + " outside a Container");
        return false;
    }
    return true;
}

// header_seen_ is set even by a Header with faulty parameters, so such a Header does not bring a
// second error here for each command that depends on it.
bool parser::after_header_outside_blocks(const command& c)
{
    if (header_seen_ && !open_container_ && !open_list_)
        return true;
    error(c, c.name + " must follow Header, outside the blocks");
    return false;
}

// Both limits are inclusive, and a failure is reported here, so callers just return. They rely on
// the limits when they narrow the result: 0xFFFF as `high` makes a cast to 16 bits lossless. With
// `out_of_range` given, text that is no number gets the range message too.
std::optional<long long> parser::whole_parameter(const command& c, std::size_t index, long long low, long long high,
                                                 std::string_view invalid, std::string_view out_of_range)
{
    const std::string_view p = c.parameters[index];
    const auto value = whole_number(p);
    if (value && *value >= low && *value <= high)
        return value;
    if (!out_of_range.empty())
        error(c, std::string(out_of_range) + " out of range (" + std::to_string(low) + " to " + std::to_string(high)
                     + "): " + std::string(p));
    else
        error(c, "invalid " + std::string(invalid) + " \"" + std::string(p) + "\"");
    return std::nullopt;
}

std::optional<std::uint32_t> parser::hex_parameter(const command& c, std::size_t index, std::string_view what)
{
    const auto value = hex_word(c.parameters[index]);
    if (!value)
        error(c, "invalid " + std::string(what) + " \"" + std::string(c.parameters[index]) + "\"");
    return value;
}

// Checks and encodes one parameter after another into a local buffer. The record and its position
// are stored only at the end, so a faulty command leaves neither a partial record nor a wider
// bounding box.
void parser::position_record(command& c, std::uint32_t kind)
{
    // Both kinds start with latitude, longitude and elevation; a setup adds heading, entry kind,
    // runway type and runway number, which makes 7 parameters instead of 3.
    const bool setup = kind == kind_setuploc;
    if (!in_container(c) || !expect_count(c, setup ? 7 : 3))
        return;
    std::string cause;
    const auto lat = coordinate(c.parameters[0], coordinate_axis::latitude, cause);
    if (!lat)
        return error(c, cause);
    if (std::fabs(*lat) > 90)
        return error(c, "latitude out of range (90 degrees at most): " + std::string(c.parameters[0]));
    const auto lon = coordinate(c.parameters[1], coordinate_axis::longitude, cause);
    if (!lon)
        return error(c, cause);
    if (std::fabs(*lon) > 180)
        return error(c, "longitude out of range (180 degrees at most): " + std::string(c.parameters[1]));
    const auto elevation = number(c.parameters[2]);
    if (!elevation)
        return error(c, "invalid elevation \"" + std::string(c.parameters[2]) + "\"");
    if (!elevation_range.holds(*elevation))
        return error(c, "elevation out of range (-32768 to 32767 metres): " + std::string(c.parameters[2]));
    // Three 64-bit values take 24 bytes, and the four 32-bit ones of a setup bring that to 40.
    // payload_bytes::in_place must be no smaller, since nothing here checks `end` against the
    // size.
    char bytes[payload_bytes::in_place];  // no heap block for each record
    char* end = put_u64(bytes, static_cast<std::uint64_t>(latitude_record(*lat)));
    end = put_u64(end, longitude_record(*lon));
    end = put_u64(end, static_cast<std::uint64_t>(altitude_record(*elevation)));
    if (setup) {
        const auto heading = number(c.parameters[3]);
        if (!heading)
            return error(c, "invalid heading \"" + std::string(c.parameters[3]) + "\"");
        if (!heading_in_range(*heading))
            return error(c, "heading out of range (0 to below 360): " + std::string(c.parameters[3]));
        // No range text is passed, so a number above 65535 is reported as an invalid entry kind,
        // in the same words as text that is no number.
        const auto entry = whole_parameter(c, 4, 0, 0xFFFF, "entry kind");
        if (!entry)
            return;
        const auto type = whole_parameter(c, 5, static_cast<long long>(runway_type_range.lowest),
                                          static_cast<long long>(runway_type_range.highest), "runway type", "runway type");
        if (!type)
            return;
        const auto runway = whole_parameter(c, 6, static_cast<long long>(runway_number_range.lowest),
                                            static_cast<long long>(runway_number_range.highest), "runway number",
                                            "runway number");
        if (!runway)
            return;
        // Written only once all four values have passed their checks, in the order of the
        // parameters. This order is the layout of the record.
        end = put_u32(end, heading_units(*heading));
        end = put_u32(end, static_cast<std::uint32_t>(*entry));
        end = put_u32(end, static_cast<std::uint32_t>(*type));
        end = put_u32(end, static_cast<std::uint32_t>(*runway));
    }
    // Widens the extents from which finish() computes the model's bounds. This has to stay behind
    // the last check, or a rejected position would count.
    position_lats_.take(*lat);
    position_lons_.take(*lon);
    open_records_.push_back({kind, payload_bytes::in_place_of(bytes, static_cast<std::size_t>(end - bytes))});
}

// Checks the place of Header, then finds the handler by the lower-case key. A misplaced or missing
// Header does not stop the command from being handled, so a source that begins with an unknown
// word gets two errors: Header missing and unknown command.
void parser::handle(command& c)
{
    const bool first = !any_command_;
    any_command_ = true;
    const bool is_header = std::string_view(c.key) == "header";
    if (is_header && !first)
        error(c, "Header must be the first command");
    else if (!is_header && first)
        error(c, "Header missing: the source must begin with Header");
    // The first match ends the search, so a key listed twice in the table would reach only its
    // first handler.
    for (const auto& [key, function] : commands)
        if (key == c.key)
            return (this->*function)(c);
    error(c, "unknown command");
}

void parser::header(command& c)
{
    if (header_seen_)
        return error(c, "Header given twice");
    // Set before the parameters are checked: a faulty Header still counts as given, and a later
    // one is reported as a repeat.
    header_seen_ = true;
    if (!expect_count(c, 5))
        return;
    const auto type = whole_parameter(c, 0, 0, 0xFFFF, "type");
    if (!type)
        return;
    result_.model.world_set = static_cast<std::uint16_t>(*type);
    std::string cause;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto lat = coordinate(c.parameters[1 + i], coordinate_axis::latitude, cause);
        if (!lat)
            return error(c, cause);
        // Values beyond the poles are cut and not reported, unlike those of a record: 95 becomes
        // 90. The two latitudes may come in either order, because finish() takes the larger and
        // the smaller of them.
        header_lat_[i] = std::clamp(*lat, -90.0, 90.0);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const auto lon = coordinate(c.parameters[3 + i], coordinate_axis::longitude, cause);
        if (!lon)
            return error(c, cause);
        header_lon_[i] = std::clamp(*lon, -180.0, 180.0);
    }
}

// The two latitudes are checked for their form only and stored nowhere. The command may also stand
// inside a block, since only the Header is asked for.
void parser::lat_range(command& c)
{
    if (!header_seen_)
        return error(c, "LatRange must follow Header");
    if (!expect_count(c, 2))
        return;
    std::string cause;
    for (const std::string_view p : c.parameters)
        if (!coordinate(p, coordinate_axis::latitude, cause))
            return error(c, cause);
}

void parser::copyright(command& c)
{
    if (open_container_ || open_list_)
        return error(c, "CopyRight inside a block");
    const std::string_view text = trimmed(c.raw);
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and be
    // taken for a control character.
    if (std::any_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        return error(c, "control characters in the copyright text");
    result_.model.copyright = std::string(text);
}

void parser::raw_copyright(command& c)
{
    if (open_container_ || open_list_)
        return error(c, "RawCopyRight inside a block");
    if (!expect_count(c, 1))
        return;
    auto text = hex_bytes(c.parameters[0]);
    if (!text || text->find('\0') != std::string::npos)
        return error(c, "invalid copyright: hexadecimal digits without 00 expected");
    result_.model.copyright = std::move(*text);
}

void parser::header_words(command& c)
{
    if (!after_header_outside_blocks(c) || !expect_count(c, 5))
        return;
    // Collected here first, so that a bad word among the five leaves the model's words and
    // words_given_ as they were.
    std::uint32_t values[5] = {};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto v = hex_parameter(c, i, "header word");
        if (!v)
            return;
        values[i] = *v;
    }
    result_.model.words = {values[0], values[1], values[2], values[3], values[4]};
    words_given_ = true;
}

void parser::header_bounds(command& c)
{
    if (!after_header_outside_blocks(c) || !expect_count(c, 4))
        return;
    std::array<std::uint32_t, 4> values{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto v = hex_parameter(c, i, "bound");
        if (!v)
            return;
        values[i] = *v;
    }
    // Kept aside in the order north, south, east, west. finish() puts them in place of the bounds
    // it computes, so it does not matter whether the command comes before or after the containers.
    fixed_bounds_ = values;
}

void parser::file_id(command& c)
{
    if (!after_header_outside_blocks(c) || !expect_count(c, 1))
        return;
    const auto bytes = hex_bytes(c.parameters[0]);
    // Two digits make a byte, so 32 digits give the 16 bytes of the id, stored in the order
    // written.
    if (!bytes || bytes->size() != 16)
        return error(c, "a file id of 32 hexadecimal digits expected");
    std::array<std::uint8_t, 16> id{};
    for (std::size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<std::uint8_t>((*bytes)[i]);
    result_.model.id = id;
}

// At most one block is open at a time: an open container is closed here, and an open name list
// makes the command fail. If a parameter is bad no container opens, and the records that follow
// are reported as outside one.
void parser::container_start(command& c)
{
    if (open_container_) {
        // A command made up for the report, so that the error carries the line where the container
        // was opened and not the line of the new one.
        error({open_container_line_, "Container", {}, {}, {}, true}, "Container not closed");
        close_container();
    }
    if (open_list_)
        return error(c, "Container inside a NameList");
    if (!expect_count(c, 2))
        return;
    const auto kind = whole_parameter(c, 0, 0, 0xFFFFFFFFLL, "container kind");
    if (!kind)
        return;
    const auto number_value = whole_parameter(c, 1, 0, 0xFFFFFFFFLL, "container number");
    if (!number_value)
        return;
    // A repeated number is an error, but the container is opened all the same, so its records are
    // still checked and its EndC finds its match.
    if (!container_numbers_.insert(static_cast<std::uint32_t>(*number_value)).second)
        error(c, "container number " + std::string(c.parameters[1]) + " given twice");
    result_.model.containers.push_back(
        {static_cast<std::uint32_t>(*kind), static_cast<std::uint32_t>(*number_value), {}});
    // An index and not a pointer, since a later push_back may move the containers in memory.
    open_container_ = result_.model.containers.size() - 1;
    open_container_line_ = c.line;
}

void parser::container_end(command& c)
{
    if (!open_container_)
        return error(c, "EndC without a Container");
    close_container();
}

// Requires an open container. Records gather in open_records_ and move over in one go, so the
// container's vector is allocated once, for the known count. Clearing is essential: the records
// left behind would otherwise go into the next container as well.
void parser::close_container()
{
    std::vector<record>& records = result_.model.containers[*open_container_].records;
    records.reserve(open_records_.size());
    std::move(open_records_.begin(), open_records_.end(), std::back_inserter(records));
    open_records_.clear();
    open_container_.reset();
}

void parser::icao_id(command& c)
{
    if (!in_container(c) || !expect_count(c, 1))
        return;
    std::string bytes(c.parameters[0]);
    // The terminating NUL is part of the payload and counts in its length: a four-letter id takes
    // five bytes.
    bytes += '\0';
    open_records_.push_back({kind_icao_id, bytes});
}

void parser::frequency(command& c)
{
    if (!in_container(c) || !expect_count(c, 2))
        return;
    const auto value = whole_number(c.parameters[0]);
    if (!value)
        return error(c, "invalid frequency \"" + std::string(c.parameters[0]) + "\"");
    // The value is in units of 100 Hz.
    if (!frequency_range.holds(static_cast<double>(*value) / 10000.0))
        return error(c, "frequency out of range (108.000 to 137.000 MHz): " + std::string(c.parameters[0]));
    std::uint32_t kind = 0;
    // The word is accepted in any case and stands for 1; any other kind is given as a number from
    // 0 to 65535.
    if (ascii_lowered(c.parameters[1]) == "atis") {
        kind = 1;
    } else if (const auto k = whole_number(c.parameters[1]); k && *k >= 0 && *k <= 0xFFFF) {
        kind = static_cast<std::uint32_t>(*k);
    } else {
        return error(c, "unknown frequency kind \"" + std::string(c.parameters[1]) + "\"");
    }
    std::string bytes;
    put_u32(bytes, frequency_bcd(static_cast<std::uint32_t>(*value)));
    put_u32(bytes, kind);
    open_records_.push_back({kind_frequency, bytes});
}

// Stores kind and payload as given, without interpreting them. A position inside such a payload
// therefore does not widen the bounds computed in finish().
void parser::raw_record(command& c)
{
    if (!in_container(c) || !expect_count(c, 2))
        return;
    const auto kind = hex_parameter(c, 0, "record kind");
    if (!kind)
        return;
    auto payload = hex_bytes(c.parameters[1]);
    if (!payload)
        return error(c, "invalid payload: an even number of hexadecimal digits expected");
    open_records_.push_back({*kind, *payload});
}

// Reports each open block at the line where it began and closes it, keeping what it already holds.
// Reading then goes on as if the end command had been there.
void parser::close_open_blocks()
{
    if (open_container_) {
        error({open_container_line_, "Container", {}, {}, {}, true}, "Container not closed");
        close_container();
    }
    if (open_list_) {
        error({open_list_line_, "NameList", {}, {}, {}, true}, "NameList not closed");
        open_list_.reset();
    }
}

void parser::name_list_start(command& c)
{
    close_open_blocks();
    if (!expect_count(c, 1))
        return;
    unsigned language = 0;
    const std::string_view p = c.parameters[0];
    const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), language, 16);
    // The end check refuses trailing text: "409" gives 0x409, while "0x409" stops at the "x" and
    // fails. Values that fit an unsigned but not the 16-bit field are caught by the last
    // condition.
    if (ec != std::errc() || end != p.data() + p.size() || language > 0xFFFF)
        return error(c, "invalid language \"" + std::string(p) + "\"");
    result_.model.name_lists.push_back({static_cast<std::uint16_t>(language), {}});
    open_list_ = result_.model.name_lists.size() - 1;
    open_list_line_ = c.line;
}

void parser::name_list_end(command& c)
{
    if (!open_list_)
        return error(c, "EndNL without a NameList");
    result_.model.name_lists[*open_list_].entries.shrink_to_fit();
    open_list_.reset();
}

// Turns the kind word into its code and takes the quotes off the name; name_entry() then checks
// and stores the entry, as it does for RawNameEntry.
void parser::plain_name_entry(command& c)
{
    if (!open_list_)
        return error(c, "NameEntry outside a NameList");
    if (!expect_count(c, 3))
        return;
    static const std::pair<const char*, std::uint32_t> kinds[] = {
        {"region", name_region}, {"country", name_country}, {"state", name_state},
        {"city", name_city}, {"airport", name_airport},
    };
    std::uint32_t kind = 0;
    for (const auto& [word, code] : kinds)
        if (c.parameters[0].size() == std::strlen(word) && starts_with_ignoring_case(c.parameters[0], word))
            kind = code;
    // Zero marks a word that was not found, so no code in the table may be 0.
    if (kind == 0)
        return error(c, "unknown name kind \"" + std::string(c.parameters[0]) + "\"");
    const std::string_view quoted = c.parameters[2];
    // The size test comes first for a reason: a lone double quote is both front and back, and
    // size() - 2 would wrap around. Two quotes with nothing between them give an empty name.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return error(c, "name in double quotes expected");
    name_entry(c, kind, std::string(trimmed(quoted.substr(1, quoted.size() - 2))));
}

void parser::raw_name_entry(command& c)
{
    if (!open_list_)
        return error(c, "RawNameEntry outside a NameList");
    if (!expect_count(c, 3))
        return;
    const auto kind = hex_parameter(c, 0, "name kind");
    if (!kind)
        return;
    auto name = hex_bytes(c.parameters[2]);
    if (!name)
        return error(c, "invalid name: hexadecimal digits expected");
    name_entry(c, *kind, std::move(*name));
}

// Requires an open list and three parameters, which both callers check first. The kind arrives
// decoded, while the value is still read from the second parameter.
void parser::name_entry(const command& c, std::uint32_t kind, std::string name)
{
    const auto value = whole_number(c.parameters[1]);
    if (!value || *value < 0 || *value > 0xFFFFFFFFLL)
        return error(c, "invalid value \"" + std::string(c.parameters[1]) + "\"");
    // Hexadecimal digits can spell a 00, so RawNameEntry can bring a NUL this far.
    if (name.find('\0') != std::string::npos)
        return error(c, "NUL character in the name");
    // Only noted here, since the container with this number may come later in the source. finish()
    // looks the numbers up once all containers are known.
    if (kind == name_airport)
        airport_references_.push_back({c.line, static_cast<std::uint32_t>(*value)});
    result_.model.name_lists[*open_list_].entries.push_back({kind, static_cast<std::uint32_t>(*value), std::move(name)});
}

// To be called once, after the last command has been read and, for a source read in parts, after
// the parts have been joined: the checks here need the container numbers of the whole source.
void parser::finish()
{
    if (!header_seen_ && !any_command_)
        add_error({0, "", "Header missing: the source is empty", {}});
    if (open_container_) {
        add_error({open_container_line_, "Container", "Container not closed", {}});
        close_container();
    }
    if (open_list_)
        add_error({open_list_line_, "NameList", "NameList not closed", {}});
    for (const airport_reference& ref : airport_references_)
        if (container_numbers_.count(ref.number) == 0)
            add_error({ref.line, "NameEntry", "AIRPORT entry " + std::to_string(ref.number) + " names no container", {}});
    std::stable_sort(result_.errors.begin(), result_.errors.end(),
                     [](const source_error& a, const source_error& b) { return a.line < b.line; });
    // Appended after the sort so that it stays last in the list.
    if (too_many_errors_)
        result_.errors.push_back({lexer_.line_at(lexer_.position()), "", "more than " + std::to_string(listed_errors)
                                                 + " errors: reading stopped here, the rest are not listed", {}});

    // The box that holds the header's bounds and every position.
    bgl_model& model = result_.model;
    // With header latitudes 50 and 45 and one record at 51, north is 51 and south is 45.
    const double north = std::max({header_lat_[0], header_lat_[1], position_lats_.highest});
    const double south = std::min({header_lat_[0], header_lat_[1], position_lats_.lowest});
    const double east = std::max({header_lon_[0], header_lon_[1], position_lons_.highest});
    const double west = std::min({header_lon_[0], header_lon_[1], position_lons_.lowest});
    model.north = latitude_units(north);
    model.south = latitude_units(south);
    model.east = longitude_pseudodegrees(east);
    model.west = longitude_pseudodegrees(west);
    // Given bounds replace all four computed ones without conversion. Latitudes are signed, so
    // FFFFFFFF becomes -1, while the longitudes stay unsigned.
    if (fixed_bounds_) {
        model.north = static_cast<std::int32_t>((*fixed_bounds_)[0]);
        model.south = static_cast<std::int32_t>((*fixed_bounds_)[1]);
        model.east = (*fixed_bounds_)[2];
        model.west = (*fixed_bounds_)[3];
    }
}

}  // namespace zeb::scasm
