#pragma once
// A lock held on a file for as long as its holder lives: advisory (flock
// on an open descriptor), released when the holder goes or its process
// dies, however it dies. Another run tells a live owner from a dead one by
// trying the lock, never by a process id, which the system reuses.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zeb {

class file_lock {
public:
    // Creates a new file named PREFIX, six characters and SUFFIX in a
    // folder, exclusively, never through a link and readable by its owner
    // alone, and holds its lock. Throws zeb::failure.
    static file_lock create_unique(const std::filesystem::path& folder, const std::string& prefix,
                                   const std::string& suffix);
    // The lock of a file when no one else holds it, creating the file when
    // it is missing; none when another holder has it, when the name is a
    // link or no regular file, or when it cannot be opened. Never waits.
    static std::optional<file_lock> try_take(const std::filesystem::path& path);

    ~file_lock();
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;
    file_lock(file_lock&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) { other.fd_ = -1; }
    file_lock& operator=(file_lock&& other) noexcept;

    const std::filesystem::path& path() const { return path_; }
    // Removes the file by name while the lock is still held, then lets the
    // lock go. Ignores every failure.
    void remove() noexcept;

private:
    file_lock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    void release() noexcept;
    std::filesystem::path path_;
    int fd_ = -1;
};

// What tells whether a file changed: its modification time and its size.
struct file_stamp {
    std::int64_t modified_ns = 0;  // since 1970
    std::int64_t size = 0;
    friend bool operator==(const file_stamp&, const file_stamp&) = default;
};
// The stamp of a file as it stands, or none when there is no file.
std::optional<file_stamp> stamp_of(const std::filesystem::path& path) noexcept;

}  // namespace zeb
