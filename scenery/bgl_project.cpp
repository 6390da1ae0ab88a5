#include "scenery/bgl_project.h"

#include "assembler/bgl_reader.h"
#include "base/field_rules.h"
#include "base/numbers.h"
#include "geo/coordinates.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace zeb {
namespace {

using scasm::get_u32;
using scasm::get_u64;

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The stored texts of a position in degrees, rounded as the fields are.
std::pair<std::string, std::string> position_texts(double latitude, double longitude)
{
    const position_rows rows = fields_from_degrees(latitude, longitude);
    return {latitude_from_fields(rows.latitude), longitude_from_fields(rows.longitude)};
}

struct place {
    std::string latitude, longitude;
    double metres = 0;
    // Within the degrees the editors' fields hold: a project keeps no other.
    bool on_the_globe = false;
    std::string degrees;  // "95.5, 8.25", for a message
};

place place_of(const scasm::record& r)
{
    const std::string_view p = r.payload;
    const double lat = scasm::degrees_of_latitude_record(static_cast<std::int64_t>(get_u64(p, 0)));
    const double lon = scasm::degrees_of_longitude_record(get_u64(p, 8));
    auto [latitude, longitude] = position_texts(lat, lon);
    return {latitude, longitude, scasm::metres_of_altitude_record(static_cast<std::int64_t>(get_u64(p, 16))),
            std::fabs(lat) <= 90 && std::fabs(lon) <= 180, real_text(round_to(lat, 4)) + ", " + real_text(round_to(lon, 4))};
}

// An elevation the table holds: whole metres within its range.
std::optional<std::int16_t> elevation_of(double metres)
{
    const double whole = std::nearbyint(metres);
    if (!elevation_range.holds(whole))
        return std::nullopt;
    return static_cast<std::int16_t>(whole);
}

class container_reader {
public:
    container_reader(int number, bgl_project& out) : number_(number), out_(out) {}

    void read(const scasm::container& c, airport_entry& a)
    {
        a.in_use = "Y";
        a.elev_unit = elevation_units::metres;
        for (const scasm::record& r : c.records)
            read_record(r, a);
    }

private:
    int number_;
    bgl_project& out_;
    int runways_ = 0;

    std::string where() const { return "container " + std::to_string(number_); }
    void leave(const std::string& what) { out_.left_out.push_back(where() + ": " + what); }

    void read_record(const scasm::record& r, airport_entry& a)
    {
        const std::string_view p = r.payload;
        if (r.kind == scasm::kind_aplocation && p.size() == 24) {
            const place at = place_of(r);
            if (at.on_the_globe) {
                a.latitude = at.latitude;
                a.longitude = at.longitude;
            } else {
                leave("the position " + at.degrees + " (out of range)");
            }
            if (const auto metres = elevation_of(at.metres))
                a.elevation = *metres;
            else
                leave("the elevation " + real_text(round_to(at.metres, 1)) + " m (out of range)");
        } else if (r.kind == scasm::kind_icao_id && !p.empty() && p.back() == '\0') {
            const std::string icao(p.substr(0, p.find('\0')));
            if (icao.size() <= a.icao_id.width)
                a.icao_id = icao;
            else
                leave("the ICAO ID " + icao + " (longer than " + std::to_string(a.icao_id.width) + " characters)");
        } else if (r.kind == scasm::kind_frequency && p.size() == 8) {
            read_frequency(p, a);
        } else if (r.kind == scasm::kind_setuploc && p.size() == 40) {
            read_setup_location(r, a);
        } else {
            leave("a record of kind " + hex(r.kind) + " (" + std::to_string(p.size()) + " bytes) the table cannot hold");
        }
    }

    void read_frequency(std::string_view p, airport_entry& a)
    {
        const auto value = scasm::hundred_hertz_of_bcd(get_u32(p, 0));
        if (!value || get_u32(p, 4) != 1) {
            leave("a frequency that is no ATIS");
            return;
        }
        const double mhz = *value / 10000.0;
        if (!atis_range.holds(mhz)) {
            leave("the ATIS " + real_text(mhz) + " MHz (outside 118 to 137)");
            return;
        }
        a.atis = real_text(mhz);
    }

    void read_setup_location(const scasm::record& r, airport_entry& a)
    {
        const std::string_view p = r.payload;
        const int number = static_cast<int>(get_u32(p, 0x24));
        const std::uint32_t type = get_u32(p, 0x20);
        if (runways_ == runway_slots) {
            leave("setup location number " + std::to_string(number) + " (more than 14)");
            return;
        }
        if (!runway_number_range.holds(number) || type > 4) {
            leave("setup location number " + std::to_string(number) + " of type " + std::to_string(type)
                  + " (out of the editors' range)");
            return;
        }
        const place at = place_of(r);
        if (!at.on_the_globe) {
            leave("setup location number " + std::to_string(number) + " (position " + at.degrees + " out of range)");
            return;
        }
        const auto metres = elevation_of(at.metres);
        if (!metres) {
            leave("setup location number " + std::to_string(number) + " (elevation out of range)");
            return;
        }
        runway_entry& rw = a.runway(++runways_);
        rw.in_use = "Y";
        rw.latitude = at.latitude;
        rw.longitude = at.longitude;
        rw.elev_unit = elevation_units::metres;
        rw.elevation = *metres;
        rw.heading = round_to(scasm::degrees_of_heading(get_u32(p, 0x18)), 4);
        if (rw.heading >= 360)
            rw.heading = 0;
        rw.runway_type = std::to_string(type);
        rw.runway_number = static_cast<std::int16_t>(number);
        ++out_.setup_locations;
    }
};

// The names of each container from the name list: the region, country,
// state and city entries before an AIRPORT entry belong to its container.
void read_names(const scasm::bgl_model& model, airport_table& table, const std::map<std::uint32_t, int>& slot_of_container,
                std::vector<std::string>& left_out)
{
    airport_entry pending;
    for (const scasm::name_list& list : model.name_lists)
        for (const scasm::name_entry& e : list.entries) {
            switch (e.kind) {
            case scasm::name_region: pending.region = e.name; break;
            case scasm::name_country: pending.country = e.name; break;
            case scasm::name_state: pending.state = e.name; break;
            case scasm::name_city: pending.city = e.name; break;
            case scasm::name_airport: {
                const auto found = slot_of_container.find(e.value);
                const int slot = found == slot_of_container.end() ? 0 : found->second;
                if (slot == 0) {
                    left_out.push_back("the name \"" + e.name + "\" of container " + std::to_string(e.value)
                                       + ", which the table does not hold");
                } else {
                    airport_entry& a = table.airport(slot);
                    a.region = pending.region;
                    a.country = pending.country;
                    a.state = pending.state;
                    a.city = pending.city;
                    a.description = e.name;
                }
                pending = {};
                break;
            }
            default:
                left_out.push_back("a name entry of kind " + hex(e.kind) + " (\"" + e.name + "\")");
            }
        }
}

}  // namespace

bgl_project read_bgl_project(const std::string& bytes)
{
    bgl_project out;
    const scasm::bgl_reading reading = scasm::read_bgl(bytes);
    if (!reading.model) {
        out.refusal = "This is no airport directory file: " + reading.problem;
        return out;
    }
    airport_table table;
    std::map<std::uint32_t, int> slot_of_container;  // by container number, as the file numbers them
    int slot = 0;
    for (const scasm::container& c : reading.model->containers) {
        if (c.kind != 1) {
            out.left_out.push_back("container " + std::to_string(c.number) + " of kind " + std::to_string(c.kind)
                                   + " (no airport)");
            continue;
        }
        if (slot == airport_slots) {
            out.left_out.push_back("container " + std::to_string(c.number) + " (more than 75 airports)");
            continue;
        }
        ++slot;
        slot_of_container.emplace(c.number, slot);
        container_reader(static_cast<int>(c.number), out).read(c, table.airport(slot));
    }
    read_names(*reading.model, table, slot_of_container, out.left_out);
    out.airports = slot;
    out.table = std::move(table);
    return out;
}

}  // namespace zeb
