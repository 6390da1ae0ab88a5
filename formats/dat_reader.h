#pragma once
// The reader of recorded flight files (*.DAT): takes the latitude and the
// longitude of the first record after the "#tstamp" ... "GEAR3" header.

#include <filesystem>
#include <string>
#include <string_view>

namespace zeb {

struct dat_reading {
    bool ok = false;
    std::string latitude;   // colon form, when ok
    std::string longitude;  // colon form, when ok
    std::string message;    // the reader's own message, when not ok
    int failure_number = 0; // the run-time failure number, 0 for a format refusal
};

// Reads the examined text (the bytes up to the first CR) of a recorded
// flight; `path` is the text that messages name.
dat_reading read_dat_text(std::string_view text, std::string_view path);

// Reads a recorded flight file.
dat_reading read_dat_file(const std::filesystem::path& path);

// The message that the "Read DAT file" command adds after a failed read.
std::string invalid_format_message(std::string_view path);

}  // namespace zeb
