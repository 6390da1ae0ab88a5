#include "editors/magnetic_texts.h"

#include "geo/geodesy.h"
#include "geo/magnetic_model.h"

#include <cmath>
#include <optional>

namespace zeb {
namespace {

// The declination at a position, or nothing at zero.
std::optional<magnetic_declination> declination_at(const std::string& latitude, const std::string& longitude,
                                                   double year)
{
    const geo_position here = position_of(latitude, longitude);
    if (here.latitude == 0 && here.longitude == 0)
        return std::nullopt;
    return magnetic_model::wmm2025().declination(here.latitude, here.longitude, year);
}

QString outside_dates_note(const magnetic_declination& d)
{
    const magnetic_model& model = magnetic_model::wmm2025();
    return d.within_dates ? QString()
                          : QString(" (%1 holds from %2 to %3)")
                                .arg(QString::fromStdString(model.name()))
                                .arg(model.epoch())
                                .arg(model.valid_until());
}

}  // namespace

QString variation_line(const std::string& latitude, const std::string& longitude, double year)
{
    const auto d = declination_at(latitude, longitude, year);
    if (!d)
        return {};
    return QString("Magnetic variation %1\u00B0 %2, %3")
               .arg(std::fabs(d->degrees), 0, 'f', 1)
               .arg(d->degrees < 0 ? "W" : "E")
               .arg(QString::fromStdString(magnetic_model::wmm2025().name()))
        + outside_dates_note(*d);
}

QString magnetic_heading_line(const std::string& latitude, const std::string& longitude, double heading, double year)
{
    const auto d = declination_at(latitude, longitude, year);
    if (!d || !std::isfinite(heading))
        return {};
    const double magnetic = magnetic_heading(heading, d->degrees);
    return QString("magnetic %1\u00B0, runway %2")
               .arg(magnetic, 0, 'f', 1)
               .arg(runway_number_of(magnetic), 2, 10, QChar('0'))
        + outside_dates_note(*d);
}

}  // namespace zeb
