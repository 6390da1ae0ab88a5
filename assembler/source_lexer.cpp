#include "assembler/source_lexer.h"

#include "assembler/source_values.h"
#include "base/text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zeb::scasm {

namespace {

// The letters, digits and "_" of a keyword (ASCII only, as in the C locale).
bool is_keyword_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The bytes that end a parameter: blanks, parentheses and ";", and in a
// NameEntry the double quote too. Looked up, since every byte is asked.
struct parameter_end_table {
    std::array<bool, 256> plain{};
    std::array<bool, 256> with_quote{};
    parameter_end_table()
    {
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            plain[static_cast<std::size_t>(c)] = ch == ')' || ch == ';' || ch == '(' || is_blank(ch);
            with_quote[static_cast<std::size_t>(c)] = plain[static_cast<std::size_t>(c)] || ch == '"';
        }
    }
};
const parameter_end_table parameter_ends;

}  // namespace

int source_lexer::line_at(std::size_t position)
{
    position = std::min(position, text_.size());
    if (position > counted_to_) {
        // From line end to line end: the lines are short and many.
        const char* p = text_.data() + counted_to_;
        const char* const end = text_.data() + position;
        int lines = 0;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
            ++lines;
            ++p;
        }
        counted_line_ += lines;
        counted_to_ = position;
    }
    return counted_line_;
}

void source_lexer::skip_blanks_and_comments()
{
    while (at_ < text_.size()) {
        if (is_blank(peek())) {
            ++at_;
        } else if (peek() == ';') {
            while (at_ < text_.size() && peek() != '\n')
                ++at_;
        } else {
            break;
        }
    }
}

bool source_lexer::next_command(command& c)
{
    std::size_t start = 0;
    for (;;) {
        skip_blanks_and_comments();
        if (at_ >= text_.size() || at_ >= stop_)
            return false;
        c.line = line_at(at_);
        c.parameters.clear();
        c.raw = {};
        c.has_parentheses = false;
        start = at_;
        while (at_ < text_.size() && is_keyword_character(text_[at_]))
            ++at_;
        if (at_ != start)
            break;
        // A stray character: report it and go on after it.
        c.name = std::string(1, peek());
        ++at_;
        report_(c, "unexpected character");
    }
    c.name.assign(text_.substr(start, at_ - start));
    c.key.assign(c.name);  // in the storage the last command left
    for (char& ch : c.key)
        ch = ascii_lower(ch);
    // Blanks may stand between the keyword and its parenthesis.
    std::size_t look = at_;
    while (look < text_.size() && is_blank(text_[look]))
        ++look;
    if (look >= text_.size() || text_[look] != '(')
        return true;
    at_ = look + 1;
    c.has_parentheses = true;
    read_parameters(c);
    return true;
}

void source_lexer::read_copyright(command& c)
{
    // Everything up to the last ")" of the line that ends the command.
    std::size_t line_end = text_.find('\n', at_);
    if (line_end == std::string_view::npos)
        line_end = text_.size();
    const std::size_t close = text_.substr(0, line_end).rfind(')');
    if (close == std::string_view::npos || close < at_) {
        report_(c, "no closing parenthesis");
        at_ = line_end;
        return;
    }
    c.raw = text_.substr(at_, close - at_);
    at_ = close + 1;
}

void source_lexer::read_parameters(command& c)
{
    const std::size_t raw_start = at_;
    const std::string_view key = c.key;  // compared by size first
    if (key == "copyright") {
        read_copyright(c);
        return;
    }
    const bool quoted = key == "nameentry";
    // A parameter is a run of bytes that are none of these.
    const std::array<bool, 256>& ends = quoted ? parameter_ends.with_quote : parameter_ends.plain;
    auto in_parameter = [&ends](char ch) { return !ends[static_cast<unsigned char>(ch)]; };
    const std::size_t size = text_.size();
    while (at_ < size) {
        const char ch = text_[at_];
        if (in_parameter(ch)) {
            const std::size_t token = at_;
            while (++at_ < size && in_parameter(text_[at_])) {
            }
            c.parameters.push_back(text_.substr(token, at_ - token));
            continue;
        }
        if (ch == ')') {
            c.raw = text_.substr(raw_start, at_ - raw_start);
            ++at_;
            return;
        }
        if (ch == '"') {
            // A name runs from its first to the last double quote of the line.
            std::size_t line_end = text_.find('\n', at_);
            if (line_end == std::string_view::npos)
                line_end = size;
            const std::size_t token = at_;
            at_ = text_.substr(0, line_end).rfind('"') + 1;
            c.parameters.push_back(text_.substr(token, at_ - token));
            continue;
        }
        if (ch == ';') {
            while (at_ < size && text_[at_] != '\n')
                ++at_;
            continue;
        }
        if (ch == '(') {
            report_(c, "no closing parenthesis");
            return;
        }
        ++at_;  // a blank
    }
    report_(c, "no closing parenthesis");
}

}  // namespace zeb::scasm
