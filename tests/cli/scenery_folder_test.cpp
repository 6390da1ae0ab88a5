// A scenery folder of small BGL files built here: its overview and the
// conflicts of its files, through zebrune-cli scan and check --scenery.
#include "formats/project_file.h"
#include "platform/utf8_paths.h"
#include "support/example_table.h"
#include "support/run_program.h"
#include "support/scenery_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zeb {
namespace {

using test::bgl_of;

// A.bgl and B.bgl share an ICAO ID and hold a pair 50 m apart; B.bgl's
// own two airports 70 m apart are no conflict, nor is B's third, 120 m
// from A's; C.bgl stands in a subfolder; NOTE.bgl is no airport directory.
struct scenery_folder {
    test::temp_folder folder;
    fs::path cli = folder / "zebrune-cli";
    fs::path scenery = folder / "Scenery";
    scenery_folder()
    {
        fs::copy_file(ZEB_CLI, cli);
        fs::create_directories(scenery / "sub");
        folder.write("Scenery/A.bgl", bgl_of({{"ZZAA", "Alpha Field", "N46:00:00", "W072:00:00"},
                                              {"ZZAB", "Bravo Field", "N45:00:00", "W073:00:00"}}));
        folder.write("Scenery/B.bgl", bgl_of({{"ZZAA", "Alpha Again", "N47:00:00", "W071:00:00"},
                                              {"ZZBC", "Bravo Near", "N45:00:01.62", "W073:00:00"},
                                              {"ZZBD", "Bravo Far", "N45:00:03.90", "W073:00:00"}}));
        folder.write("Scenery/sub/C.BGL", bgl_of({{"ZZCD", "Charlie", "N44:00:00", "W074:00:00"}}));
        folder.write("Scenery/NOTE.bgl", "not a scenery file");
    }
    test::program_run run(const std::vector<std::string>& args) const { return test::run_program(cli, args); }
};

TEST(SceneryFolder, ScanListsEveryFileWithItsAirportsAndTheirConflicts)
{
    const scenery_folder f;
    const std::string dir = f.scenery.string();
    const auto shown = [&f](const char* name) { return utf8_of_path(f.scenery / name); };
    const test::program_run r = f.run({"scan", dir});
    EXPECT_EQ(r.status, 1) << r.err;  // the files conflict
    const std::string unknown = "; which of them the simulator shows is not known\n";
    for (const std::string& line : std::vector<std::string>{
             shown("A.bgl") + ": 2 airports\n",
             "  ZZAB \"Bravo Field\" 45.000000 -73.000000 (container 2, 0 setup locations)\n",
             shown("sub/C.BGL") + ": 1 airport\n",
             "skipped " + shown("NOTE.bgl") + ": This is no airport directory file: the file is shorter than a BGL header\n",
             R"(duplicate-in-folder ICAO ID ZZAA is in A.bgl (container 1, ZZAA "Alpha Field") and B.bgl (container 1, ZZAA "Alpha Again"), 135.1 km apart)"
                 + unknown,
             R"(near-in-folder A.bgl (container 2, ZZAB "Bravo Field") and B.bgl (container 2, ZZBC "Bravo Near") are 50 m apart, less than 100 m)"
                 + unknown,
             "3 files, 6 airports, 1 skipped, 2 conflicts\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("ZZBD \"Bravo Far\") are"), std::string::npos) << r.out;

    const test::program_run json = f.run({"scan", dir, "--format", "json"});
    EXPECT_EQ(json.status, 1);
    // A path in JSON: its backslashes (Windows's separators) escaped.
    const auto in_json = [&shown](const char* name) {
        std::string escaped;
        for (const char c : shown(name))
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return escaped;
    };
    const std::string near = R"("rule": "near-in-folder", "files": [")" + in_json("A.bgl") + R"(", ")" + in_json("B.bgl")
                             + R"("], "containers": [2, 2])";
    for (const std::string& part : {near,
                                    std::string("{\"container\": 1, \"icao\": \"ZZCD\", \"name\": \"Charlie\", "
                                                "\"latitude\": 44.000000, \"longitude\": -74.000000, "
                                                "\"setup_locations\": 0}")})
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;

    // A folder without conflicts passes; bad command lines are refused.
    EXPECT_EQ(f.run({"scan", (f.scenery / "sub").string()}).status, 0);
    EXPECT_EQ(f.run({"scan", dir, "--format", "xml"}).status, 2);
}

TEST(SceneryFolder, CheckNamesTheProjectAirportsThatAnotherFileHolds)
{
    const scenery_folder f;
    airport_table table;
    test::put_example_airport(table, 1);
    table.airport(1).icao_id = "ZZCD";
    table.airport(1).latitude = "N44d00m00.0000";
    table.airport(1).longitude = "W074d00m00.0000";
    table.airport(1).runway(1).latitude = "N44d00m01.0000";
    table.airport(1).runway(1).longitude = "W074d00m00.0000";
    test::put_example_airport(table, 2);
    table.airport(2).icao_id = "ZZXY";
    table.airport(2).latitude = "N45d00m00.5000";  // 15 m from Bravo Field of A.bgl
    table.airport(2).longitude = "W073d00m00.0000";
    table.airport(2).runway(1).latitude = "N45d00m01.0000";
    table.airport(2).runway(1).longitude = "W073d00m00.0000";
    const fs::path project = f.folder / "MYAPT.ZEB";
    write_project_file(table, project);
    // The project's own BGL holds the same airports and is no conflict.
    f.folder.write("Scenery/MYAPT.bgl", bgl_of({{"ZZCD", "Own", "N44:00:00", "W074:00:00"}}));

    const test::program_run r = f.run({"check", project.string(), "--scenery", f.scenery.string()});
    for (const std::string line :
         {"warning A01 -- duplicate-in-folder ICAO ID ZZCD is also in C.BGL (container 1, ZZCD \"Charlie\"); which of "
          "them the simulator shows is not known\n",
          "warning A02 -- near-in-folder 15 m from A.bgl (container 2, ZZAB \"Bravo Field\"), less than 100 m; which of "
          "them the simulator shows is not known\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("MYAPT.bgl"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("near-in-folder 0 m"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("skipped " + utf8_of_path(f.scenery / "NOTE.bgl")), std::string::npos) << r.err;
    // Without a scenery folder the project alone is checked.
    EXPECT_EQ(f.run({"check", project.string()}).out.find("-in-folder"), std::string::npos);
}

// A folder and a file named outside ASCII, given on the command line and
// in zeb.ini, are scanned and checked as any other.
TEST(SceneryFolder, NamesOutsideAsciiAreScannedAndChecked)
{
    const test::temp_folder folder;
    const fs::path cli = folder / "zebrune-cli";
    fs::copy_file(ZEB_CLI, cli);
    const fs::path scenery = folder / "Scènery Zürich";
    fs::create_directory(scenery);
    folder.write("Scènery Zürich/Ålesund.bgl", bgl_of({{"ZZEN", "Eeny", "N46:00:00", "W072:00:00"}}));
    const std::string listed = utf8_of_path(scenery / path_from_utf8("Ålesund.bgl")) + ": 1 airport\n";

    const test::program_run named = test::run_program(cli, {"scan", utf8_of_path(scenery)});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find(listed), std::string::npos) << named.out;

    folder.write("zeb.ini", "1" + utf8_of_path(scenery) + "\r\n");
    const test::program_run set = test::run_program(cli, {"scan"});
    EXPECT_NE(set.out.find(listed), std::string::npos) << set.out << set.err;

    airport_table table;
    test::put_example_airport(table, 1);
    table.airport(1).icao_id = "ZZEN";
    const fs::path project = folder / "Mïne.ZEB";
    write_project_file(table, project);
    const test::program_run checked =
        test::run_program(cli, {"check", utf8_of_path(project), "--scenery=" + utf8_of_path(scenery)});
    EXPECT_NE(checked.out.find("duplicate-in-folder ICAO ID ZZEN is also in Ålesund.bgl (container 1, ZZEN \"Eeny\")"),
              std::string::npos)
        << checked.out << checked.err;

    // Two files of the folder hold the same airport: the scan names both.
    folder.write("Scènery Zürich/Zürich.bgl", bgl_of({{"ZZEN", "Zurich Eeny", "N46:00:00", "W072:00:30"}}));
    const test::program_run both = test::run_program(cli, {"scan", utf8_of_path(scenery)});
    EXPECT_NE(both.out.find("ICAO ID ZZEN is in Zürich.bgl (container 1, ZZEN \"Zurich Eeny\") and Ålesund.bgl "
                            "(container 1, ZZEN \"Eeny\")"),
              std::string::npos)
        << both.out;
}

}  // namespace
}  // namespace zeb
