#include "platform/file_stamp.h"

#ifdef _WIN32
#error "file_stamp: fill in the Windows branch (GetFileAttributesExW: ftLastWriteTime and the size)"
#else
#include <sys/stat.h>
#endif

namespace zeb {

std::optional<file_stamp> stamp_of(const std::filesystem::path& path) noexcept
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return file_stamp{static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                      static_cast<std::int64_t>(info.st_size)};
}

}  // namespace zeb
