#pragma once
// Failures that reach the user carry a number of the classic run-time
// numbering and its description.

#include <stdexcept>
#include <string>

namespace zeb {

enum failure_number : int {
    invalid_call = 5,
    overflow = 6,
    out_of_memory = 7,
    subscript_out_of_range = 9,
    type_mismatch = 13,
    bad_file_name = 52,
    file_not_found = 53,
    disk_full = 61,
    input_past_end = 62,
    path_file_access = 75,
    path_not_found = 76,
};

// The description of a failure number ("File not found" for 53).
std::string failure_description(int number);

class failure : public std::runtime_error {
public:
    explicit failure(int number);
    // With a detail that names what went wrong ("/x is not a regular file").
    failure(int number, std::string detail);
    int number() const { return number_; }
    std::string description() const { return failure_description(number_); }
    const std::string& detail() const { return detail_; }
    // What a line of a message says of it: the detail, or else the description.
    std::string said() const { return detail_.empty() ? description() : detail_; }

private:
    int number_;
    std::string detail_;
};

// The text of the general error box: the description, its detail when it
// has one, and the number.
std::string report_error_text(const failure& f);

}  // namespace zeb
