#include "assembler/source_parser.h"
#include "assembler/source_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace zeb::scasm {
namespace {

const std::string head = "Header( 1 N46:31 N46:11 W72:50 W72:30 )\nCopyRight( made for a test )\n";

std::string containers(int first, int last)
{
    std::string text;
    for (int c = first; c <= last; ++c) {
        text += "Container( 1 " + std::to_string(c) + " )\n  APLocation( N46:21:10 W072:40:45 61 )\n  ICAO_ID( ZZQA )\n";
        for (int r = 1; r <= 14; ++r)
            text += "  SetupLoc( N46:21:05.2 W072:40:" + std::to_string(10 + c % 40) + ".1 61 " + std::to_string(10 * r)
                + ".5 1 0 " + std::to_string(r) + " )\n";
        text += "EndC\n";
    }
    return text;
}

std::string name_entries(int first, int last)
{
    std::string text;
    for (int c = first; c <= last; ++c)
        text += "  NameEntry( AIRPORT " + std::to_string(c) + " \"Airport " + std::to_string(c) + "\" )\n";
    return text;
}

// `first`, then `second` padded with a comment line, so that cut in two
// the second part starts where `second` does: the middle falls on the
// line end that closes `first`.
std::string two_halves(const std::string& first, std::string second)
{
    const std::size_t wanted = first.size() - 2;
    EXPECT_LT(second.size() + 3, wanted) << "the first half is too short";
    second += ";" + std::string(wanted - second.size() - 2, 'x') + "\n";
    return first + second;
}

TEST(SourceParts, CutBeforeContainersAndNameEntries)
{
    const std::string source = "Header( 1 N1 N0 E1 E0 )\n"             // 0
                               "Containers( 1 1 )\n"                     // 24: another word
                               "\t  container  ( 1 2 )\n"                // 42: a part starts at 45
                               "EndC\nNameList( 409 )\n"                 // 64
                               "NameEntry( CITY 00 \"x\" )\n"            // 85: a part starts at 85
                               "EndNL\n";                                // 110
    EXPECT_EQ(part_starts(source, 1), (std::vector<part_start>{{0, false}}));
    EXPECT_EQ(part_starts(source, 3), (std::vector<part_start>{{0, false}, {45, false}, {85, true}}));
    // A share without such a line adds no part.
    EXPECT_EQ(part_starts("Header( 1 N1 N0 E1 E0 )\n; nothing but words\n; and words\n", 3),
              (std::vector<part_start>{{0, false}}));
}

TEST(SourceParts, ReadSideBySideAsOnePassReadsThem)
{
    struct row {
        const char* what;
        std::string source;
        std::size_t parts;
    };
    const std::string later_settings = "CopyRight( set again later )\nHeaderWords( 1 2 3 4 5 )\n"
                                       "HeaderBounds( 0 0 0 0 )\nFileId( 0102030405060708090A0B0C0D0E0F10 )\n";
    const std::vector<row> rows = {
        {"containers and a name list in many parts",
         head + containers(1, 60) + "NameList( 409 )\n" + name_entries(1, 60) + "EndNL\n", 8},
        {"a name list left open by one part and closed by the next",
         two_halves(head + containers(1, 20) + "NameList( 409 )\n" + name_entries(1, 10),
                    name_entries(11, 20) + "EndNL\nNameList( 40C )\n" + name_entries(1, 2) + "EndNL\n"),
         2},
        {"settings that a later part gives again",
         two_halves(head + containers(1, 20), "Container( 1 21 )\nEndC\n" + later_settings), 2},
    };
    for (const row& r : rows) {
        const assembly one_pass = parse_source(r.source);
        ASSERT_TRUE(one_pass.ok()) << r.what << ": " << error_text(one_pass.errors.front());
        const std::optional<assembly> in_parts = parse_source_in_parts(r.source, {}, r.parts);
        ASSERT_TRUE(in_parts) << r.what;
        EXPECT_TRUE(in_parts->ok()) << r.what;
        EXPECT_TRUE(in_parts->model == one_pass.model) << r.what;
    }
}

TEST(SourceParts, NothingWhereOnePassMustReadItAgain)
{
    struct row {
        const char* what;
        std::string source;
        bool one_pass_ok;
    };
    const std::string first = head + containers(1, 20);
    const std::vector<row> rows = {
        {"an error in the second part", two_halves(first, containers(21, 22) + "Frobnicate( 1 )\n"), false},
        {"a NUL byte in the second part", two_halves(first, containers(21, 22) + std::string(1, '\0') + "\n"), false},
        {"a container number that both parts give", two_halves(first, containers(20, 20)), false},
        {"a container left open at the end", two_halves(first, "Container( 1 21 )\n"), false},
        {"an AIRPORT entry that names no container",
         two_halves(first, "NameList( 409 )\n" + name_entries(20, 21) + "EndNL\n"), false},
        // One pass reads "Container" as ICAO_ID's parameter; the second part
        // would have started there.
        {"a command that runs on into the second part",
         two_halves(head + containers(1, 20) + "Container( 1 21 )\nICAO_ID(\n", "Container )\nEndC\n"), true},
        {"no Header before the second part", two_halves(std::string(4000, ';') + "\n", containers(1, 2)), false},
    };
    for (const row& r : rows) {
        EXPECT_EQ(parse_source(r.source).ok(), r.one_pass_ok) << r.what;
        EXPECT_FALSE(parse_source_in_parts(r.source, {}, 2)) << r.what;
    }
}

// Each part gives back only bytes that no part looks at again, and all of
// its share once read: with the bytes it gives back cleared as it gives
// them, the source still reads as it does in one pass.
TEST(SourceParts, GivesBackOnlyWhatNoPartReadsAgain)
{
    std::string source = head + containers(1, 6000) + "NameList( 409 )\n" + name_entries(1, 6000) + "EndNL\n";
    ASSERT_GT(source.size(), 4U << 20);
    const assembly one_pass = parse_source(source);
    ASSERT_TRUE(one_pass.ok());
    const std::size_t parts = part_starts(source, 4).size();
    std::mutex given_back;
    std::size_t cleared = 0;
    const std::optional<assembly> in_parts =
        parse_source_in_parts(source, [&](std::size_t from, std::size_t to) {
            const std::lock_guard<std::mutex> lock(given_back);
            ASSERT_LE(from, to);
            ASSERT_LE(to, source.size());
            std::fill(source.begin() + static_cast<std::ptrdiff_t>(from), source.begin() + static_cast<std::ptrdiff_t>(to),
                      '\0');
            cleared += to - from;
        }, 4);
    ASSERT_TRUE(in_parts);
    EXPECT_TRUE(in_parts->model == one_pass.model);
    // All of it, but for the first byte of each part after the first,
    // which the part before looks at to see where its last command ends.
    EXPECT_EQ(cleared, source.size() - (parts - 1));
}

}  // namespace
}  // namespace zeb::scasm
