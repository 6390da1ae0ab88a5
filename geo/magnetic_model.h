#pragma once
// The World Magnetic Model 2025: the declination of magnetic north from
// true north anywhere on the globe, from the model's published spherical
// harmonic coefficients (the table in data/WMM2025.COF, built into the
// program), evaluated with GeographicLib. Runway numbers are magnetic
// bearings; the simulator's headings are true.

#include <memory>
#include <string>
#include <vector>

namespace GeographicLib {
class SphericalHarmonic1;
}

namespace zeb {

struct magnetic_declination {
    double degrees = 0;         // east of true north positive
    bool within_dates = false;  // the date lies in the model's validity
    double horizontal = 0;      // the field's horizontal intensity, nT
};

class magnetic_model {
public:
    // The model of the built-in table.
    static const magnetic_model& wmm2025();

    const std::string& name() const { return name_; }  // "WMM2025"
    double epoch() const { return epoch_; }            // 2025.0
    double valid_until() const { return epoch_ + 5; }  // 2030.0

    // At a position (degrees), a height above the ellipsoid (metres) and a
    // date as a decimal year (2026.5 is the start of July 2026). Outside
    // the model's dates it still answers, from its rates of change.
    magnetic_declination declination(double latitude, double longitude, double decimal_year, double height = 0) const;

    // Reads a table in the published text layout ("n m g h g-dot h-dot" lines
    // after a header of the epoch and the name). Throws std::runtime_error.
    explicit magnetic_model(const std::string& table_text);
    ~magnetic_model();
    // The expansion refers to the coefficients it was made of.
    magnetic_model(const magnetic_model&) = delete;
    magnetic_model& operator=(const magnetic_model&) = delete;

private:
    std::string name_;
    double epoch_ = 0;
    int degree_ = 0;
    // Schmidt semi-normalised coefficients in GeographicLib's column order.
    std::vector<double> g_, h_, g_rate_, h_rate_;
    std::unique_ptr<GeographicLib::SphericalHarmonic1> field_;  // made once, of the vectors above
};

// Beyond this latitude runways are numbered by true or grid north.
inline constexpr double magnetic_numbering_latitude = 80;

// Within the model's dates and 85 degrees of latitude, the horizontal field
// as seen in the east and north of each place changes by at most this many
// nT per metre along the ground (the turn of the local north included): the
// most a 0.25-degree grid of the model shows is 0.017 within 80 degrees of
// latitude, where runways carry magnetic numbers, and 0.032 within 85.
inline constexpr double horizontal_field_change_per_metre = 0.05;

// The most the declination can differ, in degrees, between a place of
// horizontal intensity `horizontal` (nT) and any place a path of `metres`
// within those latitudes leads to, inside the model's dates; infinity
// where the horizontal field could fade to nothing on the way. Along the
// path the field stays at least horizontal - k s strong and turns at most
// k / that per metre: -ln(1 - k S / horizontal) radians in all.
double declination_change_bound(double horizontal, double metres);

// The decimal year of a calendar date.
double decimal_year(int year, int month, int day);

// The magnetic heading of a true heading at a declination, in [0, 360).
double magnetic_heading(double true_heading, double declination);

// The runway number a magnetic heading gives: 1 to 36.
int runway_number_of(double magnetic_heading);

}  // namespace zeb
