#include "checks/project_checks.h"

#include "checks/finding_text.h"
#include "checks/runway_geometry.h"
#include "checks/true_north_areas.h"

#include "base/field_rules.h"
#include "geo/geodesy.h"
#include "geo/magnetic_model.h"
#include "model/elevation_unit.h"
#include "platform/clock.h"
#include "base/numbers.h"
#include "base/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <cstdlib>
#include <cstdio>
#include <string_view>

namespace zeb {
namespace {

std::string fixed(double value, int places)
{
    return fixed_places(value, places);
}

bool at_zero(const geo_position& p)
{
    return p.latitude == 0 && p.longitude == 0;
}

// Whether two positions are surely farther apart than `metres`, by their
// latitudes alone (a degree of latitude is at least 110.5 km): a cheap
// bound before the geodesic.
bool surely_farther(const geo_position& a, const geo_position& b, double metres)
{
    return std::fabs(a.latitude - b.latitude) * 110500.0 > metres;
}

constexpr double radians = std::numbers::pi / 180.0;

// The degrees of longitude between two positions, the shorter way round.
double longitude_apart(const geo_position& a, const geo_position& b)
{
    const double east = std::fabs(a.longitude - b.longitude);
    return east > 180 ? 360 - east : east;
}

// The length of a path from `a` to `b` that is never shorter than the
// geodesic: along the meridian to the other latitude, then along its
// parallel. No radius of curvature of WGS84 exceeds a / sqrt(1 - e^2) =
// 6,399,594 m.
double bounding_path_metres(const geo_position& a, const geo_position& b)
{
    constexpr double largest_radius = 6399594.0;
    return largest_radius * radians
        * (std::fabs(a.latitude - b.latitude) + longitude_apart(a, b) * std::cos(b.latitude * radians));
}

// Whether two points are at most `metres` apart on the ellipsoid, judged
// by that path.
bool surely_within(const geo_position& a, const geo_position& b, double metres)
{
    return bounding_path_metres(a, b) <= metres;
}

// The distance of two positions a few metres apart on the plane that
// touches the ellipsoid between them, with its radii of curvature there.
// Within 89 degrees of latitude it lies within a part in 10^4 of the
// geodesic for such positions (its error grows as the distance over the
// earth's radius times the tangent of the latitude).
double flat_metres(const geo_position& a, const geo_position& b)
{
    constexpr double equator_radius = 6378137.0;
    constexpr double flattening = 1 / 298.257223563;
    constexpr double e2 = flattening * (2 - flattening);
    const double middle = (a.latitude + b.latitude) / 2 * radians;
    const double sine = std::sin(middle);
    const double w2 = 1 - e2 * sine * sine;
    const double prime_vertical = equator_radius / std::sqrt(w2);
    const double meridian = prime_vertical * (1 - e2) / w2;
    return std::hypot(meridian * (a.latitude - b.latitude) * radians,
                      prime_vertical * std::cos(middle) * longitude_apart(a, b) * radians);
}

// Whether two positions are surely farther apart than `metres`, a few
// metres: their flat distance beyond it by a hundredth, within 89 degrees
// of latitude; else the geodesic decides.
bool surely_farther_nearby(const geo_position& a, const geo_position& b, double metres)
{
    constexpr double flat_latitudes = 89;
    return std::fabs(a.latitude) <= flat_latitudes && std::fabs(b.latitude) <= flat_latitudes
        && flat_metres(a, b) > metres * 1.01;
}

std::string upper_trimmed(std::string_view text)
{
    return ascii_uppered(trim_blanks(text));
}

bool is_helipad(const runway_entry& r)
{
    return r.runway_type.str() == runway_types::helipad;
}

// An airport whose setup locations are all helipads: a heliport.
bool only_helipads(const airport_entry& a)
{
    bool any = false;
    for (int r = 1; r <= runway_slots; ++r) {
        if (!a.runway(r).used())
            continue;
        if (!is_helipad(a.runway(r)))
            return false;
        any = true;
    }
    return any;
}

// "runway 09L": built only for a finding that names it.
std::string runway_name(const runway_entry& rw)
{
    return "runway " + runway_designator(rw);
}

// "runway 09L stands for 90 degrees"
std::string stands_for(const runway_entry& rw)
{
    return runway_name(rw) + " stands for " + std::to_string(rw.runway_number * 10) + " degrees";
}

// "14.2\xB0 W"
std::string variation_text(double declination)
{
    return fixed(std::fabs(declination), 1) + "\xB0 " + (declination < 0 ? "W" : "E");
}

class checker {
public:
    checker(const airport_table& table, double decimal_year, const std::vector<end_slot>& true_north)
        : table_(table), year_(decimal_year), true_north_(true_north)
    {
    }

    std::vector<finding> run()
    {
        for (int a = 1; a <= airport_slots; ++a)
            if (table_.airport(a).used())
                airport(a);
        return std::move(found_);
    }

    std::vector<finding> run_one(int a)
    {
        if (table_.airport(a).used())
            airport(a);
        return std::move(found_);
    }

private:
    const airport_table& table_;
    double year_;
    const std::vector<end_slot>& true_north_;
    std::vector<finding> found_;
    // The positions of the airports (0) and their setup locations (1 to
    // 14), read from their texts once, when first asked for.
    std::array<std::array<geo_position, runway_slots + 1>, airport_slots + 1> places_{};
    std::array<bool, airport_slots + 1> placed_{};
    // The magnetic variation at each airport's reference position, made
    // when first asked for.
    std::array<std::optional<magnetic_declination>, airport_slots + 1> variations_{};

    const magnetic_declination& reference_variation(int a)
    {
        if (!variations_[a]) {
            const geo_position& p = place(a, 0);
            variations_[a] = magnetic_model::wmm2025().declination(p.latitude, p.longitude, year_);
        }
        return *variations_[a];
    }

    // Whether an end's number lies surely within the tolerance of its
    // magnetic heading, judged by the variation at the airport's reference:
    // the end's own differs from that by declination_change_bound over the
    // path between them at most. Every end near its airport is judged so
    // by one evaluation of the model; only an end near the tolerance, far
    // off, or where the horizontal field is weak takes its own.
    bool surely_numbered_right(int a, const runway_entry& rw, const geo_position& here)
    {
        const geo_position& reference = place(a, 0);
        if (std::fabs(reference.latitude) > magnetic_numbering_latitude)
            return false;
        const magnetic_declination& d = reference_variation(a);
        const double change = declination_change_bound(d.horizontal, bounding_path_metres(reference, here));
        const double off = heading_difference(rw.runway_number * 10.0, magnetic_heading(rw.heading, d.degrees));
        return off + change < heading_number_tolerance;
    }

    const geo_position& place(int a, int r)
    {
        if (!placed_[a]) {
            const airport_entry& ap = table_.airport(a);
            places_[a][0] = position_of(ap.latitude, ap.longitude);
            // A free slot's position is never read: it stays at zero.
            for (int k = 1; k <= runway_slots; ++k)
                if (ap.runway(k).used())
                    places_[a][k] = position_of(ap.runway(k).latitude, ap.runway(k).longitude);
            placed_[a] = true;
        }
        return places_[a][r];
    }

    void add(severity s, int a, int r, const char* rule, std::string message, finding_figure figure = {})
    {
        found_.emplace_back(s, a, r, rule, std::move(message), std::move(figure));
    }

    void airport(int a)
    {
        const airport_entry& ap = table_.airport(a);
        const geo_position here = place(a, 0);
        if (at_zero(here))
            add(severity::error, a, 0, "zero-position", "the airport is still at " + std::string(zero_latitude) + " "
                                                            + zero_longitude);
        const std::string icao = upper_trimmed(ap.icao_id);
        for (int other = 1; other < a && !icao.empty(); ++other) {
            const airport_entry& o = table_.airport(other);
            if (o.used() && upper_trimmed(o.icao_id) == icao) {
                add(severity::error, a, 0, "duplicate-icao", "ICAO ID " + icao + " is also that of " + slot_text('A', other));
                break;
            }
        }
        if (!ap.has_runway_in_use())
            add(severity::warning, a, 0, "no-runways", "no setup location: " + ap.description);
        for (int other = 1; other < a; ++other) {
            const airport_entry& o = table_.airport(other);
            if (!o.used())
                continue;
            const geo_position there = place(other, 0);
            if (surely_farther(here, there, nearest_airports_metres))
                continue;
            const double apart = distance_metres(here, there);
            // Rooftop heliports of one city stand close together.
            const double nearest = only_helipads(ap) || only_helipads(o) ? nearest_heliports_metres
                                                                          : nearest_airports_metres;
            if (apart < nearest && !at_zero(here)) {
                add(severity::warning, a, 0, "duplicate-airport",
                    fixed(apart, 0) + " m from " + slot_text('A', other) + " (" + o.description + "), less than "
                        + distance_limit(nearest),
                    {apart, nearest, "m"});
                break;
            }
        }
        if (const std::string_view atis = trim_blanks(ap.atis); !atis.empty() && !atis_range.holds(text_value(atis)))
            add(severity::warning, a, 0, "atis-range",
                "ATIS " + std::string(atis) + " lies outside " + fixed(atis_range.lowest, 2) + " to "
                    + fixed(atis_range.highest, 2) + " MHz",
                {text_value(atis), atis_range.highest, "MHz"});
        if (icao.empty())
            add(severity::note, a, 0, "no-icao", "no ICAO ID");
        const bool reference_misplaced = reference_far_from_all(a, here);
        const std::size_t first_of_runways = found_.size();
        for (int r = 1; r <= runway_slots; ++r)
            if (ap.runway(r).used())
                runway(a, r, here, reference_misplaced);
        place(a, 0);
        const std::vector<end_pair> pairs = reciprocal_pairs(ap, places_[a]);
        for (const end_pair& p : pairs)
            pair_findings(ap, a, p, found_);
        unit_mix(ap, a, pairs, places_[a], found_);
        // The pairs' findings by runway slot among the others.
        std::stable_sort(found_.begin() + static_cast<std::ptrdiff_t>(first_of_runways), found_.end(),
                         [](const finding& x, const finding& y) { return x.runway < y.runway; });
    }

    // Two or more setup locations placed, every one far from the reference
    // (beyond the span of the airport's ends, at least
    // farthest_reference_metres): the reference is what is off, and one
    // finding says so, in place of one for each setup location.
    bool reference_far_from_all(int a, const geo_position& reference)
    {
        const airport_entry& ap = table_.airport(a);
        int placed = 0;
        double nearest = 0;
        for (int r = 1; r <= runway_slots; ++r) {
            const runway_entry& rw = ap.runway(r);
            const geo_position here = place(a, r);
            if (!rw.used() || at_zero(here))
                continue;
            if (surely_within(reference, here, farthest_reference_metres))
                return false;
            const double away = distance_metres(reference, here);
            if (away <= farthest_reference_metres)
                return false;
            nearest = placed == 0 ? away : std::min(nearest, away);
            ++placed;
        }
        if (placed < 2)
            return false;
        const double span = ends_span_metres(ap, places_[a]);
        if (nearest <= span)
            return false;
        const double limit = std::max(span, farthest_reference_metres);
        const std::string limit_text = span > farthest_reference_metres
            ? fixed(span / 1000, 2) + " km (the span of its ends)"
            : distance_limit(farthest_reference_metres);
        add(severity::error, a, 0, "far-reference",
            "the airport's reference position is more than " + limit_text + " from all " + std::to_string(placed)
                + " setup locations (the nearest " + fixed(nearest / 1000, 2) + " km)",
            {nearest, limit, "m"});
        return true;
    }

    bool recorded_true_north(int a, int r) const
    {
        return std::find(true_north_.begin(), true_north_.end(), end_slot{a, r}) != true_north_.end();
    }

    void add_heading_number(int a, int r, std::string message, double off, double tolerance, double fixed_heading)
    {
        finding f(severity::warning, a, r, "heading-number", std::move(message), {off, tolerance, "degrees"});
        f.fix = {finding_fix::kind::renumber, static_cast<double>(runway_number_of(fixed_heading)), 0};
        found_.push_back(std::move(f));
    }

    // An end the import recorded as numbered by true north: a note that
    // says so, and the number against the true heading; near the poles,
    // where runways are numbered by grid north, the note alone.
    void true_north_number(int a, int r, const geo_position& here)
    {
        const runway_entry& rw = table_.airport(a).runway(r);
        add(severity::note, a, r, true_north_rule, runway_name(rw) + " is numbered by true north");
        if (std::fabs(here.latitude) > magnetic_numbering_latitude)
            return;
        const double off = heading_difference(rw.runway_number * 10.0, rw.heading);
        if (off > heading_number_tolerance)
            add_heading_number(a, r,
                               stands_for(rw) + " true, its true heading is " + real_text(rw.heading) + " ("
                                   + fixed(off, 1) + " degrees apart, more than " + fixed(heading_number_tolerance, 0)
                                   + ")",
                               off, heading_number_tolerance, rw.heading);
    }

    // The number against the magnetic heading the model gives for the date;
    // near the poles none, outside the model's dates the true heading. In
    // the areas that number by true north either heading will do.
    void heading_number(int a, int r, const geo_position& here)
    {
        const runway_entry& rw = table_.airport(a).runway(r);
        if (recorded_true_north(a, r)) {
            true_north_number(a, r, here);
            return;
        }
        if (std::fabs(here.latitude) > magnetic_numbering_latitude)
            return;
        // The model's dates are the same everywhere: the reference's
        // evaluation tells whether they hold the date.
        if (reference_variation(a).within_dates && surely_numbered_right(a, rw, here))
            return;
        const magnetic_declination d = magnetic_model::wmm2025().declination(here.latitude, here.longitude, year_);
        if (!d.within_dates) {
            const double off = heading_difference(rw.runway_number * 10.0, rw.heading);
            if (off > true_heading_number_tolerance)
                add_heading_number(a, r,
                                   stands_for(rw) + ", its heading is " + real_text(rw.heading) + " (" + fixed(off, 1)
                                       + " degrees apart, more than " + fixed(true_heading_number_tolerance, 0) + ")",
                                   off, true_heading_number_tolerance, rw.heading);
            return;
        }
        const double magnetic = magnetic_heading(rw.heading, d.degrees);
        const double off = heading_difference(rw.runway_number * 10.0, magnetic);
        if (off <= heading_number_tolerance)
            return;
        const std::string in_magnetic = fixed(magnetic, 1) + " magnetic (" + real_text(rw.heading)
            + " true, variation " + variation_text(d.degrees);
        const char* area = true_north_area(here);
        if (area == nullptr) {
            add_heading_number(a, r,
                               stands_for(rw) + " magnetic, its heading is " + in_magnetic + "; " + fixed(off, 1)
                                   + " degrees apart, more than " + fixed(heading_number_tolerance, 0) + ")",
                               off, heading_number_tolerance, magnetic);
            return;
        }
        const double true_off = heading_difference(rw.runway_number * 10.0, rw.heading);
        if (true_off <= heading_number_tolerance)
            return;
        add_heading_number(a, r,
                           stands_for(rw) + " magnetic or true (" + area + " numbers by true north), its heading is "
                               + in_magnetic + "; " + fixed(std::min(off, true_off), 1) + " degrees apart, more than "
                               + fixed(heading_number_tolerance, 0) + ")",
                           std::min(off, true_off), heading_number_tolerance, rw.heading);
    }

    void runway(int a, int r, const geo_position& reference, bool reference_misplaced)
    {
        const airport_entry& ap = table_.airport(a);
        const runway_entry& rw = ap.runway(r);
        const geo_position here = place(a, r);
        if (at_zero(here))
            add(severity::error, a, r, "zero-position", runway_name(rw) + " is still at " + std::string(zero_latitude) + " "
                                                            + zero_longitude);
        else if (const double away = reference_misplaced || surely_within(reference, here, farthest_setup_location_metres)
                                         ? 0
                                         : distance_metres(reference, here);
                 away > farthest_setup_location_metres)
            add(severity::error, a, r, "far-setup-location",
                runway_name(rw) + " is " + fixed(away / 1000, 2) + " km from the airport's reference position, more than "
                    + distance_limit(farthest_setup_location_metres),
                {away, farthest_setup_location_metres, "m"});
        if (!is_helipad(rw))
            heading_number(a, r, here);
        for (int other = 1; other < r; ++other) {
            const runway_entry& o = ap.runway(other);
            if (!o.used())
                continue;
            const geo_position there = place(a, other);
            if (surely_farther(here, there, nearest_setup_locations_metres)
                || surely_farther_nearby(here, there, nearest_setup_locations_metres))
                continue;
            const double apart = distance_metres(here, there);
            if (apart < nearest_setup_locations_metres) {
                // Ends of different runways may share a point; pointing the
                // same way, one of them is a mistake.
                const bool same_way = heading_difference(rw.heading, o.heading) <= same_way_degrees;
                add(same_way ? severity::warning : severity::note, a, r, "same-position",
                    runway_name(rw) + " is " + fixed(apart, 2) + " m from " + slot_text('R', other) + ", less than "
                        + distance_limit(nearest_setup_locations_metres),
                    {apart, nearest_setup_locations_metres, "m"});
                break;
            }
        }
        const double step = std::fabs(elevation_metres(rw.elevation, rw.elev_unit) - elevation_metres(ap.elevation, ap.elev_unit));
        if (step > elevation_step_metres)
            add(severity::warning, a, r, "elevation-step",
                runway_name(rw) + " lies " + fixed(step, 0) + " m above or below the airport, more than "
                    + distance_limit(elevation_step_metres),
                {step, elevation_step_metres, "m"});
    }
};

}  // namespace

double this_year()
{
    const civil_day today = today_utc();
    return decimal_year(today.year, today.month, today.day);
}

std::vector<finding> check_project(const airport_table& table, double decimal_year,
                                   const std::vector<end_slot>& true_north)
{
    return checker(table, decimal_year, true_north).run();
}

std::vector<finding> check_project(const airport_table& table, double decimal_year)
{
    return check_project(table, decimal_year, {});
}

std::vector<finding> check_project(const airport_table& table)
{
    return check_project(table, this_year());
}

std::vector<finding> check_airport(const airport_table& table, int slot, double decimal_year,
                                   const std::vector<end_slot>& true_north)
{
    return checker(table, decimal_year, true_north).run_one(slot);
}

std::vector<finding> check_airport(const airport_table& table, int slot)
{
    return check_airport(table, slot, this_year());
}

bool reciprocal_ends(const runway_entry& a, const runway_entry& b)
{
    if (is_helipad(a) || is_helipad(b) || std::abs(a.runway_number - b.runway_number) != 18)
        return false;
    const std::string ta = a.runway_type.str();
    const std::string tb = b.runway_type.str();
    using namespace runway_types;
    return (ta == left && tb == right) || (ta == right && tb == left) || (ta == tb && (ta == normal || ta == center));
}

const char* severity_name(severity s)
{
    switch (s) {
    case severity::error: return "error";
    case severity::warning: return "warning";
    case severity::note: return "note";
    }
    return "note";
}

std::string finding_line(const finding& f)
{
    return std::string(severity_name(f.severity)) + " " + slot_text('A', f.airport) + " "
        + (f.runway == 0 ? std::string("--") : slot_text('R', f.runway)) + " " + f.rule + " " + f.message;
}

}  // namespace zeb
