#pragma once
// A source file mapped into memory instead of read into it: the parts the
// assembler has read are given back as it goes, so a large source does not
// stand in memory beside the model made of it.

#include <filesystem>
#include <string_view>

namespace zeb::scasm {

class mapped_source {
public:
    // Maps a regular file of at most `limit` bytes; `mapped()` tells whether
    // that worked (an empty file, a device or a pipe is not mapped).
    mapped_source(const std::filesystem::path& path, std::size_t limit);
    ~mapped_source();
    mapped_source(const mapped_source&) = delete;
    mapped_source& operator=(const mapped_source&) = delete;

    bool mapped() const { return base_ != nullptr; }
    std::string_view text() const { return {static_cast<const char*>(base_), size_}; }
    // Gives back the memory of the bytes before `position`; reading them
    // again brings them back from the file.
    void release_before(std::size_t position);

private:
    void* base_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zeb::scasm
