#pragma once
// The plainest durable write, the floor a save is measured against: the
// bytes to a temporary file, fsync, rename over the target, fsync of the
// folder.

#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace zeb::bench {

inline void durable_plain_write(const std::filesystem::path& path, const std::string& bytes)
{
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) < 0 || ::fsync(fd) != 0)
        std::perror("write");
    ::close(fd);
    std::rename(temporary.c_str(), path.c_str());
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

}  // namespace zeb::bench
