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

std::optional<std::vector<token>> tokens_of(std::string_view text, std::string& problem)
{
    std::vector<token> tokens;
    std::size_t i = 0;
    auto is_digit = [&text](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    while (i < text.size()) {
        const char c = text[i];
        const bool minus = text.substr(i, 3) == "\xE2\x88\x92";  // the minus sign
        if (is_digit(i) || (c == '.' && is_digit(i + 1)) || ((c == '-' || c == '+') && (is_digit(i + 1) || text[i + 1] == '.'))
            || (minus && (is_digit(i + 3) || (i + 3 < text.size() && text[i + 3] == '.')))) {
            token t;
            t.negative = c == '-' || minus;
            i += minus ? 3 : (c == '-' || c == '+') ? 1 : 0;
            const std::size_t start = i;
            while (is_digit(i) || (i < text.size() && text[i] == '.'))
                ++i;
            const std::string_view digits = text.substr(start, i - start);
            if (digits.find('.') != digits.rfind('.')) {
                problem = "\"" + std::string(digits) + "\" is no number";
                return std::nullopt;
            }
            t.fraction = digits.find('.') != std::string_view::npos;
            t.value = text_value(digits);
            tokens.push_back(t);
            // This program's own texts part the fields with d and m.
            if (i < text.size() && (text[i] == 'd' || text[i] == 'm'))
                ++i;
            continue;
        }
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        const bool letter_alone = i + 1 >= text.size() || !((text[i + 1] >= 'a' && text[i + 1] <= 'z')
                                                             || (text[i + 1] >= 'A' && text[i + 1] <= 'Z'));
        if ((upper == 'N' || upper == 'S' || upper == 'E' || upper == 'W') && letter_alone) {
            token t;
            t.kind = token::hemisphere;
            t.letter = upper;
            tokens.push_back(t);
            ++i;
            continue;
        }
        if (c == ',' || c == ';' || c == '/') {
            token t;
            t.kind = token::comma;
            tokens.push_back(t);
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        bool mark = false;
        for (const std::string_view m : unit_marks)
            if (text.substr(i, m.size()) == m) {
                i += m.size();
                mark = true;
                break;
            }
        if (mark)
            continue;
        std::size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        problem = "\"" + std::string(text.substr(i, length)) + "\" is no part of a position";
        return std::nullopt;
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

// The two halves of the tokens: by their hemisphere letters before or
// after the numbers, else at a comma, else half the numbers each.
std::optional<std::array<part, 2>> halves_of(const std::vector<token>& tokens, std::string& problem)
{
    std::vector<part> parts;
    int letters = 0;
    for (const token& t : tokens)
        letters += t.kind == token::hemisphere ? 1 : 0;
    if (letters > 0) {
        const auto first = std::find_if(tokens.begin(), tokens.end(), [](const token& t) { return t.kind != token::comma; });
        const bool letters_first = first != tokens.end() && first->kind == token::hemisphere;
        part current;
        for (const token& t : tokens) {
            if (t.kind == token::comma)
                continue;
            if (t.kind == token::number) {
                current.numbers.push_back(t);
                continue;
            }
            if (letters_first) {
                if (current.letter != 0 || !current.numbers.empty())
                    parts.push_back(current);
                current = {{}, t.letter};
            } else {
                current.letter = t.letter;
                parts.push_back(current);
                current = {};
            }
        }
        if (letters_first)
            parts.push_back(current);
        else if (!current.numbers.empty()) {
            problem = "the numbers after the last of N, S, E and W belong to no half";
            return std::nullopt;
        }
    } else {
        std::vector<std::vector<token>> groups(1);
        for (const token& t : tokens) {
            if (t.kind == token::comma)
                groups.emplace_back();
            else
                groups.back().push_back(t);
        }
        if (groups.size() == 2) {
            parts = {{groups[0], 0}, {groups[1], 0}};
        } else if (groups.size() == 1 && groups[0].size() % 2 == 0 && !groups[0].empty()) {
            const auto half = static_cast<std::ptrdiff_t>(groups[0].size() / 2);
            parts = {{{groups[0].begin(), groups[0].begin() + half}, 0}, {{groups[0].begin() + half, groups[0].end()}, 0}};
        }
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
