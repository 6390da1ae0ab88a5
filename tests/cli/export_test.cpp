// Each export read by a real consumer: GDAL's ogrinfo for GeoJSON and KML,
// Python's csv module for CSV, xmllint and Python's json module for what
// must stay well-formed.
#include "cli/cli_commands.h"
#include "exports/project_export.h"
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
    // Airport 1 gets three setup locations: the ends 36 and 18 of one runway, and a third of type
    // "4" that the CSV test reads back with the designator H. All stand at elevation 199.
    airport_table table;
    test::put_example_airport(table, 1);
    test::put_runway_ends(table.airport(1),
                          {{"N46d20m40.0000", "W072d40m45.5000", 0, 36, "0"},
                           {"N46d21m40.0000", "W072d40m45.5000", 180, 18, "0"},
                           {"N46d21m15.0000", "W072d41m00.0000", 0, 1, "4"}},
                          199);
    test::put_example_airport(table, 2);
    // The example airport comes with a setup location in slot 1. Clearing it leaves airport 2 as a
    // single point in the map formats and as one CSV row with empty setup columns.
    table.airport(2).runway(1) = {};
    // The table holds ü as the single byte FC, so the tests below can tell a converted name (C3
    // BC) from one copied through. The comma forces the CSV writer to quote the name.
    table.airport(2).description = "M\xFCller Field, North";  // Windows-1252
    table.airport(2).icao_id = "ZZQB";
    const std::filesystem::path project = folder / "MYAPT.ZEB";
    write_project_file(table, project);
    return project;
}

// Writes the project into the caller's folder, exports it in-process through run_cli and returns
// the path of the result. The check has to be EXPECT because gtest's ASSERT macros need a void
// function; after a failed export the path is still returned, and the consumer that reads it fails
// too.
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
    // A fresh folder for each format keeps the project and output of one pass out of the next.
    for (const char* format : {"geojson", "kml"}) {
        test::temp_folder folder;
        const test::program_run info = test::run_program("/usr/bin/ogrinfo", {"-ro", "-al", exported(folder, format)});
        ASSERT_EQ(info.status, 0) << format << ": " << info.err;
        // Two airports, three setup locations, one runway: 6 features; KML
        // has a layer for each airport.
        if (std::string(format) == "geojson") {
            EXPECT_NE(info.out.find("Feature Count: 6"), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("name (String) = M\xC3\xBCller Field, North"), std::string::npos) << info.out;
            // The designator has to arrive as a string field, not as a number.
            EXPECT_NE(info.out.find("designator (String) = 18"), std::string::npos) << info.out;
        } else {
            // KML splits the six features by airport: the first layer holds the airport, its three
            // setup locations and the runway, which makes 5, and the second holds airport 2 alone.
            // The layer name joins slot, ICAO ID and name.
            EXPECT_NE(info.out.find("Layer name: A01 ZZQA Lakeside Field"), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("Feature Count: 5"), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("Feature Count: 1"), std::string::npos) << info.out;
        }
        // N46d20m40 W072d40m45.5 is 46.3444444, -72.6793056; the runway from 36 to 18.
        EXPECT_NE(info.out.find("-72.67930556 46.34444444"), std::string::npos) << format << info.out;
        // Only the pair 36/18 can give a line; the airports and setup locations are points.
        EXPECT_NE(info.out.find("LINESTRING"), std::string::npos) << format;
    }
}

TEST(Export, CsvIsReadByPythonsCsvModuleOneRowASetupLocation)
{
    test::temp_folder folder;
    const std::string csv = exported(folder, "csv");
    // With -c, Python puts the path after the script into sys.argv[1]. The newline='' hands line
    // endings to the csv module untouched, so it alone decides where a row ends.
    const test::program_run read = test::run_program(
        "/usr/bin/python3",
        {"-c", "import csv, sys\n"
               "rows = list(csv.DictReader(open(sys.argv[1], encoding='utf-8', newline='')))\n"
               "print(len(rows))\n"
               "for r in rows: print(r['airport'], r['icao'], r['name'], r['designator'], r['latitude'], r['heading'])\n",
         csv});
    ASSERT_EQ(read.status, 0) << read.err;
    // Three setup locations and the airport without one give 4 rows. The last line ends in three
    // spaces because print still separates the empty designator, latitude and heading. N46d21m40
    // is 46 + 21/60 + 40/3600 = 46.36111111.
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
    // The project is a good one, so the unknown format is the only thing that can give status 2.
    EXPECT_EQ(run_cli({"export", exported_project(folder).string(), "--format", "shp"},
                      program_folders::beside(folder.path()), out, err),
              2);
}

// A text cell that a spreadsheet would run as a formula gets a leading "'"
// and quotes; other text cells stay as they were.
struct csv_cell_case {
    // A pointer to member lets one test body put its text into a different column for each case.
    std::string airport_entry::*field;
    std::string text;  // Windows-1252, as the table holds it
    std::string cell;  // as the CSV writes it
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// csv_cell_case. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const csv_cell_case& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text);
}

class CsvCell : public testing::TestWithParam<csv_cell_case> {};

TEST_P(CsvCell, FormulaCharactersAtTheStartArePrefixedAndQuoted)
{
    airport_table table;
    test::put_example_airport(table, 1);
    table.airport(1).*GetParam().field = GetParam().text;
    // Calling export_project directly leaves the project file and the command line out, so the
    // text reaches the CSV writer just as the case gives it.
    const std::string csv = export_project(table, export_format::csv, "MYAPT");
    // The first CR LF ends the header, and + 2 steps over both characters. The case with a lone CR
    // in its text can't be mistaken for that line end.
    const std::string row = csv.substr(csv.find("\r\n") + 2);
    // The commas on both sides make this match a whole cell, so a stray "'" or quote next to the
    // expected text fails. It also means that a tested column can't be the first or last of the
    // row.
    EXPECT_NE(row.find("," + GetParam().cell + ","), std::string::npos) << row;
}

// The first six cases start with =, @, +, -, tab and CR; quotes inside such a text are doubled as
// well. The last three must not get a "'": an = or - further in is harmless to them, and the comma
// in the last one asks for quotes only.
INSTANTIATE_TEST_SUITE_P(
    Export, CsvCell,
    testing::Values(
        csv_cell_case{&airport_entry::description, "=HYPERLINK(\"http://evil.example/\",\"Lakeside\")",
                      "\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"Lakeside\"\")\""},
        csv_cell_case{&airport_entry::city, "@SUM(1+9)", "\"'@SUM(1+9)\""},
        csv_cell_case{&airport_entry::state, "+cmd|' /C calc'!A0", "\"'+cmd|' /C calc'!A0\""},
        csv_cell_case{&airport_entry::country, "-2+3", "\"'-2+3\""},
        csv_cell_case{&airport_entry::region, "\t=1+2", "\"'\t=1+2\""},
        csv_cell_case{&airport_entry::atis, "\r=1+2", "\"'\r=1+2\""},
        csv_cell_case{&airport_entry::description, "Lakeside = Field", "Lakeside = Field"},
        csv_cell_case{&airport_entry::city, "Trois-Rivieres", "Trois-Rivieres"},
        csv_cell_case{&airport_entry::description, "M\xFCller, North", "\"M\xC3\xBCller, North\""}));

TEST(Export, CsvNumbersStayNumbersBesideAFormulaTextWhenGdalReadsThem)
{
    test::temp_folder folder;
    airport_table table;
    test::put_example_airport(table, 1);
    table.airport(1).description = "=1+2";
    table.airport(1).elevation = -20;
    // The southern latitude and the elevation of -20 give numeric cells that begin with "-", the
    // character that gets a text cell prefixed.
    test::put_runway_ends(table.airport(1), {{"S46d20m40.0000", "W072d40m45.5000", 0, 36, "0"}}, -20);
    write_project_file(table, folder / "LOW.ZEB");
    const std::filesystem::path csv = folder / "low.csv";
    std::ostringstream out, err;
    ASSERT_EQ(run_cli({"export", (folder / "LOW.ZEB").string(), "--format", "csv", "-o", csv.string()},
                      program_folders::beside(folder.path()), out, err),
              0)
        << err.str();
    // AUTODETECT_TYPE makes GDAL infer column types from the values; otherwise every CSV column is
    // a String. A number written as '-20 would turn its column into String, and the (Integer) and
    // (Real) texts below would not be found.
    const test::program_run info =
        test::run_program("/usr/bin/ogrinfo", {"-ro", "-al", "-oo", "AUTODETECT_TYPE=YES", csv.string()});
    ASSERT_EQ(info.status, 0) << info.err;
    // The newline at the end of each text pins the whole value, so -20 does not match -200.
    for (const char* field : {"name (String) = '=1+2\n", "airport_longitude (Real) = -72.67930556\n",
                              "airport_elevation (Integer) = -20\n", "latitude (Real) = -46.34444444\n",
                              "longitude (Real) = -72.67930556\n", "elevation (Integer) = -20\n"})
        EXPECT_NE(info.out.find(field), std::string::npos) << field << info.out;
}

// Python's json module reads `json` (as UTF-8, strictly) into `text` and
// runs `then`.
test::program_run python_json(const std::string& json, const std::string& then)
{
    // The JSON goes in through stdin as raw bytes, so bytes that can't be decoded raise an
    // exception and give a nonzero status. PYTHONIOENCODING fixes the encoding of what `then`
    // prints, whatever the locale. `then` starts on a line of its own and must not be indented.
    test::run_options options;
    options.environment = {"PYTHONIOENCODING=utf-8"};
    options.input = json;
    return test::run_program("/usr/bin/python3",
                             {"-c", "import json, sys\ntext = json.loads(sys.stdin.buffer.read())\n" + then}, options);
}

// File names are UTF-8 paths that need not be valid: KML's document name
// and the check report's project name stay what they are when valid and
// become valid when not, so xmllint and Python's json module read them.
TEST(Export, FileNamesOfAnyBytesGiveWellFormedKmlAndJson)
{
    const std::string fffd = "\xEF\xBF\xBD";
    // The lone byte E9 announces a longer sequence that never follows, so one U+FFFD replaces it
    // in both formats. U+FFFE is valid UTF-8 but not a character XML 1.0 allows, so only KML
    // replaces it.
    const struct {
        std::string file, in_kml, in_json;
    } names[] = {
        {"\xE5\x8C\x97\xE4\xBA\xAC", "\xE5\x8C\x97\xE4\xBA\xAC", "\xE5\x8C\x97\xE4\xBA\xAC"},  // UTF-8 stays
        {"caf\xE9", "caf" + fffd, "caf" + fffd},                                       // no UTF-8
        {"x\xEF\xBF\xBEy", "x" + fffd + "y", "x\xEF\xBF\xBEy"},  // U+FFFE: in JSON, not in XML
    };
    for (const auto& name : names) {
        test::temp_folder folder;
        // The KML document name drops the ".ZEB", while the check report keeps it.
        const std::filesystem::path project = folder / (name.file + ".ZEB");
        airport_table table;
        test::put_example_airport(table, 1);
        write_project_file(table, project);

        const std::filesystem::path kml = folder / "out.kml";
        // This runs the built program, not run_cli, so the bytes of the file name pass through a
        // real command line.
        ASSERT_EQ(test::run_program(ZEB_CLI, {"export", project.string(), "--format", "kml", "-o", kml.string()}).status, 0);
        const test::program_run lint = test::run_program("/usr/bin/xmllint", {"--noout", kml.string()});
        EXPECT_EQ(lint.status, 0) << name.file << ": " << lint.err;
        // xmllint only proves the file well-formed; this proves that the name came through as
        // expected.
        EXPECT_NE(test::file_bytes(kml).find("<name>" + name.in_kml + "</name>"), std::string::npos) << name.file;

        const test::program_run check = test::run_program(ZEB_CLI, {"check", project.string(), "--format", "json"});
        ASSERT_EQ(check.status, 0) << check.err;
        const test::program_run read = python_json(check.out, "print(text['project'])");
        EXPECT_EQ(read.status, 0) << name.file << ": " << read.err;
        EXPECT_EQ(read.out, name.in_json + ".ZEB\n");

        // Without -o the export goes to stdout. The 2 features are the airport and its one setup
        // location.
        const test::program_run geojson = test::run_program(ZEB_CLI, {"export", project.string(), "--format", "geojson"});
        ASSERT_EQ(geojson.status, 0);
        EXPECT_EQ(python_json(geojson.out, "print(len(text['features']))").out, "2\n") << name.file;
    }
}

}  // namespace
}  // namespace zeb
