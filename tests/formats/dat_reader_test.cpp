#include "platform/file_io.h"
#include "formats/dat_reader.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zeb {
namespace {

fs::path dat_fixture(const char* name)
{
    return test::fixture(std::string("formats/fixtures/dat/") + name);
}

TEST(DatReader, ReadsTheFirstRecord)
{
    struct row { const char* file; const char* latitude; const char* longitude; };
    const row rows[] = {
        {"good.DAT", "S33:52:07.6800", "E151:12:33.4800"},
        {"one_record.DAT", "S33:52:07.6800", "E151:12:33.4800"},
        {"lower_gear3.DAT", "S33:52:07.6800", "E151:12:33.4800"},
        {"decimal_comma.DAT", "N45:00:00.0000", "W073:45:30.4999"},
    };
    for (const row& r : rows) {
        const dat_reading reading = read_dat_file(dat_fixture(r.file));
        ASSERT_TRUE(reading.ok) << r.file << ": " << reading.message;
        EXPECT_EQ(reading.latitude, r.latitude) << r.file;
        EXPECT_EQ(reading.longitude, r.longitude) << r.file;
    }
}

TEST(DatReader, RefusesBadFiles)
{
    struct row { const char* file; const char* message_start; const char* message_end; int number; };
    const row rows[] = {
        {"capital_tstamp.DAT", "the file ", " has an invalid file format", 0},
        {"no_gear3.DAT", "the file ", " has an invalid file format", 0},
        {"crlf.DAT", "the file ", " has an invalid file format", 0},
        {"blanks_for_tabs.DAT", "File ", " has been edited and I can't read it", 0},
        {"empty.DAT", "Error  62 while trying to read file ", "empty.DAT", 62},
        {"few_values.DAT", "Error  5 while trying to read file ", "few_values.DAT", 5},
        {"missing.DAT", "File ", "missing.DAT not found ", 53},
    };
    for (const row& r : rows) {
        const fs::path path = dat_fixture(r.file);
        const dat_reading reading = read_dat_file(path);
        EXPECT_FALSE(reading.ok) << r.file;
        EXPECT_EQ(reading.failure_number, r.number) << r.file;
        EXPECT_EQ(reading.message.rfind(r.message_start, 0), 0U) << reading.message;
        EXPECT_TRUE(reading.message.ends_with(r.message_end)) << reading.message;
        EXPECT_NE(reading.message.find(path_text(path)), std::string::npos) << reading.message;
    }
}

TEST(DatReader, PathFailures)
{
    test::temp_folder folder;
    EXPECT_EQ(read_dat_file(folder / "no" / "x.DAT").failure_number, 76);
    EXPECT_EQ(read_dat_file("").failure_number, 52);
    EXPECT_EQ(read_dat_file(folder.path()).failure_number, 75);
    EXPECT_EQ(invalid_format_message("/a/b.DAT"), "the file /a/b.DAT has an invalid file format");
}

TEST(DatReader, ValueSplitEdgeCases)
{
    // Sixteen tabs after the header and no line feed after the last value:
    // the seventeenth value runs to the last-but-one character.
    const std::string header = "#tstamp\tGEAR3\n";
    const dat_reading exact = read_dat_text(header + "1\t2\t10.5\t-20.25\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\n", "p");
    ASSERT_TRUE(exact.ok);
    EXPECT_EQ(exact.latitude, "N10:30:00.0000");
    EXPECT_EQ(exact.longitude, "W020:15:00.0000");
    // Values continue into the next record when the first has fewer than 17.
    const dat_reading spread = read_dat_text(header + "1\t2\t3\t4\n5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\n", "p");
    EXPECT_TRUE(spread.ok);
    // An empty value runs to the end, so the next split fails with 5.
    const dat_reading empty_value = read_dat_text(header + "1\t\t3\t4\n", "p");
    EXPECT_FALSE(empty_value.ok);
    EXPECT_EQ(empty_value.failure_number, 5);
}

}  // namespace
}  // namespace zeb
