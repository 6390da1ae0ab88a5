#pragma once
// What tells whether a file changed since it was last seen: its
// modification time and its size.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zeb {

struct file_stamp {
    std::int64_t modified_ns = 0;  // since 1970
    std::int64_t size = 0;
    friend bool operator==(const file_stamp&, const file_stamp&) = default;
};

// The stamp of a file as it stands, or none when there is no file.
std::optional<file_stamp> stamp_of(const std::filesystem::path& path) noexcept;

}  // namespace zeb
