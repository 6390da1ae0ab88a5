#include "platform/private_file_view.h"

#include "platform/file_io.h"
#include "platform/stretch_reading.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include "platform/windows_calls.h"
#include <io.h>
#else
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zeb {
namespace {

// Reads `size` bytes of a file into `to`, a large file in stretches side
// by side; why not, or an empty text.
std::string read_exactly(int fd, char* to, std::size_t size, const std::filesystem::path& path)
{
    const stretch_reading outcome = read_in_stretches(fd, to, size, 8u << 20);
    if (outcome.error != 0)
        return path_text(path) + ": " + std::generic_category().message(outcome.error);
    if (outcome.ended_early)
        return path_text(path) + " became shorter while it was read";
    return {};
}

}  // namespace

#ifdef _WIN32

// A mapped file cannot be shortened on Windows, but mapping it gains
// little there: the bytes are read into pages of the program's own, which
// no other program can pull away.
private_file_view::private_file_view(const std::filesystem::path& path, std::size_t limit)
{
    const int fd = windows::open_shared(path, GENERIC_READ, OPEN_EXISTING);
    if (fd < 0)
        return;
    const HANDLE handle = windows::handle_of(fd);
    LARGE_INTEGER length{};
    if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileSizeEx(handle, &length) && length.QuadPart > 0
        && static_cast<std::uintmax_t>(length.QuadPart) <= limit) {
        const auto size = static_cast<std::size_t>(length.QuadPart);
        void* base = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (base) {
            problem_ = read_exactly(fd, static_cast<char*>(base), size, path);
            if (problem_.empty()) {
                base_ = base;
                size_ = size;
            } else {
                ::VirtualFree(base, 0, MEM_RELEASE);
            }
        }
    }
    ::_close(fd);
}

private_file_view::~private_file_view()
{
    if (base_)
        ::VirtualFree(base_, 0, MEM_RELEASE);
}

void private_file_view::release(std::size_t from, std::size_t to)
{
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    const std::size_t first = (std::min(from, size_) + page - 1) / page * page;
    const std::size_t end = std::min(to, size_) / page * page;
    if (!base_ || end <= first)
        return;
    // Decommitted and committed again: the memory goes back to the system,
    // and the pages read as zeros until touched.
    char* at = static_cast<char*>(base_) + first;
    ::VirtualFree(at, end - first, MEM_DECOMMIT);
    ::VirtualAlloc(at, end - first, MEM_COMMIT, PAGE_READWRITE);
}

bool private_file_view::cut_short() const
{
    return false;  // the bytes were read whole, or the view was refused
}

#else

namespace {

// The mapped views whose faults become zero pages. Touching a page of a
// mapped file past its end, once another program has shortened it, raises
// SIGBUS; the handler maps zeros from there to the end of the view instead,
// and notes it, so that the reader reads on and is told afterwards.
struct guarded_view {
    std::atomic<bool> taken{false};
    std::atomic<char*> begin{nullptr};
    std::atomic<std::size_t> size{0};
    std::atomic<bool> faulted{false};
};
static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free);

constexpr std::size_t guard_slots = 8;
guarded_view guarded[guard_slots];
std::size_t page_size = 4096;
struct sigaction earlier_bus {};

// Only calls that are safe in a signal handler; mmap is a plain system call.
void on_bus(int signal, siginfo_t* info, void* context)
{
    char* const at = static_cast<char*>(info->si_addr);
    for (guarded_view& g : guarded) {
        char* const begin = g.begin.load();
        const std::size_t size = g.size.load();
        if (begin == nullptr || at < begin || at >= begin + size)
            continue;
        char* const from = begin + static_cast<std::size_t>(at - begin) / page_size * page_size;
        if (::mmap(from, static_cast<std::size_t>(begin + size - from), PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            g.faulted.store(true);
            return;  // the faulting read runs again, on zeros
        }
    }
    // Not a view's fault: as it would have gone without this handler.
    if ((earlier_bus.sa_flags & SA_SIGINFO) != 0 && earlier_bus.sa_sigaction != nullptr) {
        earlier_bus.sa_sigaction(signal, info, context);
    } else if (earlier_bus.sa_handler != SIG_DFL && earlier_bus.sa_handler != SIG_IGN) {
        earlier_bus.sa_handler(signal);
    } else {
        struct sigaction system {};
        system.sa_handler = SIG_DFL;
        ::sigaction(SIGBUS, &system, nullptr);  // the fault comes again and ends the program
    }
}

bool install_bus_handler()
{
    page_size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction handler {};
    handler.sa_sigaction = on_bus;
    handler.sa_flags = SA_SIGINFO | SA_RESTART;
    ::sigemptyset(&handler.sa_mask);
    return ::sigaction(SIGBUS, &handler, &earlier_bus) == 0;
}

// The slot that guards the view, or guard_slots when none is free.
std::size_t guard(char* begin, std::size_t size)
{
    static const bool installed = install_bus_handler();
    if (!installed)
        return guard_slots;
    for (std::size_t i = 0; i < guard_slots; ++i) {
        bool free = false;
        if (guarded[i].taken.compare_exchange_strong(free, true)) {
            guarded[i].faulted.store(false);
            guarded[i].size.store(size);
            guarded[i].begin.store(begin);
            return i;
        }
    }
    return guard_slots;
}

void unguard(std::size_t slot)
{
    if (slot >= guard_slots)
        return;
    guarded[slot].begin.store(nullptr);
    guarded[slot].size.store(0);
    guarded[slot].taken.store(false);
}

// The file's bytes in anonymous pages of the program's own: where the file
// cannot be mapped.
void* read_copy(int fd, std::size_t size, const std::filesystem::path& path, std::string& problem)
{
    void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    problem = read_exactly(fd, static_cast<char*>(base), size, path);
    if (problem.empty())
        return base;
    ::munmap(base, size);
    return nullptr;
}

}  // namespace

private_file_view::private_file_view(const std::filesystem::path& path, std::size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0
        || static_cast<std::uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        return;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* base = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (base != MAP_FAILED) {
        // Pages of the usual size: a large page that the system maps whole
        // on a fault would map again what was given back before it.
        ::madvise(base, size, MADV_NOHUGEPAGE);
        guard_ = guard(static_cast<char*>(base), size);
        if (guard_ == guard_slots) {
            ::munmap(base, size);
            base = MAP_FAILED;
        }
    }
    if (base == MAP_FAILED) {
        guard_ = guard_slots;
        base = read_copy(fd, size, path, problem_);
    }
    if (base == nullptr) {
        ::close(fd);
        return;
    }
    base_ = base;
    size_ = size;
    fd_ = fd;
}

private_file_view::~private_file_view()
{
    if (!base_)
        return;
    unguard(guard_);
    ::munmap(base_, size_);
    ::close(fd_);
}

void private_file_view::release(std::size_t from, std::size_t to)
{
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t first = (std::min(from, size_) + page - 1) / page * page;
    const std::size_t end = std::min(to, size_) / page * page;
    if (base_ && end > first)
        ::madvise(static_cast<char*>(base_) + first, end - first, MADV_DONTNEED);
}

bool private_file_view::cut_short() const
{
    if (!base_ || guard_ >= guard_slots)
        return false;  // a copy is read whole, or refused
    struct stat info {};
    return guarded[guard_].faulted.load()
        || (::fstat(fd_, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) < size_);
}

#endif

}  // namespace zeb
