#pragma once
// The commands of the companion over the open airport data: "find" lists
// airports, "import" adds them to a project file, "compare" says what the
// data now gives differently.

#include "platform/program_folders.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

// Whether a command line is one of these commands.
bool is_open_data_command(const std::vector<std::string>& args);

// Runs one; the exit status, or nothing for a bad command line.
std::optional<int> run_open_data_command(const std::vector<std::string>& args, const program_folders& folders,
                                         std::ostream& out, std::ostream& err);

}  // namespace zeb
