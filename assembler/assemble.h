#pragma once
// The assembler's command: source file to BGL file, with its log.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace zeb::scasm {

struct assemble_outcome {
    bool ok = false;
    std::vector<std::string> log_lines;  // the error lines, then the status line
};

// Assembles `source` into `bgl`; writes no BGL on any error and leaves an
// existing one untouched.
assemble_outcome assemble_file(const std::filesystem::path& source, const std::filesystem::path& bgl);

// Runs the program's command line (without the program name); with "-l"
// the log scaerror.log goes into log_folder. Returns the exit status:
// 0 success, 1 failure, 2 bad command line.
int run_scasm(const std::vector<std::string>& args, const std::filesystem::path& log_folder,
              std::ostream& out, std::ostream& err);

}  // namespace zeb::scasm
