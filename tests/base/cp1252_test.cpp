#include "base/cp1252.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(Cp1252, RoundTripAndReplacement)
{
    const std::string utf8 = "Montr\xC3\xA9" "al \xE2\x82\xAC \xC5\x93";  // Montréal € œ
    const std::string cp1252 = utf8_to_cp1252(utf8);
    EXPECT_EQ(cp1252, "Montr\xE9" "al \x80 \x9C");
    EXPECT_EQ(cp1252_to_utf8(cp1252), utf8);
    EXPECT_EQ(utf8_to_cp1252("\xE4\xB8\xAD"), "?");          // a character the code page lacks
    EXPECT_EQ(utf8_to_cp1252("caf\xE9"), "caf\xE9");          // already 8-bit
    EXPECT_EQ(cp1252_to_utf8(utf8_to_cp1252("\xC2\x81")), "\xC2\x81");  // undefined byte kept
}

TEST(Cp1252, ValidUtf8ReplacesWhatIsNoUtf8AndKeepsTheRest)
{
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string text, valid;
    } cases[] = {
        {"caf\xE9.ZEB", "caf" + fffd + ".ZEB"},                         // Windows-1252, not UTF-8
        {"\xE5\x8C\x97\xE4\xBA\xAC.ZEB", "\xE5\x8C\x97\xE4\xBA\xAC.ZEB"},  // valid: kept
        {"\xF0\x9F\x9B\xAB", "\xF0\x9F\x9B\xAB"},                         // four bytes: kept
        {"x\xEF\xBF\xBEy", "x\xEF\xBF\xBEy"},                           // U+FFFE is valid UTF-8
        {"\xC0\xAF", fffd + fffd},                                      // too long a form
        {"\xED\xA0\x80", fffd + fffd + fffd},                            // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},                  // beyond U+10FFFF
        {"ab\xE4\xB8", "ab" + fffd + fffd},                              // cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valid_utf8(c.text), c.valid) << c.text;
        EXPECT_TRUE(is_utf8(valid_utf8(c.text))) << c.text;
    }
}

}  // namespace
}  // namespace zeb
