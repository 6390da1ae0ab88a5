#include "edit/recovery.h"

#include "base/failure.h"
#include "base/lines.h"
#include "formats/project_file.h"
#include "platform/file_io.h"

#include <algorithm>
#include <charconv>

namespace fs = std::filesystem;

namespace zeb {
namespace {

constexpr const char* recovery_prefix = "recovery-";
constexpr const char* recovery_suffix = ".ZEB";
constexpr const char* lock_suffix = ".lock";
constexpr const char* unreadable_prefix = "unreadable-";
// A recovery file is a project file with a note: far below this.
constexpr std::size_t recovery_read_limit = 16u << 20;

fs::path lock_of(const fs::path& recovery)
{
    fs::path lock = recovery;
    return lock.replace_extension(lock_suffix);
}

fs::path recovery_of(const fs::path& lock)
{
    fs::path file = lock;
    return file.replace_extension(recovery_suffix);
}

// The note stands in lines the project reader skips ("ZZ" is no tag).
std::string note_lines(const recovery_note& note)
{
    std::string lines = "ZZtitle=" + note.title + "\r\nZZpath=" + note.path + "\r\nZZwhen=" + std::to_string(note.when)
        + "\r\n";
    if (note.project)
        lines += "ZZstamp=" + std::to_string(note.project->modified_ns) + " " + std::to_string(note.project->size)
            + "\r\n";
    return lines;
}

std::int64_t number_of(std::string_view line, std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw failure(type_mismatch, "the note line " + std::string(line) + " holds no number");
    return value;
}

recovery_note note_of(std::string_view bytes)
{
    recovery_note note;
    for_each_line(bytes, [&note](std::string_view line) {
        if (line.rfind("ZZtitle=", 0) == 0) {
            note.title = line.substr(8);
        } else if (line.rfind("ZZpath=", 0) == 0) {
            note.path = line.substr(7);
        } else if (line.rfind("ZZwhen=", 0) == 0) {
            note.when = number_of(line, line.substr(7));
        } else if (line.rfind("ZZstamp=", 0) == 0) {
            const std::string_view stamp = line.substr(8);
            const std::size_t blank = stamp.find(' ');
            if (blank == std::string_view::npos)
                throw failure(type_mismatch, "the note line " + std::string(line) + " holds no size");
            note.project = file_stamp{number_of(line, stamp.substr(0, blank)), number_of(line, stamp.substr(blank + 1))};
        }
    });
    return note;
}

bool is_recovery_name(const std::string& name, const char* suffix)
{
    return name.rfind(recovery_prefix, 0) == 0 && name.ends_with(suffix);
}

// Moves an unreadable file out of the way of later starts, under a name
// that no other file holds.
fs::path move_aside(const fs::path& file)
{
    const std::string name = file.filename().string();
    for (int n = 0; n < 100; ++n) {
        const std::string stem = name.substr(0, name.size() - std::string_view(recovery_suffix).size());
        const fs::path target =
            file.parent_path() / (unreadable_prefix + stem + (n == 0 ? "" : "-" + std::to_string(n)) + recovery_suffix);
        std::error_code ec;
        if (fs::exists(target, ec) || ec)
            continue;
        fs::rename(file, target, ec);
        return ec ? file : target;
    }
    return file;
}

}  // namespace

std::string recovery_file_text(const airport_table& table, const recovery_note& note)
{
    return project_file_text(table) + note_lines(note);
}

recovery_file::~recovery_file()
{
    // The lock file goes; a recovery file still standing is now a dead
    // run's, offered by the next start.
    if (lock_)
        lock_->remove();
}

fs::path recovery_file::path() const
{
    return lock_ ? recovery_of(lock_->path()) : fs::path();
}

void recovery_file::keep(const airport_table& table, const recovery_note& note)
{
    const std::string bytes = recovery_file_text(table, note);
    while (!lock_) {
        file_lock lock = file_lock::create_unique(folder_, recovery_prefix, lock_suffix);
        std::error_code ec;
        // A dead run's recovery file of the same name is not this run's to replace.
        if (!fs::exists(recovery_of(lock.path()), ec) && !ec)
            lock_ = std::move(lock);
        else
            lock.remove();
    }
    write_whole_file(path(), bytes);
}

void recovery_file::drop() noexcept
{
    if (lock_)
        remove_file_quietly(path());
}

recovery_scan stale_recoveries(const program_folders& folders)
{
    recovery_scan scan;
    std::error_code ec;
    std::vector<fs::path> lone_locks;
    for (fs::directory_iterator it(folders.work, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (is_recovery_name(name, lock_suffix)) {
            lone_locks.push_back(it->path());
            continue;
        }
        if (!is_recovery_name(name, recovery_suffix))
            continue;
        // A lock someone holds: that run lives.
        std::optional<file_lock> lock = file_lock::try_take(lock_of(it->path()));
        if (!lock)
            continue;
        try {
            const std::string bytes = read_whole_file(it->path(), recovery_read_limit);
            recovery_note note = note_of(bytes);
            airport_table table;
            read_project_text(table, bytes, name);
            scan.found.push_back({it->path(), std::move(note), std::move(table), std::move(lock)});
        } catch (const failure& f) {
            std::error_code gone;
            if (!fs::exists(it->path(), gone))
                continue;  // its run removed it meanwhile
            const fs::path kept = move_aside(it->path());
            scan.unreadable.push_back({it->path(), f.said(), kept});
            lock->remove();
        }
    }
    // Locks of runs that ended with nothing to recover.
    for (const fs::path& lone : lone_locks) {
        std::error_code gone;
        if (fs::exists(recovery_of(lone), gone))
            continue;
        if (std::optional<file_lock> lock = file_lock::try_take(lone))
            lock->remove();
    }
    std::sort(scan.found.begin(), scan.found.end(), [](const found_recovery& a, const found_recovery& b) {
        return a.note.when < b.note.when;
    });
    return scan;
}

void discard(found_recovery& found) noexcept
{
    remove_file_quietly(found.file);
    if (found.lock)
        found.lock->remove();
    found.lock.reset();
}

bool project_changed_since(const recovery_note& note)
{
    if (note.path.empty())
        return false;
    const std::optional<file_stamp> now = stamp_of(fs::path(note.path));
    if (!now)
        return false;  // gone: a save there replaces nothing
    if (note.project)
        return *now != *note.project;
    // A note without a stamp: changed when written after the work was kept.
    return now->modified_ns / 1'000'000'000 > note.when;
}

}  // namespace zeb
