#include "formats/settings_file.h"

#include "base/cp1252.h"
#include "platform/file_io.h"
#include "base/lines.h"

#include <system_error>

namespace fs = std::filesystem;

namespace zeb {

namespace {

std::string folder_path(const std::string& line)
{
    return is_utf8(line) ? line : cp1252_to_utf8(line);
}

}  // namespace

settings parse_settings(std::string_view bytes)
{
    settings values;
    for_each_line(bytes, [&values](std::string_view line) {
        if (line.empty())
            return;
        const std::string value(line.substr(1));
        switch (line.front()) {
        case '0': values.sim_folder = folder_path(value); break;
        case '1': values.scenery_folder = folder_path(value); break;
        case '2': values.credits = value; break;
        default: break;
        }
    });
    return values;
}

std::string settings_file_text(const settings& values)
{
    return "0" + values.sim_folder + "\r\n1" + values.scenery_folder + "\r\n2" + values.credits
        + "\r\n";
}

settings default_settings()
{
    return {" ", " ", "Scenery made by me"};
}

void write_settings_file(const fs::path& path, const settings& values)
{
    write_whole_file(path, settings_file_text(values));
}

startup_settings read_settings_at_startup(const fs::path& settings_folder)
{
    startup_settings result;
    const fs::path path = settings_folder / settings_file_name;
    std::error_code ec;
    if (!fs::exists(path, ec) && !ec) {
        // The run goes on with what the new file holds, so that the setup
        // dialog shows it and its Save defaults keeps it.
        try {
            write_settings_file(path, default_settings());
            result.created = true;
            result.values = default_settings();
        } catch (const failure& f) {
            result.error = f;
        }
        return result;
    }
    try {
        result.values = parse_settings(read_whole_file(path));
    } catch (const failure& f) {
        result.error = f;
    }
    return result;
}

settings read_settings_if_present(const fs::path& settings_folder)
{
    // A missing file is the usual case for a command-line run: it is seen
    // without a failure being thrown for it.
    const fs::path path = settings_folder / settings_file_name;
    std::error_code ec;
    if (!fs::exists(path, ec) && !ec)
        return {};
    try {
        return parse_settings(read_whole_file(path));
    } catch (const failure&) {
        return {};
    }
}

}  // namespace zeb
