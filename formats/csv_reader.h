#pragma once
// A reader of comma-separated files with RFC 4180 quoting: a header row,
// then records; a field in double quotes may hold commas, line breaks and
// doubled quotes. The file stands in memory once: each field is kept as
// the place and length of its bytes (in the file, or in the reader's own
// store for the fields whose quotes were undoubled). A byte order mark is
// skipped; lines end at LF or CR LF, or at CR alone in a file without LF.
// A large file is read in parts side by side, with the result of one pass.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

class csv_file {
public:
    // The most columns a header may have.
    static constexpr std::size_t max_columns = 1000;

    // Reads the bytes; a record whose field count differs from the
    // header's is skipped and counted. Only the fields of the `wanted`
    // columns are kept (all when none is named); another column reads as
    // empty. A header of more than max_columns columns throws zeb::failure (13).
    explicit csv_file(std::string_view bytes, const std::vector<std::string_view>& wanted = {});
    // The same, reading in place the bytes of a buffer it takes.
    csv_file(std::unique_ptr<char[]> bytes, std::size_t size, const std::vector<std::string_view>& wanted = {});

    const std::vector<std::string>& header() const { return header_; }
    std::size_t row_count() const { return rows_; }
    std::string_view field(std::size_t row, std::size_t column) const;
    std::size_t malformed() const { return malformed_; }
    // The line (from 1) of the first skipped record; 0 when none was.
    std::size_t first_malformed_line() const { return first_malformed_line_; }
    // The line of a quote that never closes, and how many lines after it
    // its field took in; 0 when every quote closes.
    std::size_t unclosed_quote_line() const { return unclosed_quote_line_; }
    std::size_t swallowed_lines() const { return swallowed_lines_; }
    // The index of a column by its header name, or -1.
    int column(std::string_view name) const;

private:
    // Where a field's bytes stand; the top bit of `offset` marks the store.
    struct span {
        std::uint32_t offset;
        std::uint32_t size;
    };
    static constexpr std::uint32_t in_store = 0x80000000U;
    // What one pass over a stretch of the bytes found: its rows follow
    // those of the part before.
    struct part {
        std::vector<span> fields;  // the kept fields, row by row; undoubled ones in `undoubled`
        std::string undoubled;
        std::size_t malformed = 0;
        std::size_t first_malformed_line = 0;
        std::size_t unclosed_quote_line = 0;
        std::size_t swallowed_lines = 0;
        std::size_t stopped_at = 0;  // where in the text the pass ended
        std::size_t first_row = 0;   // the file's row of its first row
    };
    struct reading;  // one pass over the bytes
    // Reads the records after the header, a large file in parts side by side.
    void read_body(reading& header, part& head, const std::vector<std::string_view>& wanted);
    void take_parts(std::vector<part>& parts);

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::vector<std::string> header_;  // copies: the store of undoubled fields grows
    std::vector<part> parts_;          // one, or those of a large file read side by side
    std::size_t rows_ = 0;
    std::vector<int> slot_of_column_;  // a column's place in a row of a part's fields, or -1
    std::size_t kept_columns_ = 0;
    std::size_t malformed_ = 0;
    std::size_t first_malformed_line_ = 0;
    std::size_t unclosed_quote_line_ = 0;
    std::size_t swallowed_lines_ = 0;
};

}  // namespace zeb
