#include "cli/cli_commands.h"

#include "opendata/airport_data.h"
#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/failure.h"
#include "platform/file_io.h"
#include "checks/project_checks.h"
#include "formats/project_file.h"
#include "edit/session.h"
#include "formats/dat_reader.h"
#include "scenery/save_pipeline.h"
#include "scenery/scasm_source.h"
#include "base/text.h"

#include <cctype>
#include <cstdio>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zeb {
namespace {

constexpr const char* usage_text =
    "usage: zebrune-cli source PROJECT.ZEB [--credits TEXT]\n"
    "       zebrune-cli project PROJECT.ZEB\n"
    "       zebrune-cli dat FILE.DAT\n"
    "       zebrune-cli build PROJECT.ZEB [--scenery DIR] [--credits TEXT]\n"
    "       (an option may be written --scenery=DIR; after -- a file name may start with -)\n"
    "       zebrune-cli check PROJECT.ZEB\n"
    "       zebrune-cli import PROJECT.ZEB --data DIR IDENT...\n"
    "       zebrune-cli find --data DIR TEXT\n";

struct command_line {
    std::string command;
    std::string file;
    std::map<std::string, std::string> options;
};

// Parses "COMMAND FILE [--name VALUE | --name=VALUE]..." with the options a
// command allows; a value may start with "-". After "--" no option
// follows, so the file may start with "-" too.
std::optional<command_line> parse(const std::vector<std::string>& args,
                                  const std::map<std::string, std::vector<std::string>>& allowed)
{
    if (args.empty())
        return std::nullopt;
    command_line line{args[0], {}, {}};
    const auto known = allowed.find(line.command);
    if (known == allowed.end())
        return std::nullopt;
    bool options_end = false;
    bool have_file = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!options_end && word == "--") {
            options_end = true;
            continue;
        }
        if (options_end || word.rfind("--", 0) != 0) {
            if (have_file)
                return std::nullopt;
            line.file = word;
            have_file = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        bool ok = false;
        for (const std::string& option : known->second)
            ok = ok || option == name;
        if (!ok)
            return std::nullopt;
        if (equals != std::string::npos) {
            line.options[name.substr(2)] = word.substr(equals + 1);
        } else {
            if (i + 1 >= args.size())
                return std::nullopt;
            line.options[name.substr(2)] = args[++i];
        }
    }
    if (!have_file)
        return std::nullopt;
    return line;
}

// The messages of the program for the terminal: UTF-8, LF line ends.
std::string terminal_text(const std::string& cp1252)
{
    std::string text = cp1252_to_utf8(cp1252);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

bool load_project(session& s, const std::string& file, std::ostream& err)
{
    try {
        read_project_file(s.table, fs::path(file));
        return true;
    } catch (const failure& f) {
        err << terminal_text(report_error_text(f)) << '\n';
        return false;
    }
}

// The build steps of a save, without windows: prints the warning list and
// the messages a save would show; succeeds only when the compile did.
int build(session& s, const command_line& line, std::ostream& out, std::ostream& err)
{
    s.settings = read_settings_if_present(s.folders.settings);
    if (const auto scenery = line.options.find("scenery"); scenery != line.options.end())
        s.settings.scenery_folder = scenery->second;
    if (const auto credits = line.options.find("credits"); credits != line.options.end())
        s.settings.credits = utf8_to_cp1252(credits->second);
    const std::string title = ascii_uppered(fs::path(line.file).filename().string());
    // The BGL takes its name from the project's: NAME.ZEB gives NAME.bgl.
    if (title.size() <= 4 || title.substr(title.size() - 4) != ".ZEB" || title.front() == '.') {
        err << "zebrune-cli: " << line.file << " is no project file name: NAME.ZEB expected\n";
        return 2;
    }
    try {
        killl(s);
        lock_patience patience;
        patience.waiting = [&err](const std::string& text) { err << terminal_text(text) << std::endl; };
        const build_outcome outcome = build_scenery(s, title, patience);
        killl(s);
        for (const std::string& warning : outcome.warning_list)
            out << "Warning: " << terminal_text(warning) << '\n';
        if (!outcome.folder_problem.empty())
            err << terminal_text(outcome.folder_problem) << " Choose one in zeb.ini or with --scenery DIR.\n";
        for (const save_message& m : outcome.messages)
            err << terminal_text(m.text) << '\n';
        if (outcome.compiled)
            out << "Built " << outcome.bgl_path.string() << '\n';
        return outcome.compiled ? 0 : 1;
    } catch (const failure& f) {
        killl(s);
        err << terminal_text(report_error_text(f)) << '\n';
        return 1;
    }
}

// "import PROJECT --data DIR IDENT..." and "find --data DIR TEXT".
struct data_command {
    std::string project;
    std::string data;
    std::vector<std::string> words;
};

std::optional<data_command> parse_data_command(const std::vector<std::string>& args)
{
    data_command c;
    std::size_t i = 1;
    if (args[0] == "import") {
        if (args.size() < 2 || args[1].rfind("--", 0) == 0)
            return std::nullopt;
        c.project = args[1];
        i = 2;
    }
    if (i + 1 >= args.size() || args[i] != "--data")
        return std::nullopt;
    c.data = args[i + 1];
    c.words.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 2, args.end());
    if (c.words.empty() || (args[0] == "find" && c.words.size() != 1))
        return std::nullopt;
    return c;
}

// Outside text for the terminal: control characters shown as \xNN (and
// \u2028, \u2029), so that data cannot move the cursor or colour the
// terminal.
std::string shown(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        char escaped[8];
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80
                   && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(utf8[++i]));
            out += escaped;
        } else if (utf8.substr(i, 3) == "\xE2\x80\xA8" || utf8.substr(i, 3) == "\xE2\x80\xA9") {
            out += utf8[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

void report_reading_problems(const airport_data& data, std::ostream& err)
{
    for (const std::string& problem : data.reading_problems())
        err << "zebrune-cli: " << shown(problem) << '\n';
}

// The open data of a folder, with what its reading skipped on `err`; or
// nothing, the reason said on `err`.
std::unique_ptr<airport_data> read_open_data(const std::string& folder, std::ostream& err)
{
    try {
        auto data = std::make_unique<airport_data>(fs::path(folder));
        report_reading_problems(*data, err);
        return data;
    } catch (const failure& f) {
        err << terminal_text(f.detail().empty() ? f.description() : f.detail()) << '\n';
        return nullptr;
    }
}

int find_airports(const data_command& c, std::ostream& out, std::ostream& err)
{
    const std::unique_ptr<airport_data> data = read_open_data(c.data, err);
    if (!data)
        return 1;
    for (const airport_data::listed& l : data->find(c.words[0], false))
        out << shown(l.ident) << "  " << shown(l.name) << ", " << shown(l.city.empty() ? l.name : l.city) << ", "
            << shown(l.country) << " (" << l.runways << (l.runways == 1 ? " runway, " : " runways, ") << shown(l.type)
            << ")\n";
    return 0;
}

// Adds the airports to the first free slots of the project file, all or
// none: an ident not found or a full table changes nothing.
int import_airports(const data_command& c, const program_folders& folders, std::ostream& out, std::ostream& err)
{
    session s(folders);
    std::error_code ec;
    if (fs::exists(c.project, ec) && !load_project(s, c.project, err))
        return 1;
    const std::unique_ptr<airport_data> open_data = read_open_data(c.data, err);
    if (!open_data)
        return 1;
    const airport_data& data = *open_data;
    try {
        std::vector<std::string> lines;
        for (const std::string& ident : c.words) {
            const auto row = data.row_of(ident);
            if (!row) {
                err << "zebrune-cli: no airport " << ident << " in " << c.data << "; nothing was changed\n";
                return 1;
            }
            const int slot = s.table.first_free_airport();
            if (slot == 0) {
                err << "zebrune-cli: the table is full (75 airports); nothing was changed\n";
                return 1;
            }
            const airport_data::import_result result = data.import(*row);
            s.table.airport(slot) = result.airport;
            std::string line = "A" + zero_padded(slot, 2) + " " + ident + " " + terminal_text(result.airport.description)
                + ": " + std::to_string(result.setup_locations) + " setup location"
                + (result.setup_locations == 1 ? "" : "s");
            for (const auto& [heading, items] : airport_data::sections(result))
                for (std::size_t i = 0; i < items->size(); ++i)
                    line += (i == 0 ? "; " + ascii_lowered(heading) + ": " : ", ") + terminal_text((*items)[i]);
            lines.push_back(line);
        }
        write_project_file(s.table, fs::path(c.project));
        for (const std::string& line : lines)
            out << line << '\n';
        return 0;
    } catch (const failure& f) {
        err << terminal_text(report_error_text(f)) << '\n';
        return 1;
    }
}

}  // namespace

int run_cli(const std::vector<std::string>& args, const program_folders& folders, std::ostream& out,
            std::ostream& err)
{
    const std::map<std::string, std::vector<std::string>> allowed = {
        {"source", {"--credits"}},
        {"project", {}},
        {"dat", {}},
        {"build", {"--scenery", "--credits"}},
        {"check", {}},
    };
    if (!args.empty() && (args[0] == "import" || args[0] == "find")) {
        const std::optional<data_command> c = parse_data_command(args);
        if (!c) {
            err << usage_text;
            return 2;
        }
        return args[0] == "find" ? find_airports(*c, out, err) : import_airports(*c, folders, out, err);
    }
    const std::optional<command_line> line = parse(args, allowed);
    if (!line) {
        err << usage_text;
        return 2;
    }
    session s(folders);
    if (line->command == "dat") {
        const dat_reading reading = read_dat_file(fs::path(line->file));
        if (!reading.ok) {
            err << terminal_text(reading.message) << '\n'
                << terminal_text(invalid_format_message(path_text(fs::path(line->file)))) << '\n';
            return 1;
        }
        // What the window keeps: the transfer slot's fixed-width texts.
        airport_entry& transfer = s.table.transfer();
        transfer.latitude = reading.latitude;
        transfer.longitude = reading.longitude;
        out << transfer.latitude.str() << '\n' << transfer.longitude.str() << '\n';
        return 0;
    }
    if (!load_project(s, line->file, err))
        return 1;
    if (line->command == "build")
        return build(s, *line, out, err);
    if (line->command == "check") {
        // One line per finding; an error makes the status 1.
        bool any_error = false;
        for (const finding& f : check_project(s.table)) {
            out << terminal_text(finding_line(f)) << '\n';
            any_error = any_error || f.severity == severity::error;
        }
        return any_error ? 1 : 0;
    }
    if (line->command == "project") {
        out << project_file_text(s.table);
        return 0;
    }
    const auto credits = line->options.find("credits");
    const std::string credit_text = credits != line->options.end()
        ? utf8_to_cp1252(credits->second)
        : read_settings_if_present(folders.settings).credits;
    out << make_scasm_source(s.table, credit_text).text;
    return 0;
}

}  // namespace zeb
