#pragma once
// A text field of fixed width N: a shorter text is filled with blanks on
// the right, a longer one keeps its first N characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace zeb {

template <std::size_t N>
class fixed_text {
public:
    fixed_text() : text_(N, ' ') {}
    // Made at its width at once and the text copied in: a table of slots
    // makes thousands of these.
    fixed_text(std::string_view value) : text_(N, ' ') { value.substr(0, N).copy(text_.data(), N); }  // NOLINT: stores by the rule
    fixed_text(const char* value) : fixed_text(std::string_view(value)) {}

    fixed_text& operator=(std::string_view value)
    {
        text_.assign(value.substr(0, N));
        text_.resize(N, ' ');
        return *this;
    }
    fixed_text& operator=(const char* value) { return *this = std::string_view(value); }
    fixed_text& operator=(const std::string& value) { return *this = std::string_view(value); }

    const std::string& str() const { return text_; }
    operator std::string_view() const { return text_; }  // NOLINT: reads all N characters
    char operator[](std::size_t i) const { return text_[i]; }
    static constexpr std::size_t width = N;

    friend bool operator==(const fixed_text& a, const fixed_text& b) = default;

private:
    std::string text_;
};

}  // namespace zeb
