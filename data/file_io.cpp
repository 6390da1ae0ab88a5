#include "data/file_io.h"

#include "data/cp1252.h"
#include "data/failure.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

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

std::string read_whole_file(const fs::path& path)
{
    if (path.empty())
        throw failure(bad_file_name);
    errno = 0;
    file_handle file(open_file(path, "rb"));
    if (!file)
        throw failure(failure_for_errno(errno, path));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, got);
        if (got < sizeof buffer) {
            if (std::ferror(file.get()))
                throw failure(failure_for_errno(errno, path));
            break;
        }
    }
    return bytes;
}

fs::path temporary_path_for(const fs::path& path)
{
    fs::path temporary = path;
    temporary += ".zebtmp";
    return temporary;
}

void write_whole_file(const fs::path& path, std::string_view bytes)
{
    if (path.empty() || !path.has_filename())
        throw failure(bad_file_name);
    // A file marked read-only is not replaced, whoever runs the program.
    std::error_code status_error;
    const fs::file_status status = fs::status(path, status_error);
    if (!status_error && fs::is_regular_file(status)
        && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        throw failure(path_file_access);
    const fs::path temporary = temporary_path_for(path);
    errno = 0;
    file_handle file(open_file(temporary, "wb"));
    if (!file)
        throw failure(failure_for_errno(errno, temporary));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()
        && std::fflush(file.get()) == 0;
    const int write_error = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        const int err = written ? errno : write_error;
        remove_file_quietly(temporary);
        throw failure(failure_for_errno(err, temporary));
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        remove_file_quietly(temporary);
        throw failure(failure_for_errno(ec.value(), path));
    }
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
