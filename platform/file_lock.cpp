#include "platform/file_lock.h"

#include "platform/file_io.h"

#include <cerrno>
#include <random>

#ifdef _WIN32
#error "file_lock: fill in the Windows branch (CreateFileW with CREATE_NEW, LockFileEx with LOCKFILE_FAIL_IMMEDIATELY, GetFileInformationByHandle for the identity and the stamp)"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zeb {
namespace {

bool lock_now(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Whether the name still names the file open on `fd`: a holder that
// removed it after this run opened it leaves a lock on a file of no name.
bool still_named(int fd, const fs::path& path)
{
    struct stat open_file {};
    struct stat named {};
    return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev
        && open_file.st_ino == named.st_ino;
}

}  // namespace

file_lock file_lock::create_unique(const fs::path& folder, const std::string& prefix, const std::string& suffix)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        name += suffix;
        const fs::path path = where / name;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            throw failure_at(errno, path);
        if (!lock_now(fd)) {
            const int err = errno;
            ::close(fd);
            remove_file_quietly(path);
            throw failure_at(err, path);
        }
        return {path, fd};
    }
    throw failure_at(EEXIST, where / (prefix + "XXXXXX" + suffix));
}

std::optional<file_lock> file_lock::try_take(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !lock_now(fd) || !still_named(fd, path)) {
        ::close(fd);
        return std::nullopt;
    }
    return file_lock(path, fd);
}

file_lock& file_lock::operator=(file_lock&& other) noexcept
{
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

file_lock::~file_lock()
{
    release();
}

void file_lock::release() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void file_lock::remove() noexcept
{
    if (fd_ >= 0)
        remove_file_quietly(path_);
    release();
}

std::optional<file_stamp> stamp_of(const fs::path& path) noexcept
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return file_stamp{static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                      static_cast<std::int64_t>(info.st_size)};
}

}  // namespace zeb
