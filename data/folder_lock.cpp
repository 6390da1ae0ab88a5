#include "data/folder_lock.h"

#include "geo/failure.h"
#include "data/file_io.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zeb {

folder_lock::folder_lock(const std::filesystem::path& work_folder)
{
    const std::filesystem::path folder = work_folder.empty() ? std::filesystem::path(".") : work_folder;
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        throw failure(failure_for_errno(errno, folder / "."));
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

folder_lock::~folder_lock()
{
    ::close(fd_);  // releases the lock
}

}  // namespace zeb
