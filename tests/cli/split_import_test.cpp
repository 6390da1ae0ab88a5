// "import --split": 200 airports of open data written here, in three
// regions, into as many projects as they need.
#include "formats/project_file.h"
#include "platform/utf8_paths.h"
#include "support/run_program.h"
#include "support/scenery_files.h"
#include "support/temp_folder.h"
#include "support/typed_mistakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace zeb {
namespace {

// Airports XA001... in region XX-A (100), XX-B (60) and XX-C (40), each
// with one runway (two setup locations), spread along a line so that --within orders them.
fs::path data_of_200(const test::temp_folder& folder)
{
    fs::create_directories(folder / "data");
    std::string airports = "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\","
                           "\"continent\",\"iso_country\",\"iso_region\",\"municipality\",\"gps_code\"\n";
    std::string runways = "\"id\",\"airport_ident\",\"closed\",\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\","
                          "\"le_elevation_ft\",\"le_heading_degT\",\"he_ident\",\"he_latitude_deg\",\"he_longitude_deg\","
                          "\"he_elevation_ft\",\"he_heading_degT\"\n";
    for (int i = 0; i < 200; ++i) {
        const char region = i < 100 ? 'A' : i < 160 ? 'B' : 'C';
        char ident[16];
        std::snprintf(ident, sizeof ident, "X%c%03d", region, i);
        const double lat = 40 + i * 0.01;
        char line[200];
        std::snprintf(line, sizeof line, "%d,\"%s\",\"small_airport\",\"Field %d\",%.2f,10,100,\"EU\",\"XX\",\"XX-%c\",\"Town\",\"%s\"\n",
                      i + 1, ident, i + 1, lat, region, ident);
        airports += line;
        std::snprintf(line, sizeof line, "%d,\"%s\",0,\"09\",%.2f,9.99,100,90,\"27\",%.2f,10.01,100,270\n", i + 1, ident, lat,
                      lat);
        runways += line;
    }
    folder.write("data/airports.csv", airports);
    folder.write("data/runways.csv", runways);
    folder.write("data/airport-frequencies.csv", "\"airport_ident\",\"type\",\"frequency_mhz\"\n");
    folder.write("data/countries.csv", "\"code\",\"name\"\n\"XX\",\"Testland\"\n");
    folder.write("data/regions.csv", "\"code\",\"name\"\n\"XX-A\",\"A\"\n\"XX-B\",\"B\"\n\"XX-C\",\"C\"\n");
    return folder / "data";
}

// A project the split writes keeps the ends the data numbers by true north
// as accepted findings beside it, as an import into a project does.
TEST(SplitImport, ANewProjectKeepsItsEndsNumberedByTrueNorth)
{
    test::temp_folder folder;
    const std::string prefix = (folder / "NORTH").string();
    const test::program_run r =
        test::run_program(ZEB_CLI, {"import", "--split", prefix, "--data", test::typed_mistakes_data(), "CYXP"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(folder / "NORTH-1.zebchecks")) << r.out;
    EXPECT_NE(test::file_bytes(folder / "NORTH-1.zebchecks")
                  .find("true-north A01=\"CYXP\",\"Pangnirtung Airport\" R01=\"06\" numbered by true north (06T in the open data)"),
              std::string::npos);
    const test::program_run checked = test::run_program(ZEB_CLI, {"check", (folder / "NORTH-1.ZEB").string()});
    EXPECT_EQ(checked.out.find("heading-number"), std::string::npos) << checked.out;
}

TEST(SplitImport, TwoHundredAirportsGoIntoProjectsOf75KeptTogetherByRegion)
{
    test::temp_folder folder;
    const fs::path data = data_of_200(folder);
    const std::string prefix = (folder / "QUEBEC").string();
    // Nearest first from the south end: A, B, then C, which fits beside the rest of A.
    const test::program_run r = test::run_program(
        ZEB_CLI, {"import", "--split", prefix, "--data", data.string(), "--country", "XX", "--within", "1000:40.0,10"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::set<int>> files_of_region;  // region letter: the projects holding it
    int total = 0;
    for (int k = 1; k <= 3; ++k) {
        const fs::path project = folder / ("QUEBEC-" + std::to_string(k) + ".ZEB");
        ASSERT_TRUE(fs::exists(project)) << r.out;
        airport_table table;
        read_project_text(table, test::file_bytes(project));
        EXPECT_LE(table.airports_in_use(), 75);
        for (int slot = 1; slot <= table.airports_in_use(); ++slot)
            files_of_region[std::string(1, table.airport(slot).icao_id.str()[1])].insert(k);
        total += table.airports_in_use();
    }
    EXPECT_FALSE(fs::exists(folder / "QUEBEC-4.ZEB"));
    EXPECT_EQ(total, 200);
    EXPECT_EQ(files_of_region["A"].size(), 2U);  // 100 airports: two projects
    EXPECT_EQ(files_of_region["B"].size(), 1U);
    EXPECT_EQ(files_of_region["C"].size(), 1U);
    EXPECT_NE(r.out.find(prefix + "-1.ZEB: 75 airports (XX-A)\n  A01 XA000 Field 1: 2 setup locations\n"), std::string::npos)
        << r.out;

    // Projects of those names are never replaced: nothing is written.
    fs::remove(folder / "QUEBEC-1.ZEB");
    const test::program_run again = test::run_program(
        ZEB_CLI, {"import", "--split", prefix, "--data", data.string(), "--country", "XX"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("QUEBEC-2.ZEB exists; --split writes new projects only, and nothing was written"),
              std::string::npos)
        << again.err;
    EXPECT_FALSE(fs::exists(folder / "QUEBEC-1.ZEB"));
}

TEST(SplitImport, AirportsThatAFileOfTheFolderHoldsAreLeftOut)
{
    test::temp_folder folder;
    const fs::path data = data_of_200(folder);
    // XA000 by its code; XA001 by a file's airport 24 m from it under another code.
    fs::create_directories(folder / "Scenery" / "Addon");
    folder.write("Scenery/Addon/OTHER.bgl", test::bgl_of({{"XA000", "Field 1", "N40:00:00", "E010:00:00"},
                                                           {"ZZZZ", "Other", "N40:00:36", "E010:00:01"}}));
    const std::string scenery = (folder / "Scenery").string();
    const test::program_run found =
        test::run_program(ZEB_CLI, {"find", "--data", data.string(), "--country", "XX", "--not-in", scenery});
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(std::count(found.out.begin(), found.out.end(), '\n'), 198);
    EXPECT_EQ(found.out.find("XA000 "), std::string::npos);
    EXPECT_EQ(found.out.find("XA001 "), std::string::npos);
    EXPECT_NE(found.out.find("XA002 "), std::string::npos);
    EXPECT_EQ(found.err, "zebrune-cli: 2 airports that a file under " + scenery
                             + " holds were left out\nzebrune-cli: 198 airports match, 198 shown\n");

    const std::string prefix = (folder / "MISSING").string();
    const test::program_run imported = test::run_program(
        ZEB_CLI, {"import", "--split", prefix, "--data", data.string(), "--country", "XX", "--not-in", scenery});
    ASSERT_EQ(imported.status, 0) << imported.err;
    int total = 0;
    for (int k = 1; fs::exists(prefix + "-" + std::to_string(k) + ".ZEB"); ++k) {
        airport_table table;
        read_project_text(table, test::file_bytes(prefix + "-" + std::to_string(k) + ".ZEB"));
        total += table.airports_in_use();
    }
    EXPECT_EQ(total, 198);
}

// A prefix and a data folder named outside ASCII are the files they name.
TEST(SplitImport, NamesOutsideAsciiAreTheFilesTheyName)
{
    test::temp_folder folder;
    const fs::path data = folder / "Données";
    fs::copy(data_of_200(folder), data);
    const std::string prefix = utf8_of_path(folder / "Québec");
    const test::program_run r = test::run_program(
        ZEB_CLI, {"import", "--split", prefix, "--data", utf8_of_path(data), "--country", "XX"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(folder / "Québec-3.ZEB")) << r.out;
    EXPECT_NE(r.out.find(prefix + "-1.ZEB: 75 airports"), std::string::npos) << r.out;
    const test::program_run status = test::run_program(ZEB_CLI, {"data", "status", "--data", utf8_of_path(data)});
    EXPECT_EQ(status.out.find("missing"), std::string::npos) << status.out;
}

}  // namespace
}  // namespace zeb
