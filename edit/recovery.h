#pragma once
// Recovery after a crash: while work is unsaved, the project stands in a
// recovery file of this run in the work folder (written whole, like every
// file); a save, a clean exit or declining the recovery removes it. Each
// run's file has a name no other run can take, and the run holds a lock on
// it for as long as it lives: a later start offers the files whose lock no
// one holds, whatever process ids the system has reused.

#include "model/airport_table.h"
#include "platform/file_lock.h"
#include "platform/file_stamp.h"
#include "platform/program_folders.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

struct recovery_note {
    std::string title;      // the project's name ("MYAPT.ZEB"), empty for an untitled one
    std::string path;       // its file, as the file system gives it; may be empty
    std::int64_t when = 0;  // seconds since 1970
    // The project file as this run last read or wrote it, so that a later
    // start can tell whether another window saved it since.
    std::optional<file_stamp> project;
    friend bool operator==(const recovery_note&, const recovery_note&) = default;
};

// The content of a recovery file: the project file's lines, then the note.
std::string recovery_file_text(const airport_table& table, const recovery_note& note);

// This run's recovery file: made at the first keep, under a unique name
// whose lock the run holds until it ends.
class recovery_file {
public:
    explicit recovery_file(std::filesystem::path work_folder) : folder_(std::move(work_folder)) {}
    recovery_file(const recovery_file&) = delete;
    recovery_file& operator=(const recovery_file&) = delete;

    // Writes the table with the note. Throws zeb::failure.
    void keep(const airport_table& table, const recovery_note& note);
    // The work was saved or dropped: the file goes; the next keep makes
    // another.
    void drop() noexcept;
    // The file, empty while there is none.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    held_file_lock lock_;
};

// A recovery file of a run that no longer lives, its lock held by this run
// while the user decides, so that no other start offers it meanwhile.
struct found_recovery {
    std::filesystem::path file;
    recovery_note note;
    airport_table table;
    held_file_lock lock;
};
// A recovery file that cannot be read: moved aside under another name, so
// that it is named once and never offered again.
struct unreadable_recovery {
    std::filesystem::path file;
    std::string problem;  // Windows-1252
    std::filesystem::path kept_as;
};
struct recovery_scan {
    std::vector<found_recovery> found;  // oldest first
    std::vector<unreadable_recovery> unreadable;
};
recovery_scan stale_recoveries(const program_folders& folders);

// Removes a found file once its work was taken or declined, and its lock.
void discard(found_recovery& found) noexcept;

// Whether the project file the work belongs to changed on disk since the
// run last read or wrote it.
bool project_changed_since(const recovery_note& note);

}  // namespace zeb
