#pragma once
// Starting the scenery assembler: a program and its arguments, started
// without a shell and waited for.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

struct shelled_run {
    bool started = false;      // the program could be started
    int exit_code = -1;        // its exit status; -1 when a signal ended it
    std::string error_output;  // the start of what it wrote to its error output
};

// Starts `program` with `arguments` (passed unchanged, never split or
// parsed) and waits until it has ended. Its standard output is discarded;
// the first few kilobytes of its error output are kept, so that a run that
// leaves no log can still say why.
shelled_run run_shelled(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// The short alias of a path; this platform has none.
std::optional<std::string> short_path(const std::string& path);

// Whether the platform is of the Windows 95 family; never here.
bool is_win95_family();

}  // namespace zeb
