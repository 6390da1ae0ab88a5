#include "geo/typed_position.h"

#include "base/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zeb {
namespace {

struct token {
    enum { number, hemisphere, comma } kind = number;
    double value = 0;
    bool fraction = false;  // the number has decimals
    bool negative = false;
    char letter = 0;  // N, S, E or W
};

// Marks of degrees, minutes and seconds, in UTF-8: they only part numbers.
constexpr std::array<std::string_view, 8> unit_marks = {"\xC2\xB0", "\xC2\xBA", "'", "\xE2\x80\x99", "\xE2\x80\xB2",
                                                        "\"", "\xE2\x80\x9D", "\xE2\x80\xB3"};

bool is_digit_at(std::string_view text, std::size_t at)
{
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of a sign and the number after it at `at`, or 0 when none starts there.
std::size_t sign_length(std::string_view text, std::size_t at)
{
    const bool minus_sign = text.substr(at, 3) == "\xE2\x88\x92";
    const std::size_t sign = minus_sign ? 3 : (text[at] == '-' || text[at] == '+') ? 1 : 0;
    if (sign == 0)
        return is_digit_at(text, at) || (text[at] == '.' && is_digit_at(text, at + 1)) ? 0 : std::string::npos;
    const std::size_t after = at + sign;
    return is_digit_at(text, after) || (after < text.size() && text[after] == '.') ? sign : std::string::npos;
}

// Reads the number at `at`; false with the problem when it has two points.
bool read_number(std::string_view text, std::size_t& at, std::size_t sign, std::vector<token>& tokens,
                 std::string& problem)
{
    token t;
    t.negative = sign > 0 && text[at] != '+';
    at += sign;
    const std::size_t start = at;
    while (is_digit_at(text, at) || (at < text.size() && text[at] == '.'))
        ++at;
    const std::string_view digits = text.substr(start, at - start);
    if (digits.find('.') != digits.rfind('.')) {
        problem = "\"" + std::string(digits) + "\" is no number";
        return false;
    }
    t.fraction = digits.find('.') != std::string_view::npos;
    t.value = text_value(digits);
    tokens.push_back(t);
    // This program's own texts part the fields with d and m.
    if (at < text.size() && (text[at] == 'd' || text[at] == 'm'))
        ++at;
    return true;
}

// The length of what only parts numbers at `at`: blanks and the marks of
// degrees, minutes and seconds; 0 for none.
std::size_t separator_length(std::string_view text, std::size_t at)
{
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        return 1;
    for (const std::string_view m : unit_marks)
        if (text.substr(at, m.size()) == m)
            return m.size();
    return 0;
}

std::optional<std::vector<token>> tokens_of(std::string_view text, std::string& problem)
{
    std::vector<token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (const std::size_t sign = sign_length(text, i); sign != std::string::npos) {
            if (!read_number(text, i, sign, tokens, problem))
                return std::nullopt;
            continue;
        }
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        const bool letter_alone = i + 1 >= text.size() || !is_letter(text[i + 1]);
        if ((upper == 'N' || upper == 'S' || upper == 'E' || upper == 'W') && letter_alone) {
            tokens.push_back({token::hemisphere, 0, false, false, upper});
            ++i;
        } else if (c == ',' || c == ';' || c == '/') {
            tokens.push_back({token::comma, 0, false, false, 0});
            ++i;
        } else if (const std::size_t length = separator_length(text, i); length > 0) {
            i += length;
        } else {
            std::size_t character = 1;
            while (i + character < text.size() && (static_cast<unsigned char>(text[i + character]) & 0xC0) == 0x80)
                ++character;
            problem = "\"" + std::string(text.substr(i, character)) + "\" is no part of a position";
            return std::nullopt;
        }
    }
    return tokens;
}

struct part {
    std::vector<token> numbers;
    char letter = 0;
};

// The degrees of one part: degrees, minutes and seconds, only the last
// with decimals.
std::optional<double> degrees_of(const part& p, std::string& problem)
{
    if (p.numbers.empty() || p.numbers.size() > 3) {
        problem = "each half of a position is degrees, minutes and seconds at most";
        return std::nullopt;
    }
    double degrees = 0;
    double scale = 1;
    for (std::size_t k = 0; k < p.numbers.size(); ++k) {
        const token& n = p.numbers[k];
        if (k + 1 < p.numbers.size() && n.fraction) {
            problem = "only the last of degrees, minutes and seconds may have decimals";
            return std::nullopt;
        }
        if (k > 0 && (n.negative || n.value >= 60)) {
            problem = k == 1 ? "minutes run from 0 to 59" : "seconds run from 0 to 59";
            return std::nullopt;
        }
        degrees += n.value / scale;
        scale *= 60;
    }
    if (p.numbers.front().negative) {
        if (p.letter != 0) {
            problem = "a half with N, S, E or W takes no minus sign";
            return std::nullopt;
        }
        degrees = -degrees;
    }
    if (p.letter == 'S' || p.letter == 'W')
        degrees = -degrees;
    return degrees;
}

// The halves of tokens with hemisphere letters, before or after their numbers.
std::optional<std::vector<part>> parts_by_letters(const std::vector<token>& tokens, std::string& problem)
{
    std::vector<part> parts;
    const auto first = std::find_if(tokens.begin(), tokens.end(), [](const token& t) { return t.kind != token::comma; });
    const bool letters_first = first != tokens.end() && first->kind == token::hemisphere;
    part current;
    for (const token& t : tokens) {
        if (t.kind == token::number)
            current.numbers.push_back(t);
        if (t.kind != token::hemisphere)
            continue;
        if (!letters_first) {
            current.letter = t.letter;
            parts.push_back(current);
            current = {};
            continue;
        }
        if (current.letter != 0 || !current.numbers.empty())
            parts.push_back(current);
        current = {{}, t.letter};
    }
    if (letters_first) {
        parts.push_back(current);
    } else if (!current.numbers.empty()) {
        problem = "the numbers after the last of N, S, E and W belong to no half";
        return std::nullopt;
    }
    return parts;
}

// The halves of tokens without letters: at a comma, or half the numbers each.
std::vector<part> parts_by_place(const std::vector<token>& tokens)
{
    std::vector<std::vector<token>> groups(1);
    for (const token& t : tokens) {
        if (t.kind == token::comma)
            groups.emplace_back();
        else
            groups.back().push_back(t);
    }
    if (groups.size() == 2)
        return {{groups[0], 0}, {groups[1], 0}};
    if (groups.size() == 1 && groups[0].size() % 2 == 0 && !groups[0].empty()) {
        const auto half = static_cast<std::ptrdiff_t>(groups[0].size() / 2);
        return {{{groups[0].begin(), groups[0].begin() + half}, 0}, {{groups[0].begin() + half, groups[0].end()}, 0}};
    }
    return {};
}

// The two halves of the tokens: by their hemisphere letters, else at a
// comma, else half the numbers each.
std::optional<std::array<part, 2>> halves_of(const std::vector<token>& tokens, std::string& problem)
{
    const bool lettered =
        std::any_of(tokens.begin(), tokens.end(), [](const token& t) { return t.kind == token::hemisphere; });
    std::vector<part> parts;
    if (lettered) {
        auto found = parts_by_letters(tokens, problem);
        if (!found)
            return std::nullopt;
        parts = std::move(*found);
    } else {
        parts = parts_by_place(tokens);
    }
    if (parts.size() != 2) {
        problem = "a position has two halves, the latitude and the longitude";
        return std::nullopt;
    }
    return std::array<part, 2>{parts[0], parts[1]};
}

}  // namespace

typed_position read_typed_position(std::string_view text)
{
    typed_position read;
    const auto tokens = tokens_of(text, read.problem);
    if (!tokens)
        return read;
    if (tokens->empty()) {
        read.problem = "there is no position in the text";
        return read;
    }
    auto halves = halves_of(*tokens, read.problem);
    if (!halves)
        return read;
    auto is_longitude = [](char letter) { return letter == 'E' || letter == 'W'; };
    if (is_longitude((*halves)[0].letter) || ((*halves)[1].letter == 'N' || (*halves)[1].letter == 'S'))
        std::swap((*halves)[0], (*halves)[1]);
    if (is_longitude((*halves)[0].letter) || (*halves)[1].letter == 'N' || (*halves)[1].letter == 'S') {
        read.problem = "one half is the latitude (N or S), the other the longitude (E or W)";
        return read;
    }
    const auto latitude = degrees_of((*halves)[0], read.problem);
    const auto longitude = latitude ? degrees_of((*halves)[1], read.problem) : std::nullopt;
    if (!latitude || !longitude)
        return read;
    if (std::fabs(*latitude) > 90) {
        read.problem = "a latitude lies within 90 degrees of the equator";
        return read;
    }
    if (std::fabs(*longitude) > 180) {
        read.problem = "a longitude lies within 180 degrees of Greenwich";
        return read;
    }
    read.position = geo_position{*latitude, *longitude};
    return read;
}

}  // namespace zeb
