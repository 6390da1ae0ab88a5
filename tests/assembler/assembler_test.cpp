#include "assembler/assemble.h"
#include "assembler/bgl_dump.h"
#include "assembler/bgl_reader.h"
#include "assembler/bgl_writer.h"
#include "assembler/source_parser.h"
#include "assembler/source_values.h"
#include "scenery/scasm_source.h"
#include "support/example_table.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace zeb::scasm {
namespace {

std::string example_source()
{
    return test::example_source_bytes();
}

std::string assembled(const std::string& source)
{
    const assembly a = parse_source(source);
    EXPECT_TRUE(a.ok()) << (a.errors.empty() ? "" : error_text(a.errors.front()));
    return bgl_bytes(a.model);
}

std::int64_t s64(const std::string& bytes, std::size_t at)
{
    return static_cast<std::int64_t>(get_u64(bytes, at));
}

TEST(Assembler, ExampleFieldByField)
{
    const std::string bgl = assembled(example_source());
    // The expected figures are worked out by hand in exact fractions:
    // 10 001 750 / 90 meter units per degree of latitude, 2^32 pseudodegrees
    // per turn of longitude, 2^16 fraction steps in the 8-byte fields.
    // Header: the box of the Header's bounds and every position.
    EXPECT_EQ(get_u16(bgl, 0), 1);
    EXPECT_EQ(static_cast<std::int32_t>(get_u32(bgl, 2)), 5169423);  // N46:31
    EXPECT_EQ(static_cast<std::int32_t>(get_u32(bgl, 6)), 5132379);  // N46:11
    EXPECT_EQ(get_u32(bgl, 0x0A), 0xCC71C71CU);                      // W72:30
    EXPECT_EQ(get_u32(bgl, 0x0E), 0xCC3518A7U);                      // W72:50
    for (std::size_t at = 0x12; at < 0x76; ++at)
        ASSERT_EQ(bgl[at], '\0') << at;
    EXPECT_EQ(get_u32(bgl, 0x76), 0x87654321U);

    // The copyright text, then the container.
    const std::string copyright = "[ZEBv1.0] Scenery made by me";
    EXPECT_EQ(bgl.substr(0xA8, copyright.size() + 1), copyright + '\0');
    const std::size_t c = 0xA8 + copyright.size() + 1;
    EXPECT_EQ(get_u32(bgl, c), 1U);
    EXPECT_EQ(get_u32(bgl, c + 8), 1U);
    EXPECT_EQ(get_u32(bgl, c + 12), 1U);

    // APLocation: N46:21:10.0000 W072:40:45.5000, 199 ft = 61 m.
    std::size_t r = c + 16;
    EXPECT_EQ(get_u32(bgl, r), 0x10001U);
    EXPECT_EQ(get_u32(bgl, r + 4), 24U);
    EXPECT_EQ(s64(bgl, r + 8), 0x4E99E9F22C0000LL);
    EXPECT_EQ(get_u64(bgl, r + 16), 0xCC5122DDD7650000ULL);
    EXPECT_EQ(s64(bgl, r + 24), 61LL << 32);

    // ICAO_ID, then Frequency in binary-coded decimal.
    r += 8 + 24;
    EXPECT_EQ(get_u32(bgl, r), 0x10006U);
    EXPECT_EQ(bgl.substr(r + 8, get_u32(bgl, r + 4)), std::string("ZZQA") + '\0');
    r += 8 + get_u32(bgl, r + 4);
    EXPECT_EQ(get_u32(bgl, r), 0x20001U);
    EXPECT_EQ(get_u32(bgl, r + 8), 0x01215000U);
    EXPECT_EQ(get_u32(bgl, r + 12), 1U);

    // SetupLoc: heading 47.5, entry 1, type 0, runway 5.
    r += 16;
    EXPECT_EQ(get_u32(bgl, r), 0x10005U);
    EXPECT_EQ(get_u32(bgl, r + 4), 40U);
    EXPECT_EQ(get_u32(bgl, r + 8 + 0x18), 0x21C71C72U);  // 47.5 degrees
    EXPECT_EQ(get_u32(bgl, r + 8 + 0x1C), 1U);
    EXPECT_EQ(get_u32(bgl, r + 8 + 0x20), 0U);
    EXPECT_EQ(get_u32(bgl, r + 8 + 0x24), 5U);
    r += 48;
    EXPECT_EQ(get_u64(bgl, r), 0U);  // terminator
    EXPECT_EQ(get_u32(bgl, c + 4), r + 8 - (c + 16));

    // Name list: pointed at by the header, the AIRPORT entry at the container.
    const std::size_t n = get_u32(bgl, 0x9C);
    EXPECT_EQ(n, r + 8);
    EXPECT_EQ(get_u32(bgl, n), 0x00030001U);
    EXPECT_EQ(get_u32(bgl, n + 4), bgl.size() - n - 8);
    EXPECT_EQ(get_u16(bgl, n + 8), 0x409);
    EXPECT_EQ(get_u32(bgl, n + 0x14), 5U);
    std::size_t e = n + 0x18;
    const std::pair<std::uint32_t, std::string> names[] = {
        {0x10001, "North America"}, {0x20001, "Canada"}, {0x30001, "Quebec"}, {0x40001, "Trois-Rivieres"},
        {0x50001, "Lakeside Field"},
    };
    for (const auto& [kind, name] : names) {
        const std::uint32_t length = get_u32(bgl, e + 4);
        EXPECT_EQ(get_u32(bgl, e + 8), kind);
        EXPECT_EQ(get_u32(bgl, e + 12), kind == 0x50001 ? c : 0U);
        EXPECT_EQ(bgl.substr(e + 16, name.size() + 1), name + '\0');
        EXPECT_EQ((length - 8) % 4, 0U);
        EXPECT_GT(length - 8, name.size());
        e += 8 + length;
    }
    EXPECT_EQ(e, bgl.size());
}

TEST(Assembler, FileIdFollowsTheContent)
{
    const std::string first = assembled(example_source());
    EXPECT_EQ(assembled(example_source()), first);
    std::string changed = example_source();
    changed.replace(changed.find("Canada"), 6, "Kanada");
    const std::string second = assembled(changed);
    EXPECT_NE(second.substr(0x80, 16), first.substr(0x80, 16));
    EXPECT_EQ(static_cast<unsigned char>(first[0x86]) >> 4, 5);  // a version 5 UUID
    const auto id = file_id(first);
    EXPECT_EQ(first.substr(0x80, 16), std::string(reinterpret_cast<const char*>(id.data()), 16));
    // The bytes, id included, that the example has always given.
    EXPECT_EQ(first, test::example_bgl_bytes());
}

// A payload keeps its bytes in place up to 40 and on the heap beyond, and
// copies and moves keep them either way.
TEST(Assembler, PayloadsInPlaceAndOnTheHeapCopyAndMove)
{
    for (const std::size_t size : {std::size_t{0}, std::size_t{40}, std::size_t{41}, std::size_t{300}}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + 1);
        const payload_bytes original(bytes);
        payload_bytes copy(original);
        payload_bytes assigned;
        assigned = copy;
        payload_bytes moved(std::move(copy));
        payload_bytes moved_into(std::string_view("old content that is longer than forty bytes, on the heap"));
        moved_into = std::move(moved);
        EXPECT_EQ(original.view(), bytes);
        EXPECT_EQ(assigned.view(), bytes);
        EXPECT_EQ(moved_into.view(), bytes);
        EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move): a moved payload is empty
        const payload_bytes& itself = assigned;
        assigned = itself;
        EXPECT_EQ(assigned.view(), bytes);
    }
    EXPECT_EQ(sizeof(record), 48U);
}

// A source of several megabytes: 3,000 containers and their names.
std::string large_source()
{
    std::string source = "Header( 1 N46:31 N46:11 W72:50 W72:30 )\r\nCopyRight( made for a test )\r\n";
    std::string names = "NameList( 409 )\r\n";
    for (int c = 1; c <= 3000; ++c) {
        source += "Container( 1 " + std::to_string(c) + " )\r\nAPLocation( N46:21:10 W072:40:45 61 )\r\n";
        for (int r = 1; r <= 14; ++r)
            source += "SetupLoc( N46:21:05.2 W072:40:52.1 61 " + std::to_string(10 * r) + ".5 1 0 " + std::to_string(r)
                + " )\r\n";
        source += "EndC\r\n";
        names += "NameEntry( AIRPORT " + std::to_string(c) + " \"Airport " + std::to_string(c) + "\" )\r\n";
    }
    return source + names + "EndNL\r\n";
}

// A file of several megabytes goes to the disk in pieces: its bytes,
// the name list's offsets into it and its id are those of the whole.
TEST(Assembler, ALargeFileWrittenInPiecesIsTheWholeLayout)
{
    const std::string source = large_source();
    test::temp_folder folder;
    std::ofstream(folder / "large.src", std::ios::binary) << source;
    const std::string expected = assembled(source);
    ASSERT_GT(expected.size(), 2U << 20);
    ASSERT_TRUE(assemble_file(folder / "large.src", folder / "large.bgl").ok);
    EXPECT_TRUE(test::file_bytes(folder / "large.bgl") == expected);
}

// A large source with errors far into it is read in one pass again: the
// log names the lines that one pass counts.
TEST(Assembler, ALargeSourceWithErrorsLogsTheirLines)
{
    std::string source = large_source();
    const auto lines = std::count(source.begin(), source.end(), '\n');
    source += "Frobnicate( 1 )\nContainer( 1 17 )\nEndC\n";
    ASSERT_GT(source.size(), 2U << 20);
    test::temp_folder folder;
    std::ofstream(folder / "large.src", std::ios::binary) << source;
    const assemble_outcome outcome = assemble_file(folder / "large.src", folder / "large.bgl");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.log_lines, (std::vector<std::string>{
        "Line " + std::to_string(lines + 1) + ": Frobnicate: unknown command; the line reads: Frobnicate( 1 )",
        "Line " + std::to_string(lines + 2) + ": Container: container number 17 given twice; the line reads: Container( 1 17 )",
        "Compilation status: failed"}));
    EXPECT_FALSE(fs::exists(folder / "large.bgl"));
}

// The log quotes a command's parameters up to 120 characters, then "...".
TEST(Assembler, TheLogCutsTheQuotedCommandAt120Characters)
{
    const std::string head = "Header( 1 N46:31 N46:11 W72:50 W72:30 )\n";
    const std::string inside = " " + std::string(118, 'x') + " ";  // 120 characters
    struct row { std::string parameters; std::string quoted; };
    const row rows[] = {
        {inside, "Frobnicate(" + inside + ")"},
        {inside + "y", "Frobnicate(" + inside + "...)"},
    };
    for (const row& r : rows) {
        const assembly a = parse_source(head + "Frobnicate(" + r.parameters + ")\n");
        ASSERT_FALSE(a.errors.empty());
        EXPECT_EQ(error_log_line(a.errors.front()), "Line 2: Frobnicate: unknown command; the line reads: " + r.quoted);
    }
}

TEST(Assembler, HandWrittenForms)
{
    const std::string hand =
        "; a hand-written source\n"
        "header( 1\n  N46:31 N46:11\n  W72:50 W72:30 )\n"
        "LATRANGE(N46:31 N46:11)\n"
        "CopyRight( [ZEBv1.0] Scenery made by me )   ; the credits\n"
        "container( 1 1 )\n"
        "   aplocation( N46:21:10.0000 -72:40:45.5 61 )\n"
        "   Icao_Id( ZZQA )\n"
        "   frequency( 1215000 atis )\n"
        "   SetupLoc( 46.351444444444444 W072:40:52.1000 61\n      47.5 1 0 5 )\n"
        "endc\n"
        "namelist( 409 )\n"
        "  nameentry( region 00 \"North America\" )\n"
        "  NameEntry( COUNTRY 00 \"Canada\")\n"
        "  NameEntry( STATE 00   \"Quebec\" )\n"
        "  NameEntry( CITY 00 \"Trois-Rivieres\" )\n"
        "  NameEntry( AIRPORT 01 \"  Lakeside Field  \" )\n"
        "endnl\n";
    EXPECT_EQ(assembled(hand), assembled(example_source()));

    const assembly names = parse_source("Header( 1 N1 N0 E1 E0 )\nContainer( 1 7 )\nEndC\nNameList( 409 )\n"
                                        "NameEntry( AIRPORT 07 \"Say \"hi\"; (yes) \xE9t\xE9\" ) ; done\nEndNL\n");
    ASSERT_TRUE(names.ok()) << error_text(names.errors.front());
    EXPECT_EQ(names.model.name_lists[0].entries[0].name, "Say \"hi\"; (yes) \xE9t\xE9");
}

TEST(Assembler, Errors)
{
    const std::string head = "Header( 1 N46:31 N46:11 W72:50 W72:30 )\n";
    const std::string loc = "N46:21:05.2 W072:40:52.1";
    struct row { std::string source; int line; std::string message; };
    const std::vector<row> rows = {
        {head + "Frobnicate( 1 )\n", 2, "Line 2: Frobnicate: unknown command"},
        {head + "Container( 1 1 )\nSetupLoc( " + loc + " 61 47.5 1 0 )\nEndC\n", 3,
         "Line 3: SetupLoc: expects 7 parameters, found 6"},
        {head + "Container( 1 1 )\nAPLocation( N91:00 W072:40 61 )\nEndC\n", 3,
         "Line 3: APLocation: latitude out of range (90 degrees at most): N91:00"},
        {head + "Container( 1 1 )\nAPLocation( N90:00:00.36 W072:40 61 )\nEndC\n", 3,
         "Line 3: APLocation: latitude out of range (90 degrees at most): N90:00:00.36"},
        {head + "Container( 1 1 )\nAPLocation( S90:00:01 W072:40 61 )\nEndC\n", 3,
         "Line 3: APLocation: latitude out of range (90 degrees at most): S90:00:01"},
        {head + "Container( 1 1 )\nAPLocation( N46:00 E180:00:00.36 61 )\nEndC\n", 3,
         "Line 3: APLocation: longitude out of range (180 degrees at most): E180:00:00.36"},
        {head + "Container( 1 1 )\nAPLocation( N46:61 W072:40 61 )\nEndC\n", 3,
         "Line 3: APLocation: latitude minutes and seconds must be from 0 to 60: \"46:61\""},
        {head + "Container( 1 1 )\nAPLocation( E46:00 W072:40 61 )\nEndC\n", 3,
         "Line 3: APLocation: latitude expected, found \"E46:00\""},
        {head + "Container( 1 1 )\nAPLocation( N46:00 W181:00 61 )\nEndC\n", 3,
         "Line 3: APLocation: longitude out of range (180 degrees at most): W181:00"},
        {head + "Container( 1 1 )\nAPLocation( N46:00 W072:40 40000 )\nEndC\n", 3,
         "Line 3: APLocation: elevation out of range (-32768 to 32767 metres): 40000"},
        {head + "Container( 1 1 )\nAPLocation( N46:00 W072:40 high )\nEndC\n", 3,
         "Line 3: APLocation: invalid elevation \"high\""},
        {head + "Container( 1 1 )\nSetupLoc( " + loc + " 61 360 1 0 5 )\nEndC\n", 3,
         "Line 3: SetupLoc: heading out of range (0 to below 360): 360"},
        {head + "Container( 1 1 )\nSetupLoc( " + loc + " 61 47.5 1 0 37 )\nEndC\n", 3,
         "Line 3: SetupLoc: runway number out of range (1 to 36): 37"},
        {head + "Container( 1 1 )\nSetupLoc( " + loc + " 61 47.5 1 5 5 )\nEndC\n", 3,
         "Line 3: SetupLoc: runway type out of range (0 to 4): 5"},
        {head + "Container( 1 1 )\nFrequency( 1400000 ATIS )\nEndC\n", 3,
         "Line 3: Frequency: frequency out of range (108.000 to 137.000 MHz): 1400000"},
        {head + "SetupLoc( " + loc + " 61 47.5 1 0 5 )\n", 2, "Line 2: SetupLoc: SetupLoc outside a Container"},
        {head + "NameEntry( CITY 00 \"x\" )\n", 2, "Line 2: NameEntry: NameEntry outside a NameList"},
        {head + "Container( 1 1 )\n", 2, "Line 2: Container: Container not closed"},
        {head + "NameList( 409 )\n", 2, "Line 2: NameList: NameList not closed"},
        {head + "EndC\n", 2, "Line 2: EndC: EndC without a Container"},
        {"LatRange( N1 N2 )\n" + head, 1, "Line 1: LatRange: Header missing: the source must begin with Header"},
        {"", 0, "Line 0: Header missing: the source is empty"},
        {head + "NameList( 409 )\nNameEntry( AIRPORT 02 \"x\" )\nEndNL\n", 3,
         "Line 3: NameEntry: AIRPORT entry 2 names no container"},
        {head + "ICAO_ID( ZZQA \n", 2, "Line 2: ICAO_ID: no closing parenthesis"},
    };
    for (const row& r : rows) {
        const assembly a = parse_source(r.source);
        ASSERT_FALSE(a.errors.empty()) << r.source;
        EXPECT_EQ(a.errors.front().line, r.line) << r.source;
        EXPECT_EQ(error_text(a.errors.front()), r.message) << r.source;
    }
}

// Numbers as the source writes them: the short ones read in place, the
// long ones by the scanner, each to the same value.
TEST(Assembler, NumbersShortAndLong)
{
    struct row { const char* text; std::optional<double> value; };
    const row numbers[] = {
        {"61", 61.0}, {"-0.5", -0.5}, {"10.5", 10.5}, {"5.", 5.0}, {".25", 0.25}, {"-0", 0.0}, {"007.50", 7.5},
        {"123456789012345", 123456789012345.0}, {"1234567890.123456", 1234567890.123456},
        // 16 and 17 digits, whose whole is no longer exact as a double:
        // read by the library, correctly rounded.
        {"99180.10360366969", 99180.10360366969}, {"991500080.63608377", 991500080.63608377},
        {"0.1000000000000000055", 0.1}, {"+5", 5.0}, {"-", std::nullopt}, {".", std::nullopt},
        {"", std::nullopt}, {"1.2.3", std::nullopt}, {"5e3", std::nullopt}, {"--5", std::nullopt}, {"4 ", std::nullopt},
    };
    for (const row& r : numbers) {
        EXPECT_EQ(number(r.text), r.value) << r.text;
        if (r.value && *r.value == 0) {
            EXPECT_FALSE(std::signbit(*number(r.text))) << r.text;
        }
    }
    struct whole_row { const char* text; std::optional<long long> value; };
    const whole_row wholes[] = {
        {"0", 0}, {"072", 72}, {"+17", 17}, {"-17", -17}, {"999999999999999999", 999999999999999999LL},
        {"9223372036854775807", 9223372036854775807LL}, {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"9223372036854775808", std::nullopt}, {"+-5", -5}, {"--5", std::nullopt}, {"++5", std::nullopt},
        {"-", std::nullopt}, {"", std::nullopt}, {"1.0", std::nullopt}, {"12a", std::nullopt},
    };
    for (const whole_row& r : wholes)
        EXPECT_EQ(whole_number(r.text), r.value) << r.text;
}

TEST(Assembler, PositionsOnTheLimitsAreTaken)
{
    for (const char* position : {"N90:00 W180:00", "S90:00 E180:00", "N89:59:59.9999 W179:59:59.9999"}) {
        const assembly a = parse_source("Header( 1 N90 S90 E180 W180 )\nContainer( 1 1 )\nAPLocation( " + std::string(position)
                                        + " 61 )\nEndC\n");
        EXPECT_TRUE(a.ok()) << position << ": " << (a.errors.empty() ? "" : error_text(a.errors.front()));
    }
}

TEST(Assembler, CommandLineLogAndNoBglOnError)
{
    test::temp_folder folder;
    const fs::path source = folder.write("temp.&&&", example_source());
    const fs::path bgl = folder / "MYAPT.bgl";
    std::ostringstream out, err;
    // The save pads its command line with blanks.
    EXPECT_EQ(run_scasm({source.string(), bgl.string(), "-l", "   ", ""}, folder.path(), out, err), 0) << err.str();
    EXPECT_EQ(test::file_bytes(folder / "scaerror.log"), "Compilation status: OK\r\n");
    const std::string good = test::file_bytes(bgl);
    EXPECT_EQ(good, assembled(example_source()));

    folder.write("temp.&&&", example_source() + "Bogus( 1 )\r\n");
    EXPECT_EQ(run_scasm({source.string(), bgl.string(), "-l"}, folder.path(), out, err), 1);
    EXPECT_EQ(test::file_bytes(folder / "scaerror.log"), "Line 25: Bogus: unknown command; the line reads: Bogus( 1 )\r\nCompilation status: failed\r\n");
    EXPECT_EQ(test::file_bytes(bgl), good);
    EXPECT_FALSE(fs::exists(folder / "MYAPT.bgl.zebtmp"));

    fs::remove(folder / "scaerror.log");
    EXPECT_EQ(run_scasm({(folder / "none.src").string(), (folder / "x.bgl").string()}, folder.path(), out, err), 1);
    EXPECT_FALSE(fs::exists(folder / "scaerror.log"));
    EXPECT_FALSE(fs::exists(folder / "x.bgl"));
    EXPECT_NE(err.str().find("cannot read the source file"), std::string::npos);

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {}, {"a"}, {"a", "b", "c"}, {"a", "b", "-x"}, {"--dump"}}) {
        std::ostringstream o, e;
        EXPECT_EQ(run_scasm(bad, folder.path(), o, e), 2);
        EXPECT_NE(e.str().find("usage"), std::string::npos);
    }
}

TEST(Assembler, DumpRoundTrips)
{
    const airport_table full = test::full_table();
    for (const std::string& source : {example_source(), make_scasm_source(full, "Scenery made by me").text}) {
        const std::string bgl = assembled(source);
        const bgl_reading reading = read_bgl(bgl);
        ASSERT_TRUE(reading.model) << reading.problem;
        const std::string dump = dump_text(bgl);
        EXPECT_EQ(assembled(dump), bgl);
    }
    airport_table southern;
    test::put_example_airport(southern);
    southern.airport(1).latitude = "S33d52m07.6800";
    southern.airport(1).longitude = "E151d12m33.4800";
    const std::string bgl = assembled(make_scasm_source(southern, "").text);
    EXPECT_EQ(assembled(dump_text(bgl)), bgl);
}

TEST(Assembler, DumpShowsUnknownRecordsInHex)
{
    bgl_model model = parse_source(example_source()).model;
    model.containers[0].records.push_back({0x12345, std::string("\x01\x02\xFF", 3)});
    const std::string bgl = bgl_bytes(model);
    const std::string dump = dump_text(bgl);
    EXPECT_NE(dump.find("RawRecord( 0x00012345 0102FF )"), std::string::npos) << dump;
    EXPECT_EQ(assembled(dump), bgl);
}

TEST(Assembler, DumpRoundTripsWhatNoPlainCommandWrites)
{
    struct row { const char* what; std::function<void(bgl_model&)> change; const char* shown; };
    const row rows[] = {
        {"west bound on the 180th meridian", [](bgl_model& m) { m.west = 0x80000000U; m.east = 0x90000000U; }, "W180"},
        {"bounds that are not the box of the positions", [](bgl_model& m) { m.north = 5; m.south = 900; }, "HeaderBounds("},
        {"a name entry of a kind without a command",
         [](bgl_model& m) { m.name_lists[0].entries.push_back({0x60001, 7, "Harbour"}); }, "RawNameEntry( 0x00060001 07"},
        {"a name with a line feed and blanks at its ends",
         [](bgl_model& m) { m.name_lists[0].entries[0].name = " North\nAmerica "; }, "RawNameEntry( 0x00010001"},
        {"a copyright with a line feed", [](bgl_model& m) { m.copyright = "Made by\nme"; }, "RawCopyRight( 4D61646520"},
        {"header words of another tool", [](bgl_model& m) { m.words = {1, 2, 3, 4, 5}; }, "HeaderWords( 0x00000001"},
        {"an id not derived from the content",
         [](bgl_model& m) { m.id = std::array<std::uint8_t, 16>{1, 2, 3}; }, "FileId( 01020300"},
    };
    for (const row& r : rows) {
        bgl_model model = parse_source(example_source()).model;
        r.change(model);
        const std::string bgl = bgl_bytes(model);
        const bgl_reading reading = read_bgl(bgl);
        ASSERT_TRUE(reading.model) << r.what << ": " << reading.problem;
        const std::string dump = dump_text(bgl);
        EXPECT_NE(dump.find(r.shown), std::string::npos) << r.what << "\n" << dump;
        EXPECT_EQ(assembled(dump), bgl) << r.what << "\n" << dump;
    }
}

TEST(Assembler, FuzzFindingsRoundTrip)
{
    // Inputs the fuzzers found faults with: each one is refused cleanly or
    // dumps and assembles back to itself.
    for (const auto& file : fs::directory_iterator(test::fixture("assembler/fixtures/dump_findings"))) {
        const std::string bytes = test::file_bytes(file.path());
        const bgl_reading reading = read_bgl(bytes);
        if (!reading.model) {
            EXPECT_FALSE(reading.problem.empty()) << file.path();
            continue;
        }
        EXPECT_EQ(assembled(dump_text(bytes)), bytes) << file.path();
    }
}

TEST(Assembler, ReaderRefusesLayoutTheWriterCannotGiveBack)
{
    const std::string bgl = assembled(example_source());
    const std::size_t names = get_u32(bgl, 0x9C);
    const std::size_t entry = names + 0x18;
    const std::string padded_name_end = std::string(bgl).replace(entry + 16 + 14, 1, "x");  // "North America", NUL, "x", NUL
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"reserved header bytes", std::string(bgl).replace(0x20, 1, "\x01")},
        {"name list reserved bytes", std::string(bgl).replace(names + 0x0C, 1, "\x01")},
        {"name entry header", std::string(bgl).replace(entry, 1, "\x01")},
        {"name padding", padded_name_end},
    };
    for (const auto& [what, bytes] : refused) {
        const bgl_reading reading = read_bgl(bytes);
        EXPECT_FALSE(reading.model) << what;
    }
}

TEST(Assembler, DumpRefusesDamagedFiles)
{
    const std::string bgl = assembled(example_source());
    const std::vector<std::string> damaged = {
        "", "not a bgl", bgl.substr(0, 0xA0), bgl.substr(0, bgl.size() - 3),
        std::string(bgl).replace(0x76, 4, "ABCD"),
        std::string(bgl).replace(0x9C, 4, std::string("\xFF\xFF\x00\x00", 4)),
    };
    for (const std::string& bytes : damaged) {
        const bgl_reading reading = read_bgl(bytes);
        EXPECT_FALSE(reading.model) << bytes.size();
        EXPECT_FALSE(reading.problem.empty());
    }
    test::temp_folder folder;
    const fs::path path = folder.write("BAD.bgl", "garbage");
    std::ostringstream out, err;
    EXPECT_EQ(run_scasm({"--dump", path.string()}, folder.path(), out, err), 1);
    EXPECT_NE(err.str().find("damaged or no airport directory BGL file"), std::string::npos);
}

}  // namespace
}  // namespace zeb::scasm

#include "assembler/sha1.h"

namespace zeb::scasm {
namespace {

std::string hex(const std::array<std::uint8_t, 20>& digest)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : digest) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(Sha1, KnownDigests)
{
    struct row { std::string input; const char* digest; };
    const row rows[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const row& r : rows)
        EXPECT_EQ(hex(sha1(r.input)), r.digest);
}

}  // namespace
}  // namespace zeb::scasm
