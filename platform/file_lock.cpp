#include "platform/file_lock.h"

#include "platform/file_io.h"
#include "base/failure.h"

#include <cerrno>

#ifdef _WIN32
#error "file_lock: fill in the Windows branch (LockFileEx on the file's handle, LOCKFILE_FAIL_IMMEDIATELY for the attempts; FILE_SHARE_DELETE so a sweep may remove it)"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zeb {
namespace {

// flock once, again when a signal broke in.
int lock_once(int fd, int how)
{
    int result;
    do
        result = ::flock(fd, how);
    while (result != 0 && errno == EINTR);
    return result;
}

// Whether `path` still names the file open on `fd`.
bool still_named(int fd, const fs::path& path)
{
    struct stat open_file {};
    struct stat named {};
    return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev
        && open_file.st_ino == named.st_ino;
}

// Opens a regular file for its lock, never through a link and never
// waiting for a writer of a FIFO; -1 otherwise, with errno set when the
// open failed and 0 when the file is no regular file.
int open_for_lock(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = 0;
        return -1;
    }
    return fd;
}

}  // namespace

held_file_lock::~held_file_lock()
{
    release();
}

held_file_lock& held_file_lock::operator=(held_file_lock&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void held_file_lock::release() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);  // gives the lock back
    fd_ = -1;
}

held_file_lock held_file_lock::adopt(int fd) noexcept
{
    held_file_lock lock;
    lock.fd_ = fd;
    return lock;
}

std::optional<held_file_lock> held_file_lock::try_take(const fs::path& path)
{
    held_file_lock lock;
    lock.fd_ = open_for_lock(path);
    if (lock.fd_ < 0 && errno == 0)
        throw failure(path_file_access, path_text(path) + " is not a regular file");
    if (lock.fd_ < 0)
        throw failure_at(errno, path);
    if (lock_once(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return std::nullopt;
        throw failure_at(errno, path);
    }
    // Its holder renamed a new file over it meanwhile: that one is held.
    if (!still_named(lock.fd_, path))
        return std::nullopt;
    return lock;
}

bool file_is_locked(const fs::path& path)
{
    const int fd = open_for_lock(path);
    if (fd < 0)
        return false;
    const bool locked = lock_once(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

bool lock_created_file(int fd, const fs::path& path)
{
    // A sweep that opened the file before this lock removes it, and only
    // while it holds the lock; once this lock is taken, the name still
    // naming this file means no sweep took it.
    return lock_once(fd, LOCK_EX) == 0 && still_named(fd, path);
}

bool remove_unless_locked(const fs::path& path) noexcept
{
    const int fd = open_for_lock(path);
    if (fd < 0)
        return false;
    struct stat info {};
    bool removed = false;
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && lock_once(fd, LOCK_EX | LOCK_NB) == 0
        && still_named(fd, path))
        removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace zeb
