// Outside data and shared folders, tried through the real programs as an
// attacker or an unlucky user would.
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "formats/project_file.h"
#include "formats/settings_file.h"
#include "scenery/save_pipeline.h"
#include "support/example_table.h"
#include "support/lock_held_elsewhere.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string_view>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zeb {
namespace {

#ifndef _WIN32
constexpr uid_t other_user = 4242;
#endif

// A program folder of its own with the real companion and assembler.
struct programs {
    test::temp_folder folder;
    fs::path cli = folder / "zebrune-cli";
    fs::path scasm = folder / program_folders::assembler_name;
    programs()
    {
        fs::copy_file(ZEB_CLI, cli);
        fs::copy_file(ZEB_SCASM, scasm);
    }
    test::program_run run_cli(const std::vector<std::string>& args, const test::run_options& options = {}) const
    {
        return test::run_program(cli, args, options);
    }
};

// A project of the example airport; with `failing`, one the assembler refuses.
fs::path example_project(const fs::path& path, bool failing = false)
{
    airport_table table;
    test::put_example_airport(table, 1);
    if (failing)
        table.airport(1).runway(1).runway_number = 99;
    write_project_file(table, path);
    return path;
}

#ifndef _WIN32  // links and files of another user, shared folders, FIFOs, pipes to a build, a small mount
// A link that belongs to another user, as one planted in a shared folder.
void plant_link(const fs::path& target, const fs::path& link)
{
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), other_user, other_user), 0);
}

// A folder that every user may write, as /tmp is.
fs::path shared_folder(const fs::path& path)
{
    fs::create_directory(path);
    fs::permissions(path, fs::perms::all | fs::perms::sticky_bit);
    return path;
}

TEST(UntrustedInput, LinksOfAnotherUserAreNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a link of another user needs root";
    programs p;
    const fs::path shared = shared_folder(p.folder / "shared");
    const fs::path victim = p.folder.write("victim", "precious");
    const std::string refusal = "is a link of another user, uid 4242";

    // The BGL name in a shared scenery folder.
    const fs::path project = example_project(p.folder / "P1.ZEB");
    plant_link(victim, shared / "P1.bgl");
    const test::program_run build = p.run_cli({"build", project.string(), "--scenery", shared.string()});
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find(refusal), std::string::npos) << build.err;
    EXPECT_EQ(build.out.find("Built"), std::string::npos);
    EXPECT_EQ(test::file_bytes(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(shared / "P1.bgl"));

    // The log of an assembler run by hand, in its work folder.
    const fs::path source = p.folder / "temp.src";
    {
        const test::program_run made = p.run_cli({"source", project.string()});
        std::ofstream(source, std::ios::binary) << made.out;
    }
    plant_link(victim, p.folder / "scaerror.log");
    const test::program_run assembled = test::run_program(p.scasm, {source.string(), (p.folder / "X.bgl").string(), "-l"});
    EXPECT_EQ(assembled.status, 1);
    EXPECT_NE(assembled.err.find(refusal), std::string::npos) << assembled.err;
    EXPECT_EQ(test::file_bytes(victim), "precious");

    // The settings file, written at start-up when it is missing.
    const fs::path settings_folder = shared / "settings";
    fs::create_directory(settings_folder);
    plant_link(p.folder / "made-by-us", settings_folder / "zeb.ini");
    const startup_settings started = read_settings_at_startup(settings_folder);
    ASSERT_TRUE(started.error);
    EXPECT_EQ(started.error->number(), 75);
    EXPECT_NE(started.error->detail().find(refusal), std::string::npos);
    EXPECT_FALSE(fs::exists(p.folder / "made-by-us"));

    // Every other write (the help launcher's probe among them) takes the same road.
    plant_link(victim, shared / "temphtm.HTM");
    EXPECT_THROW(write_whole_file(shared / "temphtm.HTM", "x"), failure);
    EXPECT_EQ(test::file_bytes(victim), "precious");

    // A link of the user's own is followed, as before.
    fs::create_symlink(victim, shared / "OWN.bgl");
    write_whole_file(shared / "OWN.bgl", "new");
    EXPECT_EQ(test::file_bytes(victim), "new");
}
#endif

// Every file zebrune-cli writes, into a folder FOLDER.
struct output_case {
    const char* what;
    std::function<std::vector<std::string>(const fs::path& project, const fs::path& folder)> args;
    const char* written;  // the file's name in FOLDER
};

#ifndef _WIN32  // links and files of another user, shared folders, FIFOs, pipes to a build, a small mount
std::vector<output_case> output_cases()
{
    const std::string bgl = test::fixture("support/golden/example.bgl").string();
    const std::string data = (fs::path(ZEB_FIXTURES).parent_path() / "docs" / "sample-data").string();
    return {
        {"export -o", [](const fs::path& project, const fs::path& folder) {
             return std::vector<std::string>{"export", project.string(), "--format", "kml", "-o", (folder / "x.kml").string()};
         }, "x.kml"},
        {"build's BGL", [](const fs::path& project, const fs::path& folder) {
             return std::vector<std::string>{"build", project.string(), "--scenery", folder.string()};
         }, "P1.bgl"},
        {"from-bgl's project", [bgl](const fs::path&, const fs::path& folder) {
             return std::vector<std::string>{"from-bgl", bgl, (folder / "N.ZEB").string()};
         }, "N.ZEB"},
        {"import's project", [data](const fs::path&, const fs::path& folder) {
             return std::vector<std::string>{"import", (folder / "I.ZEB").string(), "--data", data, "ZZSL"};
         }, "I.ZEB"},
    };
}

// A folder link planted in a shared folder steers none of the files that
// zebrune-cli writes, however the path reaches it; a link of the user's
// own on the way is followed.
TEST(UntrustedInput, AFolderLinkOfAnotherUserIsNotWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a link of another user needs root";
    programs p;
    const fs::path shared = shared_folder(p.folder / "shared");
    const fs::path elsewhere = p.folder / "elsewhere";
    fs::create_directory(elsewhere);
    plant_link(elsewhere, shared / "DIR");
    fs::create_directory_symlink(shared / "DIR", p.folder / "mine");  // ours, to the planted one
    fs::create_directory_symlink(elsewhere, p.folder / "own");
    const fs::path project = example_project(p.folder / "P1.ZEB");

    for (const output_case& c : output_cases()) {
        for (const fs::path& folder : {shared / "DIR", p.folder / "mine", p.folder / "own" / ".." / "shared" / "DIR"}) {
            const test::program_run run = p.run_cli(c.args(project, folder));
            EXPECT_EQ(run.status, 1) << c.what << " into " << folder;
            EXPECT_NE(run.err.find((shared / "DIR").string() + " is a link of another user, uid 4242"), std::string::npos)
                << c.what << " into " << folder << ": " << run.err;
            EXPECT_TRUE(fs::is_empty(elsewhere)) << c.what << " into " << folder;
        }
        const test::program_run own = p.run_cli(c.args(project, p.folder / "own"));
        EXPECT_EQ(own.status, 0) << c.what << ": " << own.err;
        EXPECT_TRUE(fs::is_regular_file(elsewhere / c.written)) << c.what;
        fs::remove(elsewhere / c.written);
    }
    EXPECT_TRUE(fs::is_symlink(shared / "DIR"));
}

// A file that another user planted open to all, replaced by root, becomes
// root's with the bits of a new file.
TEST(UntrustedInput, APlantedFileLeavesNoModeToItsReplacement)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a file of another user needs root";
    programs p;
    const fs::path shared = shared_folder(p.folder / "shared");
    const fs::path project = example_project(p.folder / "P1.ZEB");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const output_case& c : output_cases()) {
        if (std::string_view(c.what) == "from-bgl's project" || std::string_view(c.what) == "import's project")
            continue;  // these write new projects only, or read the one there first
        const fs::path planted = shared / c.written;
        std::ofstream(planted) << "planted";
        ASSERT_EQ(::chown(planted.c_str(), other_user, other_user), 0);
        ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
        const test::program_run run = p.run_cli(c.args(project, shared));
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        struct stat info {};
        ASSERT_EQ(::stat(planted.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << c.what;
        EXPECT_EQ(info.st_uid, 0u) << c.what;
        EXPECT_NE(test::file_bytes(planted), "planted") << c.what;
    }
}
#endif

TEST(UntrustedInput, AnAssemblerRunByHandNeverMakesABuildSayBuilt)
{
    programs p;
    const fs::path scenery = p.folder / "scen";
    fs::create_directory(scenery);
    const fs::path failing = example_project(p.folder / "F.ZEB", true);
    const fs::path good = example_project(p.folder / "G.ZEB");
    const fs::path source = p.folder / "hand.src";
    std::ofstream(source, std::ios::binary) << p.run_cli({"source", good.string()}).out;
    for (int round = 0; round < 20; ++round) {
        // Runs by hand write scaerror.log in the work folder, lock or no lock.
        std::vector<int> by_hand;
        by_hand.reserve(3);
        for (int i = 0; i < 3; ++i)
            by_hand.push_back(test::start_program(p.scasm, {source.string(), (p.folder / "hand.bgl").string(), "-l"}));
        const test::program_run bad = p.run_cli({"build", failing.string(), "--scenery", scenery.string()});
        const test::program_run fine = p.run_cli({"build", good.string(), "--scenery", scenery.string()});
        for (const int pid : by_hand)
            EXPECT_EQ(test::exit_status(pid), 0);
        ASSERT_EQ(bad.status, 1) << round << bad.out;
        ASSERT_EQ(bad.out.find("Built"), std::string::npos) << round;
        ASSERT_FALSE(fs::exists(scenery / "F.bgl")) << round;
        ASSERT_EQ(fine.status, 0) << round << fine.err;
        ASSERT_TRUE(fs::exists(scenery / "G.bgl")) << round;
    }
}

fs::path hostile_data()
{
    return test::fixture("cli/fixtures/hostile_data");
}

TEST(UntrustedInput, ImportedTextNeverSplitsARecordNorReachesTheTerminalRaw)
{
    programs p;
    const fs::path project = p.folder / "IN.ZEB";
    const test::program_run imported = p.run_cli({"import", project.string(), "--data", hostile_data().string(), "ZZIN"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("changed: control characters in the name (replaced with blanks), control characters "
                                "in the city (replaced with blanks)"),
              std::string::npos)
        << imported.out;

    airport_table table;
    read_project_file(table, project);
    EXPECT_TRUE(table.airport(1).used());
    EXPECT_FALSE(table.airport(2).used());  // no airport of the attacker's
    EXPECT_EQ(table.airport(1).description,
              "Inject  A002Evil Field  A602N10d00m00.0000   [31mRed Sep");
    EXPECT_EQ(table.airport(1).city, "Town ");
    const std::string written = test::file_bytes(project);
    EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](char c) {
        return c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 0x20;
    }));

    const test::program_run found = p.run_cli({"find", "--data", hostile_data().string(), "inject"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, "ZZIN  Inject\\x0D\\x0AA002Evil Field\\x0D\\x0AA602N10d00m00.0000\\x0D\\x0A\\x1B[31mRed\\u2028Sep, "
                         "Town\\x07, Canada (1 runway, small_airport)\n");
}

// Names and ICAO IDs of a project or a BGL, and the rules and reasons of
// its waiver file, reach the terminal as find shows outside text: control
// characters as \xNN, never raw.
TEST(UntrustedInput, ProjectBglAndWaiverTextsNeverReachTheTerminalRaw)
{
    programs p;
    airport_table table;
    test::put_example_airport(table, 1);
    table.airport(1).description = "Evil\x1B]0;owned\x07" "Field";
    table.airport(1).icao_id = "\x1B[2J";
    table.airport(2) = table.airport(1);  // a copy, whose findings name A01
    table.airport(3) = table.airport(1);  // without setup locations, which a build warns of
    table.airport(3).runway(1) = {};
    table.airport(3).description = "Bare\x1B[5mField";
    const fs::path project = p.folder / "EVIL.ZEB";
    write_project_file(table, project);
    p.folder.write("EVIL.zebchecks", "duplicate-airport A02 R-- kept\x1B[31m on purpose\x07\r\n"
                                     "no-icao A01 R-- \x1B]8;;http://evil.example/\x07gone\r\n"
                                     "\x1B[1A A01 R-- up\r\n");
    // The project's BGL, as the companion's source and the assembler make it.
    const fs::path source = p.folder.write("EVIL.src", p.run_cli({"source", project.string()}).out);
    const fs::path bgl = p.folder / "EVIL.bgl";
    ASSERT_EQ(test::run_program(p.scasm, {source.string(), bgl.string(), "-l"}).status, 0);

    const std::string name = "\\x1B[2J Evil\\x1B]0;owned\\x07Field";
    const struct {
        std::vector<std::string> args;
        std::string line;
    } runs[] = {
        {{"check", project.string()}, "error A02 -- duplicate-icao ICAO ID \\x1B[2J is also that of A01\n"},
        {{"check", project.string()},
         "warning A02 -- duplicate-airport 0 m from A01 (Evil\\x1B]0;owned\\x07Field), less than 1 km ("},
        // A BGL's control characters become blanks in the table.
        {{"from-bgl", bgl.string(), (p.folder / "BACK.ZEB").string()}, "A01 [2J Evil ]0;owned Field: 1 setup location\n"},
        {{"compare", project.string(), "--data", hostile_data().string()}, "A01 " + name + ": matches nothing in the data\n"},
        {{"build", project.string(), "--scenery", p.folder.path().string()},
         "Warning: Sequence: 03 - Description: Bare\\x1B[5mField\n"},
    };
    for (const auto& run : runs) {
        const test::program_run r = p.run_cli(run.args);
        EXPECT_NE(r.out.find(run.line), std::string::npos) << run.args[0] << ":\n" << r.out << r.err;
        for (const std::string* printed : {&r.out, &r.err})
            EXPECT_TRUE(std::all_of(printed->begin(), printed->end(), [](char c) {
                return c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != '\x7F');
            })) << run.args[0] << ":\n" << *printed;
    }
}

TEST(UntrustedInput, ProjectWriterNeverSplitsARecord)
{
    airport_table table;
    test::put_example_airport(table, 1);
    table.airport(1).city = "Two\r\nA002Lines";
    table.airport(1).atis = "1\n";
    airport_table read;
    read_project_text(read, project_file_text(table));
    EXPECT_EQ(read.airport(1).city, "Two  A002Lines");
    EXPECT_EQ(read.airport(1).atis, "1 ");
    EXPECT_FALSE(read.airport(2).used());
}

TEST(UntrustedInput, NonNumbersAreNamedNeverZero)
{
    programs p;
    const test::program_run imported = p.run_cli(
        {"import", (p.folder / "N.ZEB").string(), "--data", hostile_data().string(), "ZZNA", "ZZBG", "ZZIF"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // An airport whose reference position is no number is not imported at all.
    EXPECT_NE(imported.err.find("ZZNA was not imported: its reference position cannot be read: the airport's "
                                "latitude \"nan\" (not a number)"),
              std::string::npos)
        << imported.err;
    EXPECT_NE(imported.err.find("ZZIF was not imported: its reference position cannot be read: the airport's "
                                "longitude \"Infinity\" (not a number)"),
              std::string::npos)
        << imported.err;
    for (const char* named : {
             "the airport's elevation \"1e400\" (not a number)",
             "the elevation of runway end 99999999999999999999 \"nan\" (not a number)",
             "runway end 99999999999999999999 (number out of range)",
             "the elevation of runway end 27 \"1e400\" (not a number)",
             "the heading of runway end 27 \"-inf\" (not a number)",
         })
        EXPECT_NE(imported.out.find(named), std::string::npos) << named << "\n" << imported.out;
    airport_table table;
    read_project_file(table, p.folder / "N.ZEB");
    // The end whose heading was no number takes the bearing to its other end.
    EXPECT_FALSE(table.airport(2).used());
    const runway_entry& end = table.airport(1).runway(1);
    EXPECT_EQ(end.runway_number, 27);
    EXPECT_GT(end.heading, 220);
    EXPECT_LT(end.heading, 230);
}

#ifndef _WIN32  // links and files of another user, shared folders, FIFOs, pipes to a build, a small mount
TEST(UntrustedInput, AFifoIsRefusedAtOnceByEveryReader)
{
    programs p;
    const fs::path fifo = p.folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string refused = fifo.string() + " is not a regular file";
    struct row { fs::path program; std::vector<std::string> args; std::string said; };
    const std::vector<row> rows = {
        {p.cli, {"project", fifo.string()}, refused},
        {p.cli, {"check", fifo.string()}, refused},
        {p.cli, {"dat", fifo.string()}, "Error  75 while trying to read file " + fifo.string()},
        {p.scasm, {fifo.string(), (p.folder / "X.bgl").string()}, refused},
        {p.scasm, {"--dump", fifo.string()}, refused},
    };
    for (const row& r : rows) {
        const test::program_run run = test::run_program(r.program, r.args);
        EXPECT_EQ(run.signal, 0) << r.args.front();
        EXPECT_EQ(run.status, 1) << r.args.front();
        EXPECT_NE(run.err.find(r.said), std::string::npos) << r.args.front() << ": " << run.err;
    }
    // The settings file and the open data files.
    const fs::path project = example_project(p.folder / "P.ZEB");
    ASSERT_EQ(::mkfifo((p.folder / "zeb.ini").c_str(), 0600), 0);
    const test::program_run source = p.run_cli({"source", project.string()});
    EXPECT_EQ(source.status, 0);
    const startup_settings started = read_settings_at_startup(p.folder.path());
    ASSERT_TRUE(started.error);
    EXPECT_EQ(started.error->detail(), (p.folder / "zeb.ini").string() + " is not a regular file");

    const fs::path data = p.folder / "data";
    fs::copy(hostile_data(), data);
    fs::remove(data / "runways.csv");
    ASSERT_EQ(::mkfifo((data / "runways.csv").c_str(), 0600), 0);
    const test::program_run found = p.run_cli({"find", "--data", data.string(), "x"});
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.err, (data / "runways.csv").string() + " is not a regular file\n");
}
#endif

TEST(UntrustedInput, RunningOutOfMemoryEndsWithAMessage)
{
    if (test::with_sanitizer_shadow())
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit under a limit";
    programs p;
    fs::create_directory(p.folder / "scen");
    // A project with a description of 40 MB.
    const fs::path big = p.folder.write("BIG.ZEB", "VV1.0 >> Do not edit this file\r\nA001" + std::string(40u << 20, 'x') + "\r\n");
    // Open data of 40 MB: many airports.
    const fs::path data = p.folder / "data";
    fs::copy(hostile_data(), data);
    {
        std::ofstream airports(data / "airports.csv", std::ios::binary | std::ios::app);
        const std::string row = "\"9\",\"ZZXX\",\"small_airport\",\"Many\",\"46\",\"-72\",\"199\",\"NA\",\"CA\",\"CA-QC\","
                                "\"\",\"no\",\"ZZXX\",\"\",\"ZZXX\",\"\",\"\",\"\",\"\"\n";
        for (std::size_t size = 0; size < (40u << 20); size += row.size())
            airports << row;
    }
    const test::run_options limited{{}, 64u << 20, {}};
    const std::vector<std::vector<std::string>> commands = {
        {"source", big.string()},
        {"project", big.string()},
        {"check", big.string()},
        {"build", big.string(), "--scenery", (p.folder / "scen").string()},
        {"find", "--data", data.string(), "many"},
        {"import", (p.folder / "NEW.ZEB").string(), "--data", data.string(), "ZZXX"},
    };
    for (const auto& args : commands) {
        const test::program_run run = p.run_cli(args, limited);
        EXPECT_EQ(run.signal, 0) << args.front();
        EXPECT_EQ(run.status, 1) << args.front();
        EXPECT_NE(run.err.find("memory"), std::string::npos) << args.front() << ": " << run.err;
    }
    EXPECT_FALSE(fs::exists(p.folder / "NEW.ZEB"));
    EXPECT_FALSE(fs::exists(p.folder / "scen" / "BIG.bgl"));
}

using test::lock_held_elsewhere;

#ifndef _WIN32  // links and files of another user, shared folders, FIFOs, pipes to a build, a small mount
TEST(UntrustedInput, ABuildSaysThatItWaitsForAnotherSave)
{
    programs p;
    fs::create_directory(p.folder / "scen");
    const fs::path project = example_project(p.folder / "W.ZEB");
    lock_held_elsewhere other(p.folder.path());
    int pipe_fds[2];
    ASSERT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
    const pid_t build = test::start_program(p.cli, {"build", project.string(), "--scenery", (p.folder / "scen").string()}, pipe_fds[1]);
    ::close(pipe_fds[1]);
    // The first line it writes is the waiting message; then the other save ends.
    std::string said;
    char c = 0;
    while (::read(pipe_fds[0], &c, 1) == 1 && c != '\n')
        said += c;
    EXPECT_EQ(said, "Waiting for another save in " + p.folder.path().string() + "\xE2\x80\xA6");
    EXPECT_FALSE(fs::exists(p.folder / "scen" / "W.bgl"));
    other.release();
    EXPECT_EQ(test::exit_status(build), 0);
    ::close(pipe_fds[0]);
    EXPECT_TRUE(fs::exists(p.folder / "scen" / "W.bgl"));
}
#endif

TEST(UntrustedInput, ASaveGivesUpWaitingAndWritesNothing)
{
    test::temp_folder folder;
    fs::create_directory(folder / "scen");
    session s(folder.path());
    s.settings.scenery_folder = (folder / "scen").string();
    test::put_example_airport(s.table, 1);
    s.dirty = true;
    lock_held_elsewhere other(folder.path());
    std::vector<std::string> told;
    lock_patience patience{std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                           [&told](const std::string& text) { told.push_back(text); }, {}};
    try {
        save_file(s, "MYAPT.ZEB", folder / "MYAPT.ZEB", patience);
        FAIL();
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), 75);
        EXPECT_EQ(f.detail(), "Another save in " + folder.path().string() + " held its lock for 0 s; nothing was written.");
    }
    EXPECT_EQ(told, std::vector<std::string>{"Waiting for another save in " + folder.path().string() + "\x85"});
    EXPECT_FALSE(fs::exists(folder / "MYAPT.ZEB"));
    EXPECT_FALSE(fs::exists(folder / "temp.&&&"));
    EXPECT_TRUE(s.dirty);
    // killl never waits: the other save's source is its own.
    const fs::path source = folder.write("temp.&&&", "theirs");
    killl(s);
    EXPECT_EQ(test::file_bytes(source), "theirs");
}

#ifndef _WIN32  // links and files of another user, shared folders, FIFOs, pipes to a build, a small mount
TEST(UntrustedInput, AFullWorkFolderIsNamedAndTheOldBglStays)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    test::temp_folder folder;
    const fs::path work = folder / "work";
    fs::create_directory(work);
    if (::mount("tmpfs", work.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "this machine cannot mount a tmpfs here";
    struct unmount {
        fs::path at;
        ~unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount_at_end{work};
    {
        // Fill it up.
        std::ofstream filler(work / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 64 && filler; ++i)
            filler << block << std::flush;
    }
    program_folders folders = program_folders::beside(folder.path());
    folders.work = work;
    fs::copy_file(ZEB_SCASM, folder / "scasm");
    fs::create_directory(folder / "scen");
    const fs::path old_bgl = folder.write("scen/FULL.bgl", "old BGL");
    session s(folders);
    s.settings.scenery_folder = (folder / "scen").string();
    test::put_example_airport(s.table, 1);
    try {
        save_file(s, "FULL.ZEB", folder / "FULL.ZEB");
        FAIL();
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), 61);
        EXPECT_EQ(f.detail(), (work / "temp.&&&").string() + ": No space left on device");
    }
    EXPECT_EQ(test::file_bytes(old_bgl), "old BGL");
}
#endif

}  // namespace
}  // namespace zeb
