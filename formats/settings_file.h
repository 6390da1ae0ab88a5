#pragma once
// The settings file "zeb.ini": one line per setting, a key character
// ("0" simulator folder, "1" scenery folder, "2" credits) followed directly
// by the value.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"

namespace zeb {

// The two folders are paths as the file system gives them (UTF-8 here);
// the credits are text of the files (Windows-1252).
struct settings {
    std::string sim_folder;
    std::string scenery_folder;
    std::string credits;
    friend bool operator==(const settings&, const settings&) = default;
};

inline constexpr const char* settings_file_name = "zeb.ini";

// The settings that the lines of a settings file give. Lines end at CR LF,
// a lone CR or a lone LF; values are taken unchanged, except a folder
// line that is no valid UTF-8, which an older file wrote in Windows-1252.
settings parse_settings(std::string_view bytes);

// The three lines that the writers produce.
std::string settings_file_text(const settings& values);

// The defaults written at the first start.
settings default_settings();

// Writes the settings file whole. Throws zeb::failure.
void write_settings_file(const std::filesystem::path& path, const settings& values);

// What start-up does with the settings file of the settings folder: reads
// it, or creates it with the defaults when it is missing (the run then goes
// on with the defaults). `error` holds a failure to report.
struct startup_settings {
    settings values;
    bool created = false;
    std::optional<failure> error;
};
startup_settings read_settings_at_startup(const std::filesystem::path& settings_folder);

// Settings read without creating the file; a missing or unreadable file
// gives empty settings.
settings read_settings_if_present(const std::filesystem::path& settings_folder);

}  // namespace zeb
