#pragma once
// The command-line companion: the source, the project file and the
// recorded-flight position that the windows would produce, for scripting.

#include "platform/program_folders.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace zeb {

// Runs one command line (without the program name). Returns the exit
// status: 0 success, 1 a failure reported on `err`, 2 a bad command line.
int run_cli(const std::vector<std::string>& args, const program_folders& folders,
            std::ostream& out, std::ostream& err);

}  // namespace zeb
