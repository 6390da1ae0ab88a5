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

}  // namespace
}  // namespace zeb
