#pragma once
// Conversions between UTF-8 and Windows-1252, the code page of every text
// the program keeps and writes.

#include <string>
#include <string_view>

namespace zeb {

// UTF-8 to Windows-1252; a character that the code page lacks becomes "?".
// Bytes that are no valid UTF-8 are taken as Windows-1252 already.
std::string utf8_to_cp1252(std::string_view utf8);

// Whether a text is valid UTF-8 (plain ASCII is).
bool is_utf8(std::string_view text);

// The text as valid UTF-8: each byte that begins no valid sequence (and
// each encoded surrogate) becomes U+FFFD, the replacement character. For
// file names, which are UTF-8 paths that need not be valid, where they
// leave the program in UTF-8 formats.
std::string valid_utf8(std::string_view text);

// Windows-1252 to UTF-8.
std::string cp1252_to_utf8(std::string_view cp1252);

}  // namespace zeb
