#pragma once
// Holds the save lock of a work folder as another save would, until
// release() or the end of the holder.

#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zeb::test {

#ifdef _WIN32
// A lock of Windows belongs to the handle that took it: one of this
// process's own keeps another handle out as another process's would.
struct lock_held_elsewhere {
    std::optional<folder_lock> held;
    explicit lock_held_elsewhere(const std::filesystem::path& folder) : held(folder_lock::try_take(folder))
    {
        EXPECT_TRUE(held.has_value());
    }
    void release() { held.reset(); }
    bool holds() const { return held.has_value(); }
};
#else
struct lock_held_elsewhere {
    int fd;
    explicit lock_held_elsewhere(const std::filesystem::path& folder)
        : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))  // no child may hold it on
    {
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~lock_held_elsewhere() { release(); }
    lock_held_elsewhere(const lock_held_elsewhere&) = delete;
    lock_held_elsewhere& operator=(const lock_held_elsewhere&) = delete;
    void release()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    bool holds() const { return fd >= 0; }
};
#endif

}  // namespace zeb::test
