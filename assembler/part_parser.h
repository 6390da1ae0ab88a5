#pragma once
// The parser of one part of a scenery source: the commands of the
// language, one function each, and the joining of parts read side by side
// into the one model a single pass would give. Inside the assembler only.

#include "assembler/source_lexer.h"
#include "assembler/source_parser.h"
#include "assembler/source_values.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zeb::scasm {

// The part of a source that one parser reads: the commands that start
// from `begin` up to `stop`. A part after the first continues a source
// whose Header came before it, with a NameList open or else no block.
struct source_part {
    std::size_t begin = 0;
    std::size_t stop = std::string_view::npos;
    bool continuing = false;
    bool in_name_list = false;
    // Set by any part that meets an error, which ends the reading of all.
    std::atomic<bool>* given_up = nullptr;
    // Whether the part looks for NUL bytes in its share as it reads, which
    // make it no source (a part read side by side always does).
    bool looks_for_nul = false;
};

class parser {
public:
    parser(std::string_view source, const progress_report& progress, const source_part& part = {})
        : lexer_(source, part.begin, part.stop,
                 [this](const command& c, std::string cause) { error(c, std::move(cause)); }),
          progress_(progress), part_(part), header_seen_(part.continuing), any_command_(part.continuing)
    {
        if (part.in_name_list) {
            // Its entries join the list the part before left open.
            result_.model.name_lists.emplace_back();
            open_list_ = 0;
        }
    }
    parser(const parser&) = delete;
    parser& operator=(const parser&) = delete;

    assembly run()
    {
        read_commands();
        finish();
        return std::move(result_);
    }
    // Reads the part's commands.
    void read_commands();
    // Takes in what the part after this one read; false when the two do
    // not join up as one pass would have read them. `entries_to_come`: the
    // name entries that this and the later parts carry into the list left
    // open before them, so that the list makes room for them once.
    bool join(parser& next, std::size_t entries_to_come);
    // Whether the part's share holds a NUL byte (when it looks for them).
    bool holds_nul() const { return holds_nul_; }
    // The name entries this part carries into the list left open before it.
    std::size_t carried_entries() const
    {
        return part_.in_name_list ? result_.model.name_lists.front().entries.size() : 0;
    }
    // The checks at the end of the source, and the box of the header.
    void finish();
    const assembly& result() const { return result_; }
    assembly take_result() { return std::move(result_); }

private:
    source_lexer lexer_;
    const progress_report& progress_;
    source_part part_;
    std::size_t end_ = 0;  // where the command after the part's last starts
    bool holds_nul_ = false;  // a part that is no source, since it holds a NUL byte
    std::size_t nul_checked_ = 0;  // the share is free of NUL bytes up to here
    assembly result_;
    bool too_many_errors_ = false;
    bool words_given_ = false;

    // Where the commands stand while the source is read.
    bool header_seen_;
    bool any_command_;
    std::optional<std::size_t> open_container_;
    int open_container_line_ = 0;
    // The records of the open container, moved into it when it closes, so
    // that it holds them at their size.
    std::vector<record> open_records_;
    std::optional<std::size_t> open_list_;
    int open_list_line_ = 0;
    std::unordered_set<std::uint32_t> container_numbers_;
    struct airport_reference {
        int line;
        std::uint32_t number;
    };
    std::vector<airport_reference> airport_references_;

    // Degrees for the box of the header.
    double header_lat_[2] = {0, 0};
    double header_lon_[2] = {0, 0};
    // The extremes of the positions, kept as they come.
    struct extremes {
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -std::numeric_limits<double>::infinity();
        void take(double v)
        {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        void take(const extremes& other)
        {
            lowest = std::min(lowest, other.lowest);
            highest = std::max(highest, other.highest);
        }
    };
    extremes position_lats_;
    extremes position_lons_;
    // Bounds given as they stand in the file, in place of the box.
    std::optional<std::array<std::uint32_t, 4>> fixed_bounds_;

    // Looks for NUL bytes in the share up to `to`, ahead of any memory given back.
    void look_for_nul(std::size_t to);
    void error(const command& c, std::string cause)
    {
        constexpr std::size_t quoted_width = 120;
        std::string quoted = c.name;
        if (c.has_parentheses)
            quoted += "(" + std::string(c.raw.substr(0, quoted_width)) + (c.raw.size() > quoted_width ? "..." : "") + ")";
        add_error({c.line, c.name, std::move(cause), std::move(quoted)});
    }
    void add_error(source_error e)
    {
        if (result_.errors.size() < listed_errors)
            result_.errors.push_back(std::move(e));
        else
            too_many_errors_ = true;
    }
    void handle(command& c);
    bool expect_count(const command& c, std::size_t count);
    bool in_container(const command& c);
    // Checks that the source stands outside the blocks after Header.
    bool after_header_outside_blocks(const command& c);
    // Parameter `index` as a whole number within [low, high], or an error:
    // "WHAT out of range (LOW to HIGH): TEXT" when `out_of_range` names it,
    // else "invalid WHAT "TEXT"" with `invalid`.
    std::optional<long long> whole_parameter(const command& c, std::size_t index, long long low, long long high,
                                             std::string_view invalid, std::string_view out_of_range = {});
    std::optional<std::uint32_t> hex_parameter(const command& c, std::size_t index, std::string_view what);
    void close_open_blocks();
    void close_container();
    void position_record(command& c, std::uint32_t kind);
    void name_entry(const command& c, std::uint32_t kind, std::string name);

    // One function per command of the language.
    void header(command& c);
    void lat_range(command& c);
    void copyright(command& c);
    void raw_copyright(command& c);
    void header_words(command& c);
    void header_bounds(command& c);
    void file_id(command& c);
    void container_start(command& c);
    void container_end(command& c);
    void aplocation(command& c) { position_record(c, kind_aplocation); }
    void setuploc(command& c) { position_record(c, kind_setuploc); }
    void icao_id(command& c);
    void frequency(command& c);
    void raw_record(command& c);
    void name_list_start(command& c);
    void name_list_end(command& c);
    void plain_name_entry(command& c);
    void raw_name_entry(command& c);

    using handler = void (parser::*)(command&);
    static const std::pair<std::string_view, handler> commands[];
};

}  // namespace zeb::scasm
