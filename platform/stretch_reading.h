#pragma once
// Reads a file's bytes into memory of the caller's in stretches side by
// side when there are many: the system gives a fresh process its memory
// page by page, which goes far faster on several threads.

#include <cstddef>

namespace zeb {

// How a read of a known size ended.
struct stretch_reading {
    int error = 0;             // the system's error number, or 0
    bool ended_early = false;  // the file held fewer bytes than asked
    bool whole() const { return error == 0 && !ended_early; }
};

// Reads `size` bytes from the start of the open file `fd` into `to`, in
// stretches of about `stretch` bytes side by side (eight at most).
stretch_reading read_in_stretches(int fd, char* to, std::size_t size, std::size_t stretch);

}  // namespace zeb
