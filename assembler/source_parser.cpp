// The parse of a whole source: in one pass, or in parts read side by side
// and joined; and the texts of its errors.
#include "assembler/source_parser.h"
#include "assembler/part_parser.h"

#include "assembler/source_parts.h"
#include "base/side_by_side.h"
#include "platform/processors.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

namespace zeb::scasm {

namespace {

std::string without_controls(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

std::string error_text(const source_error& error)
{
    std::string text = "Line " + std::to_string(error.line) + ": ";
    if (!error.command.empty())
        text += error.command + ": ";
    text += error.cause;
    return without_controls(text);
}

std::string error_log_line(const source_error& error)
{
    const std::string text = error_text(error);
    return error.quoted.empty() ? text : text + "; the line reads: " + without_controls(error.quoted);
}

assembly parse_source(std::string_view source, const progress_report& progress)
{
    return parser(source, progress).run();
}

std::optional<assembly> parse_source_in_parts(std::string_view source, const progress_report& progress,
                                              std::size_t parts)
{
    if (parts == 0) {
        // The least worth a thread of its own. Below it the source is read in
        // one pass without asking how many processors there are: that asks
        // the system for the process's control group and mounts.
        constexpr std::size_t part_size = 1 << 20;
        parts = source.size() < part_size ? 1 : std::min(threads_at_once(16), source.size() / part_size);
    }
    const std::vector<part_start> starts = part_starts(source, parts);
    if (starts.size() < 2) {
        // One pass, which looks for NUL bytes as it goes.
        parser whole(source, progress, source_part{0, std::string_view::npos, false, false, nullptr, true});
        whole.read_commands();
        if (whole.holds_nul())
            return std::nullopt;
        whole.finish();
        return whole.take_result();
    }

    std::atomic<bool> given_up = false;
    std::vector<std::unique_ptr<parser>> parsers;
    parsers.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t stop = i + 1 < starts.size() ? starts[i + 1].at : std::string_view::npos;
        parsers.push_back(std::make_unique<parser>(
            source, progress, source_part{starts[i].at, stop, i > 0, starts[i].in_name_list, &given_up, true}));
    }
    std::vector<std::future<void>> reading;
    reading.reserve(parsers.size());
    for (const std::unique_ptr<parser>& p : parsers)
        reading.push_back(side_by_side([&p] { p->read_commands(); }));
    for (std::future<void>& r : reading)
        r.wait();
    for (std::future<void>& r : reading)
        r.get();  // what a part threw, such as running out of memory

    std::vector<std::size_t> entries_to_come(parsers.size() + 1, 0);
    for (std::size_t i = parsers.size(); i-- > 0;)
        entries_to_come[i] = parsers[i]->carried_entries() + entries_to_come[i + 1];
    parser& whole = *parsers.front();
    for (std::size_t i = 1; i < parsers.size(); ++i) {
        if (!whole.join(*parsers[i], entries_to_come[i]))
            return std::nullopt;
        parsers[i].reset();
    }
    whole.finish();
    if (!whole.result().ok())
        return std::nullopt;
    return whole.take_result();
}

}  // namespace zeb::scasm
