#pragma once
// Keeps the saves of one work folder apart: the source, the assembler
// run and its log share fixed names there, so a save holds this lock from
// writing the source to removing it, and killl takes it before removing
// the source. Another save (another window or a zebrune-cli build) waits
// for it. Advisory: an open descriptor of the folder itself, locked with
// flock, released when the holder ends or its process dies.

#include <filesystem>

namespace zeb {

class folder_lock {
public:
    // Waits until no other holder of the folder's lock runs. Throws
    // zeb::failure when the folder cannot be opened.
    explicit folder_lock(const std::filesystem::path& work_folder);
    ~folder_lock();
    folder_lock(const folder_lock&) = delete;
    folder_lock& operator=(const folder_lock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace zeb
