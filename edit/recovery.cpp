#include "edit/recovery.h"

#include "base/failure.h"
#include "base/lines.h"
#include "formats/project_file.h"
#include "platform/file_io.h"
#include "platform/process_identity.h"

#include <algorithm>
#include <charconv>

namespace fs = std::filesystem;

namespace zeb {
namespace {

constexpr const char* recovery_prefix = "recovery-";
constexpr const char* recovery_suffix = ".ZEB";

// The note stands in lines the project reader skips ("ZZ" is no tag).
std::string note_lines(const recovery_note& note)
{
    return "ZZpid=" + std::to_string(note.pid) + "\r\nZZtitle=" + note.title + "\r\nZZpath=" + note.path
        + "\r\nZZwhen=" + std::to_string(note.when) + "\r\n";
}

template <typename Number>
Number number_of(std::string_view text)
{
    Number value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

recovery_note note_of(std::string_view bytes)
{
    recovery_note note;
    for_each_line(bytes, [&note](std::string_view line) {
        if (line.rfind("ZZpid=", 0) == 0)
            note.pid = number_of<int>(line.substr(6));
        else if (line.rfind("ZZtitle=", 0) == 0)
            note.title = line.substr(8);
        else if (line.rfind("ZZpath=", 0) == 0)
            note.path = line.substr(7);
        else if (line.rfind("ZZwhen=", 0) == 0)
            note.when = number_of<std::int64_t>(line.substr(7));
    });
    return note;
}

}  // namespace

fs::path recovery_path(const program_folders& folders, int pid)
{
    return folders.work / (recovery_prefix + std::to_string(pid) + recovery_suffix);
}

void write_recovery(const program_folders& folders, const airport_table& table, const recovery_note& note)
{
    write_whole_file(recovery_path(folders, note.pid), project_file_text(table) + note_lines(note));
}

void remove_recovery(const program_folders& folders, int pid) noexcept
{
    remove_file_quietly(recovery_path(folders, pid));
}

std::vector<found_recovery> stale_recoveries(const program_folders& folders)
{
    std::vector<found_recovery> found;
    std::error_code ec;
    for (fs::directory_iterator it(folders.work, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(recovery_prefix, 0) != 0 || !name.ends_with(recovery_suffix))
            continue;
        try {
            const std::string bytes = read_whole_file(it->path());
            found_recovery r{it->path(), note_of(bytes), {}};
            if (r.note.pid == 0 || process_is_running(r.note.pid))
                continue;
            read_project_text(r.table, bytes, name);
            found.push_back(std::move(r));
        } catch (const failure&) {
            continue;  // not ours to judge: left where it is
        }
    }
    std::sort(found.begin(), found.end(), [](const found_recovery& a, const found_recovery& b) {
        return a.note.when < b.note.when;
    });
    return found;
}

}  // namespace zeb
