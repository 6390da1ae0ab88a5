// zebrune-cli over the open data as a user runs it: counted results and
// --limit, duplicates and --again, dates and options given twice, compare
// --apply with the accepted findings, and the difference of two projects.
#include "checks/waivers.h"
#include "formats/project_file.h"
#include "platform/utf8_paths.h"
#include "support/example_table.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zeb {
namespace {

// Both folders are looked up before main runs. Projects are imported from the first; compare is
// then given the second, where some of the same airports have changed.
const std::string answers = test::fixture("opendata/fixtures/answers").string();
const std::string answers_changed = test::fixture("opendata/fixtures/answers_changed").string();

// Starts the built program as a separate process, so the tests see its real exit status and its
// stdout and stderr apart.
test::program_run cli(const std::vector<std::string>& args)
{
    return test::run_program(ZEB_CLI, args);
}

TEST(OpenDataCli, FindSaysHowManyMatchAndHowManyAreShown)
{
    const test::program_run two = cli({"find", "--data", answers, "--limit", "2", "london"});
    EXPECT_EQ(two.status, 0) << two.err;
    // The space after the code makes sure that the whole identifier was compared. The count below
    // works because the summary goes to stderr, which leaves stdout with one line per airport.
    EXPECT_EQ(two.out.substr(0, 5), "EGLL ");
    EXPECT_EQ(std::count(two.out.begin(), two.out.end(), '\n'), 2);
    EXPECT_EQ(two.err, "zebrune-cli: 4 airports match, 2 shown (--limit N shows N, --limit 0 all)\n");
    // This also covers the --limit=N spelling. With nothing held back, the summary drops its hint
    // about --limit.
    const test::program_run all = cli({"find", "--data", answers, "--limit=0", "london"});
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 4);
    EXPECT_EQ(all.err, "zebrune-cli: 4 airports match, 4 shown\n");
    // A filter alone is enough; no search word is needed.
    const test::program_run swiss = cli({"find", "--data", answers, "--country", "CH"});
    EXPECT_EQ(swiss.err, "zebrune-cli: 3 airports match, 3 shown\n");
    EXPECT_EQ(cli({"find", "--data", answers, "--limit", "many", "london"}).status, 2);
}

// Names outside ASCII as a user types them, on every system: a search for
// "Zürich" and for "zurich" finds the same airport, and a project named
// "Łódź.ZEB" is read by its name.
TEST(OpenDataCli, NamesOutsideAsciiAreFoundAndOpened)
{
    for (const char* typed : {"Zürich", "zurich"}) {
        const test::program_run found = cli({"find", "--data", answers, typed});
        EXPECT_EQ(found.status, 0) << found.err;
        EXPECT_EQ(found.out.substr(0, 5), "LSZH ") << typed;
    }
    test::temp_folder folder;
    airport_table table;
    test::put_example_airport(table, 1);
    // A plain narrow string would be read in the active code page on Windows, so the name goes
    // through path_from_utf8 here and back through utf8_of_path for the command line.
    const fs::path project = folder.path() / path_from_utf8("Łódź.ZEB");
    write_project_file(table, project);
    const test::program_run shown = cli({"project", utf8_of_path(project)});
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The project command prints the file byte for byte.
    EXPECT_EQ(shown.out, test::file_bytes(project));
}

TEST(OpenDataCli, OptionsTwiceAndDatesThatDoNotExistAreRefused)
{
    struct row { std::vector<std::string> args; };
    // Status 2 is expected for a repeated option, for country and region together even where they
    // agree, for days the calendar lacks (2025 is no leap year), for a date with a leading space
    // and unpadded numbers, and for an option that import does not take.
    const row rows[] = {
        {{"find", "--data", answers, "--within", "10:LSZH", "--within", "500:LSZH"}},
        {{"find", "--data", answers, "--country", "CH", "--region", "CH-BE"}},
        {{"variation", "47", "8", "--date", "2026-02-30"}},
        {{"variation", "47", "8", "--date", "2026-04-31"}},
        {{"variation", "47", "8", "--date", "2025-02-29"}},
        {{"variation", "47", "8", "--date", " 2025-1-1"}},
        {{"variation", "47", "8", "--date", "2026-01-01", "--date", "2026-06-01"}},
        {{"import", "X.ZEB", "--data", answers, "--limit", "3", "LSZH"}},
    };
    for (const row& r : rows)
        EXPECT_EQ(cli(r.args).status, 2) << r.args[0] << " " << r.args.back();
    // 2028 is a leap year, so the same day is accepted; the refusals above are about the date and
    // not the command.
    EXPECT_EQ(cli({"variation", "47", "8", "--date", "2028-02-29"}).status, 0);
}

TEST(OpenDataCli, AnAirportInTheProjectAlreadyIsNamedAndSkippedUnlessAskedAgain)
{
    test::temp_folder folder;
    const std::string project = (folder / "P.ZEB").string();
    // The second LSZH meets the one that this same run has just put into A01. One airport imported
    // is enough for status 0, even with the others left out.
    const test::program_run first = cli({"import", project, "--data", answers, "LSZH", "LSZH", "ZZNN"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("LSZH is in the project already as A01 (by ICAO ID) and was skipped"), std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("ZZNN was not imported: its reference position cannot be read"), std::string::npos);
    const test::program_run again = cli({"import", project, "--data", answers, "LSZH"});
    // A run that imports nothing ends with 1, apart from the 2 of a bad command line.
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("no airport was imported; nothing was changed"), std::string::npos) << again.err;
    EXPECT_EQ(cli({"import", project, "--data", answers, "--again", "LSZH"}).status, 0);
    airport_table table;
    read_project_file(table, project);
    // One airport from the first run and one from --again; the skipped ones added nothing.
    EXPECT_EQ(table.airports_in_use(), 2);
}

TEST(OpenDataCli, CompareApplyTakesTheDataAndKeepsTheAcceptedFindingsOnTheirAirports)
{
    test::temp_folder folder;
    const fs::path project = folder / "P.ZEB";
    // The order fixes the slots used below: ZZEL is 1, LSZH is 2 and ZZCT is 3.
    ASSERT_EQ(cli({"import", project.string(), "--data", answers, "ZZEL", "LSZH", "ZZCT"}).status, 0);
    airport_table table;
    read_project_file(table, project);
    waiver w;
    w.rule = "some-rule";
    w.airport = 1;
    w.reason = "known";
    // The key is taken from the airport as it is before --apply. The last check of the test needs
    // it to match still after the airport's data has changed.
    key_airport(w, table.airport(1));
    w.keyed = true;
    write_waiver_file(project, {w});

    // Without --apply, compare only reports, and status 1 says that there are differences. The
    // project has to be unchanged for the next call.
    EXPECT_EQ(cli({"compare", project.string(), "--data", answers_changed}).status, 1);
    const test::program_run applied =
        cli({"compare", project.string(), "--data", answers_changed, "--apply", "--only", "ZZEL,ZZCT"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_NE(applied.out.find("setup location 09 elevation 13 ft, now 40 ft"), std::string::npos) << applied.out;
    // Two airports are named in --only but one is updated: ZZCT is left as it was, which the
    // latitude check below confirms.
    EXPECT_NE(applied.out.find("updated 1 airport from the data"), std::string::npos) << applied.out;
    // A second table, because `table` still holds the state before the update for comparison.
    airport_table after;
    read_project_file(after, project);
    EXPECT_EQ(after.airport(1).runway(1).elevation, 40);
    EXPECT_FALSE(after.airport(1).runway(3).used());  // the closed runway's ends are gone
    EXPECT_EQ(after.airport(3).latitude, table.airport(3).latitude);  // never moved to 0, 0
    const waiver_reading kept = read_waiver_file(project, after);
    ASSERT_EQ(kept.waivers.size(), 1U);
    EXPECT_TRUE(matches(kept.waivers[0], after));
}

TEST(OpenDataCli, DiffPairsAirportsWhereverTheirSlotsAndSaysEachField)
{
    test::temp_folder folder;
    const fs::path a = folder / "A.ZEB";
    const fs::path b = folder / "B.ZEB";
    // LSZH and ZZEL swap slots between the two projects, and LSZB is only in the second. Pairing
    // by slot would compare different airports.
    ASSERT_EQ(cli({"import", a.string(), "--data", answers, "LSZH", "ZZEL"}).status, 0);
    ASSERT_EQ(cli({"import", b.string(), "--data", answers, "ZZEL", "LSZH", "LSZB"}).status, 0);
    airport_table changed;
    read_project_file(changed, b);
    changed.airport(2).city = "Z\xFCrich";  // the table keeps Windows-1252
    write_project_file(changed, b);
    // A project against itself gives 0; differences give 1, and a missing second file gives 2.
    EXPECT_EQ(cli({"diff", a.string(), a.string()}).status, 0);
    const test::program_run text = cli({"diff", a.string(), b.string()});
    EXPECT_EQ(text.status, 1) << text.err;
    // The whole output is compared, so ZZEL, which moved from A02 to A01 without a change, must
    // not appear. The labels give the slot in the first and then the second project, with "--"
    // where there is none.
    EXPECT_EQ(text.out, "A01/A02 LSZH Z\xC3\xBCrich Airport: 1 difference\n"
                        "  city \"Zurich\", now \"Z\xC3\xBCrich\"\n"
                        "--/A03 LSZB Bern Airport: only in " + b.string() + "\n");
    const test::program_run json = cli({"diff", a.string(), b.string(), "--format", "json"});
    EXPECT_EQ(json.status, 1);
    // The JSON carries the city as UTF-8 too, converted from the single byte FC.
    EXPECT_NE(json.out.find("{\"field\": \"city\", \"before\": \"Zurich\", \"after\": \"Z\xC3\xBCrich\"}"),
              std::string::npos)
        << json.out;
    EXPECT_EQ(cli({"diff", a.string()}).status, 2);
}

}  // namespace
}  // namespace zeb
