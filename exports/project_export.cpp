#include "exports/project_export.h"

#include "base/cp1252.h"
#include "base/json_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "checks/project_checks.h"
#include "exports/export_text.h"
#include "geo/geodesy.h"
#include "model/elevation_unit.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace zeb {
namespace {

std::string degrees(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.8f", value);
    return text;
}

std::string utf8(const std::string& cp1252)
{
    return cp1252_to_utf8(std::string(trim_blanks(cp1252)));
}

std::string side_of(const runway_entry& r)
{
    const std::string designator = runway_designator(r);
    return designator == "H" ? "H" : designator.substr(2);
}

geo_position place_of(const airport_entry& a)
{
    return position_of(a.latitude, a.longitude);
}

geo_position place_of(const runway_entry& r)
{
    return position_of(r.latitude, r.longitude);
}

// The pairs of reciprocal ends of an airport, each end in one pair at most.
std::vector<std::pair<int, int>> runway_pairs(const airport_entry& a)
{
    std::vector<std::pair<int, int>> pairs;
    std::vector<bool> taken(runway_slots + 1, false);
    for (int r = 1; r <= runway_slots; ++r)
        for (int o = r + 1; o <= runway_slots && !taken[static_cast<std::size_t>(r)]; ++o)
            if (a.runway(r).used() && a.runway(o).used() && !taken[static_cast<std::size_t>(o)]
                && reciprocal_ends(a.runway(r), a.runway(o))) {
                pairs.emplace_back(r, o);
                taken[static_cast<std::size_t>(r)] = true;
                taken[static_cast<std::size_t>(o)] = true;
            }
    return pairs;
}

std::string json_point(const geo_position& p)
{
    return "{\"type\": \"Point\", \"coordinates\": [" + degrees(p.longitude) + ", " + degrees(p.latitude) + "]}";
}

std::string geojson(const airport_table& table)
{
    std::vector<std::string> features;
    for (int slot = 1; slot <= airport_slots; ++slot) {
        const airport_entry& a = table.airport(slot);
        if (!a.used())
            continue;
        features.push_back("{\"type\": \"Feature\", \"geometry\": " + json_point(place_of(a))
                           + ", \"properties\": {\"kind\": \"airport\", \"slot\": " + std::to_string(slot)
                           + ", \"name\": " + json_text(utf8(a.description)) + ", \"icao\": " + json_text(utf8(a.icao_id.str()))
                           + ", \"city\": " + json_text(utf8(a.city)) + ", \"state\": " + json_text(utf8(a.state))
                           + ", \"country\": " + json_text(utf8(a.country)) + ", \"region\": " + json_text(utf8(a.region))
                           + ", \"elevation\": " + std::to_string(a.elevation) + ", \"elevation_unit\": \""
                           + unit_symbol(a.elev_unit) + "\", \"atis\": " + json_text(utf8(a.atis)) + "}}");
        for (int r = 1; r <= runway_slots; ++r) {
            const runway_entry& rw = a.runway(r);
            if (!rw.used())
                continue;
            features.push_back("{\"type\": \"Feature\", \"geometry\": " + json_point(place_of(rw))
                               + ", \"properties\": {\"kind\": \"setup_location\", \"airport\": " + std::to_string(slot)
                               + ", \"icao\": " + json_text(utf8(a.icao_id.str())) + ", \"slot\": " + std::to_string(r)
                               + ", \"designator\": " + json_text(runway_designator(rw)) + ", \"number\": "
                               + std::to_string(rw.runway_number) + ", \"side\": " + json_text(side_of(rw))
                               + ", \"heading\": " + real_text(rw.heading) + ", \"elevation\": "
                               + std::to_string(rw.elevation) + ", \"elevation_unit\": \"" + unit_symbol(rw.elev_unit) + "\"}}");
        }
        for (const auto& [from, to] : runway_pairs(a)) {
            const geo_position p = place_of(a.runway(from));
            const geo_position q = place_of(a.runway(to));
            features.push_back("{\"type\": \"Feature\", \"geometry\": {\"type\": \"LineString\", \"coordinates\": [["
                               + degrees(p.longitude) + ", " + degrees(p.latitude) + "], [" + degrees(q.longitude) + ", "
                               + degrees(q.latitude) + "]]}, \"properties\": {\"kind\": \"runway\", \"airport\": "
                               + std::to_string(slot) + ", \"icao\": " + json_text(utf8(a.icao_id.str()))
                               + ", \"ends\": " + json_text(runway_designator(a.runway(from)) + "/"
                                                            + runway_designator(a.runway(to)))
                               + "}}");
        }
    }
    std::string out = "{\"type\": \"FeatureCollection\", \"features\": [";
    for (std::size_t i = 0; i < features.size(); ++i)
        out += (i == 0 ? "\n  " : ",\n  ") + features[i];
    return out + "\n]}\n";
}

std::string kml_point(const geo_position& p)
{
    return "<Point><coordinates>" + degrees(p.longitude) + "," + degrees(p.latitude) + ",0</coordinates></Point>";
}

std::string kml(const airport_table& table, const std::string& title)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                      "<Document>\n<name>"
        + xml_text(title) + "</name>\n";
    for (int slot = 1; slot <= airport_slots; ++slot) {
        const airport_entry& a = table.airport(slot);
        if (!a.used())
            continue;
        const std::string icao = utf8(a.icao_id.str());
        out += "<Folder>\n<name>" + xml_text("A" + zero_padded(slot, 2) + " " + (icao.empty() ? "" : icao + " ")
                                              + utf8(a.description))
            + "</name>\n";
        out += "<Placemark><name>" + xml_text(icao.empty() ? utf8(a.description) : icao) + "</name><description>"
            + xml_text(utf8(a.description) + ", " + utf8(a.city) + ", " + utf8(a.country) + "; elevation "
                       + std::to_string(a.elevation) + " " + unit_symbol(a.elev_unit)
                       + (trim_blanks(a.atis).empty() ? "" : "; ATIS " + utf8(a.atis)))
            + "</description>" + kml_point(place_of(a)) + "</Placemark>\n";
        for (int r = 1; r <= runway_slots; ++r) {
            const runway_entry& rw = a.runway(r);
            if (!rw.used())
                continue;
            out += "<Placemark><name>" + xml_text(runway_designator(rw)) + "</name><description>"
                + xml_text("heading " + real_text(rw.heading) + " true; elevation " + std::to_string(rw.elevation)
                           + " " + unit_symbol(rw.elev_unit))
                + "</description>" + kml_point(place_of(rw)) + "</Placemark>\n";
        }
        for (const auto& [from, to] : runway_pairs(a)) {
            const geo_position p = place_of(a.runway(from));
            const geo_position q = place_of(a.runway(to));
            out += "<Placemark><name>" + xml_text(runway_designator(a.runway(from)) + "/" + runway_designator(a.runway(to)))
                + "</name><LineString><coordinates>" + degrees(p.longitude) + "," + degrees(p.latitude) + ",0 "
                + degrees(q.longitude) + "," + degrees(q.latitude) + ",0</coordinates></LineString></Placemark>\n";
        }
        out += "</Folder>\n";
    }
    return out + "</Document>\n</kml>\n";
}

std::string csv(const airport_table& table)
{
    std::string out = "airport,icao,name,city,state,country,region,airport_latitude,airport_longitude,airport_elevation,"
                      "airport_elevation_unit,atis,setup_location,designator,number,side,latitude,longitude,elevation,"
                      "elevation_unit,heading\r\n";
    for (int slot = 1; slot <= airport_slots; ++slot) {
        const airport_entry& a = table.airport(slot);
        if (!a.used())
            continue;
        const geo_position here = place_of(a);
        const std::string airport_fields = std::to_string(slot) + "," + csv_text(utf8(a.icao_id.str())) + ","
            + csv_text(utf8(a.description)) + "," + csv_text(utf8(a.city)) + "," + csv_text(utf8(a.state)) + ","
            + csv_text(utf8(a.country)) + "," + csv_text(utf8(a.region)) + "," + degrees(here.latitude) + ","
            + degrees(here.longitude) + "," + std::to_string(a.elevation) + "," + unit_symbol(a.elev_unit) + ","
            + csv_text(utf8(a.atis));
        bool any = false;
        for (int r = 1; r <= runway_slots; ++r) {
            const runway_entry& rw = a.runway(r);
            if (!rw.used())
                continue;
            any = true;
            const geo_position end = place_of(rw);
            out += airport_fields + "," + std::to_string(r) + "," + runway_designator(rw) + ","
                + std::to_string(rw.runway_number) + "," + side_of(rw) + "," + degrees(end.latitude) + ","
                + degrees(end.longitude) + "," + std::to_string(rw.elevation) + "," + unit_symbol(rw.elev_unit) + ","
                + real_text(rw.heading) + "\r\n";
        }
        if (!any)
            out += airport_fields + ",,,,,,,,,\r\n";
    }
    return out;
}

}  // namespace

std::optional<export_format> export_format_named(std::string_view name)
{
    std::string n = ascii_lowered(trim_blanks(name));
    if (!n.empty() && n.front() == '.')
        n.erase(0, 1);
    if (n == "geojson" || n == "json")
        return export_format::geojson;
    if (n == "kml")
        return export_format::kml;
    if (n == "csv")
        return export_format::csv;
    return std::nullopt;
}

std::string export_project(const airport_table& table, export_format format, const std::string& title)
{
    switch (format) {
    case export_format::geojson: return geojson(table);
    case export_format::kml: return kml(table, title);
    case export_format::csv: return csv(table);
    }
    return {};
}

}  // namespace zeb
