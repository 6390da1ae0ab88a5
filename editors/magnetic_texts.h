#pragma once
// The magnetic model in the editors' words: the variation at a position,
// and the magnetic heading and runway number of a true heading, on a date
// (a decimal year).

#include <QString>

#include <string>

namespace zeb {

// "Magnetic variation 14.2° W, WMM2025"; empty for a position at zero.
QString variation_line(const std::string& latitude, const std::string& longitude, double year);

// "magnetic 238.6°, runway 24"; empty for a position at zero.
QString magnetic_heading_line(const std::string& latitude, const std::string& longitude, double heading, double year);

}  // namespace zeb
