#include "support/varied_tables.h"

#include "geo/geodesy.h"
#include "geo/magnetic_model.h"
#include "opendata/open_data_values.h"

#include <GeographicLib/Geodesic.hpp>

#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace zeb::test {
namespace {

// A small generator of its own (splitmix64): the standard distributions
// differ between libraries, and the record must not.
class draw {
public:
    explicit draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = state_ += 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1p-53; }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& from)
    {
        return from[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    std::uint64_t state_;
};

const GeographicLib::Geodesic& earth()
{
    return GeographicLib::Geodesic::WGS84();
}

struct point {
    double latitude = 0;
    double longitude = 0;
};

point moved(const point& from, double bearing, double metres)
{
    point to;
    earth().Direct(from.latitude, from.longitude, bearing, metres, to.latitude, to.longitude);
    return to;
}

double wrapped(double degrees)
{
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360 : d;
}

// Where an airport lies: anywhere, or where the checks turn: by the
// latitude beyond which no magnetic number is held, by the antimeridian,
// around the south magnetic pole, by the geographic poles, in the areas
// that number by true north.
point airport_centre(draw& d)
{
    switch (d.below(8)) {
    case 0: return {(d.chance(0.5) ? 1 : -1) * (80 + d.uniform(-0.05, 0.05)), d.uniform(-180, 180)};
    case 1: return {d.uniform(-70, 70), (d.chance(0.5) ? 1 : -1) * (180 - d.uniform(0, 0.02))};
    case 2: return {-64 + d.uniform(-1.5, 1.5), 135.5 + d.uniform(-3, 3)};
    case 3: return {(d.chance(0.5) ? 1 : -1) * d.uniform(89.5, 89.99), d.uniform(-180, 180)};
    case 4: {
        static constexpr std::array<point, 4> areas = {{{70, -40}, {68, -100}, {-70, 40}, {63, -90}}};
        const point& a = d.pick(areas);
        return {a.latitude + d.uniform(-3, 3), a.longitude + d.uniform(-8, 8)};
    }
    default: return {d.uniform(-85, 85), d.uniform(-180, 180)};
    }
}

void place(fixed_text<14>& latitude, fixed_text<15>& longitude, const point& p)
{
    latitude = position_text(p.latitude, true);
    longitude = position_text(p.longitude, false);
}

// A number of the end's magnetic heading, most often; else one a hair
// inside or outside the tolerance, or any.
void number_end(draw& d, runway_entry& r, const point& at, double year)
{
    const double declination = magnetic_model::wmm2025().declination(at.latitude, at.longitude, year).degrees;
    r.runway_number = static_cast<std::int16_t>(runway_number_of(magnetic_heading(r.heading, declination)));
    if (d.chance(0.5)) {
        static constexpr std::array<double, 8> offs = {3e-7, -3e-7, 0.002, -0.002, 0.02, -0.02, 0.3, -0.3};
        const double off = 20 + d.pick(offs);
        r.heading = std::round(wrapped(r.runway_number * 10.0 + declination + (d.chance(0.5) ? off : -off)) * 1e7) / 1e7;
    } else if (d.chance(0.05)) {
        r.runway_number = static_cast<std::int16_t>(1 + d.below(36));
    }
}

struct airport_maker {
    draw& d;
    double year;
    varied_case& c;
    int slot;
    point centre;
    int next_runway = 1;

    airport_entry& airport() { return c.table.airport(slot); }

    runway_entry* add_end(const point& at, double heading, const char* type)
    {
        if (next_runway > runway_slots)
            return nullptr;
        if (d.chance(0.03))
            c.true_north.push_back({slot, next_runway});
        runway_entry& r = airport().runway(next_runway++);
        place(r.latitude, r.longitude, at);
        r.heading = std::round(wrapped(heading) * 100) / 100;
        r.runway_type = type;
        r.in_use = d.chance(0.95) ? "Y" : "N";
        r.elev_unit = airport().elev_unit;
        if (d.chance(0.1))
            r.elev_unit = r.elev_unit.str() == elevation_units::feet ? elevation_units::metres : elevation_units::feet;
        r.elevation = airport().elevation;
        if (d.chance(0.15))
            r.elevation = static_cast<std::int16_t>(r.elevation + d.below(800) - 400);
        number_end(d, r, at, year);
        return &r;
    }

    void add_runway()
    {
        static constexpr std::array<const char*, 6> firsts = {runway_types::normal, runway_types::normal,
                                                              runway_types::left,   runway_types::right,
                                                              runway_types::center, runway_types::left};
        const char* first = d.pick(firsts);
        const char* second = first == runway_types::left ? runway_types::right
            : first == runway_types::right             ? runway_types::left
                                                        : first;
        if (d.chance(0.05))
            second = first;
        const double out = d.chance(0.05) ? d.uniform(7900, 8100) : d.uniform(0, 3000);
        const point start = moved(centre, d.uniform(0, 360), out);
        const double heading = d.uniform(0, 360);
        const double length = d.chance(0.1) ? d.uniform(140, 160) : d.uniform(800, 3500);
        double lat2 = 0, lon2 = 0, back = 0;
        earth().Direct(start.latitude, start.longitude, heading, length, lat2, lon2, back);
        const double skew = d.chance(0.2) ? d.uniform(-5, 5) : 0;
        add_end(start, heading + skew, first);
        add_end({lat2, lon2}, back + 180 + (d.chance(0.1) ? d.uniform(-4, 4) : 0), second);
    }

    // An end 2.9 to 3.1 m from the last, or at a hair from 3 m.
    void add_near_twin()
    {
        if (next_runway == 1)
            return;
        const runway_entry& last = airport().runway(next_runway - 1);
        const point at{latitude_degrees(last.latitude.str()), longitude_degrees(last.longitude.str())};
        static constexpr std::array<double, 4> hairs = {2.998, 2.9995, 3.0005, 3.002};
        const double metres = d.chance(0.5) ? d.pick(hairs) : d.uniform(2.9, 3.1);
        const double heading = last.heading + (d.chance(0.5) ? d.uniform(-40, 40) : 180);
        add_end(moved(at, d.uniform(0, 360), metres), heading, runway_types::normal);
    }

    void make()
    {
        airport_entry& a = airport();
        a.description = "Airport " + std::to_string(slot);
        a.in_use = "Y";
        a.icao_id = d.chance(0.1) ? std::string() : "ZZ" + std::to_string(d.below(300));
        a.elev_unit = d.chance(0.5) ? elevation_units::feet : elevation_units::metres;
        a.elevation = static_cast<std::int16_t>(d.below(3000));
        static constexpr std::array<const char*, 5> atis = {"121.5", "121.5", "", "117.99", "137.01"};
        a.atis = d.pick(atis);
        const point reference = d.chance(0.05) ? moved(centre, d.uniform(0, 360), d.uniform(2900, 9000)) : centre;
        place(a.latitude, a.longitude, d.chance(0.02) ? point{} : reference);
        for (int k = d.below(6); k > 0; --k) {
            add_runway();
            if (d.chance(0.3))
                add_near_twin();
        }
        for (int k = d.chance(0.2) ? 1 + d.below(3) : 0; k > 0; --k)
            add_end(moved(centre, d.uniform(0, 360), d.uniform(0, 200)), d.uniform(0, 360), runway_types::helipad);
    }
};

}  // namespace

varied_case varied_table(std::uint64_t seed, int most_airports)
{
    draw d(seed);
    varied_case c;
    static constexpr std::array<double, 6> years = {2026.5, 2026.5, 2025.0, 2029.999, 2031.0, 2024.5};
    c.year = d.pick(years);
    const int airports = 1 + d.below(most_airports);
    point previous = airport_centre(d);
    for (int slot = 1; slot <= airports; ++slot) {
        // Now and then an airport beside the last, around the limits of two
        // heliports or two airports.
        const point centre = d.chance(0.1) ? moved(previous, d.uniform(0, 360), d.uniform(50, 1100)) : airport_centre(d);
        airport_maker{d, c.year, c, slot, centre}.make();
        previous = centre;
    }
    return c;
}

std::string findings_record(const std::vector<finding>& found, int digits)
{
    std::string record;
    for (const finding& f : found) {
        char figure[160];
        std::snprintf(figure, sizeof figure, " | %.*g %.*g %s | fix %d %.*g %d\n", digits, f.figure.measured, digits,
                      f.figure.limit, f.figure.unit.c_str(), static_cast<int>(f.fix.what), digits, f.fix.value,
                      f.fix.other);
        record += finding_line(f) + figure;
    }
    return record;
}

std::string case_record(const varied_case& c, int digits)
{
    return findings_record(check_project(c.table, c.year, c.true_north), digits) + "-- A01 alone\n"
        + findings_record(check_airport(c.table, 1, c.year, c.true_north), digits);
}

}  // namespace zeb::test
