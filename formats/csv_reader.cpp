#include "formats/csv_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zeb {

namespace {

// A file whose lines end at CR alone (no LF anywhere) is read with LF.
std::string with_line_feeds(std::string bytes)
{
    if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return c == '\n'; }))
        std::replace(bytes.begin(), bytes.end(), '\r', '\n');
    return bytes;
}

}  // namespace

csv_file::csv_file(std::string bytes) : bytes_(std::make_unique<const std::string>(with_line_feeds(std::move(bytes))))
{
    const std::string_view all = *bytes_;
    std::string_view text = all;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::size_t base = static_cast<std::size_t>(text.data() - all.data());
    // The fields of a record go straight into the store; a record of the
    // wrong width is taken out again. The header's become views.
    std::size_t record_start = 0;
    std::size_t record_offset = 0;  // where the record being read starts in the text
    bool first = true;
    auto line_of = [&text](std::size_t offset) {
        return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    };
    auto end_record = [&] {
        const std::size_t count = fields_.size() - record_start;
        if (first) {
            for (std::size_t k = 0; k < count; ++k) {
                const span s = fields_[k];
                header_.emplace_back(s.offset & in_store ? std::string_view(undoubled_).substr(s.offset & ~in_store, s.size)
                                                         : all.substr(s.offset, s.size));
            }
            fields_.clear();
            first = false;
            if (header_.size() > max_columns)
                throw std::runtime_error("its header has " + std::to_string(header_.size()) + " columns, more than the "
                                         + std::to_string(max_columns) + " a file may have here");
            // About as many fields as the lines hold, so the store grows
            // once; never more than the bytes could hold (a field takes at
            // least its separator).
            std::size_t lines = 1;
            for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(text.data() + text.size() - p)))) != nullptr; ++p)
                ++lines;
            fields_.reserve(std::min(lines * header_.size(), text.size() / 2 + header_.size()));
        } else if (count != header_.size()) {
            if (!(count == 1 && fields_.back().size == 0)) {  // an empty line is no record
                if (malformed_++ == 0)
                    first_malformed_line_ = line_of(record_offset);
            }
            fields_.resize(record_start);
        }
        record_start = fields_.size();
    };
    auto here = [&](std::size_t at, std::size_t size) {
        return span{static_cast<std::uint32_t>(base + at), static_cast<std::uint32_t>(size)};
    };
    std::size_t i = 0;
    std::size_t line_end = std::string_view::npos;  // the end of the line being read, once known
    while (i < text.size()) {
        if (text[i] == '"') {
            std::size_t j = i + 1;
            bool doubled = false;
            for (;;) {
                const std::size_t quote = text.find('"', j);
                if (quote == std::string_view::npos) {
                    // The quote never closes: the field takes the rest of
                    // the file, which is said, never silently dropped.
                    unclosed_quote_line_ = line_of(i);
                    swallowed_lines_ = static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), '\n'));
                    j = text.size();
                    break;
                }
                if (quote + 1 < text.size() && text[quote + 1] == '"') {
                    doubled = true;
                    j = quote + 2;
                    continue;
                }
                j = quote;
                break;
            }
            const std::string_view field = text.substr(i + 1, j - (i + 1));
            if (doubled) {
                const std::size_t start = undoubled_.size();
                for (std::size_t k = 0; k < field.size(); ++k) {
                    undoubled_ += field[k];
                    if (field[k] == '"' && k + 1 < field.size() && field[k + 1] == '"')
                        ++k;
                }
                fields_.push_back({static_cast<std::uint32_t>(start) | in_store,
                                  static_cast<std::uint32_t>(undoubled_.size() - start)});
            } else {
                fields_.push_back(here(i + 1, field.size()));
            }
            i = j + 1;
            // Anything up to the separator after the closing quote is dropped.
            while (i < text.size() && text[i] != ',' && text[i] != '\n')
                ++i;
        } else {
            // The field ends at the next comma of its line, or the line's end.
            if (line_end < i || line_end == std::string_view::npos) {
                const void* nl = std::memchr(text.data() + i, '\n', text.size() - i);
                line_end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
            }
            const void* comma = std::memchr(text.data() + i, ',', line_end - i);
            const std::size_t j = comma ? static_cast<std::size_t>(static_cast<const char*>(comma) - text.data()) : line_end;
            std::size_t size = j - i;
            if (size > 0 && text[j - 1] == '\r' && (j == text.size() || text[j] == '\n'))
                --size;
            fields_.push_back(here(i, size));
            i = j;
        }
        if (i >= text.size()) {
            end_record();
            break;
        }
        if (text[i] == ',') {
            ++i;
            if (i == text.size()) {
                fields_.push_back(here(i, 0));
                end_record();
            }
        } else {  // '\n'
            ++i;
            end_record();
            record_offset = i;
        }
    }
}

std::string_view csv_file::field(std::size_t row, std::size_t column) const
{
    const span s = fields_[row * header_.size() + column];
    return s.offset & in_store ? std::string_view(undoubled_).substr(s.offset & ~in_store, s.size)
                               : std::string_view(*bytes_).substr(s.offset, s.size);
}

int csv_file::column(std::string_view name) const
{
    for (std::size_t c = 0; c < header_.size(); ++c)
        if (header_[c] == name)
            return static_cast<int>(c);
    return -1;
}

}  // namespace zeb
