#include "geo/field_checks.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(FieldChecks, NormaliseAndRange)
{
    enum field { degrees0, degrees1, minutes, seconds, decim };
    struct row { field kind; const char* typed; const char* text; bool passed; const char* message; };
    const row rows[] = {
        {degrees0, "95", "95", false, "Degrees must be from 0 to  90"},
        {degrees0, "123", "12", true, ""},
        {degrees0, "-45", "04", true, ""},
        {degrees0, "90", "90", true, ""},
        {degrees1, "-75", "075", true, ""},
        {degrees1, "180", "180", true, ""},
        {degrees1, "181", "181", false, "Degrees must be from 0 to  180"},
        {minutes, "7", "07", true, ""},
        {minutes, "", "00", true, ""},
        {minutes, "abc", "00", true, ""},
        {minutes, "60", "60", false, "Minutes must be from 0 to 59"},
        {minutes, "5.9", "05", true, ""},
        {seconds, "  59  ", "59", true, ""},
        {seconds, "60", "60", false, "Seconds must be from 0 to 59"},
        {decim, "5", "0005", true, ""},
        {decim, "12345", "1234", true, ""},
        {decim, ".5", "0001", true, ""},
        {decim, "", "0000", true, ""},
        {decim, "9999", "9999", true, ""},
    };
    for (const row& r : rows) {
        field_check result;
        switch (r.kind) {
        case degrees0: result = check_degrees(r.typed, 0); break;
        case degrees1: result = check_degrees(r.typed, 1); break;
        case minutes: result = check_minutes(r.typed); break;
        case seconds: result = check_seconds(r.typed); break;
        case decim: result = check_decim(r.typed); break;
        }
        EXPECT_EQ(result.text, r.text) << '"' << r.typed << '"';
        EXPECT_EQ(result.passed, r.passed) << '"' << r.typed << '"';
        EXPECT_EQ(result.message, r.message) << '"' << r.typed << '"';
    }
    // Four characters with an exponent name a value far beyond 9999: still no refusal.
    const field_check huge = check_decim("9e99");
    EXPECT_TRUE(huge.passed);
    EXPECT_EQ(huge.text.substr(0, 5), "89999");
    EXPECT_EQ(huge.message, "");
}

}  // namespace
}  // namespace zeb
