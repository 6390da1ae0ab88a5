#pragma once
// What the command-line companion prints and how it reads a project: texts
// of the table as UTF-8 with LF line ends, outside text with its control
// characters shown, failures as the windows word them.

#include "edit/session.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace zeb {

// The messages of the program (Windows-1252) for the terminal: UTF-8, LF line ends.
std::string terminal_text(const std::string& cp1252);

// Outside text (UTF-8) for the terminal: control characters shown as \xNN
// (and \u2028, \u2029), so that data cannot move the cursor or colour the
// terminal.
std::string shown(std::string_view utf8);

// A text of the table or of a file beside it (Windows-1252), such as a
// name, an ICAO ID or a waiver's reason, for the terminal: UTF-8 with its
// control characters shown as `shown` shows them.
std::string shown_text(std::string_view cp1252);

// Reads a project file into the session's table; a failure is told on `err`.
bool load_project(session& s, const std::string& file, std::ostream& err);

}  // namespace zeb
