#pragma once
// A reader of comma-separated files with RFC 4180 quoting: a header row,
// then records; a field in double quotes may hold commas, line breaks and
// doubled quotes. Fields are views into the file's bytes (or into the
// reader's own store for the fields whose quotes were undoubled), so the
// file stands in memory once. A byte order mark is skipped; lines end at
// LF or CR LF.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

class csv_file {
public:
    // Reads the bytes; a record whose field count differs from the
    // header's is skipped and counted.
    explicit csv_file(std::string bytes);

    const std::vector<std::string_view>& header() const { return header_; }
    const std::vector<std::vector<std::string_view>>& rows() const { return rows_; }
    std::size_t malformed() const { return malformed_; }
    // The index of a column by its header name, or -1.
    int column(std::string_view name) const;

private:
    std::unique_ptr<const std::string> bytes_;  // fixed in place: the views point into it
    std::deque<std::string> undoubled_;
    std::vector<std::string_view> header_;
    std::vector<std::vector<std::string_view>> rows_;
    std::size_t malformed_ = 0;
};

}  // namespace zeb
