#pragma once
// The lexer of the source language: commands with their parameters and
// line numbers, blanks and ";" comments skipped.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zeb::scasm {

// One command of the source, its parameters split at blanks.
struct command {
    int line = 0;
    std::string name;        // as written
    std::string key;         // lower case
    std::vector<std::string_view> parameters;  // views into the source
    std::string_view raw;    // the text between the parentheses
    bool has_parentheses = false;
};

class source_lexer {
public:
    // Told of each fault met while reading a command.
    using fault_report = std::function<void(const command&, std::string cause)>;

    source_lexer(std::string_view text, fault_report report) : text_(text), report_(std::move(report)) {}
    // Reads from `begin` the commands that start before `stop`; the lines
    // are counted from `begin`, as line 1.
    source_lexer(std::string_view text, std::size_t begin, std::size_t stop, fault_report report)
        : text_(text), report_(std::move(report)), at_(begin), stop_(stop), counted_to_(begin)
    {
    }

    // Reads the next command into `c`, reusing its storage; false at the
    // end, or where the next command starts at `stop` or after it.
    bool next_command(command& c);
    // The line of a position, counted from the last position asked for
    // (positions only move forward).
    int line_at(std::size_t position);
    // How far reading has come.
    std::size_t position() const { return at_; }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
    fault_report report_;
    std::size_t at_ = 0;
    std::size_t stop_ = std::string_view::npos;
    std::size_t counted_to_ = 0;
    int counted_line_ = 1;

    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void skip_blanks_and_comments();
    void read_parameters(command& c);
    void read_copyright(command& c);
};

}  // namespace zeb::scasm
