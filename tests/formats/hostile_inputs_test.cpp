// Inputs no real file looks like: every reader refuses them cleanly.
#include "formats/settings_file.h"
#include "assembler/assemble.h"
#include "assembler/source_parser.h"
#include "base/failure.h"
#include "platform/file_io.h"
#include "formats/project_file.h"
#include "formats/dat_reader.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace zeb {
namespace {

TEST(HostileInputs, AnEndlessFileIsRefusedByEveryReader)
{
    const fs::path endless = "/dev/zero";
    try {
        airport_table table;
        read_project_file(table, endless);
        FAIL() << "project file";
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), 75);
        EXPECT_EQ(f.detail(), "/dev/zero is not a regular file");
    }

    test::temp_folder folder;
    fs::create_symlink(endless, folder / "zeb.ini");
    const startup_settings settings = read_settings_at_startup(folder.path());
    ASSERT_TRUE(settings.error);
    EXPECT_EQ(settings.error->number(), 75);

    const dat_reading dat = read_dat_file(endless);
    EXPECT_FALSE(dat.ok);
    EXPECT_EQ(dat.failure_number, 75);

    const scasm::assemble_outcome source = scasm::assemble_file(endless, folder / "X.bgl");
    EXPECT_FALSE(source.ok);
    EXPECT_NE(source.log_lines.front().find("/dev/zero is not a regular file"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "X.bgl"));

    std::ostringstream out, err;
    EXPECT_EQ(scasm::run_scasm({"--dump", endless.string()}, folder.path(), out, err), 1);
    EXPECT_NE(err.str().find("/dev/zero is not a regular file"), std::string::npos) << err.str();
}

TEST(HostileInputs, ALargeFileNamesItsSizeAndTheLimit)
{
    test::temp_folder folder;
    const fs::path big = folder / "BIG.ZEB";
    std::ofstream(big, std::ios::binary) << std::string(1000, 'x');
    try {
        read_whole_file(big, 999);
        FAIL();
    } catch (const failure& f) {
        EXPECT_EQ(f.detail(), big.string() + " is 1000 bytes, more than the 999 bytes a file may hold here");
    }
    EXPECT_EQ(read_whole_file(big, 1000).size(), 1000U);
}

TEST(HostileInputs, NulBytesAreNoSourceAndErrorsStopAtTheLimit)
{
    test::temp_folder folder;
    const fs::path nul = folder.write("nul.src", std::string(10 << 20, '\0'));
    std::ostringstream out, err;
    EXPECT_EQ(scasm::run_scasm({nul.string(), (folder / "A.bgl").string(), "-l"}, folder.path(), out, err), 1);
    EXPECT_EQ(test::file_bytes(folder / "scaerror.log"),
              "Line 0: " + nul.string() + " is not a scenery source: it holds NUL bytes\r\nCompilation status: failed\r\n");

    std::string many = "Header( 1 N1 N1 E1 E1 )\n";
    for (int i = 0; i < 100000; ++i)
        many += "Bogus( \x01 )\n";
    const fs::path bogus = folder.write("bogus.src", many);
    EXPECT_EQ(scasm::run_scasm({bogus.string(), (folder / "A.bgl").string(), "-l"}, folder.path(), out, err), 1);
    std::istringstream log(test::file_bytes(folder / "scaerror.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), scasm::listed_errors + 2);
    EXPECT_EQ(lines[0], "Line 2: Bogus: unknown command; the line reads: Bogus( \\x01 )\r");
    EXPECT_EQ(lines[scasm::listed_errors].substr(0, 33), "Line 102: more than 100 errors: r");
    EXPECT_EQ(lines.back(), "Compilation status: failed\r");
    EXPECT_FALSE(fs::exists(folder / "A.bgl"));
}

TEST(HostileInputs, ControlBytesAreEscapedInTheLog)
{
    const scasm::assembly a = scasm::parse_source("Header( 1 N1 N1 E1 E1 )\n\x01\x1b[2J\n");
    ASSERT_FALSE(a.ok());
    EXPECT_EQ(scasm::error_text(a.errors.front()), "Line 2: \\x01: unexpected character");
    EXPECT_EQ(scasm::error_text(a.errors[1]), "Line 2: \\x1B: unexpected character");
}

}  // namespace
}  // namespace zeb
