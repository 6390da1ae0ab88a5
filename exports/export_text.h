#pragma once
// How a text (UTF-8) goes into the exports, made safe for the programs that
// read them: XML character data holds only characters XML allows, and a
// spreadsheet never takes a CSV cell for a formula.

#include <string>
#include <string_view>

namespace zeb {

// Character data for XML 1.0, with the markup characters escaped. Control
// characters become blanks; bytes that are no valid UTF-8 and the
// non-characters U+FFFE and U+FFFF become U+FFFD.
std::string xml_text(std::string_view utf8);

// A CSV cell of text: quoted when it holds a comma, a quote or a line
// break. A text that begins with "=", "+", "-", "@", a tab or a carriage
// return is one that spreadsheets run as a formula: it gets a leading "'"
// and is quoted. Numbers are written as they are, not through this.
std::string csv_text(std::string_view utf8);

}  // namespace zeb
