#include "platform/folder_lock.h"

#include "platform/file_io.h"
#include "base/failure.h"

#include <cerrno>
#include <thread>

#ifdef _WIN32
#error "folder_lock: fill in the Windows branch (LockFileEx on a lock file in the folder, LOCKFILE_FAIL_IMMEDIATELY for the attempts)"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zeb {
namespace {

fs::path folder_of(const fs::path& work_folder)
{
    return work_folder.empty() ? fs::path(".") : work_folder;
}

int open_folder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        throw failure(failure_for_errno(err, folder / "."), path_text(folder) + ": " + std::generic_category().message(err));
    }
    return fd;
}

// Tries the lock once: true when taken, false when another holds it.
// Any other failure is reported, never run through unlocked.
bool try_lock(int fd, const fs::path& folder)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return false;
        const int err = errno;
        throw failure(path_file_access, "the save lock of " + path_text(folder) + " cannot be taken: "
                                            + std::generic_category().message(err));
    }
}

void wait_for_lock(int fd, const fs::path& folder, const lock_patience& patience)
{
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    bool told = false;
    while (!try_lock(fd, folder)) {
        const auto waited = clock::now() - start;
        if (!told && waited >= patience.notice_after) {
            told = true;
            if (patience.waiting)
                patience.waiting(lock_waiting_text(folder));
        }
        if (waited >= patience.give_up_after) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience.give_up_after).count();
            throw failure(path_file_access, "Another save in " + path_text(folder) + " held its lock for "
                                                + std::to_string(seconds) + " s; nothing was written.");
        }
        if (patience.still_waiting)
            patience.still_waiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

std::string lock_waiting_text(const fs::path& work_folder)
{
    return "Waiting for another save in " + path_text(folder_of(work_folder)) + "\x85";
}

folder_lock::folder_lock(const fs::path& work_folder, const lock_patience& patience)
{
    const fs::path folder = folder_of(work_folder);
    fd_ = open_folder(folder);
    try {
        wait_for_lock(fd_, folder, patience);
    } catch (...) {
        ::close(fd_);  // a constructor that throws runs no destructor
        throw;
    }
}

std::optional<folder_lock> folder_lock::try_take(const fs::path& work_folder)
{
    folder_lock lock;
    lock.fd_ = open_folder(folder_of(work_folder));
    if (!try_lock(lock.fd_, folder_of(work_folder)))
        return std::nullopt;
    return lock;
}

folder_lock::~folder_lock()
{
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

}  // namespace zeb
