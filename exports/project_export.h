#pragma once
// The project for geographic programs and spreadsheets: every airport and
// setup location as a point, every pair of reciprocal ends as a line.
//   GeoJSON (RFC 7946): one FeatureCollection, "kind" naming each feature;
//   KML 2.2: one Folder per airport, for a virtual globe;
//   CSV: one row a setup location with its airport's fields (an airport
//   without one has a row of its own), UTF-8 with a header row.
// Coordinates are decimal degrees on WGS84, longitude first where the
// format wants it.

#include "model/airport_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace zeb {

enum class export_format { geojson, kml, csv };

// "geojson", "kml" or "csv" (a file's extension too: ".json" is GeoJSON).
std::optional<export_format> export_format_named(std::string_view name);

// The whole file, UTF-8; `title` names the project in KML.
std::string export_project(const airport_table& table, export_format format, const std::string& title);

}  // namespace zeb
