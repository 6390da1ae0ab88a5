#include "platform/file_io.h"
#include "platform/file_lock.h"
#include "platform/stretch_reading.h"

#include "base/cp1252.h"
#include "base/failure.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <random>
#include <system_error>

#ifdef _WIN32
#error "file_io: fill in the Windows branch (CreateFileW, ReplaceFileW/MoveFileExW, FlushFileBuffers; links by GetFileInformationByHandleEx and the owner by GetSecurityInfo)"
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zeb {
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

constexpr char unique_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t unique_length = 6;

// Whether `text` is six characters of a unique name.
bool unique_part(std::string_view text)
{
    return text.size() == unique_length && text.find_first_not_of(unique_letters) == std::string_view::npos;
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

failure failure_at(int err, const fs::path& path)
{
    return failure(failure_for_errno(err, path), path_text(path) + ": " + std::generic_category().message(err));
}

namespace {

// Opens a regular file of at most `limit` bytes for reading, into `file`;
// returns its size. Anything else is refused at once, without waiting for
// a writer. Throws zeb::failure.
std::size_t open_for_reading(const fs::path& path, std::size_t limit, descriptor& file)
{
    if (path.empty())
        throw failure(bad_file_name);
    // Without O_NONBLOCK, opening a FIFO that no one writes waits forever.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0)
        throw failure_at(errno, path);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw failure_at(errno, path);
    if (!S_ISREG(info.st_mode))
        throw failure(path_file_access, path_text(path) + " is not a regular file");
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > limit)
        throw failure(path_file_access, path_text(path) + " is " + std::to_string(size)
                                            + " bytes, more than the " + std::to_string(limit) + " bytes a file may hold here");
    return static_cast<std::size_t>(size);
}

}  // namespace

file_bytes read_whole_file_side_by_side(const fs::path& path, std::size_t limit)
{
    descriptor file;
    const std::size_t size = open_for_reading(path, limit, file);
    file_bytes read;
    try {
        read.data = std::make_unique_for_overwrite<char[]>(size + 1);
    } catch (const std::bad_alloc&) {
        throw failure(out_of_memory, "not enough memory to read " + path_text(path));
    }
    const stretch_reading outcome = read_in_stretches(file.fd, read.data.get(), size, 4u << 20);
    if (outcome.error != 0)
        throw failure_at(outcome.error, path);
    // A file that shrank or grew meanwhile is read again from its start,
    // as it stands then.
    char more = 0;
    if (outcome.ended_early || ::pread(file.fd, &more, 1, static_cast<off_t>(size)) != 0) {
        const std::string again = read_whole_file(path, limit);
        read.data = std::make_unique_for_overwrite<char[]>(again.size() + 1);
        std::memcpy(read.data.get(), again.data(), again.size());
        read.size = again.size();
        return read;
    }
    read.size = size;
    return read;
}

std::string read_whole_file(const fs::path& path, std::size_t limit)
{
    descriptor file;
    const std::size_t size = open_for_reading(path, limit, file);
    try {
        // Straight into the text, which is made a little larger than the
        // file said, so that bytes added meanwhile are seen and taken too.
        std::string bytes;
        std::size_t filled = 0;
        for (;;) {
            if (filled == bytes.size()) {
                if (filled > limit)
                    throw failure(path_file_access, path_text(path) + " holds more than the " + std::to_string(limit)
                                                        + " bytes a file may hold here");
                bytes.resize(std::max<std::size_t>(static_cast<std::size_t>(size) + 1, std::min(filled * 2, limit + 1)));
            }
            const ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw failure_at(errno, path);
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        bytes.resize(filled);
        return bytes;
    } catch (const std::bad_alloc&) {
        throw failure(out_of_memory, "not enough memory to read " + path_text(path));
    }
}

bool is_temporary_of(const fs::path& candidate, const fs::path& target)
{
    return is_private_file_named(candidate, "." + target.filename().string() + temporary_marker, "");
}

bool is_temporary_file(const fs::path& candidate)
{
    const std::string name = candidate.filename().string();
    const std::size_t marker = name.rfind(temporary_marker);
    return name.starts_with('.') && marker != std::string::npos && marker > 1
        && marker + std::strlen(temporary_marker) + unique_length == name.size()
        && is_private_file_named(candidate, name.substr(0, marker) + temporary_marker, "");
}

namespace {


// The name of the user with a uid, or the uid alone.
std::string user_name(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
    return "uid " + std::to_string(uid);
}

// One step of the walk below over a name `..`: what was walked holds no
// link, so its parent is the real one.
void step_up(fs::path& walked)
{
    if (walked.empty() || walked.filename() == "..")
        walked /= "..";
    else if (walked != walked.root_path())
        walked = walked.parent_path();
}

// Where a link at `at` leads, when it may be followed: only a link of the
// user who runs the program or of root.
fs::path allowed_link_target(const fs::path& at, const struct stat& info)
{
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        throw failure(path_file_access, path_text(at) + " is a link of another user, " + user_name(info.st_uid)
                                            + ": it was not followed, and what it points to was left alone");
    std::error_code ec;
    fs::path points_to = fs::read_symlink(at, ec);
    if (ec)
        throw failure_at(ec.value(), at);
    return points_to;
}

}  // namespace

// Every link on the way to `path` is followed under one rule: the links of
// its folders as well as a link at the target itself (which stays a link).
// In a folder that others may write, a link of theirs must not steer our
// bytes elsewhere, nor feed us bytes of its choosing. The path returned
// holds no link; a name that is not there ends the walk, and the rest of
// the path stays as given.
fs::path followed_link(const fs::path& path)
{
    std::deque<fs::path> ahead(path.begin(), path.end());
    fs::path walked;
    int links = 0;
    while (!ahead.empty()) {
        const fs::path part = std::move(ahead.front());
        ahead.pop_front();
        if (part.has_root_path()) {
            walked = part;
            continue;
        }
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            step_up(walked);
            continue;
        }
        const fs::path at = walked / part;
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            walked = at;
            for (const fs::path& rest : ahead)
                walked /= rest;
            return walked;
        }
        if (!S_ISLNK(info.st_mode)) {
            walked = at;
            continue;
        }
        if (++links > 40)
            throw failure_at(ELOOP, path);
        const fs::path points_to = allowed_link_target(at, info);
        ahead.insert(ahead.begin(), points_to.begin(), points_to.end());
    }
    return walked.empty() ? fs::path(".") : walked;
}

namespace {

// Creates a new file of a unique name "PREFIX" + six characters + SUFFIX,
// exclusively and never through a link, and holds its lock as long as the
// descriptor is open, so that a sweep of leftovers leaves it alone; the
// umask applies as for any new file. Returns the descriptor, or -1 with
// errno set.
int create_unique(const std::string& prefix, std::string& name, const std::string& suffix = {}, mode_t mode = 0666)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (std::size_t i = 0; i < unique_length; ++i)
            name += unique_letters[random() % (sizeof unique_letters - 1)];
        name += suffix;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return fd;
        if (fd < 0)
            continue;
        if (lock_created_file(fd, name))
            return fd;
        ::close(fd);  // a sweep took it before the lock: another name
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

// Removes the temporary files of `target` that killed writes left: ours,
// and locked by no write in progress.
void remove_leftovers(const fs::path& target)
{
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    remove_dead_leftovers(folder, [&target](const fs::path& candidate) { return is_temporary_of(candidate, target); });
}

}  // namespace

namespace {

// The pieces of a new file as they go into its temporary file.
class descriptor_pieces : public file_pieces {
public:
    explicit descriptor_pieces(int fd) : fd_(fd) {}
    void append(std::string_view bytes) override
    {
        if (!write_all(fd_, bytes))
            throw std::system_error(errno, std::generic_category());
        written_ += bytes.size();
    }
    void overwrite(std::size_t offset, std::string_view bytes) override
    {
        if (offset + bytes.size() > written_)
            throw std::system_error(EINVAL, std::generic_category());
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw std::system_error(n < 0 ? errno : EIO, std::generic_category());
            done += static_cast<std::size_t>(n);
        }
    }

private:
    int fd_;
    std::size_t written_ = 0;
};

}  // namespace

void write_whole_file(const fs::path& path, std::string_view bytes, durability how)
{
    write_whole_file_in_pieces(path, [bytes](file_pieces& out) { out.append(bytes); }, how);
}

namespace {

// The write of write_whole_file_in_pieces; returns the lock of the new
// file, which its descriptor still holds.
held_file_lock write_and_hold(const fs::path& path, const std::function<void(file_pieces&)>& produce, durability how)
{
    if (path.empty() || !path.has_filename())
        throw failure(bad_file_name);
    const fs::path target = followed_link(path);
    // Only a regular file is replaced; a file marked read-only is not,
    // whoever runs the program. A file of the user's own keeps its
    // permission bits (a project kept private stays so); one of another
    // user gets those of any new file: a file planted open to all must not
    // make ours so.
    struct stat info {};
    std::optional<mode_t> kept_mode;
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            throw failure(path_file_access, path_text(path) + " is not a regular file");
        if ((info.st_mode & S_IWUSR) == 0)
            throw failure(path_file_access, path_text(path) + " is marked read-only");
        if (info.st_uid == ::geteuid())
            kept_mode = info.st_mode & 07777;
    }
    remove_leftovers(target);

    // A new name of our own beside the target, created exclusively: never
    // an existing file and never through a link.
    const fs::path folder = target.parent_path();
    std::string name;
    descriptor file{create_unique((folder / ("." + target.filename().string() + temporary_marker)).string(), name)};
    if (file.fd < 0)
        throw failure_at(errno, target);
    const fs::path temporary(name);
    try {
        descriptor_pieces pieces(file.fd);
        produce(pieces);
    } catch (const std::system_error& e) {
        remove_file_quietly(temporary);
        throw failure_at(e.code().value(), target);
    } catch (...) {
        remove_file_quietly(temporary);
        throw;
    }
    if ((kept_mode && ::fchmod(file.fd, *kept_mode) != 0) || (how == durability::kept && ::fsync(file.fd) != 0)) {
        const int err = errno;
        remove_file_quietly(temporary);
        throw failure_at(err, target);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int err = errno;
        remove_file_quietly(temporary);
        throw failure_at(err, target);
    }
    if (how == durability::kept)
        sync_folder(folder);
    held_file_lock lock = held_file_lock::adopt(file.fd);
    file.fd = -1;
    return lock;
}

}  // namespace

void write_whole_file_in_pieces(const fs::path& path, const std::function<void(file_pieces&)>& produce, durability how)
{
    write_and_hold(path, produce, how);
}

held_file_lock write_whole_file_held(const fs::path& path, std::string_view bytes, durability how)
{
    return write_and_hold(path, [bytes](file_pieces& out) { out.append(bytes); }, how);
}

private_file create_private_file(const fs::path& folder, const std::string& prefix, const std::string& suffix)
{
    std::string name;
    const fs::path where = followed_link(folder.empty() ? fs::path(".") : folder);
    const int fd = create_unique((where / prefix).string(), name, suffix, 0600);
    if (fd < 0)
        throw failure_at(errno, where / (prefix + "XXXXXX" + suffix));
    return {fs::path(name), held_file_lock::adopt(fd)};
}

bool is_private_file_named(const fs::path& candidate, const std::string& prefix, const std::string& suffix)
{
    const std::string name = candidate.filename().string();
    return name.size() == prefix.size() + unique_length + suffix.size() && name.starts_with(prefix)
        && name.ends_with(suffix) && unique_part(std::string_view(name).substr(prefix.size(), unique_length));
}

void remove_dead_leftovers(const fs::path& folder, const std::function<bool(const fs::path&)>& leftover) noexcept
{
    try {
        // The folder under the rule of every write: a sweep goes nowhere a
        // write would not.
        const fs::path where = followed_link(folder.empty() ? fs::path(".") : folder);
        std::error_code ec;
        for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec))
            if (leftover(it->path()))
                remove_unless_locked(it->path());
    } catch (...) {
        // A folder that cannot be looked into has nothing removed.
    }
}

void remove_file(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw failure_at(ec.value(), path);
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
