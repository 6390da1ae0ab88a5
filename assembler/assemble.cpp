#include "assembler/assemble.h"

#include "assembler/bgl_dump.h"
#include "assembler/bgl_reader.h"
#include "assembler/bgl_writer.h"
#include "assembler/source_parser.h"
#include "base/failure.h"
#include "platform/file_io.h"
#include "platform/private_file_view.h"
#include "platform/program_folders.h"
#include "platform/utf8_paths.h"

#include <memory>
#include <new>
#include <optional>
#include <ostream>

namespace fs = std::filesystem;

namespace zeb::scasm {
namespace {

constexpr const char* usage_text =
    "usage: scasm SOURCE BGL [-l [LOG]]  assemble SOURCE into BGL; -l writes the log LOG\n"
    "                                  (scaerror.log in the work folder when none is named)\n"
    "       scasm [-l [LOG]] -- SOURCE BGL  the same, for files whose names start with -\n"
    "       scasm --dump FILE.BGL      print a BGL file as source commands\n";

std::string log_text(const assemble_outcome& outcome)
{
    std::string text;
    for (const std::string& line : outcome.log_lines)
        text += line + "\r\n";
    return text;
}

}  // namespace

namespace {

// A source file's text. A regular file is viewed, its pages given back as
// it is parsed; anything else is read whole, within the same limit.
class source_text {
public:
    explicit source_text(const fs::path& path) : view_(path, read_limit)
    {
        if (!view_.problem().empty()) {
            problem_ = view_.problem();
        } else if (!view_.loaded()) {
            try {
                read_ = read_whole_file(path);
            } catch (const failure& f) {
                problem_ = f.said();
            }
        }
    }
    const std::string& problem() const { return problem_; }
    std::string_view text() const { return view_.loaded() ? view_.text() : std::string_view(read_); }
    progress_report release()
    {
        return [this](std::size_t from, std::size_t to) { view_.release(from, to); };
    }
    // Whether parsing may have given back parts of the text.
    bool gave_back() const { return view_.loaded(); }
    // Whether the file became shorter while it was read.
    bool cut_short() const { return view_.cut_short(); }

private:
    private_file_view view_;
    std::string read_;
    std::string problem_;
};

// Reads and parses the source: in parts side by side, or, where those do
// not join up or hold an error, once more in one pass; a regular file is
// viewed again for that, since the parts gave back its memory. Nothing,
// with the log line, when it cannot be read or became shorter meanwhile.
std::optional<assembly> read_source(const fs::path& source, std::vector<std::string>& log_lines)
{
    auto text = std::make_unique<source_text>(source);
    for (const bool in_parts : {true, false}) {
        if (!in_parts && text->gave_back())
            text = std::make_unique<source_text>(source);
        if (!text->problem().empty()) {
            log_lines.push_back("Line 0: cannot read the source file " + path_text(source) + ": " + text->problem());
            return std::nullopt;
        }
        if (!in_parts && text->text().find('\0') != std::string_view::npos && !text->cut_short()) {
            log_lines.push_back("Line 0: " + path_text(source) + " is not a scenery source: it holds NUL bytes");
            return std::nullopt;
        }
        std::optional<assembly> a;
        if (!text->cut_short())
            a = in_parts ? parse_source_in_parts(text->text(), text->release())
                         : parse_source(text->text(), text->release());
        if (text->cut_short()) {
            log_lines.push_back("Line 0: cannot read the source file " + path_text(source) + ": " + path_text(source)
                                + " became shorter while it was read");
            return std::nullopt;
        }
        if (a)
            return a;
    }
    return std::nullopt;  // not reached: one pass always gives its reading
}

}  // namespace

assemble_outcome assemble_file(const fs::path& source, const fs::path& bgl)
{
    assemble_outcome outcome;
    try {
        // The model holds its own copies: the source is gone before the BGL is written.
        std::optional<assembly> a = read_source(source, outcome.log_lines);
        if (a) {
            for (const source_error& e : a->errors)
                outcome.log_lines.push_back(error_log_line(e));
            if (a->ok()) {
                write_bgl_file(bgl, std::move(a->model));
                outcome.ok = true;
            }
        }
    } catch (const file_held_open& f) {
        outcome.log_lines.push_back("Line 0: " + f.detail());  // the detail names the file
    } catch (const failure& f) {
        outcome.log_lines.push_back("Line 0: cannot write the BGL file " + path_text(bgl) + ": " + f.said());
    } catch (const std::bad_alloc&) {
        outcome.ok = false;
        outcome.log_lines.emplace_back("Line 0: not enough memory to assemble " + path_text(source));
    }
    outcome.log_lines.emplace_back(outcome.ok ? "Compilation status: OK" : "Compilation status: failed");
    return outcome;
}

namespace {

// "scasm --dump FILE.BGL": the file is checked whole before any of its
// source is printed; running out of memory is said with what was printed.
int dump_command(const std::string& file, std::ostream& out, std::ostream& err)
{
    bool printing = false;
    try {
        const std::string bytes = read_whole_file(path_from_utf8(file));
        const bgl_file bgl(bytes);
        if (!bgl.accepted()) {
            err << "scasm: " << file << " is damaged or no airport directory BGL file: " << bgl.problem() << '\n';
            return 1;
        }
        printing = true;
        write_dump(bgl, out);
        return 0;
    } catch (const failure& f) {
        err << "scasm: cannot read " << file << ": " << f.said() << '\n';
    } catch (const std::bad_alloc&) {
        err << "scasm: there was not enough memory to dump " << file
            << (printing ? "; the source printed is cut short\n" : "; no source was written\n");
    }
    return 1;
}

struct assemble_command {
    std::string source, bgl;
    bool with_log = false;
    std::optional<fs::path> named_log;
};

// "SOURCE BGL [-l [LOG]]" and "[-l [LOG]] -- SOURCE BGL". "-l" asks for
// the log; a path after it names the log (a save names a log of its own
// for each run). After "--" every argument is a file, even one that starts
// with "-". Nothing when the command line is bad.
std::optional<assemble_command> parse_assemble_command(const std::vector<std::string>& args)
{
    assemble_command c;
    std::vector<std::string> files;
    bool switches = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool is_switch = switches && a.size() > 1 && a[0] == '-';
        if (!is_switch) {
            files.push_back(a);
        } else if (a == "--") {
            switches = false;
        } else if (a == "-l" || a == "-L") {
            c.with_log = true;
            const std::size_t rest = args.size() - i - 1;
            if (rest > 0 && args[i + 1][0] != '-' && files.size() + rest == 3)
                c.named_log = path_from_utf8(args[++i]);
        } else {
            return std::nullopt;  // an unknown switch spoils the command line
        }
    }
    if (files.size() != 2 || files[0].empty() || files[1].empty())
        return std::nullopt;
    c.source = files[0];
    c.bgl = files[1];
    return c;
}

// Writes the log; false when it cannot be written, which is said on `err`.
bool write_log(const fs::path& log, const assemble_outcome& outcome, std::ostream& err)
{
    try {
        write_whole_file(log, log_text(outcome), durability::scratch);
        return true;
    } catch (const failure& f) {
        err << "scasm: cannot write the log " << utf8_of_path(log) << ": " << f.description()
            << (f.detail().empty() ? "" : " (" + f.detail() + ")") << '\n';
        return false;
    }
}

}  // namespace

int run_scasm(const std::vector<std::string>& all_args, const fs::path& log_folder, std::ostream& out,
              std::ostream& err)
{
    // The save pads its command line with blanks: empty arguments are dropped.
    std::vector<std::string> args;
    for (const std::string& a : all_args)
        if (a.find_first_not_of(" \t") != std::string::npos)
            args.push_back(a);

    if (args.size() == 2 && args[0] == "--dump")
        return dump_command(args[1], out, err);
    const std::optional<assemble_command> command = parse_assemble_command(args);
    if (!command) {
        err << usage_text;
        return 2;
    }
    const assemble_outcome outcome = assemble_file(path_from_utf8(command->source), path_from_utf8(command->bgl));
    const bool log_written = !command->with_log
        || write_log(command->named_log ? *command->named_log : log_folder / program_folders::log_name, outcome, err);
    for (const std::string& line : outcome.log_lines)
        (outcome.ok ? out : err) << line << '\n';
    return outcome.ok && log_written ? 0 : 1;
}

}  // namespace zeb::scasm
