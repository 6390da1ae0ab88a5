#include "checks/waivers.h"
#include "base/failure.h"
#include "support/example_table.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// Lakeside Field (ZZQA, runway 05 in slot 1) in slots 1 and 2, and an
// airport without an ICAO ID in slot 3.
airport_table three_airports()
{
    airport_table table;
    test::put_example_airport(table, 1);
    test::put_example_airport(table, 2);
    test::put_example_airport(table, 3);
    table.airport(3).icao_id = "";
    table.airport(3).description = "Third \"Field\"";
    return table;
}

TEST(Waivers, TheFileReadsBackWhatWasWrittenWithTheKeysOfItsAirports)
{
    const airport_table table = three_airports();
    const std::vector<waiver> waivers = {
        waiver_of(table, {severity::warning, 1, 1, "heading-number", "m"}, "numbered by true north"),
        waiver_of(table, {severity::note, 3, 0, "no-icao", "m"}, "a private strip\r\nwith a second line")};
    const std::string text = waivers_text(waivers);
    EXPECT_EQ(text, "heading-number A01=\"ZZQA\",\"Lakeside Field\" R01=\"05\" numbered by true north\r\n"
                    "no-icao A03=\"\",\"Third \"\"Field\"\"\" R-- a private strip  with a second line\r\n");
    const waiver_reading read = read_waivers_text(text, "MYAPT.zebchecks");
    ASSERT_EQ(read.waivers.size(), 2U);
    EXPECT_EQ(read.waivers[0], waivers[0]);
    EXPECT_EQ(read.waivers[1].name_key, "Third \"Field\"");
    EXPECT_EQ(read.waivers[1].reason, "a private strip  with a second line");
    EXPECT_TRUE(read.unreadable.empty());

    test::temp_folder folder;
    const auto project = folder / "MYAPT.ZEB";
    EXPECT_EQ(waiver_file_of(project), folder / "MYAPT.zebchecks");
    EXPECT_TRUE(read_waiver_file(project, table).waivers.empty());  // none yet
    write_waiver_file(project, waivers);
    EXPECT_EQ(read_waiver_file(project, table).waivers, read.waivers);
    write_waiver_file(project, {});
    EXPECT_FALSE(std::filesystem::exists(folder / "MYAPT.zebchecks"));
}

TEST(Waivers, ALineOfTheOlderFormTakesTheKeyOfWhatItsSlotsHoldWhenRead)
{
    const airport_table table = three_airports();
    test::temp_folder folder;
    folder.write("OLD.zebchecks", "heading-number A02 R01 numbered by true north\r\nno-icao A03 R-- on purpose\r\n");
    const waiver_reading read = read_waiver_file(folder / "OLD.ZEB", table);
    ASSERT_EQ(read.waivers.size(), 2U);
    EXPECT_EQ(read.waivers[0], waiver_of(table, {severity::warning, 2, 1, "heading-number", "m"}, "numbered by true north"));
    EXPECT_EQ(read.waivers[1].name_key, "Third \"Field\"");
    // Written again, it has the keyed form.
    EXPECT_EQ(waivers_text(read.waivers),
              "heading-number A02=\"ZZQA\",\"Lakeside Field\" R01=\"05\" numbered by true north\r\n"
              "no-icao A03=\"\",\"Third \"\"Field\"\"\" R-- on purpose\r\n");
    // Without keys it is applied by its slots alone.
    const waiver_reading unkeyed = read_waivers_text("no-icao A03 R-- on purpose\n", "OLD.zebchecks");
    ASSERT_EQ(unkeyed.waivers.size(), 1U);
    EXPECT_FALSE(unkeyed.waivers[0].keyed);
    EXPECT_TRUE(matches(unkeyed.waivers[0], table));
}

TEST(Waivers, AWaiverAppliesOnlyWhileItsSlotsHoldTheAirportAndSetupLocationItWasGivenFor)
{
    airport_table table = three_airports();
    const finding own{severity::error, 2, 0, "duplicate-icao", "ICAO ID ZZQA is also that of A01"};
    const finding end{severity::warning, 2, 1, "heading-number", "m"};
    const std::vector<waiver> waivers = {waiver_of(table, own, "on purpose"), waiver_of(table, end, "true north")};
    judged_findings judged = judge(table, {own, end}, waivers);
    EXPECT_TRUE(judged.open.empty());
    EXPECT_EQ(judged.accepted.size(), 2U);
    EXPECT_TRUE(judged.stale.empty());

    // Another airport in the slot: both are stale and the findings open.
    table.airport(2).icao_id = "ZZQB";
    judged = judge(table, {own, end}, waivers);
    EXPECT_EQ(judged.open, (std::vector<finding>{own, end}));
    EXPECT_EQ(judged.stale, waivers);
    // One of the same ICAO ID but another name is another airport too.
    table.airport(2).icao_id = "ZZQA";
    table.airport(2).description = "Lakeside Field North";
    EXPECT_EQ(judge(table, {own, end}, waivers).stale, waivers);
    // Another setup location in the runway slot: that one alone.
    table.airport(2).description = "Lakeside Field";
    table.airport(2).runway(1).runway_number = 23;
    judged = judge(table, {own, end}, waivers);
    EXPECT_EQ(judged.open, std::vector<finding>{end});
    EXPECT_EQ(judged.stale, std::vector<waiver>{waivers[1]});
    // A free slot holds no airport.
    table.airport(2).in_use = "N";
    EXPECT_FALSE(matches(waivers[0], table));
}

TEST(Waivers, LinesThatCannotBeReadAreNamedWithTheirNumber)
{
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"foo A99 R01 x", "\"A99\" is no airport slot (A01 to A75)"},
        {"foo A00 R01 x", "\"A00\" is no airport slot (A01 to A75)"},
        {"foo a01 R01 x", "\"a01\" is no airport slot (A01 to A75)"},
        {"foo A01 R15 x", "\"R15\" is no setup location (R01 to R14, or R-- for the airport's own finding)"},
        {"foo A01 r01 x", "\"r01\" is no setup location (R01 to R14, or R-- for the airport's own finding)"},
        {"foo A011 R01", "\"A011\" is no airport slot (A01 to A75)"},
        {"garbage", "a waiver is RULE A01 R01 REASON (R-- for the airport's own finding)"},
        {"foo A01", "the setup location (R01 to R14, or R--) is missing"},
        {"foo A01=\"ZZQA R01 x", "a key's quotes do not close"},
        {"foo A01=ZZQA R01 x", "a key is written in quotes after the \"=\""},
        {"foo A01=\"ZZQA\" R01 x", "the key of an airport is its ICAO ID and its name: A01=\"ICAO\",\"NAME\""},
        {"foo A01=\"ZZQA\",\"Lakeside Field\" R01 x", "R01 needs its designator, as A01 has its key"},
        {"foo A01 R01=\"05\" x", "a designator needs the key of its airport"},
        {"foo A01=\"ZZQA\",\"L\" R--=\"05\" x", "R-- has no designator"},
    };
    for (const auto& c : cases) {
        const waiver_reading read =
            read_waivers_text(std::string("no-icao A01 R-- fine\r\n\r\n") + c.line + "\r\n", "MYAPT.zebchecks");
        EXPECT_EQ(read.waivers.size(), 1U) << c.line;
        EXPECT_EQ(read.unreadable, std::vector<std::string>{"MYAPT.zebchecks line 3 cannot be read: " + std::string(c.why)})
            << c.line;
    }
    // Many are named up to ten, and the rest counted.
    std::string many;
    for (int i = 0; i < 25; ++i)
        many += "x\n";
    const waiver_reading read = read_waivers_text(many, "M.zebchecks");
    ASSERT_EQ(read.unreadable.size(), 11U);
    EXPECT_EQ(read.unreadable.back(), "M.zebchecks: 15 more lines cannot be read");
}

TEST(Waivers, AWaiverFileLargerThanItsLimitIsRefused)
{
    test::temp_folder folder;
    folder.write("BIG.zebchecks", std::string(waiver_file_limit + 1, 'x'));
    try {
        read_waiver_file(folder / "BIG.ZEB", airport_table{});
        ADD_FAILURE() << "read";
    } catch (const failure& f) {
        EXPECT_EQ(f.number(), 75);
        EXPECT_NE(f.detail().find("more than the 4194304 bytes"), std::string::npos) << f.detail();
    }
}

}  // namespace
}  // namespace zeb
