/*
 * Runs the command line end to end and compares exit statuses, output text and the files left on
 * disk. Many tests call run_cli inside the test process through run(), with a temporary folder as
 * the program folder; tests of simultaneous or killed builds, memory limits and the like start the
 * real program through test::run_program or started_build. Projects are built as airport tables,
 * written with write_project_file, and read back as a table or as raw bytes after a command has
 * changed them. Status 0 means success, 1 a command that ran and failed or found something to
 * report, and 2 a command line that was not accepted.
 */
#include "checks/project_checks.h"
#include "cli/cli_commands.h"
#include "formats/project_file.h"
#include "model/runway_designator.h"
#include "platform/file_lock.h"
#include "platform/utf8_paths.h"
#include "support/example_table.h"
#include "support/position_load_cases.h"
#include "support/run_program.h"
#include "support/stand_in_assembler.h"
#include "support/temp_folder.h"
#include "support/typed_mistakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zeb {
namespace {

// Gives a test a project that builds, with the example airport in slot 1, where the contents of
// the airport do not matter to the test.
void example_project_at(const std::filesystem::path& path)
{
    airport_table table;
    test::put_example_airport(table, 1);
    write_project_file(table, path);
}

// The two streams are kept apart so that a test can tell a result from a message: data goes to
// out, while warnings and errors go to err even when the status is 0.
struct cli_result {
    int status;
    std::string out;
    std::string err;
};

// Calls run_cli in this process with string streams in place of the console. The arguments begin
// with the command, without a program name, and program_folder is where a test puts zeb.ini and
// the assembler for the command to find.
cli_result run(const std::vector<std::string>& args, const std::filesystem::path& program_folder)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_cli(args, zeb::program_folders::beside(program_folder), out, err);
    return {status, out.str(), err.str()};
}

// The source text has to come out the same whether the credits are given by --credits or by
// zeb.ini, and the project command has to give back exactly the bytes of the example project.
TEST(Cli, SourceAndProjectOfAProject)
{
    test::temp_folder folder;
    airport_table table;
    // Both outputs are compared whole with stored example bytes, so the slot and the argument
    // after it have to stay in step with example_source_bytes and example_project_bytes.
    test::put_example_airport(table, 3, 4);
    write_project_file(table, folder / "MYAPT.ZEB");
    const std::string project = (folder / "MYAPT.ZEB").string();

    const cli_result source = run({"source", project, "--credits", "Scenery made by me"}, folder.path());
    EXPECT_EQ(source.status, 0) << source.err;
    EXPECT_EQ(source.out, test::example_source_bytes());

    // This run has no --credits, and its output must equal that of the first run. The leading 2 of
    // the line is therefore not part of the credits text.
    folder.write("zeb.ini", "2Scenery made by me\r\n");
    EXPECT_EQ(run({"source", project}, folder.path()).out, source.out);

    const cli_result written = run({"project", project}, folder.path());
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.out, test::example_project_bytes());
}

// Separates the two kinds of failure: a project that cannot be loaded ends with status 1 and an
// error block closed by its number, while a command line that cannot be run ends with status 2 and
// the usage text.
TEST(Cli, LoadFailureAndBadCommandLines)
{
    test::temp_folder folder;
    const cli_result missing = run({"source", (folder / "NONE.ZEB").string()}, folder.path());
    EXPECT_EQ(missing.status, 1);
    // The block is compared whole: the heading, the message, the path with the system's own
    // reason, then the number. A change of wording or of a line break in any part fails here.
    EXPECT_EQ(missing.err, "The following Error occurred:\n\nFile not found\n" + (folder / "NONE.ZEB").string()
                               + ": No such file or directory\nNumber: 53\n");

    // This file exists, so the failure has to come from its contents. It is reported with number
    // 13, the one that goes with "Type mismatch" in the position test below, and not with 53.
    folder.write("BAD.ZEB", "A001x\r\nA401abc\r\n");
    EXPECT_NE(run({"project", (folder / "BAD.ZEB").string()}, folder.path()).err.find("Number: 13"),
              std::string::npos);

    // In order: no command, a command without its file, an unknown command, an option without its
    // value, and --credits given to project, which does not take it although source does.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"source"}, {"frobnicate", "x"}, {"source", "x", "--credits"}, {"project", "x", "--credits", "y"},
    };
    for (const auto& args : bad) {
        const cli_result result = run(args, folder.path());
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
}

// The dat command prints the latitude and then the longitude, one a line, as a hemisphere letter
// followed by degrees, minutes and seconds with four decimals.
TEST(Cli, Dat)
{
    test::temp_folder folder;
    const cli_result good = run({"dat", test::fixture("formats/fixtures/dat/good.DAT").string()}, folder.path());
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "S33:52:07.6800\nE151:12:33.4800\n");

    const std::string path = test::fixture("formats/fixtures/dat/no_gear3.DAT").string();
    const cli_result bad = run({"dat", path}, folder.path());
    EXPECT_EQ(bad.status, 1);
    // The message names the file in the system's own form.
    const std::string message = "the file " + utf8_of_path(path_from_utf8(path)) + " has an invalid file format\n";
    // The refusal is written twice, word for word, so a single copy would fail this comparison.
    EXPECT_EQ(bad.err, message + message);

    // A longitude beyond the degree range: what the transfer slot holds, cut to 15 characters.
    const std::filesystem::path far = folder.write("far.DAT",
        "#tstamp\tf2\tlat\tlon\tf5\tf6\tf7\tf8\tf9\tf10\tf11\tf12\tf13\tf14\tf15\tf16\tGEAR3\n"
        "1\t2\t45.5\t1234.5\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\n");
    const cli_result cut = run({"dat", far.string()}, folder.path());
    EXPECT_EQ(cut.status, 0) << cut.err;
    // 1234.5 degrees is E1234:30:00.0000, which has 16 characters, so the last zero is cut and
    // three decimals remain. The latitude N45:30:00.0000 has 14 and keeps all four.
    EXPECT_EQ(cut.out, "N45:30:00.0000\nE1234:30:00.000\n");
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Builds with the real assembler and then checks the two ways a scenery folder can be refused: one
// that does not exist and one that is not set. The two have different messages.
TEST(Cli, BuildWithTheRealAssembler)
{
    test::temp_folder folder;
    // The assembler is looked for in the program folder under assembler_name, so each test that
    // builds in this process needs a copy of it in its temporary folder.
    std::filesystem::copy_file(ZEB_SCASM, folder / program_folders::assembler_name);
    std::filesystem::create_directory(folder / "scenery");
    airport_table table;
    test::put_example_airport(table, 1);
    test::put_example_airport(table, 2);
    // Empties the first runway of the second airport. The build must still succeed, with a warning
    // that names sequence 02, so an incomplete airport does not stop the others from being built.
    table.airport(2).runway(1) = runway_entry{};
    write_project_file(table, folder / "myapt.zeb");
    const cli_result built = run({"build", (folder / "myapt.zeb").string(), "--scenery", (folder / "scenery").string()},
                                 folder.path());
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_NE(built.out.find("Warning: Sequence: 02 - Description: Lakeside Field\n"), std::string::npos);
    // The BGL takes the project's name in capitals with a lower-case extension: myapt.zeb gives
    // MYAPT.bgl. On a file system that tells case apart, another spelling would not be found.
    EXPECT_TRUE(std::filesystem::exists(folder / "scenery" / "MYAPT.bgl"));
    // The work file must not stay in the program folder once the build has ended.
    EXPECT_FALSE(std::filesystem::exists(folder / "temp.&&&"));

    const cli_result nowhere = run({"build", (folder / "myapt.zeb").string(), "--scenery", (folder / "none").string()},
                                   folder.path());
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "The scenery folder " + (folder / "none").string()
                               + " does not exist. Choose one in zeb.ini or with --scenery DIR.\n");
    // A refused build must not fall back to writing its BGL into the program folder, which here is
    // also the folder of the project.
    EXPECT_FALSE(std::filesystem::exists(folder / "MYAPT.bgl"));

    // A value of blanks alone counts as no folder set. It gets the message for that case, and is
    // not looked up as a folder whose name is a space.
    const cli_result blank = run({"build", (folder / "myapt.zeb").string(), "--scenery", " "}, folder.path());
    EXPECT_EQ(blank.status, 1);
    EXPECT_EQ(blank.err, "No scenery folder is set. Choose one in zeb.ini or with --scenery DIR.\n");
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// A program folder of its own with the real command-line companion and assembler.
struct program_folder {
    test::temp_folder folder;
    // Each test gets copies of its own, so it can rename or replace the assembler, as the test of
    // killed runs does, without disturbing the built programs. The folder member already exists
    // when this body runs.
    program_folder()
    {
        std::filesystem::copy_file(ZEB_SCASM, folder / program_folders::assembler_name);
        std::filesystem::copy_file(ZEB_CLI, folder / "zebrune-cli");
    }
};

// Puts each position case through the real program. A case either loads and comes back byte for
// byte, or is refused with nothing on standard output.
TEST(Cli, ProjectRefusesAPositionOrUnitTheEditorsCouldNotStoreAndNamesItsLine)
{
    program_folder p;
    const std::filesystem::path project = p.folder / "P.ZEB";
    for (const test::position_load_case& c : test::position_load_cases) {
        const std::string bytes = test::position_load_bytes(c);
        p.folder.write("P.ZEB", bytes);
        const test::program_run run = test::run_program(p.folder / "zebrune-cli", {"project", project.string()});
        // An empty said marks a case that has to load. Otherwise said is the middle part of the
        // error block, between "Type mismatch" and the number, and tells where the bad value
        // stands.
        if (std::string(c.said).empty()) {
            EXPECT_EQ(run.status, 0) << c.line << ": " << run.err;
            EXPECT_EQ(run.out, bytes) << c.line;
        } else {
            EXPECT_EQ(run.status, 1) << c.line;
            EXPECT_EQ(run.out, "") << c.line;
            EXPECT_EQ(run.err, "The following Error occurred:\n\nType mismatch\n" + std::string(c.said) + "\nNumber: 13\n")
                << c.line;
        }
    }
}

// A build of `project` started, with its error output in a file of its own.
struct started_build {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    // Named after the project, so two builds running at once in the same folder do not write into
    // each other's error output.
    std::filesystem::path error_file;
    int pid = -1;

    // The build is running as soon as the object exists. Making two of these before asking either
    // for its status is what lets the builds overlap.
    started_build(const std::filesystem::path& folder, const std::string& project, const std::filesystem::path& scenery)
        : program(folder / "zebrune-cli"),
          arguments{"build", (folder / project).string(), "--scenery", scenery.string()},
          error_file(folder / (project + ".err"))
    {
        start();
    }

    void start()
    {
        // Mode "wb" empties the file at each start, so what status() finds in it comes from the
        // latest attempt and not from an earlier one.
        std::FILE* error = std::fopen(error_file.string().c_str(), "wb");
        // When the error file cannot be opened, -1 is passed in place of a descriptor.
        pid = test::start_program(program, arguments, error ? fileno(error) : -1);
        // The open may have failed, and fclose must not be given a null pointer.
        if (error)
            std::fclose(error);
    }

    // The build's exit status. Wine now and then ends a program that it
    // starts beside another with status 1 before the program's first step
    // (its own programs too), where a build that ran and failed always says
    // why on its error output: such a start is made again, twice at most.
    int status()
    {
        int status = test::exit_status(pid);
#ifdef _WIN32
        // Only status 1 with an empty error file is tried again. A build that failed and wrote its
        // reason is returned at once, so a real failure is not hidden. With both repeats used
        // there have been three starts, and the last status stands.
        for (int again = 0; again < 2 && status == 1 && test::file_bytes(error_file).empty(); ++again) {
            start();
            status = test::exit_status(pid);
        }
#endif
        return status;
    }
};

// Two builds share one program folder and one scenery folder. If they also shared a work file or a
// log, one project's data could end up in the other's BGL, or a file would be left over at the
// end.
TEST(Cli, BuildsAtOnceEachHoldTheirOwnProject)
{
    program_folder p;
    const std::filesystem::path scenery = p.folder / "scenery";
    std::filesystem::create_directory(scenery);
    // The two projects differ only in the ICAO code. That makes the code a marker which can be
    // searched for in the finished BGL to tell whose data it holds.
    for (const char* icao : {"AAAA", "BBBB"}) {
        airport_table table;
        test::put_example_airport(table, 1);
        table.airport(1).icao_id = icao;
        write_project_file(table, p.folder / (std::string(icao) + ".ZEB"));
    }
    // Whether two builds get in each other's way depends on timing, so one round that passes
    // proves little and the pair is run 15 times. The later rounds also replace BGL files that
    // already exist.
    for (int round = 0; round < 15; ++round) {
        started_build a(p.folder.path(), "AAAA.ZEB", scenery);
        started_build b(p.folder.path(), "BBBB.ZEB", scenery);
        // Waiting begins only after both builds have been started. ASSERT ends the test at the
        // first bad round, and the message gives the round and what the build wrote to its error
        // output.
        ASSERT_EQ(a.status(), 0) << round << ": " << test::file_bytes(a.error_file);
        ASSERT_EQ(b.status(), 0) << round << ": " << test::file_bytes(b.error_file);
        const std::string bgl_a = test::file_bytes(scenery / "AAAA.bgl");
        const std::string bgl_b = test::file_bytes(scenery / "BBBB.bgl");
        // Each file must hold its own code and must not hold the other's. The second half catches
        // a BGL in which both projects were mixed, which the first half alone would pass.
        ASSERT_NE(bgl_a.find("AAAA"), std::string::npos) << round;
        ASSERT_EQ(bgl_a.find("BBBB"), std::string::npos) << round;
        ASSERT_NE(bgl_b.find("BBBB"), std::string::npos) << round;
        ASSERT_EQ(bgl_b.find("AAAA"), std::string::npos) << round;
    }
    // The whole folder is listed, not just the two expected files looked up, so a temporary file
    // left under any name makes the comparison fail.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(scenery))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"AAAA.bgl", "BBBB.bgl"}));
    EXPECT_FALSE(std::filesystem::exists(p.folder / "temp.&&&"));
    EXPECT_FALSE(std::filesystem::exists(p.folder / "scaerror.log"));
}

#ifndef _WIN32  // a shell-script stand-in that kills its build; a link given to another user
std::vector<std::string> names_in(const std::filesystem::path& folder)
{
    // Lists files and subfolders, dot files included, but does not go into the subfolders. The
    // order of a directory_iterator is not specified, so the names are sorted to make whole lists
    // comparable.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A build killed while its assembler runs, and an assembler killed while
// it writes the BGL, leave their log and temporary file behind; the next
// build removes them, but never the files of a run that still lives,
// which holds their lock.
TEST(Cli, TheNextBuildRemovesWhatKilledRunsLeft)
{
    // The steps depend on their order: a killed build leaves files, this process adds locked ones
    // beside them, a real build removes only the first kind, and a last build removes the rest
    // once the locks are gone.
    program_folder p;
    const std::filesystem::path scenery = p.folder / "scenery";
    std::filesystem::create_directory(scenery);
    const std::filesystem::path project = p.folder / "P1.ZEB";
    example_project_at(project);
    const std::vector<std::string> build = {"build", project.string(), "--scenery", scenery.string()};

    // The stand-in starts to write a BGL of another name, as scasm does,
    // then kills the build that runs it, and itself.
    std::filesystem::rename(p.folder / "scasm", p.folder / "real-scasm");
    // $2 is the second argument handed to the assembler, and its folder is where the half-written
    // file goes. $PPID is the build that started the script and $$ the script itself. Signal 9
    // cannot be caught, so neither of them gets a chance to tidy up.
    test::put_stand_in_assembler(p.folder.path(), "printf half > \"$(dirname \"$2\")/.OTHER.bgl.zebtmp-k1LLed\"\n"
                                           "kill -9 $PPID\nkill -9 $$\n");
    const test::program_run killed = test::run_program(p.folder / "zebrune-cli", build);
    // A process ended by a signal has no exit status of its own, so the signal is compared.
    // ASSERT, because without the kill there would be nothing to clean up and the rest would prove
    // nothing.
    ASSERT_EQ(killed.signal, SIGKILL);
    const std::vector<std::string> after_kill = names_in(p.folder.path());
    // The part of the log's name between "scaerror-" and ".log" is not known beforehand, so the
    // log is counted by the two ends of its name.
    const auto logs = std::count_if(after_kill.begin(), after_kill.end(), [](const std::string& name) {
        return name.starts_with("scaerror-") && name.ends_with(".log");
    });
    ASSERT_EQ(logs, 1) << "the killed build's log";
    ASSERT_EQ(names_in(scenery), std::vector<std::string>{".OTHER.bgl.zebtmp-k1LLed"});

    // Files of runs that live: locked by this process, which is not the build.
    const std::filesystem::path live_log = p.folder / "scaerror-L1ve01.log";
    // Both names follow the same pattern as real leftovers, so the lock is the only thing that
    // tells the build to keep them.
    const std::filesystem::path live_bgl = scenery / ".P1.bgl.zebtmp-L1ve02";
    std::ofstream(live_log) << "running";
    std::ofstream(live_bgl) << "being written";
    // Held in optionals so that the locks can be given up in the middle of the test with reset().
    // The files are written first, so that there is something to lock.
    std::optional<held_file_lock> log_lock = held_file_lock::try_take(live_log);
    std::optional<held_file_lock> bgl_lock = held_file_lock::try_take(live_bgl);
    // Without both locks the build would be free to remove these files, and the lists below would
    // no longer say anything about runs that live.
    ASSERT_TRUE(log_lock && bgl_lock);

    std::filesystem::remove(p.folder / "scasm");
    std::filesystem::rename(p.folder / "real-scasm", p.folder / "scasm");
    const test::program_run next = test::run_program(p.folder / "zebrune-cli", build);
    ASSERT_EQ(next.status, 0) << next.err;
    // The log of the killed build is gone and the locked one remains. The list is complete, so it
    // also shows that this build left no log of its own.
    EXPECT_EQ(names_in(p.folder.path()), (std::vector<std::string>{"P1.ZEB", "scaerror-L1ve01.log", "scasm", "scenery", "zebrune-cli"}));
    // .OTHER.bgl.zebtmp-k1LLed was removed although this build makes P1.bgl, so the cleaning is
    // not limited to temporary files named after the project being built.
    EXPECT_EQ(names_in(scenery), (std::vector<std::string>{".P1.bgl.zebtmp-L1ve02", "P1.bgl"}));

    // Once their runs end, they are leftovers too.
    log_lock.reset();
    bgl_lock.reset();
    ASSERT_EQ(test::run_program(p.folder / "zebrune-cli", build).status, 0);
    EXPECT_EQ(names_in(p.folder.path()), (std::vector<std::string>{"P1.ZEB", "scasm", "scenery", "zebrune-cli"}));
    EXPECT_EQ(names_in(scenery), std::vector<std::string>{"P1.bgl"});
}
#endif

// Takes a folder name with an accent and a space, and a project name with an accent, through the
// build. Both the file on disk and the path printed must keep them.
TEST(Cli, NonAsciiFolderAndProjectNameBuild)
{
    test::temp_folder folder;
    std::filesystem::copy_file(ZEB_SCASM, folder / program_folders::assembler_name);
    // On Windows a path made from a plain narrow string is read in the system's code page, not as
    // UTF-8. The conversion helpers are therefore used for the names, the arguments and the
    // expected output.
    const std::filesystem::path scenery = folder.path() / path_from_utf8("Scènery dir");
    std::filesystem::create_directory(scenery);
    airport_table table;
    test::put_example_airport(table, 1);
    const std::filesystem::path project = folder.path() / path_from_utf8("café.zeb");
    write_project_file(table, project);
    const cli_result built = run({"build", utf8_of_path(project), "--scenery", utf8_of_path(scenery)}, folder.path());
    EXPECT_EQ(built.status, 0) << built.err;
    // Only the plain letters are put in capitals: café becomes CAFé, with the é left as it is.
    const std::filesystem::path bgl = scenery / path_from_utf8("CAFé.bgl");
    EXPECT_TRUE(std::filesystem::exists(bgl));
    EXPECT_EQ(built.out, "Built " + utf8_of_path(bgl) + "\n");
}

// A failure of the assembler has to reach the user with the assembler's own reason, not just with
// a failing status.
TEST(Cli, AFailedBuildSaysWhy)
{
    test::temp_folder folder;
    std::filesystem::copy_file(ZEB_SCASM, folder / program_folders::assembler_name);
    airport_table table;
    test::put_example_airport(table, 1);
    table.airport(1).runway(1).runway_number = 99;  // out of the assembler's range
    write_project_file(table, folder / "myapt.zeb");
    const cli_result failed = run({"build", (folder / "myapt.zeb").string(), "--scenery", folder.path().string()}, folder.path());
    EXPECT_EQ(failed.status, 1);
    // The text ends at "Line ", so the test asks for a line number to be given without fixing
    // which one. The reason is looked for separately below.
    EXPECT_NE(failed.err.find("Scasm compilation failed\n\nLine "), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("runway number out of range (1 to 36): 99"), std::string::npos) << failed.err;
}

// A dash at the start does not make an option of everything: -scen is taken as the value of
// --scenery because it follows it, and -p.zeb as the project because "--" ends the options.
TEST(Cli, OptionsWithEqualsAndFoldersThatStartWithADash)
{
    test::temp_folder folder;
    std::filesystem::copy_file(ZEB_SCASM, folder / program_folders::assembler_name);
    std::filesystem::create_directory(folder / "-scen");
    example_project_at(folder / "-p.zeb");
    // Relative names, as typed in the folder itself.
    const std::filesystem::path was = std::filesystem::current_path();
    // The current directory belongs to the whole process, so the old one is kept in was and set
    // again at the end.
    std::filesystem::current_path(folder.path());
    const cli_result dashed = run({"build", "--scenery", "-scen", "--", "-p.zeb"}, folder.path());
    EXPECT_EQ(dashed.status, 0) << dashed.err;
#ifdef _WIN32
    EXPECT_EQ(dashed.out, "Built -scen\\-P.bgl\n");  // the system's own separator
#else
    // The path is printed as the folder was typed, relative and not made absolute, with the
    // project name in capitals: -p.zeb gives -P.bgl.
    EXPECT_EQ(dashed.out, "Built -scen/-P.bgl\n");
#endif
    EXPECT_TRUE(std::filesystem::exists(folder / "-scen" / "-P.bgl"));
    // The other way to write the option, with the value joined by an equals sign. The path here is
    // absolute, so the dash no longer stands at the start of the argument.
    const cli_result equals = run({"build", (folder / "-p.zeb").string(), "--scenery=" + (folder / "-scen").string()},
                                  folder.path());
    EXPECT_EQ(equals.status, 0) << equals.err;
    // Has to come before the temporary folder goes out of scope, since Windows does not remove a
    // folder that is the current directory. The checks above are EXPECTs, which carry on after a
    // failure, so this line is still reached when one of them fails.
    std::filesystem::current_path(was);
}

// The name of the BGL is derived from the project's, so a name that does not end in .zeb, or has
// nothing before it, is turned down as a bad command line with status 2.
TEST(Cli, BuildRefusesANameWithoutZeb)
{
    test::temp_folder folder;
    airport_table table;
    test::put_example_airport(table, 1);
    write_project_file(table, folder / "myapt.txt");
    // A name that is only the ending: once .zeb is taken off, nothing is left to name the BGL
    // after.
    write_project_file(table, folder / ".zeb");
    for (const std::string name : {"myapt.txt", ".zeb"}) {
        const cli_result refused = run({"build", (folder / name).string(), "--scenery", folder.path().string()}, folder.path());
        EXPECT_EQ(refused.status, 2) << name;
        EXPECT_NE(refused.err.find("is no project file name: NAME.ZEB expected"), std::string::npos) << refused.err;
        // These are the names a BGL could get from an empty project name. Neither may appear in
        // the scenery folder, which is the same folder here.
        EXPECT_FALSE(std::filesystem::exists(folder / "bgl"));
        EXPECT_FALSE(std::filesystem::exists(folder / ".bgl"));
    }
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Each finding is one line: severity, airport slot, setup location or "--", the rule, then the
// message. An error among the findings turns the status to 1.
TEST(Cli, CheckPrintsOneLinePerFindingAndFailsOnAnError)
{
    test::temp_folder folder;
    airport_table table;
    test::put_example_airport(table, 1);
    write_project_file(table, folder / "clean.zeb");
    const cli_result clean = run({"check", (folder / "clean.zeb").string()}, folder.path());
    EXPECT_EQ(clean.status, 0) << clean.out;

    // Three changes give two findings: the zero latitude and longitude together make one error for
    // R01, while the empty ICAO code makes only a note for the airport as a whole.
    table.airport(1).runway(1).latitude = "N00d00m00.0000";
    table.airport(1).runway(1).longitude = "W000d00m00.0000";
    table.airport(1).icao_id = "";
    write_project_file(table, folder / "bad.zeb");
    const cli_result bad = run({"check", (folder / "bad.zeb").string()}, folder.path());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("note A01 -- no-icao no ICAO ID\n"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("error A01 R01 zero-position runway 05 is still at N00d00m00.0000 W000d00m00.0000\n"),
              std::string::npos)
        << bad.out;

    // No project named is a bad command line, status 2. A project that is named but missing, as
    // below, is a failure of the run, status 1.
    EXPECT_EQ(run({"check"}, folder.path()).status, 2);
    const cli_result missing = run({"check", (folder / "none.zeb").string()}, folder.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("File not found"), std::string::npos);
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// A database file that cannot be read must not stop a search: the search says so, builds the
// database again from the CSV files and still answers.
TEST(Cli, ADamagedDatabaseOfTheOpenDataIsNamedAndBuiltAgain)
{
    test::temp_folder folder;
    // The files are copied because the database lies in the same folder as the CSV files, and the
    // damaged one must not be put among the shared fixtures.
    for (const char* name : {"airports.csv", "runways.csv", "airport-frequencies.csv", "countries.csv", "regions.csv"})
        std::filesystem::copy_file(test::fixture("opendata/fixtures/airport_data") / name, folder / name);
    folder.write("opendata.sqlite", "not a database");
    const cli_result found = run({"find", "--data", folder.path().string(), "LAKESIDE"}, folder.path());
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out.substr(0, 5), "ZZQA ");
    // rfind with position 0 can only match at the very start, so this asks whether the error
    // output begins with the message and leaves open what follows it.
    EXPECT_EQ(found.err.rfind("zebrune-cli: " + (folder / "opendata.sqlite").string()
                                  + " was built again: it cannot be read (SQLite: file is not a database)\n", 0), 0U)
        << found.err;
    // The second search must be silent about it, which shows that the new database was kept and
    // not just used once.
    EXPECT_EQ(run({"find", "--data", folder.path().string(), "LAKESIDE"}, folder.path()).err.find("built again"),
              std::string::npos);
}

TEST(Cli, DataUpdateFetchesTheFilesAndDataStatusTellsWhatStands)
{
    test::temp_folder folder;
    const std::filesystem::path data = folder / "data";
    const cli_result none = run({"data", "status", "--data", data.string()}, folder.path());
    EXPECT_EQ(none.status, 1);
    // The first line, "airports.csv  missing" with its line end, is 22 characters long. Only that
    // much is compared, since the lines after it are not the subject here.
    EXPECT_EQ(none.out.substr(0, 22), "airports.csv  missing\n");
    // A folder without the files: nothing is taken.
    const cli_result failed = run({"data", "update", "--data", data.string(), "--from", folder.path().string()},
                                  folder.path());
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("zebrune-cli: the open data was not updated: airports.csv from file://"), std::string::npos)
        << failed.err;
    const std::string published = test::fixture("opendata/fixtures/airport_data").string();
    const cli_result updated = run({"data", "update", "--data", data.string(), "--from", published}, folder.path());
    EXPECT_EQ(updated.status, 0) << updated.err;
    // Progress is written to the error output, one message for each file; this one is the last of
    // the five.
    EXPECT_NE(updated.err.find("zebrune-cli: fetching regions.csv (5 of 5) from file://"), std::string::npos);
    EXPECT_NE(updated.err.find("zebrune-cli: the open data in " + data.string() + " is updated\n"), std::string::npos);
    const cli_result status = run({"data", "status", "--data", data.string()}, folder.path());
    EXPECT_EQ(status.status, 0);
    EXPECT_NE(status.out.find("  current\n5 airports, 13 runways, 3 frequencies, 3 countries, 4 regions\n"),
              std::string::npos)
        << status.out;
    // --from belongs to update. With status it is a bad command line, not an option that is
    // quietly ignored.
    EXPECT_EQ(run({"data", "status", "--data", data.string(), "--from", published}, folder.path()).status, 2);
}

TEST(Cli, FindAndImportFromTheOpenData)
{
    test::temp_folder folder;
    const std::string data = test::fixture("opendata/fixtures/airport_data").string();
    const cli_result found = run({"find", "--data", data, "LAKESIDE"}, folder.path());
    EXPECT_EQ(found.status, 0);
    // The search pays no attention to case: LAKESIDE finds "Lakeside" in both names. The count
    // also decides the word, "3 runways" but "1 runway".
    EXPECT_EQ(found.out, "ZZQA  Lakeside \"Old\" Field, North, Trois-Rivières, Canada (3 runways, small_airport)\n"
                         "XH2O  Lakeside Water Base, Nowhere, United States (1 runway, seaplane_base)\n");

    const std::filesystem::path project = folder / "NEW.ZEB";
    // The project does not exist yet, so the import makes it and fills the slots in the order in
    // which the idents were given.
    const cli_result imported = run({"import", project.string(), "--data", data, "ZZQA", "XLOD"}, folder.path());
    EXPECT_EQ(imported.status, 0) << imported.err;
    // One line for each airport, with what was left out or taken from elsewhere. The literal is
    // split after \x93 because a hex escape takes in all hex digits that follow, and would
    // otherwise swallow the 137. The three escaped bytes are an en dash in UTF-8.
    EXPECT_EQ(imported.out, "A01 ZZQA Lakeside \"Old\" Field, North: 3 setup locations; left out: ATIS 140.0 MHz is "
                            "outside 118\xe2\x80\x93" "137 MHz and was left out, runway 14/32 (closed), the heading of runway end H1 "
                            "(none given); noted: the end elevation of 1 end taken from the airport\n"
                            "A02 XLOD Lódz Test Field: 2 setup locations; left out: the airport's elevation (none given)\n");
    airport_table table;
    read_project_file(table, project);
    // The code field is six characters wide and filled up with blanks, so four letters come back
    // with two blanks after them.
    EXPECT_EQ(table.airport(1).icao_id.str(), "ZZQA  ");
    EXPECT_EQ(table.airport(2).runway(2).runway_number, 25);

    // Not found, or a full table: nothing changes.
    const std::string before = test::file_bytes(project);
    // XH2O is in the data and could have been imported, but NOPE is not. One unknown ident stops
    // the whole import, and the project keeps its bytes.
    const cli_result missing = run({"import", project.string(), "--data", data, "XH2O", "NOPE"}, folder.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no airport NOPE"), std::string::npos);
    EXPECT_EQ(test::file_bytes(project), before);
    airport_table full = test::full_table();
    write_project_file(full, folder / "FULL.ZEB");
    const cli_result no_room = run({"import", (folder / "FULL.ZEB").string(), "--data", data, "ZZQA"}, folder.path());
    EXPECT_EQ(no_room.status, 1);
    EXPECT_NE(no_room.err.find("the table is full"), std::string::npos);

    // Words to look for, or a filter, are needed by find, and import needs --data; without them
    // the status is 2. A data folder that has no files is a failure of the run, with status 1.
    EXPECT_EQ(run({"find", "--data", data}, folder.path()).status, 2);
    EXPECT_EQ(run({"import", project.string(), "ZZQA"}, folder.path()).status, 2);
    const cli_result no_data = run({"find", "--data", (folder / "none").string(), "x"}, folder.path());
    EXPECT_EQ(no_data.status, 1);
    EXPECT_NE(no_data.err.find("airports.csv is missing"), std::string::npos);
}

// An airport with gaps in its data is still imported. Each gap is named in its line, down to an
// airport that ends up with no setup location at all.
TEST(Cli, ImportNamesWhatTheRealDataCouldNotGive)
{
    test::temp_folder folder;
    const std::string data = test::fixture("opendata/fixtures/real_cases").string();
    const std::filesystem::path project = folder / "REAL.ZEB";
    const cli_result imported = run({"import", project.string(), "--data", data, "US-8145", "US-8146", "XNOP"}, folder.path());
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out,
              "A01 US-8145 Long Ident Field: 2 setup locations; left out: the ICAO ID: no code fits its 6 characters "
              "(ident US-8145), ATIS 115.7 MHz is outside 118\xe2\x80\x93" "137 MHz (a VOR broadcast) and was left out, "
              "runway 09L/27R (closed), a runway without end data (no ident, no position; id 13 of runways.csv)\n"
              "A02 US-8146 Helicopter Runway Base: 2 setup locations; noted: end elevations of 2 ends taken from the "
              "airport\n"
              "A03 XNOP Field Without Positions: 0 setup locations; left out: runway end 08 (no position), runway end 26 "
              "(no position); noted: no setup location: none of the 1 runway of the data gives an end that could be "
              "taken\n");
    airport_table table;
    read_project_file(table, project);
    // US-8145 has 7 characters and the field holds 6. The code is left blank, not cut short, as a
    // cut ident could be mistaken for a real code.
    EXPECT_EQ(table.airport(1).icao_id.str(), "      ");
    EXPECT_EQ(table.airport(1).longitude.str(), "W072d06m00.0000");
    // The designator is worked out from the stored runway entry, so this checks that number and
    // side both came through the import.
    EXPECT_EQ(runway_designator(table.airport(2).runway(1)), "09L");
}

TEST(Cli, ImportAndFindTakeFiltersNearestFirst)
{
    test::temp_folder folder;
    const std::string data = test::fixture("opendata/fixtures/search").string();
    // Within 45 km of LSZH, nearest first; the distance shown by find.
    const cli_result near = run({"find", "--data", data, "--within", "45:LSZH"}, folder.path());
    EXPECT_EQ(near.status, 0) << near.err;
    // The airport at the centre is part of its own result, at 0 km, and a heliport without runways
    // is listed like the others. The distance is shown after the type.
    EXPECT_EQ(near.out, "LSZH  Z\xc3\xbcrich Airport, Zurich, Switzerland (1 runway, large_airport, 0 km)\n"
                        "CH-0001  Universit\xc3\xa4tsspital Z\xc3\xbcrich Heliport, Z\xc3\xbcrich, Switzerland (0 runways, "
                        "heliport, 9.8 km)\n"
                        "ZZN1  North Ten Field, B\xc3\xbclach, Switzerland (1 runway, small_airport, 10 km)\n"
                        "ZZN2  North Forty Field, Nowhere, Switzerland (1 runway, small_airport, 40 km)\n");

    // A table with 73 airports: the two nearest of three fit, the third is named.
    const std::filesystem::path project = folder / "NEAR.ZEB";
    // The full table holds 75 airports, so emptying slots 74 and 75 leaves room for exactly two
    // more.
    airport_table table = test::full_table();
    table.airport(74) = {};
    table.airport(75) = {};
    write_project_file(table, project);
    // The centre is given as a position here and not as an ident. Of the four places found above,
    // the type filter drops the large airport, which leaves those at 9.8, 10 and 40 km for two
    // free slots.
    const cli_result imported = run({"import", project.string(), "--data", data, "--within=45:47.4647 N 8.5492 E",
                                     "--type", "small,heliport"},
                                    folder.path());
    // An airport that did not fit is not a failure: the two that fit are written, the status is 0,
    // and the third is named on the error output.
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out.substr(0, 12), "A74 CH-0001 ");
    EXPECT_NE(imported.out.find("\nA75 ZZN1 North Ten Field: 2 setup locations\n"), std::string::npos) << imported.out;
    EXPECT_EQ(imported.err, "zebrune-cli: 1 airport did not fit, the table holds 75: ZZN2\n");

    // Idents the filters leave out are named; no match at all changes nothing.
    const std::filesystem::path other = folder / "OTHER.ZEB";
    // With idents and a filter together, an airport must pass both. NFFN does and is imported,
    // while LSZH lies in Switzerland and is only named.
    const cli_result filtered = run({"import", other.string(), "--data", data, "--country", "FJ", "NFFN", "LSZH"},
                                    folder.path());
    EXPECT_EQ(filtered.status, 0) << filtered.err;
    EXPECT_EQ(filtered.err, "zebrune-cli: LSZH does not pass the filters and was left out\n");
    // With no idents the filter alone chooses, and here it chooses nothing. The project file must
    // not be made, not even as an empty one.
    const cli_result none = run({"import", (folder / "NONE.ZEB").string(), "--data", data, "--region", "US-CA"},
                                folder.path());
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "zebrune-cli: no airport matches; nothing was changed\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "NONE.ZEB"));

    // Filters that cannot be read are a bad command line.
    struct bad { std::vector<std::string> args; const char* message; };
    // Three options that fail for different reasons: an unknown type, a circle without its
    // distance, and a circle with a good distance but a centre that is neither an ident nor a
    // position. Each message is compared whole, so the user is told what to write.
    const bad bads[] = {
        {{"find", "--data", data, "--type", "huge"},
         "zebrune-cli: --type huge: the types are large, medium, small, heliport, seaplane, balloonport and closed\n"},
        {{"find", "--data", data, "--within", "LSZH"}, "zebrune-cli: --within LSZH: write KM:IDENT or KM:LATITUDE,LONGITUDE\n"},
        {{"find", "--data", data, "--within", "5:Nowhere"},
         "zebrune-cli: --within: Nowhere is neither an airport of the data nor a position: \"N\" is no part of a "
         "position\n"},
    };
    for (const bad& b : bads) {
        const cli_result result = run(b.args, folder.path());
        EXPECT_EQ(result.status, 2) << b.message;
        EXPECT_EQ(result.err, b.message);
    }
    EXPECT_EQ(run({"find", "--data", data, "--colour", "red"}, folder.path()).status, 2);
}

// The same project is compared with the data it came from and then with a changed copy of that
// data. Finding a difference gives status 1, so a script can tell it from no difference.
TEST(Cli, CompareSaysWhatTheDataGivesDifferentlyAndFailsWhenSomethingDiffers)
{
    test::temp_folder folder;
    const std::filesystem::path project = folder / "KEPT.ZEB";
    // ASSERT, because without the imported project there is nothing to compare.
    ASSERT_EQ(run({"import", project.string(), "--data", test::fixture("opendata/fixtures/airport_data").string(), "ZZQA"},
                  folder.path())
                  .status,
              0);
    const cli_result same =
        run({"compare", project.string(), "--data", test::fixture("opendata/fixtures/airport_data").string()}, folder.path());
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "A01 ZZQA Lakeside \"Old\" Field, North: as in the data (matched by ident)\n");
    const cli_result changed = run(
        {"compare", project.string(), "--data", test::fixture("opendata/fixtures/airport_data_changed").string()},
        folder.path());
    EXPECT_EQ(changed.status, 1);
    // The 6 in the heading counts the lines below it, not the setup locations: location 23 alone
    // has three of them, for its number, its place and its heading.
    EXPECT_EQ(changed.out, "A01 ZZQA Lakeside \"Old\" Field, North: 6 changes (matched by ident)\n"
                           "  ATIS 127.85, now 128.05\n"
                           "  setup location 05 renumbered 04\n"
                           "  setup location 05 turned 0.3 degrees, now 44.9\n"
                           "  setup location 23 renumbered 22\n"
                           "  setup location 23 moved 11.1 m\n"
                           "  setup location 23 turned 0.3 degrees, now 225\n");
    // No ident is accepted by compare. The data folder "x" does not exist either, yet the status
    // is 2 and not 1, so the command line is judged before the data is looked for.
    EXPECT_EQ(run({"compare", project.string(), "--data", "x", "ZZQA"}, folder.path()).status, 2);
}

// Prints the variation in degrees, east positive, with the name of the model.
TEST(Cli, VariationPrintsTheDeclinationAndWarnsOutsideTheModelsDates)
{
    test::temp_folder folder;
    // The variation changes with time, so the date is given. Without it the expected number would
    // depend on the day on which the test runs.
    const cli_result zurich = run({"variation", "47.4647", "8.5492", "--date", "2026-12-22"}, folder.path());
    EXPECT_EQ(zurich.status, 0) << zurich.err;
    EXPECT_EQ(zurich.out, "3.67 WMM2025\n");
    EXPECT_EQ(zurich.err, "");
    // A position as a chart gives it, west negative.
    EXPECT_EQ(run({"variation", "45 30.072N 073 00.126W", "--date=2026-12-22"}, folder.path()).out, "-13.81 WMM2025\n");
    // 2031-01-01 lies past the model's last year. The value is still printed and the status stays
    // 0; only the warning on the error output tells the difference.
    const cli_result late = run({"variation", "47", "8", "--date", "2031-01-01"}, folder.path());
    EXPECT_EQ(late.status, 0);
    EXPECT_EQ(late.err, "zebrune-cli: warning: WMM2025 is valid from 2025 to 2030; the date lies outside, and the "
                        "variation is less certain\n");
    // A date is year, month, day with dashes, and a position needs numbers. Either mistake makes a
    // bad command line.
    EXPECT_EQ(run({"variation", "47", "8", "--date", "22.12.2026"}, folder.path()).status, 2);
    EXPECT_EQ(run({"variation", "Zurich"}, folder.path()).status, 2);
}

TEST(Cli, CheckLeavesAcceptedFindingsOutOfTheStatusAndWritesJson)
{
    test::temp_folder folder;
    airport_table table;
    test::put_example_airport(table, 1);
    test::put_example_airport(table, 2);  // the same airport again: one error, one warning
    const std::filesystem::path project = folder / "MYAPT.ZEB";
    write_project_file(table, project);
    // A line of the waiver file is a rule, an airport slot, a setup location or R-- for the
    // airport itself, and then the reason. The second line matches no finding, because A01 has a
    // code, so it has to be reported as stale.
    folder.write("MYAPT.zebchecks", "duplicate-airport A02 R-- a copy for testing\r\nno-icao A01 R-- old\r\n");

    const cli_result text = run({"check", project.string()}, folder.path());
    EXPECT_EQ(text.status, 1);  // the error is still open
    EXPECT_EQ(text.out, "error A02 -- duplicate-icao ICAO ID ZZQA is also that of A01\n"
                        "accepted warning A02 -- duplicate-airport 0 m from A01 (Lakeside Field), less than 1 km (a copy "
                        "for testing)\n"
                        "stale waiver A01 -- no-icao: old\n");

    const cli_result json = run({"check", project.string(), "--format", "json"}, folder.path());
    // The accepted warning is counted under "accepted" and no longer under "warnings", which is
    // why that is 0. The report is compared whole, so the order of the keys and the layout are
    // fixed too. Only a finding with a measured value has "measured", "limit" and "unit"; the
    // limit of 1000 m is the 1 km of the message.
    EXPECT_EQ(json.out,
              "{\n"
              "  \"project\": \"MYAPT.ZEB\",\n"
              "  \"magnetic_model\": \"WMM2025\",\n"
              "  \"errors\": 1,\n"
              "  \"warnings\": 0,\n"
              "  \"notes\": 0,\n"
              "  \"accepted\": 1,\n"
              "  \"findings\": [\n"
              "    {\"rule\": \"duplicate-icao\", \"severity\": \"error\", \"airport\": 2, \"icao\": \"ZZQA\", "
              "\"setup_location\": null, \"designator\": null, \"message\": \"ICAO ID ZZQA is also that of A01\", "
              "\"accepted\": false, \"reason\": null},\n"
              "    {\"rule\": \"duplicate-airport\", \"severity\": \"warning\", \"airport\": 2, \"icao\": \"ZZQA\", "
              "\"setup_location\": null, \"designator\": null, \"message\": \"0 m from A01 (Lakeside Field), less than 1 "
              "km\", \"measured\": 0, \"limit\": 1000, \"unit\": \"m\", \"accepted\": true, \"reason\": \"a copy for "
              "testing\"}\n"
              "  ],\n"
              "  \"stale_waivers\": [\n"
              "    {\"rule\": \"no-icao\", \"airport\": 1, \"setup_location\": null, \"reason\": \"old\"}\n"
              "  ]\n"
              "}\n");

    // With the error accepted too the status is 0, unless --all.
    folder.write("MYAPT.zebchecks",
                     "duplicate-airport A02 R-- a copy for testing\r\nduplicate-icao A02 R-- the same on purpose\r\n");
    // The new file also drops the no-icao line, so every waiver in it now matches a finding.
    EXPECT_EQ(run({"check", project.string()}, folder.path()).status, 0);
    EXPECT_EQ(run({"check", project.string(), "--all"}, folder.path()).status, 1);
    EXPECT_EQ(run({"check", project.string(), "--format", "xml"}, folder.path()).status, 2);
}

// Airports a degree apart, by name; "ZZQA" for those named in `zzqa`, a
// code of their own for the others.
airport_table airports_named(const std::vector<std::string>& names, const std::vector<std::string>& zzqa)
{
    // Slots count from 1 and the names from 0, hence the step back by one in the loop. What an
    // airport gets depends on its name and not on its slot, so moving it to another slot does not
    // change it.
    airport_table table;
    for (int slot = 1; slot <= static_cast<int>(names.size()); ++slot) {
        const std::string& name = names[static_cast<std::size_t>(slot - 1)];
        test::put_example_airport(table, slot);
        airport_entry& a = table.airport(slot);
        a.description = name;
        // Names not in zzqa get ZZ and their first two letters, so "Second" gets ZZSe. Two such
        // names that begin alike would share a code.
        a.icao_id = std::find(zzqa.begin(), zzqa.end(), name) != zzqa.end() ? "ZZQA" : "ZZ" + name.substr(0, 2);
        // Each name at a latitude of its own, wherever its slot.
        int sum = 0;
        // The letters are added up and the remainder by 9 is put on top of 40: "First" gives 520,
        // remainder 7, so 47 degrees north. "Second", "Third" and "Fourth" give 41, 43 and 42. A
        // new name may land on a degree already taken.
        for (const char c : name)
            sum += c;
        const std::string degrees = std::to_string(40 + sum % 9);
        a.latitude = "N" + degrees + "d21m10.0000";
        // The runway moves with its airport. Left at the example's latitude, it could lie whole
        // degrees away from the airport it belongs to.
        a.runway(1).latitude = "N" + degrees + "d21m05.2000";
    }
    return table;
}

// A waiver in this form carries the airport's code and name beside the slot. If another airport
// stands in that slot, the waiver must count as stale and not hide the newcomer's error.
TEST(Cli, AWaiverIsNeverAppliedToAnotherAirportThatCameIntoItsSlot)
{
    test::temp_folder folder;
    const std::filesystem::path project = folder / "W4.ZEB";
    // Three airports share the code, so the second and third of them each have an error against
    // A01. "Second" has a code of its own and serves only to be taken out later.
    const std::vector<std::string> zzqa = {"First", "Third", "Fourth"};
    write_project_file(airports_named({"First", "Second", "Third", "Fourth"}, zzqa), project);
    folder.write("W4.zebchecks", "duplicate-icao A03=\"ZZQA\",\"Third\" R-- the same on purpose\r\n"
                                 "duplicate-icao A04=\"ZZQA\",\"Fourth\" R-- the same on purpose too\r\n");
    const test::program_run accepted = test::run_program(ZEB_CLI, {"check", project.string()});
    EXPECT_EQ(accepted.status, 0) << accepted.out;
    EXPECT_EQ(accepted.out, "accepted error A03 -- duplicate-icao ICAO ID ZZQA is also that of A01 (the same on purpose)\n"
                            "accepted error A04 -- duplicate-icao ICAO ID ZZQA is also that of A01 (the same on purpose "
                            "too)\n");

    // Second taken out of the file by hand: Third is A02 and Fourth A03, and
    // neither takes the other's waiver.
    write_project_file(airports_named({"First", "Third", "Fourth"}, zzqa), project);
    // Fourth now stands in A03 and has the code ZZQA as Third had, but not the name, so the waiver
    // for A03 does not fit it. A04 is empty. Both errors are therefore open again and both waivers
    // stale.
    const test::program_run moved = test::run_program(ZEB_CLI, {"check", project.string()});
    EXPECT_EQ(moved.status, 1);
    EXPECT_EQ(moved.out, "error A02 -- duplicate-icao ICAO ID ZZQA is also that of A01\n"
                         "error A03 -- duplicate-icao ICAO ID ZZQA is also that of A01\n"
                         "stale waiver A03 -- duplicate-icao: the same on purpose\n"
                         "stale waiver A04 -- duplicate-icao: the same on purpose too\n");
    EXPECT_EQ(moved.err, "");
}

// A waiver line that cannot be read is named by its number and skipped, while a file beyond the
// size limit stops the whole check.
TEST(Cli, CheckNamesTheWaiverLinesItCannotReadAndRefusesAHugeWaiverFile)
{
    test::temp_folder folder;
    const std::filesystem::path project = folder / "W4.ZEB";
    write_project_file(airports_named({"First", "Second"}, {"First", "Second"}), project);
    // The first line has no code or name with its slot and still works. Each of the other four has
    // one part wrong: slots outside A01 to A75, a setup location above R14, and a small letter
    // where a capital is needed.
    folder.write("W4.zebchecks", "duplicate-icao A02 R-- old form, by slot\nfoo A99 R01 x\nfoo A00 R01\n"
                                 "foo A01 R15 x\nno-icao a01 R-- lower case\n");
    const test::program_run read = test::run_program(ZEB_CLI, {"check", project.string()});
    // The four unreadable lines do not change the status. It is 0 because the only error was
    // accepted by the line that could be read.
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.out, "accepted error A02 -- duplicate-icao ICAO ID ZZQA is also that of A01 (old form, by slot)\n");
    EXPECT_EQ(read.err,
              "zebrune-cli: W4.zebchecks line 2 cannot be read: \"A99\" is no airport slot (A01 to A75)\n"
              "zebrune-cli: W4.zebchecks line 3 cannot be read: \"A00\" is no airport slot (A01 to A75)\n"
              "zebrune-cli: W4.zebchecks line 4 cannot be read: \"R15\" is no setup location (R01 to R14, or R-- for "
              "the airport's own finding)\n"
              "zebrune-cli: W4.zebchecks line 5 cannot be read: \"a01\" is no airport slot (A01 to A75)\n");

    // 200 MB are refused at once, in little memory.
    std::filesystem::resize_file(folder / "W4.zebchecks", 200 << 20);
    // The limit of 512 MB shows that the file is not held in memory several times over. A
    // sanitizer reserves far more address space than that for its own use, so under one the
    // program could not even start, and the limit is left out.
    test::run_options small;
    if (!test::with_sanitizer_shadow())
        small.address_space_limit = 512u << 20;
    const test::program_run huge = test::run_program(ZEB_CLI, {"check", project.string()}, small);
    EXPECT_EQ(huge.status, 1);
    EXPECT_EQ(huge.out, "");
    // 200 << 20 is 209715200 bytes, and the limit named in the message, 4194304, is 4 << 20. The
    // size is given exactly, so the user can see by how much the file is too large.
    EXPECT_NE(huge.err.find("W4.zebchecks is 209715200 bytes, more than the 4194304 bytes a file may hold here"),
              std::string::npos)
        << huge.err;
}

#ifndef _WIN32  // a shell-script stand-in that kills its build; a link given to another user
TEST(Cli, AWaiverFileThatIsALinkOfAnotherUserIsNotRead)
{
    // Only root may give a file to another user, so without that right the case cannot be set up
    // and the test is skipped, not failed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a link of another user needs root";
    test::temp_folder folder;
    const std::filesystem::path project = folder / "W4.ZEB";
    write_project_file(airports_named({"First", "Second"}, {"First", "Second"}), project);
    const std::filesystem::path planted = folder.write("planted", "duplicate-icao A02 R-- hidden by another user\n");
    std::filesystem::create_symlink(planted, folder / "W4.zebchecks");
    // lchown changes the owner of the link itself, where chown would follow it and change the file
    // behind it. The file stays the user's own, so the refusal can only be due to the link.
    ASSERT_EQ(::lchown((folder / "W4.zebchecks").c_str(), 4242, 4242), 0);
    const test::program_run refused = test::run_program(ZEB_CLI, {"check", project.string()});
    // The check stops with no findings printed. It does not carry on as if there were no waivers.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("W4.zebchecks is a link of another user, uid 4242"), std::string::npos) << refused.err;
    // A link of the user's own is followed.
    std::filesystem::remove(folder / "W4.zebchecks");
    std::filesystem::create_symlink(planted, folder / "W4.zebchecks");
    // The same file through the user's own link is read: the status is 0 only because its waiver
    // accepts the duplicate code.
    EXPECT_EQ(test::run_program(ZEB_CLI, {"check", project.string()}).status, 0);
}
#endif

// Turns the example BGL back into a project and reads that project to see that the values came
// through, not just that a file was written.
TEST(Cli, FromBglWritesANewProjectAndNamesWhatItLeftOut)
{
    test::temp_folder folder;
    const std::string bgl = test::fixture("support/golden/example.bgl").string();
    const std::filesystem::path project = folder / "BACK.ZEB";
    const cli_result back = run({"from-bgl", bgl, project.string()}, folder.path());
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, "A01 ZZQA Lakeside Field: 1 setup location\n");
    airport_table table;
    read_project_file(table, project);
    EXPECT_EQ(table.airport(1).latitude.str(), "N46d21m10.0000");
    EXPECT_EQ(table.airport(1).elevation, 61);
    // An existing project is never overwritten; a file of another kind is refused.
    const std::string before = test::file_bytes(project);
    EXPECT_EQ(run({"from-bgl", bgl, project.string()}, folder.path()).status, 1);
    EXPECT_EQ(test::file_bytes(project), before);
    // A project is handed in where a BGL is expected. It is refused for what it contains, and the
    // target file is not even begun.
    const cli_result other = run({"from-bgl", project.string(), (folder / "NEW.ZEB").string()}, folder.path());
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("This is no airport directory file"), std::string::npos) << other.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "NEW.ZEB"));
}

TEST(Cli, AnExportNeverReplacesTheProjectItReads)
{
    test::temp_folder folder;
    airport_table table;
    test::put_example_airport(table, 1);
    const std::filesystem::path project = folder / "SELF.ZEB";
    write_project_file(table, project);
    const std::string before = test::file_bytes(project);
    // A hard link is a second name for the same file with nothing in its path to show it.
    // Comparing paths as text would miss it, and the export would overwrite the project.
    std::filesystem::create_hard_link(project, folder / "SAME.ZEB");
    // By its own name, another spelling of it, and a hard link: one file.
    for (const std::string& target :
         {project.string(), (folder / "." / "SELF.ZEB").string(), (folder / "SAME.ZEB").string()}) {
        const test::program_run r =
            test::run_program(ZEB_CLI, {"export", project.string(), "--format", "csv", "-o", target});
        EXPECT_EQ(r.status, 1) << target;
        EXPECT_NE(r.err.find("is the project itself; nothing was written"), std::string::npos) << r.err;
        // Looked at after each attempt, since an export that opened its target before refusing
        // would already have emptied the project.
        EXPECT_EQ(test::file_bytes(project), before);
    }
    // The same command with a target of its own succeeds, so the refusals above are due to the
    // target and not to the format.
    const test::program_run other =
        test::run_program(ZEB_CLI, {"export", project.string(), "--format", "csv", "-o", (folder / "out.csv").string()});
    EXPECT_EQ(other.status, 0) << other.err;
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// "end-off-line LSZH 10" for each finding of a check's JSON report, one a line.
std::vector<std::string> json_findings(const std::string& json)
{
    // Takes the text after a key up to the next comma or closing brace and drops the quotes. An
    // absent key gives an empty string, and a null comes out as the word null. A value with a
    // comma in it would be cut short, so this serves for rule, icao and designator but not for
    // message.
    auto value = [](const std::string& line, const std::string& key) {
        const std::size_t at = line.find("\"" + key + "\": ");
        if (at == std::string::npos)
            return std::string();
        // Steps over the key and the four characters around it: two quotes, the colon and the
        // space. For "icao" that is 8 characters from the opening quote to the start of the value.
        const std::size_t start = at + key.size() + 4;
        const std::size_t end = line.find_first_of(",}", start);
        std::string v = line.substr(start, end - start);
        v.erase(std::remove(v.begin(), v.end(), '"'), v.end());
        return v;
    };
    // Relies on the report putting each finding on one line. Lines of stale waivers also begin
    // with a rule but have no severity, and are passed over for that reason.
    std::vector<std::string> found;
    std::istringstream lines(json);
    for (std::string line; std::getline(lines, line);)
        if (line.find("{\"rule\": ") != std::string::npos && line.find("\"severity\"") != std::string::npos)
            found.push_back(value(line, "rule") + " " + value(line, "icao") + " " + value(line, "designator"));
    return found;
}

// Four real airports from the open data: Zurich, Heathrow, Rzeszow with
// two runways 09/27, and Pangnirtung, numbered by true north.
TEST(Cli, TheChecksFindTheTypedMistakesAndNoneInTheRealAirports)
{
    // The same airports are checked twice, as imported and again after test::type_mistakes has
    // changed them. The first check guards against false alarms, the second against mistakes that
    // go unnoticed.
    program_folder p;
    const std::filesystem::path project = p.folder / "REAL.ZEB";
    const std::filesystem::path cli = p.folder / "zebrune-cli";
    const std::string data = test::typed_mistakes_data();
    const test::program_run imported =
        test::run_program(cli, {"import", project.string(), "--data", data, "LSZH", "EGLL", "EPRZ", "CYXP"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("09ES/27ES: the suffix ES is not kept"), std::string::npos) << imported.out;
    // 6840 ft times 0.3048 is about 2085 m, well over the 826 m between the two ends, so the
    // import points out the contradiction in the data.
    EXPECT_NE(imported.out.find("runway 09ES/27ES: its ends lie 826 m apart, the data gives 6840 ft (2085 m)"),
              std::string::npos);
    // The import writes the waiver file itself when an airport is numbered by true north, so the
    // user does not have to accept that by hand.
    EXPECT_NE(test::file_bytes(p.folder / "REAL.zebchecks")
                  .find("true-north A04=\"CYXP\",\"Pangnirtung Airport\" R01=\"06\" numbered by true north (06T in the open data)"),
              std::string::npos);

    const test::program_run clean = test::run_program(cli, {"check", project.string(), "--format", "json"});
    EXPECT_EQ(clean.status, 0);
    // The JSON report lists accepted findings as well, so these two can appear while the status is
    // 0.
    EXPECT_EQ(json_findings(clean.out), (std::vector<std::string>{"true-north CYXP 06", "true-north CYXP 24"}))
        << clean.out;

    airport_table table;
    read_project_file(table, project);
    test::type_mistakes(table);
    write_project_file(table, project);

    const test::program_run typed = test::run_program(cli, {"check", project.string(), "--format", "json"});
    EXPECT_EQ(typed.status, 1);
    // The list is compared whole and in order, so one finding too many fails as surely as one
    // missing. The word null stands where a finding belongs to the airport and not to a runway
    // end. The two true-north entries from the first check are still there.
    EXPECT_EQ(json_findings(typed.out),
              (std::vector<std::string>{
                  "runway-too-short LSZH 01", "end-off-line LSZH 10", "end-off-line LSZH 28", "end-off-line LSZH 14",
                  "end-off-line LSZH 32", "end-off-line LSZH 16", "end-off-line LSZH 34", "unit-mix EGLL null",
                  "same-side EGLL 09L", "far-reference EPRZ null", "true-north CYXP 06", "true-north CYXP 24"}))
        << typed.out;
    // 130.3 less 95.9 is 34.4, the rounded figure of the message. The measured value keeps its
    // decimals, for a program that reads the report.
    EXPECT_NE(typed.out.find("\"message\": \"runway 10 heads 95.9, its other end R04 lies at 130.3 (34.4 degrees off its "
                             "line, more than 3)\", \"measured\": 34.42962976, \"limit\": 3, \"unit\": \"degrees\""),
              std::string::npos);
    EXPECT_NE(typed.out.find("\"message\": \"ends 01 and 19 (R02) lie 60 m apart, less than 150 m\""), std::string::npos);
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Each of the three airports is given one mistake for which there is only one sensible repair.
// After the fix a second check has to find nothing at all.
TEST(Cli, CheckFixMakesTheSureFixesOfTheNamedRulesAndWritesTheProject)
{
    program_folder p;
    const std::filesystem::path project = p.folder / "FIX.ZEB";
    const std::filesystem::path cli = p.folder / "zebrune-cli";
    airport_table table;
    for (int slot : {1, 2, 3}) {
        airport_entry& a = table.airport(slot);
        a.in_use = "Y";
        a.description = "Field " + std::to_string(slot);
        a.icao_id = "ZZQ" + std::to_string(slot);
        a.latitude = "N46d21m10.0000";
        // The airports share a latitude but lie one degree of longitude apart, and each has its
        // own code, so none is taken for a duplicate of another.
        a.longitude = slot == 1 ? "W072d40m45.5000" : slot == 2 ? "W071d40m45.5000" : "W070d40m45.5000";
        // Both ends lie on the airport's own longitude, one minute of latitude apart, so the line
        // between them runs due north and south. That is why true headings of 0 and 180 are right
        // for it.
        test::put_runway_ends(a, {{"N46d20m40.0000", a.longitude.str().c_str(), 0, 1},
                                  {"N46d21m40.0000", a.longitude.str().c_str(), 180, 19}},
                              199);
    }
    table.airport(1).runway(1).runway_number = 35;                  // 0 true is 14.2 magnetic: 01
    // Both ends have the same longitude, so exchanging the latitudes alone exchanges the whole
    // positions.
    std::swap(table.airport(2).runway(1).latitude, table.airport(2).runway(2).latitude);  // swapped ends
    table.airport(3).runway(2).heading = 185;                       // one heading off its line
    write_project_file(table, project);

    // Only the rules named in the list are fixed. The second airport and the third break the same
    // rule but need different repairs, a swap of positions and a new heading.
    const test::program_run fixed =
        test::run_program(cli, {"check", project.string(), "--fix", "heading-number,end-off-line"});
    EXPECT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_EQ(fixed.out, "fixed A01 R01 heading-number: renumber runway 35 to 01\n"
                         "fixed A02 R01 end-off-line: swap the positions of R01 and R02\n"
                         "fixed A03 R02 end-off-line: set the heading of runway 19 to 180.0\n");
    airport_table after;
    read_project_file(after, project);
    // Read back from the file and not from the output, so a fix that is announced but not written
    // would show here.
    EXPECT_EQ(after.airport(1).runway(1).runway_number, 1);
    EXPECT_EQ(after.airport(2).runway(1).latitude.str(), "N46d20m40.0000");
    EXPECT_EQ(after.airport(3).runway(2).heading, 180.0);
    // No output at all: the fixes have removed all findings and brought in no new ones.
    EXPECT_EQ(test::run_program(cli, {"check", project.string()}).out, "");

    // Nothing to fix leaves the file as it is; a rule list is needed.
    const std::string before = test::file_bytes(project);
    // same-side is a rule that exists but has nothing to fix here. The status is 0, and the file
    // must keep the same bytes.
    EXPECT_EQ(test::run_program(cli, {"check", project.string(), "--fix=same-side"}).status, 0);
    EXPECT_EQ(test::file_bytes(project), before);
    // A lone comma is a list without a single rule in it, and counts as a bad command line, not as
    // a request to fix everything.
    EXPECT_EQ(test::run_program(cli, {"check", project.string(), "--fix", ","}).status, 2);
}

}  // namespace
}  // namespace zeb
