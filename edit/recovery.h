#pragma once
// Recovery after a crash: while work is unsaved, the project stands in a
// recovery file of this run in the work folder (written whole, like every
// file); a save, a clean exit or declining the recovery removes it. A later
// start finds the files of runs that no longer live.

#include "model/airport_table.h"
#include "platform/program_folders.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zeb {

struct recovery_note {
    int pid = 0;
    std::string title;      // the project's name ("MYAPT.ZEB"), empty for an untitled one
    std::string path;       // its file, as the file system gives it; may be empty
    std::int64_t when = 0;  // seconds since 1970
};

std::filesystem::path recovery_path(const program_folders& folders, int pid);

// Writes the table with the note. Throws zeb::failure.
void write_recovery(const program_folders& folders, const airport_table& table, const recovery_note& note);
void remove_recovery(const program_folders& folders, int pid) noexcept;

struct found_recovery {
    std::filesystem::path file;
    recovery_note note;
    airport_table table;
};
// The recovery files of runs that no longer live, oldest first; files that
// cannot be read are left where they are.
std::vector<found_recovery> stale_recoveries(const program_folders& folders);

}  // namespace zeb
