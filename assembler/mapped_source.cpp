#include "assembler/mapped_source.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeb::scasm {

mapped_source::mapped_source(const std::filesystem::path& path, std::size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
        && static_cast<std::uintmax_t>(info.st_size) <= limit) {
        size_ = static_cast<std::size_t>(info.st_size);
        void* base = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (base != MAP_FAILED) {
            base_ = base;
            ::madvise(base_, size_, MADV_SEQUENTIAL);
        }
    }
    ::close(fd);
}

mapped_source::~mapped_source()
{
    if (base_)
        ::munmap(base_, size_);
}

void mapped_source::release_before(std::size_t position)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t whole_pages = position / page * page;
    if (base_ && whole_pages > 0)
        ::madvise(base_, std::min(whole_pages, size_), MADV_DONTNEED);
}

}  // namespace zeb::scasm
