#include "support/example_table.h"
#include "support/temp_folder.h"

namespace zeb::test {

void put_example_airport(airport_table& table, int slot, int runway_slot)
{
    airport_entry& a = table.airport(slot);
    a.description = "Lakeside Field";
    a.region = "North America";
    a.country = "Canada";
    a.city = "Trois-Rivieres";
    a.state = "Quebec";
    a.elevation = 199;
    a.elev_unit = "1";
    a.latitude = "N46d21m10.0000";
    a.longitude = "W072d40m45.5000";
    a.icao_id = "ZZQA";
    a.atis = "121.5";
    a.in_use = "Y";
    runway_entry& r = a.runway(runway_slot);
    r.latitude = "N46d21m05.2000";
    r.longitude = "W072d40m52.1000";
    r.elevation = 199;
    r.elev_unit = "1";
    r.heading = 47.5;
    r.runway_number = 5;
    r.runway_type = "0";
    r.in_use = "Y";
}

std::string example_project_bytes()
{
    return file_bytes(fixture("support/golden/example.ZEB"));
}

std::string example_source_bytes()
{
    return file_bytes(fixture("support/golden/example.src"));
}

std::string example_bgl_bytes()
{
    return file_bytes(fixture("support/golden/example.bgl"));
}

std::vector<std::string> example_project_lines()
{
    std::vector<std::string> lines;
    const std::string bytes = example_project_bytes();
    for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end - at));
    return lines;
}

std::string crlf_joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

airport_table full_table()
{
    airport_table table;
    for (int i = 1; i <= airport_slots; ++i) {
        put_example_airport(table, i, 1);
        airport_entry& a = table.airport(i);
        a.description = "Airport number " + std::to_string(i);
        for (int j = 2; j <= runway_slots; ++j) {
            a.runway(j) = a.runway(1);
            a.runway(j).runway_number = static_cast<std::int16_t>(j);
            a.runway(j).heading = 10.0 * j + 0.25;
        }
    }
    return table;
}

void put_runway_ends(airport_entry& airport, const std::vector<runway_end>& ends, std::int16_t elevation)
{
    int slot = 0;
    for (const runway_end& end : ends) {
        runway_entry& rw = airport.runway(++slot);
        rw.in_use = "Y";
        rw.latitude = end.latitude;
        rw.longitude = end.longitude;
        rw.heading = end.heading;
        rw.runway_number = static_cast<std::int16_t>(end.number);
        rw.runway_type = end.type;
        rw.elevation = elevation;
    }
}

}  // namespace zeb::test
