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

#include "platform/utf8_paths.h"

#ifdef _WIN32
#include "platform/windows_calls.h"
#include "platform/windows_security.h"
#include <aclapi.h>
#include <io.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zeb {
namespace {

constexpr char unique_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t unique_length = 6;

// The system calls of this file, one branch for each system.
// What a look at a name finds, without following a link there.
struct name_look {
    bool found = false;
    bool link = false;
    bool regular = false;
    bool read_only = false;
    bool users_own = false;
    unsigned owner = 0;  // the uid (POSIX)
    unsigned mode = 0;   // the permission bits (POSIX)
};

// How a replace by name ended: the new file in place, a failure with
// errno set, or a target that another program holds open so that it may
// not be replaced (Windows alone has such).
enum class replace_result { replaced, failed, held_elsewhere };

#ifdef _WIN32

void close_fd(int fd)
{
    ::_close(fd);
}

constexpr unsigned most_at_once = 1u << 30;

long long read_some(int fd, char* to, std::size_t size)
{
    return ::_read(fd, to, static_cast<unsigned>(std::min<std::size_t>(size, most_at_once)));
}

long long write_some(int fd, const char* from, std::size_t size)
{
    return ::_write(fd, from, static_cast<unsigned>(std::min<std::size_t>(size, most_at_once)));
}

long long read_at(int fd, char* to, std::size_t size, std::size_t offset)
{
    return windows::read_at(fd, to, size, offset);
}

long long write_at(int fd, const char* from, std::size_t size, std::size_t offset)
{
    return windows::write_at(fd, from, size, offset);
}

// A file opened for reading, shared as POSIX files are.
int open_to_read(const fs::path& path)
{
    return windows::open_shared(path, GENERIC_READ, OPEN_EXISTING);
}

// Whether the open file is a regular file, and its size.
bool regular_size(int fd, std::uintmax_t& size)
{
    const HANDLE handle = windows::handle_of(fd);
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    size = (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

name_look look_at(const fs::path& path)
{
    name_look look;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return look;
    look.found = true;
    look.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    look.regular = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    look.read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    look.users_own = true;
    return look;
}

// Whether a link (a symbolic link or a junction) belongs to the user who
// runs the program or to the system or its administrators, as root's do.
bool link_owner_allowed(HANDLE link, std::string& owner_text)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(link, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor)
        != ERROR_SUCCESS)
        return false;
    const std::string own = windows::own_sid();
    const bool allowed = (!own.empty() && ::EqualSid(owner, const_cast<char*>(own.data())))
        || ::IsWellKnownSid(owner, WinLocalSystemSid) || ::IsWellKnownSid(owner, WinBuiltinAdministratorsSid);
    wchar_t name[256];
    wchar_t domain[256];
    DWORD name_size = 256;
    DWORD domain_size = 256;
    SID_NAME_USE use{};
    owner_text = ::LookupAccountSidW(nullptr, owner, name, &name_size, domain, &domain_size, &use)
        ? windows::utf8(name)
        : std::string("another user");
    ::LocalFree(descriptor);
    return allowed;
}

// Where a link at `at` leads, when it may be followed: the system's own
// resolution of it, as a full path.
fs::path allowed_link_target(const fs::path& at, const name_look&)
{
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE link = ::CreateFileW(at.c_str(), READ_CONTROL, share, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (link == INVALID_HANDLE_VALUE)
        throw failure_at(windows::errno_of(::GetLastError()), at);
    std::string owner;
    const bool allowed = link_owner_allowed(link, owner);
    ::CloseHandle(link);
    if (!allowed)
        throw failure(path_file_access, path_text(at) + " is a link of another user, " + utf8_to_cp1252(owner)
                                            + ": it was not followed, and what it points to was left alone");
    HANDLE target = ::CreateFileW(at.c_str(), 0, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE)
        throw failure_at(windows::errno_of(::GetLastError()), at);
    std::wstring name(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(target, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    if (n >= name.size()) {
        name.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(target, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(target);
    name.resize(n);
    if (name.starts_with(L"\\\\?\\") && !name.starts_with(L"\\\\?\\UNC\\"))
        name.erase(0, 4);
    return fs::path(name);
}

// A new file, created exclusively and never through a link, with its
// access list from the start: one for its owner alone grants that user
// alone, one that replaces a file of the user's own takes that file's
// list, any other gets its folder's. Its handle has no leave to remove
// it: a handle with that leave would keep every other program that opens
// the file without FILE_SHARE_DELETE out.
int create_new(const fs::path& path, bool owner_alone, const fs::path& replaced)
{
    windows::private_security alone;
    windows::kept_security kept(replaced);
    return windows::open_shared(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                owner_alone ? alone.attributes() : kept.attributes());
}

// A handle of the same file as `fd`, opened by its name with leave to
// rename it; none when the name now names another file.
HANDLE renaming_handle(int fd, const fs::path& temporary)
{
    HANDLE rename = ::CreateFileW(temporary.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (rename == INVALID_HANDLE_VALUE)
        return nullptr;
    BY_HANDLE_FILE_INFORMATION ours{};
    BY_HANDLE_FILE_INFORMATION named{};
    if (::GetFileInformationByHandle(windows::handle_of(fd), &ours) && ::GetFileInformationByHandle(rename, &named)
        && ours.dwVolumeSerialNumber == named.dwVolumeSerialNumber && ours.nFileIndexHigh == named.nFileIndexHigh
        && ours.nFileIndexLow == named.nFileIndexLow)
        return rename;
    ::CloseHandle(rename);
    ::SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}

// Windows writes a file out in its own time; the flush waits for it.
void start_writing_out(int /*fd*/, std::size_t /*offset*/, std::size_t /*length*/) {}

bool flush(int fd)
{
    if (::FlushFileBuffers(windows::handle_of(fd)))
        return true;
    windows::failed();
    return false;
}

// Windows keeps a folder's entries on the disk with the file's flush.
void sync_folder(const fs::path&) {}

// A free name beside `target` of the form of its temporary files, so that
// a sweep of leftovers takes what a killed run left there.
fs::path aside_name(const fs::path& target)
{
    std::random_device random;
    for (;;) {
        std::wstring name = L"." + target.filename().native() + windows::wide(temporary_marker);
        for (std::size_t i = 0; i < unique_length; ++i)
            name += static_cast<wchar_t>(unique_letters[random() % (sizeof unique_letters - 1)]);
        const fs::path aside = target.parent_path() / name;
        if (::GetFileAttributesW(aside.c_str()) == INVALID_FILE_ATTRIBUTES)
            return aside;
    }
}

// FileRenameInfoEx of Windows 10 1607 on, which MinGW's headers declare
// for a later version alone.
constexpr auto rename_info_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Renames the file open on `handle` to `target`, replacing what stands
// there.
bool rename_by_handle(HANDLE handle, const fs::path& target)
{
    std::error_code ec;
    const std::wstring name = fs::absolute(target, ec).native();
    std::string memory(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t), '\0');
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(memory.data());
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), rename->FileName);
    const auto size = static_cast<DWORD>(memory.size());
    // With POSIX semantics a target that others hold open (with leave to
    // remove it) is replaced as on Linux; systems without them replace a
    // target that nobody holds open.
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    if (::SetFileInformationByHandle(handle, rename_info_ex, rename, size))
        return true;
    rename->Flags = 0;
    rename->ReplaceIfExists = TRUE;
    if (::SetFileInformationByHandle(handle, FileRenameInfo, rename, size))
        return true;
    // A target held open (by a handle that lets it be removed, as every
    // handle of this program does) cannot be replaced there, but it can
    // be renamed: it steps aside under a temporary name, this file takes
    // its place, and the old one is removed once its last handle closes.
    // A target that another program holds open without that leave stays.
    const DWORD error = ::GetLastError();
    const fs::path aside = aside_name(target);
    if (error != ERROR_ACCESS_DENIED || !::MoveFileExW(target.c_str(), aside.c_str(), 0)) {
        errno = windows::errno_of(error);
        return false;
    }
    if (::SetFileInformationByHandle(handle, FileRenameInfo, rename, size)) {
        ::DeleteFileW(aside.c_str());
        return true;
    }
    windows::failed();
    ::MoveFileExW(aside.c_str(), target.c_str(), 0);
    return false;
}

// Whether a handle of another program holds `target` open without leave
// to remove it (the simulator reading its scenery): then no handle may
// be opened on it with that leave.
bool held_without_delete_sharing(const fs::path& target)
{
    HANDLE probe = ::CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// The written file takes the place of `target`, renamed by a handle of its
// own; the descriptor stays open on it (and keeps its lock).
replace_result replace_by_handle(int fd, const fs::path& temporary, const fs::path& target)
{
    HANDLE handle = renaming_handle(fd, temporary);
    if (!handle) {
        windows::failed();
        return replace_result::failed;
    }
    const bool renamed = rename_by_handle(handle, target);
    const int err = errno;
    ::CloseHandle(handle);
    errno = err;
    if (renamed)
        return replace_result::replaced;
    return held_without_delete_sharing(target) ? replace_result::held_elsewhere : replace_result::failed;
}

replace_result replace_scratch(int fd, const fs::path& temporary, const fs::path& target)
{
    return replace_by_handle(fd, temporary, target);
}

// The new file has the replaced one's access list since its creation
// (create_new); mode bits mean nothing here.
bool keep_mode(int, unsigned)
{
    return true;
}

#else

void close_fd(int fd)
{
    ::close(fd);
}

long long read_some(int fd, char* to, std::size_t size)
{
    return ::read(fd, to, size);
}

long long write_some(int fd, const char* from, std::size_t size)
{
    return ::write(fd, from, size);
}

long long read_at(int fd, char* to, std::size_t size, std::size_t offset)
{
    return ::pread(fd, to, size, static_cast<off_t>(offset));
}

long long write_at(int fd, const char* from, std::size_t size, std::size_t offset)
{
    return ::pwrite(fd, from, size, static_cast<off_t>(offset));
}

// Without O_NONBLOCK, opening a FIFO that no one writes waits forever.
int open_to_read(const fs::path& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool regular_size(int fd, std::uintmax_t& size)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<std::uintmax_t>(info.st_size);
    return true;
}

name_look look_at(const fs::path& path)
{
    name_look look;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return look;
    look.found = true;
    look.link = S_ISLNK(info.st_mode);
    look.owner = info.st_uid;
    if (look.link && ::stat(path.c_str(), &info) != 0)
        return look;
    look.regular = S_ISREG(info.st_mode);
    look.read_only = (info.st_mode & S_IWUSR) == 0;
    look.users_own = info.st_uid == ::geteuid();
    look.mode = info.st_mode & 07777;
    return look;
}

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

// Where a link at `at` leads, when it may be followed: only a link of the
// user who runs the program or of root.
fs::path allowed_link_target(const fs::path& at, const name_look& look)
{
    if (look.owner != ::geteuid() && look.owner != 0)
        throw failure(path_file_access, path_text(at) + " is a link of another user, " + user_name(look.owner)
                                            + ": it was not followed, and what it points to was left alone");
    std::error_code ec;
    fs::path points_to = fs::read_symlink(at, ec);
    if (ec)
        throw failure_at(ec.value(), at);
    return points_to;
}

// A new file, created exclusively and never through a link; the umask
// applies as for any new file. The bits of a file it replaces are set
// afterwards (keep_mode).
int create_new(const fs::path& path, bool owner_alone, const fs::path&)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, owner_alone ? 0600 : 0666);
}

// Has the system start writing the bytes out to the disk, without waiting
// for them: the flush at the end of a large file then finds most of them
// written while the rest was being made.
void start_writing_out(int fd, std::size_t offset, std::size_t length)
{
#ifdef __linux__
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)offset;
    (void)length;
#endif
}

bool flush(int fd)
{
    return ::fsync(fd) == 0;
}

void sync_folder(const fs::path& folder)
{
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

replace_result replace_by_handle(int, const fs::path& temporary, const fs::path& target)
{
    return ::rename(temporary.c_str(), target.c_str()) == 0 ? replace_result::replaced : replace_result::failed;
}

// A scratch file takes the name of the file it replaces by an exchange of
// the two names, and the replaced file, now under the temporary name, is
// removed. A rename over an existing file makes ext4 start writing the new
// file to the disk at once (its guard for files replaced without a sync),
// and whoever removes the scratch file soon after waits for that write.
// With no file to exchange with, or a file system without the exchange, a
// plain rename.
replace_result replace_scratch(int fd, const fs::path& temporary, const fs::path& target)
{
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temporary.c_str());
        return replace_result::replaced;
    }
#endif
    return replace_by_handle(fd, temporary, target);
}

bool keep_mode(int fd, unsigned mode)
{
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

#endif

// Closes a descriptor on every path out.
struct descriptor {
    int fd = -1;
    ~descriptor()
    {
        if (fd >= 0)
            close_fd(fd);
    }
};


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

file_held_open::file_held_open(const fs::path& path)
    : failure(path_file_access,
              "the simulator or another program has " + path_text(path) + " open: close it and save again")
{
}

namespace {

// Opens a regular file of at most `limit` bytes for reading, into `file`;
// returns its size. Anything else is refused at once, without waiting for
// a writer. Throws zeb::failure.
std::size_t open_for_reading(const fs::path& path, std::size_t limit, descriptor& file)
{
    if (path.empty())
        throw failure(bad_file_name);
    file.fd = open_to_read(path);
    if (file.fd < 0) {
        const int err = errno;
        // Windows refuses to open a folder as a file, as access denied: it
        // is named as what it is, as on Linux.
        if (const name_look look = look_at(path); look.found && !look.regular)
            throw failure(path_file_access, path_text(path) + " is not a regular file");
        throw failure_at(err, path);
    }
    std::uintmax_t size = 0;
    if (!regular_size(file.fd, size))
        throw failure(path_file_access, path_text(path) + " is not a regular file");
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
    if (outcome.ended_early || read_at(file.fd, &more, 1, size) != 0) {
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
            const long long got = read_some(file.fd, bytes.data() + filled, bytes.size() - filled);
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
    return is_private_file_named(candidate, "." + utf8_of_path(target.filename()) + temporary_marker, "");
}

bool is_temporary_file(const fs::path& candidate)
{
    const std::string name = utf8_of_path(candidate.filename());
    const std::size_t marker = name.rfind(temporary_marker);
    return name.starts_with('.') && marker != std::string::npos && marker > 1
        && marker + std::strlen(temporary_marker) + unique_length == name.size()
        && is_private_file_named(candidate, name.substr(0, marker) + temporary_marker, "");
}

namespace {


// One step of the walk below over a name `..`: what was walked holds no
// link, so its parent is the real one.
void step_up(fs::path& walked)
{
    if (walked.empty() || walked.filename() == "..")
        walked /= "..";
    else if (walked != walked.root_path())
        walked = walked.parent_path();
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
            // On Windows a drive ("C:") comes apart from its root ("\\").
            walked = part.has_root_name() || !walked.has_root_name() ? part : walked.root_name() / part;
            continue;
        }
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            step_up(walked);
            continue;
        }
        const fs::path at = walked / part;
        const name_look look = look_at(at);
        if (!look.found) {
            walked = at;
            for (const fs::path& rest : ahead)
                walked /= rest;
            return walked;
        }
        if (!look.link) {
            walked = at;
            continue;
        }
        if (++links > 40)
            throw failure_at(ELOOP, path);
        const fs::path points_to = allowed_link_target(at, look);
        ahead.insert(ahead.begin(), points_to.begin(), points_to.end());
    }
    return walked.empty() ? fs::path(".") : walked;
}

namespace {

// Creates a new file of a unique name "PREFIX" + six characters + SUFFIX,
// exclusively and never through a link, and holds its lock as long as the
// descriptor is open, so that a sweep of leftovers leaves it alone; the
// umask applies as for any new file. Returns the descriptor, or -1 with
// errno set. On Windows the file takes the access list of `replaced`
// (see create_new).
int create_unique(const std::string& prefix, std::string& name, const std::string& suffix = {}, bool owner_alone = false,
                  const fs::path& replaced = {})
{
    // One source of random numbers for each thread: starting one asks the
    // processor what it offers, which a virtual machine makes slow.
    thread_local std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (std::size_t i = 0; i < unique_length; ++i)
            name += unique_letters[random() % (sizeof unique_letters - 1)];
        name += suffix;
        const int fd = create_new(path_from_utf8(name), owner_alone, replaced);
        if (fd < 0 && errno != EEXIST)
            return fd;
        if (fd < 0)
            continue;
        if (lock_created_file(fd, path_from_utf8(name)))
            return fd;
        close_fd(fd);  // a sweep took it before the lock: another name
    }
    errno = EEXIST;
    return -1;
}


bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const long long n = write_some(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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
    descriptor_pieces(int fd, durability how) : fd_(fd), how_(how) {}
    void append(std::string_view bytes) override
    {
        if (!write_all(fd_, bytes))
            throw std::system_error(errno, std::generic_category());
        written_ += bytes.size();
        // A file to be flushed goes out to the disk as it is written, a
        // few megabytes at a time.
        constexpr std::size_t out_step = 8 << 20;
        if (how_ == durability::kept && written_ - sent_out_ >= out_step) {
            start_writing_out(fd_, sent_out_, written_ - sent_out_);
            sent_out_ = written_;
        }
    }
    void overwrite(std::size_t offset, std::string_view bytes) override
    {
        if (offset + bytes.size() > written_)
            throw std::system_error(EINVAL, std::generic_category());
        for (std::size_t done = 0; done < bytes.size();) {
            const long long n = write_at(fd_, bytes.data() + done, bytes.size() - done, offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw std::system_error(n < 0 ? errno : EIO, std::generic_category());
            done += static_cast<std::size_t>(n);
        }
    }

private:
    int fd_;
    durability how_;
    std::size_t written_ = 0;
    std::size_t sent_out_ = 0;  // bytes the system was asked to write out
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
    std::optional<unsigned> kept_mode;
    if (const name_look look = look_at(target); look.found) {
        if (!look.regular)
            throw failure(path_file_access, path_text(path) + " is not a regular file");
        if (look.read_only)
            throw failure(path_file_access, path_text(path) + " is marked read-only");
        if (look.users_own)
            kept_mode = look.mode;
    }
    remove_leftovers(target);

    // A new name of our own beside the target, created exclusively: never
    // an existing file and never through a link.
    const fs::path folder = target.parent_path();
    std::string name;
    descriptor file{create_unique(
        utf8_of_path(folder / path_from_utf8("." + utf8_of_path(target.filename()) + temporary_marker)), name, {}, false,
        kept_mode ? target : fs::path())};
    if (file.fd < 0)
        throw failure_at(errno, target);
    const fs::path temporary = path_from_utf8(name);
    try {
        descriptor_pieces pieces(file.fd, how);
        produce(pieces);
    } catch (const std::system_error& e) {
        remove_file_quietly(temporary);
        throw failure_at(e.code().value(), target);
    } catch (...) {
        remove_file_quietly(temporary);
        throw;
    }
    if ((kept_mode && !keep_mode(file.fd, *kept_mode)) || (how == durability::kept && !flush(file.fd))) {
        const int err = errno;
        remove_file_quietly(temporary);
        throw failure_at(err, target);
    }
    if (const replace_result replaced = how == durability::scratch ? replace_scratch(file.fd, temporary, target)
                                                                    : replace_by_handle(file.fd, temporary, target);
        replaced != replace_result::replaced) {
        const int err = errno;
        remove_file_quietly(temporary);
        if (replaced == replace_result::held_elsewhere)
            throw file_held_open(path);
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
    const int fd = create_unique(utf8_of_path(where / path_from_utf8(prefix)), name, suffix, true);
    if (fd < 0)
        throw failure_at(errno, where / path_from_utf8(prefix + "XXXXXX" + suffix));
    return {path_from_utf8(name), held_file_lock::adopt(fd)};
}

bool is_private_file_named(const fs::path& candidate, const std::string& prefix, const std::string& suffix)
{
    const std::string name = utf8_of_path(candidate.filename());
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
    return utf8_to_cp1252(utf8_of_path(path));  // with "\\" throughout
#else
    return utf8_to_cp1252(path.native());
#endif
}

}  // namespace zeb
