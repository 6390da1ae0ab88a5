// Each export read by a real consumer: GDAL's ogrinfo for GeoJSON and KML,
// Python's csv module for CSV.
#include "cli/cli_commands.h"
#include "formats/project_file.h"
#include "support/example_table.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zeb {
namespace {

// The example airport with 36/18 and a helipad, and a second one without
// setup locations whose name holds a comma and a letter outside ASCII.
std::filesystem::path exported_project(const test::temp_folder& folder)
{
    airport_table table;
    test::put_example_airport(table, 1);
    test::put_runway_ends(table.airport(1),
                          {{"N46d20m40.0000", "W072d40m45.5000", 0, 36, "0"},
                           {"N46d21m40.0000", "W072d40m45.5000", 180, 18, "0"},
                           {"N46d21m15.0000", "W072d41m00.0000", 0, 1, "4"}},
                          199);
    test::put_example_airport(table, 2);
    table.airport(2).runway(1) = {};
    table.airport(2).description = "M\xFCller Field, North";  // Windows-1252
    table.airport(2).icao_id = "ZZQB";
    const std::filesystem::path project = folder / "MYAPT.ZEB";
    write_project_file(table, project);
    return project;
}

std::string exported(const test::temp_folder& folder, const char* format)
{
    const std::filesystem::path target = folder / (std::string("out.") + format);
    std::ostringstream out, err;
    EXPECT_EQ(run_cli({"export", exported_project(folder).string(), "--format", format, "-o", target.string()},
                      program_folders::beside(folder.path()), out, err),
              0)
        << err.str();
    return target.string();
}

TEST(Export, GeoJsonAndKmlAreReadByOgrinfoWithTheirFeaturesAndCoordinates)
{
    for (const char* format : {"geojson", "kml"}) {
        test::temp_folder folder;
        const test::program_run info = test::run_program("/usr/bin/ogrinfo", {"-ro", "-al", exported(folder, format)});
        ASSERT_EQ(info.status, 0) << format << ": " << info.err;
        // Two airports, three setup locations, one runway: 6 features; KML
        // has a layer for each airport.
        if (std::string(format) == "geojson") {
            EXPECT_NE(info.out.find("Feature Count: 6"), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("name (String) = M\xC3\xBCller Field, North"), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("designator (String) = 18"), std::string::npos) << info.out;
        } else {
            EXPECT_NE(info.out.find("Layer name: A01 ZZQA Lakeside Field"), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("Feature Count: 5"), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("Feature Count: 1"), std::string::npos) << info.out;
        }
        // N46d20m40 W072d40m45.5 is 46.3444444, -72.6793056; the runway from 36 to 18.
        EXPECT_NE(info.out.find("-72.67930556 46.34444444"), std::string::npos) << format << info.out;
        EXPECT_NE(info.out.find("LINESTRING"), std::string::npos) << format;
    }
}

TEST(Export, CsvIsReadByPythonsCsvModuleOneRowASetupLocation)
{
    test::temp_folder folder;
    const std::string csv = exported(folder, "csv");
    const test::program_run read = test::run_program(
        "/usr/bin/python3",
        {"-c", "import csv, sys\n"
               "rows = list(csv.DictReader(open(sys.argv[1], encoding='utf-8', newline='')))\n"
               "print(len(rows))\n"
               "for r in rows: print(r['airport'], r['icao'], r['name'], r['designator'], r['latitude'], r['heading'])\n",
         csv});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "4\n"
                        "1 ZZQA Lakeside Field 36 46.34444444 0\n"
                        "1 ZZQA Lakeside Field 18 46.36111111 180\n"
                        "1 ZZQA Lakeside Field H 46.35416667 0\n"
                        "2 ZZQB M\xC3\xBCller Field, North   \n");
}

TEST(Export, AFormatItDoesNotKnowIsABadCommandLine)
{
    test::temp_folder folder;
    std::ostringstream out, err;
    EXPECT_EQ(run_cli({"export", exported_project(folder).string(), "--format", "shp"},
                      program_folders::beside(folder.path()), out, err),
              2);
}

}  // namespace
}  // namespace zeb
