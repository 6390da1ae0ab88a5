#pragma once
// A private, read-only view of a regular file's bytes, for a reader that
// goes through them once. Where the system allows, the file is mapped: its
// pages are read as they are first looked at, and the parts read are
// given back as the reader goes, so that a large source never stands in
// memory whole. A file that another program shortens meanwhile cannot end
// the program: the pages past its new end read as zeros, and `cut_short()`
// tells that it happened. On Windows, where a mapped file cannot be
// shortened, the bytes are read into pages of the program's own.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zeb {

class private_file_view {
public:
    // Views a regular file of at most `limit` bytes; `loaded()` tells
    // whether that worked (an empty file, a device or a pipe is not viewed
    // here), and `problem()` why not when the file could not be read.
    private_file_view(const std::filesystem::path& path, std::size_t limit);
    ~private_file_view();
    private_file_view(const private_file_view&) = delete;
    private_file_view& operator=(const private_file_view&) = delete;

    bool loaded() const { return base_ != nullptr; }
    const std::string& problem() const { return problem_; }
    std::string_view text() const { return {static_cast<const char*>(base_), size_}; }
    // Gives back the memory of the whole pages from `from` up to `to`;
    // they may read as zeros afterwards, so the reader must not look at
    // them again. Safe to call from several threads at once.
    void release(std::size_t from, std::size_t to);
    // Whether the file became shorter than the view since it was opened, so
    // that some of the text read as zeros.
    bool cut_short() const;

private:
    void* base_ = nullptr;
    std::size_t size_ = 0;
    int fd_ = -1;
    std::size_t guard_ = 0;  // the slot that turns faults in the view into zeros
    std::string problem_;
};

}  // namespace zeb
