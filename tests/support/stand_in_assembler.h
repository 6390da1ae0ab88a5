#pragma once
// Stand-in assemblers: small shell scripts named "scasm" that a test puts
// into its program folder in place of the real one.

#include <filesystem>
#include <string>

namespace zeb::test {

// A script body that writes the given line into the log the save names
// and a stand-in BGL file.
std::string log_writer(const std::string& line);

// Writes an executable "scasm" script with the body into the folder.
void put_stand_in_assembler(const std::filesystem::path& folder, const std::string& script);

}  // namespace zeb::test
