#include "geo/magnetic_model.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/SphericalHarmonic1.hpp>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace zeb {

extern const std::string_view wmm2025_table;

namespace {

// The reference radius of the model's expansion, metres.
constexpr double model_radius = 6371200;
constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

}  // namespace

magnetic_model::magnetic_model(const std::string& table_text)
{
    std::istringstream in(table_text);
    std::string header;
    std::getline(in, header);
    std::istringstream header_fields(header);
    std::string name;
    if (!(header_fields >> epoch_ >> name))
        throw std::runtime_error("the magnetic model's table has no header");
    // "WMM-2025" is named WMM2025.
    for (const char c : name)
        if (c != '-')
            name_ += c;
    struct row {
        int n, m;
        double g, h, g_rate, h_rate;
    };
    std::vector<row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("9999", 0) == 0)
            break;
        std::istringstream fields(line);
        row r{};
        if (!(fields >> r.n >> r.m >> r.g >> r.h >> r.g_rate >> r.h_rate) || r.m > r.n || r.n < 1 || r.n > 30)
            throw std::runtime_error("the magnetic model's table has a bad line: " + line);
        degree_ = std::max(degree_, r.n);
        rows.push_back(r);
    }
    if (degree_ == 0)
        throw std::runtime_error("the magnetic model's table has no coefficients");
    // Column order: all n of m = 0, then of m = 1...; the sine terms without
    // their m = 0 column.
    const int N = degree_;
    const auto count = static_cast<std::size_t>((N + 1) * (N + 2) / 2);
    g_.assign(count, 0);
    g_rate_.assign(count, 0);
    h_.assign(count - static_cast<std::size_t>(N + 1), 0);
    h_rate_.assign(h_.size(), 0);
    for (const row& r : rows) {
        const int index = r.m * N - r.m * (r.m - 1) / 2 + r.n;
        const auto k = static_cast<std::size_t>(index);
        g_[k] = r.g;
        g_rate_[k] = r.g_rate;
        if (r.m > 0) {
            h_[k - static_cast<std::size_t>(N + 1)] = r.h;
            h_rate_[k - static_cast<std::size_t>(N + 1)] = r.h_rate;
        }
    }
    field_ = std::make_unique<GeographicLib::SphericalHarmonic1>(g_, h_, degree_, g_rate_, h_rate_, degree_,
                                                                 model_radius, GeographicLib::SphericalHarmonic1::SCHMIDT);
}

const magnetic_model& magnetic_model::wmm2025()
{
    static const magnetic_model model{std::string(wmm2025_table)};
    return model;
}

magnetic_model::~magnetic_model() = default;

magnetic_declination magnetic_model::declination(double latitude, double longitude, double decimal_year,
                                                 double height) const
{
    const GeographicLib::SphericalHarmonic1& field = *field_;
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    double x = 0, y = 0, z = 0;
    std::vector<double> rotation(9);
    earth.Forward(latitude, longitude, height, x, y, z, rotation);
    // The field is minus the gradient of the potential, which is the
    // radius times the harmonic sum.
    double gx = 0, gy = 0, gz = 0;
    field(decimal_year - epoch_, x, y, z, gx, gy, gz);
    gx *= -model_radius;
    gy *= -model_radius;
    gz *= -model_radius;
    // From the earth's axes to east and north at the place: the rotation's
    // columns are east, north and up.
    const double east = rotation[0] * gx + rotation[3] * gy + rotation[6] * gz;
    const double north = rotation[1] * gx + rotation[4] * gy + rotation[7] * gz;
    return {std::atan2(east, north) * degrees_per_radian, decimal_year >= epoch_ && decimal_year < valid_until(),
            std::hypot(east, north)};
}

double declination_change_bound(double horizontal, double metres)
{
    const double faded = horizontal_field_change_per_metre * metres / horizontal;
    if (!(faded < 1))
        return std::numeric_limits<double>::infinity();
    return -std::log1p(-faded) * degrees_per_radian;
}

double decimal_year(int year, int month, int day)
{
    static const int before_month[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int day_of_year = before_month[(month - 1) % 12] + day - 1 + (leap && month > 2 ? 1 : 0);
    return year + day_of_year / (leap ? 366.0 : 365.0);
}

double magnetic_heading(double true_heading, double declination)
{
    const double heading = std::fmod(true_heading - declination, 360.0);
    return heading < 0 ? heading + 360 : heading;
}

int runway_number_of(double magnetic)
{
    const int number = static_cast<int>(std::lround(magnetic / 10)) % 36;
    return number == 0 ? 36 : number;
}

}  // namespace zeb
