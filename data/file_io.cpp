#include "data/file_io.h"

#include "data/cp1252.h"
#include "geo/failure.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zeb {
namespace {

struct file_closer {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

std::FILE* open_file(const fs::path& path, const char* mode)
{
#ifdef _WIN32
    std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool folder_exists(const fs::path& folder)
{
    if (folder.empty())
        return true;
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

}  // namespace

int failure_for_errno(int err, const fs::path& path)
{
    switch (err) {
    case ENOENT:
        return folder_exists(path.parent_path()) ? file_not_found : path_not_found;
    case ENOTDIR:
        return path_not_found;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return disk_full;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return bad_file_name;
    default:
        return path_file_access;
    }
}

std::string read_whole_file(const fs::path& path, std::size_t limit)
{
    if (path.empty())
        throw failure(bad_file_name);
    errno = 0;
    file_handle file(open_file(path, "rb"));
    if (!file)
        throw failure(failure_for_errno(errno, path));
    std::error_code ec;
    const std::uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    if (!ec && size > limit)
        throw failure(path_file_access, path_text(path) + " is " + std::to_string(size)
                                            + " bytes, more than the " + std::to_string(limit) + " bytes a file may hold here");
    try {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(size));
        char buffer[65536];
        for (;;) {
            const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
            if (bytes.size() + got > limit)
                throw failure(path_file_access, path_text(path) + " holds more than the " + std::to_string(limit)
                                                    + " bytes a file may hold here");
            bytes.append(buffer, got);
            if (got < sizeof buffer) {
                if (std::ferror(file.get()))
                    throw failure(failure_for_errno(errno, path));
                break;
            }
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        throw failure(out_of_memory, "not enough memory to read " + path_text(path));
    }
}

bool is_temporary_of(const fs::path& candidate, const fs::path& target)
{
    const std::string prefix = "." + target.filename().string() + temporary_marker;
    const std::string name = candidate.filename().string();
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

namespace {

// Closes a descriptor on every path out.
struct descriptor {
    int fd = -1;
    ~descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The file a write replaces: the target itself, or the file a link at the
// target points to (the link stays).
fs::path replaced_file(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec)))
        return path;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? path : resolved;
}

// Creates a new file of a unique name "PREFIX" + six characters,
// exclusively and never through a link; the umask applies as for any new
// file. Returns the descriptor, or -1 with errno set.
int create_unique(const std::string& prefix, std::string& name)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void sync_folder(const fs::path& folder)
{
    descriptor dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

// Removes the temporary files of `target` that a killed write left: ours,
// no longer held by a writer, and older than any write in progress.
void remove_leftovers(const fs::path& target)
{
    std::error_code ec;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        if (!is_temporary_of(candidate, target))
            continue;
        descriptor held{::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
        struct stat info {};
        if (held.fd < 0 || ::fstat(held.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        std::error_code time_error;
        const auto written = fs::last_write_time(candidate, time_error);
        if (time_error || now - written < std::chrono::minutes(1))
            continue;
        if (::flock(held.fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(candidate.c_str());
    }
}

}  // namespace

void write_whole_file(const fs::path& path, std::string_view bytes)
{
    if (path.empty() || !path.has_filename())
        throw failure(bad_file_name);
    const fs::path target = replaced_file(path);
    // Only a regular file is replaced; a file marked read-only is not,
    // whoever runs the program. A replaced file keeps its permission bits.
    std::optional<mode_t> mode;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            throw failure(path_file_access, path_text(path) + " is not a regular file");
        if ((info.st_mode & S_IWUSR) == 0)
            throw failure(path_file_access);
        mode = info.st_mode & 07777;
    }
    remove_leftovers(target);

    // A new name of our own beside the target, created exclusively: never
    // an existing file and never through a link.
    const fs::path folder = target.parent_path();
    std::string name;
    descriptor file{create_unique((folder / ("." + target.filename().string() + temporary_marker)).string(), name)};
    if (file.fd < 0)
        throw failure(failure_for_errno(errno, target));
    const fs::path temporary(name);
    ::flock(file.fd, LOCK_EX);  // tells leftover removal that a writer holds it
    if (!write_all(file.fd, bytes) || (mode && ::fchmod(file.fd, *mode) != 0) || ::fsync(file.fd) != 0) {
        const int err = errno;
        remove_file_quietly(temporary);
        throw failure(failure_for_errno(err, target));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int err = errno;
        remove_file_quietly(temporary);
        throw failure(failure_for_errno(err, target));
    }
    sync_folder(folder);
}

void remove_file(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw failure(failure_for_errno(ec.value(), path));
}

void remove_file_quietly(const fs::path& path) noexcept
{
    std::error_code ec;
    fs::remove(path, ec);
}

std::string path_text(const fs::path& path)
{
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return utf8_to_cp1252(std::string(utf8.begin(), utf8.end()));
#else
    return utf8_to_cp1252(path.native());
#endif
}

}  // namespace zeb
