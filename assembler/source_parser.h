#pragma once
// Reads scenery assembler source into a BGL model, collecting every error
// with its line number.

#include "assembler/bgl_model.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeb::scasm {

struct source_error {
    int line = 0;          // line of the command, counted from 1; 0 for the whole source
    std::string command;   // the command as written, empty when none
    std::string cause;
    std::string quoted;    // the command as the source has it, cut to a readable length; empty when none
    friend bool operator==(const source_error&, const source_error&) = default;
};

// The errors listed at most; past them one line says that the rest were not.
inline constexpr std::size_t listed_errors = 100;

// The log line of an error: "Line 12: SetupLoc: heading out of range ...".
// Control characters of the source show as \xNN, so a line stays a line.
std::string error_text(const source_error& error);
// The error's line of the log: its text, then the command as the source
// has it, since the source itself is gone when the log is read.
std::string error_log_line(const source_error& error);

struct assembly {
    bgl_model model;
    std::vector<source_error> errors;
    bool ok() const { return errors.empty(); }
};

// Tells how far reading has come: the source from the first position up
// to the second is not looked at again, so its memory may be given back.
// Told from the threads that read the parts of a source.
using progress_report = std::function<void(std::size_t from, std::size_t to)>;

// Reads a source; reading stops after `listed_errors` errors. `progress`,
// when given, is told the position now and then.
assembly parse_source(std::string_view source, const progress_report& progress = {});

// Reads a large source in parts side by side, with the same result as
// parse_source. Nothing when it holds a NUL byte, or its parts hold an
// error or do not join up as one pass would have read them: then
// parse_source is to read it again, from the start, for the errors as one
// pass finds them. A source that cannot be cut is read in one pass here.
// `parts` is how many parts at most; 0: one for each thread the machine
// runs at once, and each of a megabyte at least.
std::optional<assembly> parse_source_in_parts(std::string_view source, const progress_report& progress = {},
                                              std::size_t parts = 0);

}  // namespace zeb::scasm
