#include "formats/csv_reader.h"

#include "base/failure.h"

#include <algorithm>
#include <cstring>

namespace zeb {

namespace {

// A file whose lines end at CR alone (no LF anywhere) is read with LF.
std::string with_line_feeds(std::string bytes)
{
    // memchr, not std::string::find: GCC 12 warns falsely about the latter here.
    if (std::memchr(bytes.data(), '\n', bytes.size()) == nullptr)  // NOLINT(bugprone-not-null-terminated-result): a search, no copy
        std::replace(bytes.begin(), bytes.end(), '\r', '\n');
    return bytes;
}

}  // namespace

// The state of one pass over the bytes. The fields of a record go straight
// into the file's store; a record of the wrong width is taken out again.
// The header's fields become copies.
struct csv_file::reading {
    csv_file& file;
    std::string_view all;   // the bytes
    std::string_view text;  // the bytes after a byte order mark
    std::size_t base = 0;   // where `text` starts in `all`
    std::size_t at = 0;     // the next byte of `text` to read
    std::size_t record_start = 0;   // the record's first field in the store
    std::size_t record_offset = 0;  // where the record being read starts in `text`
    std::size_t line_end = std::string_view::npos;  // the end of the line being read, once known
    bool first = true;

    std::size_t line_of(std::size_t offset) const
    {
        return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    }

    span here(std::size_t from, std::size_t size) const
    {
        return span{static_cast<std::uint32_t>(base + from), static_cast<std::uint32_t>(size)};
    }

    std::string_view view(span s) const
    {
        return s.offset & in_store ? std::string_view(file.undoubled_).substr(s.offset & ~in_store, s.size)
                                   : all.substr(s.offset, s.size);
    }

    void take_header()
    {
        for (const span s : file.fields_)
            file.header_.emplace_back(view(s));
        file.fields_.clear();
        first = false;
        if (file.header_.size() > max_columns)
            throw failure(type_mismatch, "its header has " + std::to_string(file.header_.size()) + " columns, more than the "
                                     + std::to_string(max_columns) + " a file may have here");
        // About as many fields as the lines hold, so the store grows once;
        // never more than the bytes could hold (a field takes at least its
        // separator).
        std::size_t lines = 1;  // memchr is far faster than a byte loop here
        for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(text.data() + text.size() - p)))) != nullptr; ++p)
            ++lines;
        file.fields_.reserve(std::min(lines * file.header_.size(), text.size() / 2 + file.header_.size()));
    }

    void end_record()
    {
        const std::size_t count = file.fields_.size() - record_start;
        if (first) {
            take_header();
        } else if (count != file.header_.size()) {
            const bool empty_line = count == 1 && file.fields_.back().size == 0;
            if (!empty_line && file.malformed_++ == 0)
                file.first_malformed_line_ = line_of(record_offset);
            file.fields_.resize(record_start);
        }
        record_start = file.fields_.size();
    }

    // Where the quoted field that starts at `at` closes, and whether it
    // holds doubled quotes. A quote that never closes takes the rest of the
    // file, which is said, never silently dropped.
    std::size_t closing_quote(bool& doubled)
    {
        std::size_t j = at + 1;
        for (;;) {
            const std::size_t quote = text.find('"', j);
            if (quote == std::string_view::npos) {
                file.unclosed_quote_line_ = line_of(at);
                file.swallowed_lines_ = static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), '\n'));
                return text.size();
            }
            if (quote + 1 < text.size() && text[quote + 1] == '"') {
                doubled = true;
                j = quote + 2;
                continue;
            }
            return quote;
        }
    }

    void quoted_field()
    {
        bool doubled = false;
        const std::size_t close = closing_quote(doubled);
        const std::string_view field = text.substr(at + 1, close - (at + 1));
        if (doubled) {
            std::string& store = file.undoubled_;
            const std::size_t start = store.size();
            for (std::size_t k = 0; k < field.size(); ++k) {
                store += field[k];
                if (field[k] == '"' && k + 1 < field.size() && field[k + 1] == '"')
                    ++k;
            }
            file.fields_.push_back({static_cast<std::uint32_t>(start) | in_store, static_cast<std::uint32_t>(store.size() - start)});
        } else {
            file.fields_.push_back(here(at + 1, field.size()));
        }
        at = close + 1;
        // Anything up to the separator after the closing quote is dropped.
        while (at < text.size() && text[at] != ',' && text[at] != '\n')
            ++at;
    }

    // A field without quotes ends at the next comma of its line, or the
    // line's end.
    void plain_field()
    {
        if (line_end < at || line_end == std::string_view::npos) {
            const void* nl = std::memchr(text.data() + at, '\n', text.size() - at);
            line_end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
        }
        const void* comma = std::memchr(text.data() + at, ',', line_end - at);
        const std::size_t j = comma ? static_cast<std::size_t>(static_cast<const char*>(comma) - text.data()) : line_end;
        std::size_t size = j - at;
        if (size > 0 && text[j - 1] == '\r' && (j == text.size() || text[j] == '\n'))
            --size;
        file.fields_.push_back(here(at, size));
        at = j;
    }

    // What follows a field: the end of the file, a comma, or a line feed.
    // False at the end of the file.
    bool separator()
    {
        if (at >= text.size()) {
            end_record();
            return false;
        }
        ++at;
        if (text[at - 1] == '\n') {
            end_record();
            record_offset = at;
        } else if (at == text.size()) {  // a comma that ends the file: one empty field more
            file.fields_.push_back(here(at, 0));
            end_record();
        }
        return true;
    }

    void run()
    {
        while (at < text.size()) {
            if (text[at] == '"')
                quoted_field();
            else
                plain_field();
            if (!separator())
                break;
        }
    }
};

csv_file::csv_file(std::string bytes) : bytes_(std::make_unique<const std::string>(with_line_feeds(std::move(bytes))))
{
    reading r{*this, *bytes_, *bytes_};
    if (r.text.substr(0, 3) == "\xEF\xBB\xBF")
        r.text.remove_prefix(3);
    r.base = static_cast<std::size_t>(r.text.data() - r.all.data());
    r.run();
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
