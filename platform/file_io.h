#pragma once
// Whole-file reading and writing with failures mapped onto the numbering
// of geo/failure.h. A written file is replaced whole: the bytes go to a
// temporary file in the same folder, which then takes the target's place,
// so a failed write leaves the previous file as it was.

#include "base/failure.h"
#include "platform/file_lock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zeb {

// The failure number for a system error number met on `path`.
int failure_for_errno(int err, const std::filesystem::path& path);

// That failure with a detail naming the path and the system's text
// ("/x/A.ZEB: No space left on device").
failure failure_at(int err, const std::filesystem::path& path);

// A file that could not be replaced because another program (the
// simulator reading its scenery) holds it open without leave to replace
// it, which only Windows has: failure 75, whose detail tells the user
// what to do. The old file stays whole.
class file_held_open : public failure {
public:
    explicit file_held_open(const std::filesystem::path& path);
};

// The most any reader of the program takes in: far more than any project,
// settings file, recorded flight, source or BGL file.
inline constexpr std::size_t read_limit = 256u << 20;

// The whole content of a regular file. Anything else (a folder, a FIFO, a
// device) is refused at once, without waiting for a writer, with failure
// 75 and a detail naming the path; so is a file larger than `limit`.
// Memory running out gives failure 7. Throws zeb::failure.
std::string read_whole_file(const std::filesystem::path& path, std::size_t limit = read_limit);

// A file's bytes in a buffer of their own, which is one byte longer than
// the bytes.
struct file_bytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// The same as read_whole_file, read in stretches side by side when the
// file is large: the system gives a fresh process its memory page by page,
// which goes far faster on several threads.
file_bytes read_whole_file_side_by_side(const std::filesystem::path& path, std::size_t limit = read_limit);

// What a write owes to a crash of the machine: a file the user keeps is
// on the disk, with its folder entry, before the write returns; a scratch
// file (a source the assembler reads at once, a log) is still written
// whole and put in place by name, but left to the system's cache.
enum class durability { kept, scratch };

// Writes `bytes` as the whole new content of `path`. The bytes go to a new
// file of a unique name beside the target, created exclusively and never
// through a link, locked while it is written (file_lock.h), synced unless
// it is scratch, and renamed over the target, so a failure or a power loss
// leaves the old file or the new one.
//
// The link rule, the same for every file the program writes: a link on
// the way to the file, at `path` itself or at any of its folders, is
// followed only when it belongs to the user who runs the program or to
// root. A link of another user is refused with failure 75 naming it and
// its owner, and what it points to is left alone. A link at `path` that is
// followed has the file it points to replaced and stays a link.
//
// A replaced file of the user's own keeps its permission bits; one of
// another user, and every new file, gets those of any new file (0666 less
// the umask). A file marked read-only, or a
// target that is no regular file (a folder, a device, a FIFO), is refused
// with failure 75; so is a target that another program holds open
// without leave to replace it (file_held_open). On Windows the access
// list stands for the permission bits: kept from a file of the user's
// own, the folder's for any other. Leftovers of killed writes to the same target are
// removed. Throws zeb::failure.
void write_whole_file(const std::filesystem::path& path, std::string_view bytes, durability how = durability::kept);

// The same as write_whole_file, and the lock of the new file, held from
// its first byte on: a file that its run rewrites whole again and again (a
// recovery file) stays locked when the lock of the file it replaced goes
// with that file.
held_file_lock write_whole_file_held(const std::filesystem::path& path, std::string_view bytes,
                                     durability how = durability::kept);

// The file that `path` names once the links at it are followed (the path
// itself when it is no link): the file a write replaces, and the file a
// reader of outside files reads. A link is followed only when it belongs
// to the user who runs the program or to root; a link of another user is
// refused with failure 75 naming it and its owner. Throws zeb::failure.
std::filesystem::path followed_link(const std::filesystem::path& path);

// The pieces of a file written whole: appended in order, and bytes
// already written set again in place (a header whose fields are known
// last). A failure throws.
class file_pieces {
public:
    virtual ~file_pieces() = default;
    virtual void append(std::string_view bytes) = 0;
    virtual void overwrite(std::size_t offset, std::string_view bytes) = 0;
};

// The same as write_whole_file, the content given in pieces by `produce`,
// so that a large file need not stand in memory whole. Anything `produce`
// throws leaves the old file as it was and is thrown on.
void write_whole_file_in_pieces(const std::filesystem::path& path, const std::function<void(file_pieces&)>& produce,
                                durability how = durability::kept);

// Temporary files of a target are named ".NAME.zebtmp-" and six characters.
inline constexpr const char* temporary_marker = ".zebtmp-";
// Whether a file is a temporary file of write_whole_file for `target`.
bool is_temporary_of(const std::filesystem::path& candidate, const std::filesystem::path& target);
// Whether a file is a temporary file of write_whole_file for any target.
bool is_temporary_file(const std::filesystem::path& candidate);

// A file made by create_private_file, and the lock its run holds on it.
struct private_file {
    std::filesystem::path path;
    held_file_lock lock;
};

// Creates a new empty file named PREFIX, six characters and SUFFIX in a
// folder (reached under the link rule), exclusively and never through a
// link, readable by its owner alone (mode 0600; on Windows an access list
// that grants the user who runs the program alone), and returns its path with its lock
// held: a sweep of leftovers leaves it alone while the lock lives. Throws
// zeb::failure.
private_file create_private_file(const std::filesystem::path& folder, const std::string& prefix,
                                 const std::string& suffix);
// Whether a file's name is one that create_private_file makes with
// `prefix` and `suffix`.
bool is_private_file_named(const std::filesystem::path& candidate, const std::string& prefix,
                           const std::string& suffix);

// Removes from a folder (reached under the link rule) the files that
// `leftover` picks and that killed runs left: regular files of the user
// who runs the program that no live run locks. A file whose run lives,
// however old, stays. Every failure is passed over.
void remove_dead_leftovers(const std::filesystem::path& folder,
                           const std::function<bool(const std::filesystem::path&)>& leftover) noexcept;

// Removes a file; a file that is not there is no failure. Throws zeb::failure.
void remove_file(const std::filesystem::path& path);

// Removes a file and ignores every failure.
void remove_file_quietly(const std::filesystem::path& path) noexcept;

// A path as the 8-bit text that messages carry, in the system's own form
// (on Windows with "\" between its names, however it was made).
std::string path_text(const std::filesystem::path& path);

}  // namespace zeb
