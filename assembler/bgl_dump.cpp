#include "assembler/bgl_dump.h"

#include "assembler/bgl_writer.h"
#include "assembler/source_parser.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zeb::scasm {
namespace {

// The shortest text that reads back as the value.
std::string shortest(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string hex32(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

std::string hex_bytes(std::string_view bytes)
{
    std::string out;
    char buffer[4];
    for (const char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(c));
        out += buffer;
    }
    return out.empty() ? "-" : out;
}

// The decimal text with the fewest places that `encode` turns into the
// same units as the value itself.
template <typename Encode>
std::string fewest_places(double value, Encode encode)
{
    const auto wanted = encode(value);
    char buffer[64];
    for (int places = 0; places <= 17; ++places) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
        double back = 0;
        std::from_chars(buffer, result.ptr, back);
        if (encode(back) == wanted)
            return std::string(buffer, result.ptr);
    }
    return shortest(value);
}

// A signed coordinate as a hemisphere letter and decimal degrees that
// `encode` gives back exactly.
template <typename Encode>
std::string decimal_coordinate(double degrees, bool latitude, Encode encode)
{
    const char letter = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    const double sign = degrees < 0 ? -1 : 1;
    return letter + fewest_places(std::fabs(degrees), [&](double a) { return encode(sign * a); });
}

// The same as degrees, minutes and seconds, for the reader's eye.
std::string dms(double degrees, bool latitude)
{
    const char letter = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    double a = std::fabs(degrees);
    long long ten_thousandths = std::llround(a * 3600.0 * 10000.0);
    const long long whole_degrees = ten_thousandths / (3600LL * 10000);
    ten_thousandths -= whole_degrees * 3600LL * 10000;
    const long long minutes = ten_thousandths / (60LL * 10000);
    ten_thousandths -= minutes * 60LL * 10000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, latitude ? "%c%02lld:%02lld:%02lld.%04lld" : "%c%03lld:%02lld:%02lld.%04lld",
                  letter, whole_degrees, minutes, ten_thousandths / 10000, ten_thousandths % 10000);
    return buffer;
}

std::string name_kind(std::uint32_t kind)
{
    switch (kind) {
    case name_region: return "REGION";
    case name_country: return "COUNTRY";
    case name_state: return "STATE";
    case name_city: return "CITY";
    case name_airport: return "AIRPORT";
    default: return {};
    }
}

// The command that writes a record, when one writes exactly its payload.
std::string record_command(const record& r, std::string& note)
{
    const std::string_view p = r.payload;
    if ((r.kind == kind_aplocation && p.size() == 24) || (r.kind == kind_setuploc && p.size() == 40)) {
        const double lat = degrees_of_latitude_record(static_cast<std::int64_t>(get_u64(p, 0)));
        const double lon = degrees_of_longitude_record(get_u64(p, 8));
        const double metres = metres_of_altitude_record(static_cast<std::int64_t>(get_u64(p, 16)));
        std::string text = std::string(r.kind == kind_aplocation ? "APLocation( " : "SetupLoc( ")
            + decimal_coordinate(lat, true, latitude_record) + " " + decimal_coordinate(lon, false, longitude_record)
            + " " + fewest_places(metres, altitude_record);
        if (r.kind == kind_setuploc)
            text += " " + fewest_places(degrees_of_heading(get_u32(p, 0x18)), heading_units) + " " + std::to_string(get_u32(p, 0x1C))
                + " " + std::to_string(get_u32(p, 0x20)) + " " + std::to_string(get_u32(p, 0x24));
        note = dms(lat, true) + " " + dms(lon, false) + ", " + shortest(metres) + " m";
        return text + " )";
    }
    if (r.kind == kind_icao_id && !p.empty() && p.back() == '\0' && p.find('\0') == p.size() - 1)
        return "ICAO_ID( " + std::string(p.substr(0, p.size() - 1)) + " )";
    if (r.kind == kind_frequency && p.size() == 8) {
        const auto value = hundred_hertz_of_bcd(get_u32(p, 0));
        const std::uint32_t kind = get_u32(p, 4);
        if (value) {
            char mhz[32];
            std::snprintf(mhz, sizeof mhz, "%u.%04u MHz", *value / 10000, *value % 10000);
            note = mhz;
            return "Frequency( " + std::to_string(*value) + " " + (kind == 1 ? std::string("ATIS") : std::to_string(kind))
                + " )";
        }
    }
    return {};
}

// Whether assembling the command gives exactly the record.
bool reproduces(const std::string& command, const record& r)
{
    const assembly a = parse_source("Header( 1 N0 N0 E0 E0 )\nContainer( 1 1 )\n" + command + "\nEndC\n");
    return a.ok() && a.model.containers.size() == 1 && a.model.containers[0].records.size() == 1
        && a.model.containers[0].records[0] == r;
}

std::string hex16(const std::array<std::uint8_t, 16>& id)
{
    std::string out;
    char buffer[4];
    for (const std::uint8_t b : id) {
        std::snprintf(buffer, sizeof buffer, "%02x", b);
        out += buffer;
    }
    return out;
}

// Whether a text can stand in a command as it is: no control characters
// and no blanks at its ends, which the assembler would drop.
bool plain_text(const std::string& text)
{
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string header_part(const bgl_reading& reading)
{
    const bgl_model& m = *reading.model;
    std::string out = "; file id " + hex16(reading.id) + ", name list at " + hex32(reading.name_list_offset) + "\n";
    const double north = degrees_of_latitude_units(m.north);
    const double south = degrees_of_latitude_units(m.south);
    const double east = degrees_of_longitude_pseudodegrees(m.east);
    // A west bound on the 180th meridian is written as the west end.
    const double west = m.west == 0x80000000U ? -180.0 : degrees_of_longitude_pseudodegrees(m.west);
    const std::string n = decimal_coordinate(north, true, latitude_units);
    const std::string s = decimal_coordinate(south, true, latitude_units);
    out += "Header( " + std::to_string(m.world_set) + " " + n + " " + s + " "
        + decimal_coordinate(east, false, longitude_pseudodegrees) + " "
        + decimal_coordinate(west, false, longitude_pseudodegrees) + " )\n";
    out += "; north " + std::to_string(m.north) + ", south " + std::to_string(m.south) + " meter units; east "
        + hex32(m.east) + ", west " + hex32(m.west) + " pseudodegrees\n";
    out += "LatRange( " + s + " " + n + " )\n";
    return out;
}

std::string body_part(const bgl_model& m)
{
    std::string out;
    if (m.words != header_words{})
        out += "HeaderWords( " + hex32(m.words.product_id) + " " + hex32(m.words.build) + " "
            + hex32(m.words.data_pointer_count) + " " + hex32(m.words.band_list) + " " + hex32(m.words.object_list)
            + " )   ; product id, build, data pointers, band list, object list\n";
    if (m.copyright)
        out += plain_text(*m.copyright) ? "CopyRight( " + *m.copyright + " )\n"
                                        : "RawCopyRight( " + hex_bytes(*m.copyright) + " )\n";
    for (const container& c : m.containers) {
        out += "\nContainer( " + std::to_string(c.kind) + " " + std::to_string(c.number) + " )\n";
        for (const record& r : c.records) {
            std::string note;
            std::string command = record_command(r, note);
            if (command.empty() || !reproduces(command, r)) {
                command = "RawRecord( " + hex32(r.kind) + " " + hex_bytes(r.payload) + " )";
                note = "record kind " + hex32(r.kind) + ", " + std::to_string(r.payload.size()) + " bytes";
            }
            out += "   " + command + (note.empty() ? "" : "   ; " + note) + "\n";
        }
        out += "EndC\n";
    }
    for (const name_list& list : m.name_lists) {
        char language[8];
        std::snprintf(language, sizeof language, "%X", list.language);
        out += "\nNameList( " + std::string(language) + " )\n";
        for (const name_entry& e : list.entries) {
            const std::string kind = name_kind(e.kind);
            char value[16];
            std::snprintf(value, sizeof value, "%02u", e.value);
            if (!kind.empty() && plain_text(e.name))
                out += "   NameEntry( " + kind + " " + value + " \"" + e.name + "\" )\n";
            else
                out += "   RawNameEntry( " + hex32(e.kind) + " " + value + " " + hex_bytes(e.name) + " )\n";
        }
        out += "EndNL\n";
    }
    return out;
}

}  // namespace

std::string dump_text(const bgl_reading& reading)
{
    const bgl_model& m = *reading.model;
    const std::string head = header_part(reading);
    const std::string body = body_part(m);
    // What the readable commands cannot give back is added as it stands in
    // the file: the bounds when the box of the positions differs from them,
    // and the id when the content does not derive it.
    std::string exact;
    assembly again = parse_source(head + body);
    if (!again.ok())
        return head + body;
    bgl_model& model = again.model;
    if (model.north != m.north || model.south != m.south || model.east != m.east || model.west != m.west) {
        exact += "HeaderBounds( " + hex32(static_cast<std::uint32_t>(m.north)) + " "
            + hex32(static_cast<std::uint32_t>(m.south)) + " " + hex32(m.east) + " " + hex32(m.west)
            + " )   ; north, south, east, west as the file holds them\n";
        model.north = m.north;
        model.south = m.south;
        model.east = m.east;
        model.west = m.west;
    }
    if (file_id(bgl_bytes(model)) != reading.id)
        exact += "FileId( " + hex16(reading.id) + " )   ; not derived from this content\n";
    return head + exact + body;
}

}  // namespace zeb::scasm
