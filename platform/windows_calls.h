#pragma once
// What the Windows branches of this folder share: UTF-16 texts of the API,
// its error codes as the errno values the failure numbering reads, and
// files opened so that others may still read, rename and remove them, as
// POSIX files may be. A file is held by a descriptor of the C library, so
// the interfaces of this folder are the same on both systems.
#ifdef _WIN32

#include <filesystem>
#include <string>
#include <string_view>

#include <windows.h>

namespace zeb::windows {

// UTF-8 to UTF-16 and back; a sequence that is no UTF-8 becomes U+FFFD.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view utf16);

// The errno value of a Windows error code (ERROR_FILE_NOT_FOUND gives
// ENOENT, ERROR_ACCESS_DENIED EACCES, ...).
int errno_of(DWORD error);
// errno set from GetLastError(); returns -1 for the caller to return.
int failed();

// Opens a file with CreateFileW, shared for reading, writing and removal,
// never inheritable; a new file gets `security` when given. A descriptor
// of the C library that owns the handle, or -1 with errno set.
int open_shared(const std::filesystem::path& path, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL,
                SECURITY_ATTRIBUTES* security = nullptr);

// The handle under a descriptor.
HANDLE handle_of(int fd);

// One word of a command line, quoted so that the started program's
// start-up code (CommandLineToArgvW's rules) gives it back unchanged.
std::wstring quoted(const std::wstring& word);

// pread and pwrite: at an offset, without regard to the file position.
// The count moved, or -1 with errno set; 0 at the end of the file.
long long read_at(int fd, void* to, std::size_t size, unsigned long long offset);
long long write_at(int fd, const void* from, std::size_t size, unsigned long long offset);

// The byte a lock takes: far beyond any file's end, so that a locked file
// can still be read and written by everyone (Windows locks are binding).
inline constexpr DWORD lock_offset_high = 0x7FFFFFFF;

// LockFileEx on that byte, exclusive; `wait` false fails at once when
// another handle holds it. Returns 0, or an errno value (EWOULDBLOCK when
// held by another).
int lock_handle(HANDLE handle, bool wait);

}  // namespace zeb::windows

#endif
