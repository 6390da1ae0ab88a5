#pragma once
// Whole-file reading and writing with failures mapped onto the numbering
// of data/failure.h. A written file is replaced whole: the bytes go to a
// temporary file in the same folder, which then takes the target's place,
// so a failed write leaves the previous file as it was.

#include <filesystem>
#include <string>
#include <string_view>

namespace zeb {

// The failure number for a system error number met on `path`.
int failure_for_errno(int err, const std::filesystem::path& path);

// The whole content of a file. Throws zeb::failure.
std::string read_whole_file(const std::filesystem::path& path);

// Writes `bytes` as the whole new content of `path`; a file marked
// read-only is refused with failure 75. Throws zeb::failure.
void write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// The temporary file that write_whole_file uses for `path`.
std::filesystem::path temporary_path_for(const std::filesystem::path& path);

// Removes a file; a file that is not there is no failure. Throws zeb::failure.
void remove_file(const std::filesystem::path& path);

// Removes a file and ignores every failure.
void remove_file_quietly(const std::filesystem::path& path) noexcept;

// A path as the 8-bit text that messages carry.
std::string path_text(const std::filesystem::path& path);

}  // namespace zeb
