#pragma once
// Starting the scenery assembler: a program and its arguments, started
// without a shell and waited for.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

// Starts `program` with `arguments` (passed unchanged, never split or
// parsed), its output discarded, and waits until it has ended. Returns
// false when it could not be started.
bool run_shelled(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// The short alias of a path; this platform has none.
std::optional<std::string> short_path(const std::string& path);

// Whether the platform is of the Windows 95 family; never here.
bool is_win95_family();

}  // namespace zeb
