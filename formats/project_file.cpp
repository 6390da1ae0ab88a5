#include "formats/project_file.h"

#include "base/failure.h"
#include "platform/file_io.h"
#include "base/lines.h"
#include "base/numbers.h"
#include "geo/position_text.h"
#include "model/elevation_unit.h"

#include <algorithm>
#include <memory>
#include <cmath>

namespace zeb {
namespace {

void put_line(std::string& out, std::string_view tag, std::string_view numbers, std::string_view value)
{
    // One growth of the text per line, then the parts copied in.
    const std::size_t at = out.size();
    out.resize(at + tag.size() + numbers.size() + value.size() + 2);
    char* p = out.data() + at;
    p = std::copy(tag.begin(), tag.end(), p);
    p = std::copy(numbers.begin(), numbers.end(), p);
    // A line break inside a value would split the record: whoever put it
    // into the table, it is written as a blank.
    p = std::transform(value.begin(), value.end(), p, [](char c) { return c == '\r' || c == '\n' ? ' ' : c; });
    p[0] = '\r';
    p[1] = '\n';
}

// Two digits with a leading zero, as the writer numbers airports and runways.
std::string two_digits(int n)
{
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// The slot number that characters `at` and `at + 1` (from 0) of a line give.
int slot_number(std::string_view line, std::size_t at, int last)
{
    const std::string_view digits = at < line.size() ? line.substr(at, 2) : std::string_view{};
    const double value = text_value(digits);
    const double rounded = std::nearbyint(value);
    if (!(rounded >= 1 && rounded <= last))
        throw failure(subscript_out_of_range);
    return static_cast<int>(rounded);
}

std::string_view rest_from(std::string_view line, std::size_t at)
{
    return at < line.size() ? line.substr(at) : std::string_view{};
}

// A value that no field of the editors could give, named with the rule it
// breaks: "the latitude 'n46d21m10.0000': Hemisphere must be N or S".
struct refused_value {
    std::string said;
};

[[noreturn]] void refuse(const char* what, std::string_view stored, const std::string& rule)
{
    const std::size_t end = stored.find_last_not_of(' ');
    const std::string_view shown = end == std::string_view::npos ? std::string_view{} : stored.substr(0, end + 1);
    throw refused_value{std::string(what) + " '" + std::string(shown) + "': " + rule};
}

// A position or unit is stored by the fixed-width rule, and what is stored
// must pass the rules of the editors' fields, so that every reader takes
// one position and one unit from it.
template <std::size_t N>
void put_position(fixed_text<N>& field, std::string_view value, coordinate_axis axis)
{
    field = value;
    if (const std::optional<std::string> problem = coordinate_text_problem(field, axis))
        refuse(axis == coordinate_axis::latitude ? "the latitude" : "the longitude", field, *problem);
}

void put_unit(fixed_text<1>& field, std::string_view value)
{
    field = value;
    if (!is_elevation_unit(field))
        refuse("the elevation unit", field, "Unit must be 0 (metres) or 1 (feet)");
}

void read_airport_line(airport_table& table, std::string_view line)
{
    const int slot = slot_number(line, 2, airport_slots);
    const std::string_view value = rest_from(line, 4);
    airport_entry& a = table.airport(slot);
    switch (line[1]) {
    case '0':
        a.description = value;
        a.in_use = "Y";
        break;
    case '1': a.region = value; break;
    case '2': a.country = value; break;
    case '3': a.city = value; break;
    case '4': a.elevation = to_int16_strict(value); break;
    case '5': a.state = value; break;
    case '6': put_position(a.latitude, value, coordinate_axis::latitude); break;
    case '7': put_position(a.longitude, value, coordinate_axis::longitude); break;
    case '8': put_unit(a.elev_unit, value); break;
    case '9': a.icao_id = value; break;
    case 'A': a.atis = value; break;
    default: break;
    }
}

void read_runway_line(airport_table& table, std::string_view line)
{
    const int slot = slot_number(line, 2, airport_slots);
    const int runway = slot_number(line, 4, runway_slots);
    const std::string_view value = rest_from(line, 6);
    runway_entry& r = table.airport(slot).runway(runway);
    switch (line[1]) {
    case '1': put_position(r.latitude, value, coordinate_axis::latitude); break;
    case '2': put_position(r.longitude, value, coordinate_axis::longitude); break;
    case '3': r.elevation = round_even_to_int16(text_value(value)); break;
    case '4': r.heading = text_value(value); break;
    case '5': r.runway_number = round_even_to_int16(text_value(value)); break;
    case '6': r.in_use = value; break;
    case '7': put_unit(r.elev_unit, value); break;
    case '8': r.runway_type = value; break;
    default: break;
    }
}

bool is_airport_tag(std::string_view line)
{
    return line.size() >= 2 && line[0] == 'A'
        && ((line[1] >= '0' && line[1] <= '9') || line[1] == 'A');
}

bool is_runway_tag(std::string_view line)
{
    return line.size() >= 2 && line[0] == 'R' && line[1] >= '1' && line[1] <= '8';
}

}  // namespace

std::string project_file_text(const airport_table& table)
{
    std::string out;
    out.reserve(std::size_t{160} * 1024);
    out.append(project_header).append("\r\n");
    int airport_count = 0;
    for (int i = 1; i <= airport_slots; ++i) {
        const airport_entry& a = table.airport(i);
        if (!a.used())
            continue;
        const std::string nn = two_digits(++airport_count);
        put_line(out, "A0", nn, a.description);
        put_line(out, "A1", nn, a.region);
        put_line(out, "A2", nn, a.country);
        put_line(out, "A3", nn, a.city);
        put_line(out, "A4", nn, std::to_string(a.elevation));
        put_line(out, "A5", nn, a.state);
        put_line(out, "A6", nn, a.latitude);
        put_line(out, "A7", nn, a.longitude);
        put_line(out, "A8", nn, a.elev_unit);
        put_line(out, "A9", nn, a.icao_id);
        put_line(out, "AA", nn, a.atis);
        int runway_count = 0;
        for (int j = 1; j <= runway_slots; ++j) {
            const runway_entry& r = a.runway(j);
            if (!r.used())
                continue;
            const std::string nnmm = nn + two_digits(++runway_count);
            put_line(out, "R1", nnmm, r.latitude);
            put_line(out, "R2", nnmm, r.longitude);
            put_line(out, "R3", nnmm, std::to_string(r.elevation));
            put_line(out, "R4", nnmm, real_text(r.heading));
            put_line(out, "R5", nnmm, std::to_string(r.runway_number));
            put_line(out, "R6", nnmm, r.in_use);
            put_line(out, "R7", nnmm, r.elev_unit);
            put_line(out, "R8", nnmm, r.runway_type);
        }
    }
    return out;
}

void write_project_file(const airport_table& table, const std::filesystem::path& fileandpath)
{
    write_whole_file(fileandpath, project_file_text(table));
}

void read_project_text(airport_table& table, std::string_view bytes, const std::string& name)
{
    // All or nothing: the lines go into a table of their own, which
    // replaces the caller's only when every line has been read. Its slots
    // start as the type's own defaults: no zeroing of the whole table first.
    auto read = std::make_unique_for_overwrite<airport_table>();
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::size_t line_number = 0;
    bool any_project_line = false;
    for_each_line(bytes, [&](std::string_view line) {
        ++line_number;
        try {
            if (is_airport_tag(line))
                read_airport_line(*read, line);
            else if (is_runway_tag(line))
                read_runway_line(*read, line);
            else if (line.substr(0, 2) != "VV")
                return;
            any_project_line = true;
        } catch (const failure& f) {
            constexpr std::size_t shown = 60;
            const std::string text(line.substr(0, shown));
            throw failure(f.number(), name + " line " + std::to_string(line_number) + ": " + text
                                          + (line.size() > shown ? "..." : ""));
        } catch (const refused_value& r) {
            throw failure(type_mismatch, name + " line " + std::to_string(line_number) + ": " + r.said);
        }
    });
    if (!any_project_line)
        throw failure(type_mismatch, name + " is not a Zebrune project file");
    table.swap(*read);  // never throws; the caller's old slots go with `read`
}

void read_project_file(airport_table& table, const std::filesystem::path& fileandpath)
{
    read_project_text(table, read_whole_file(fileandpath), path_text(fileandpath.filename()));
}

}  // namespace zeb
