#include "base/failure.h"

namespace zeb {

std::string failure_description(int number)
{
    switch (number) {
    case invalid_call: return "Invalid procedure call or argument";
    case overflow: return "Overflow";
    case out_of_memory: return "Out of memory";
    case subscript_out_of_range: return "Subscript out of range";
    case type_mismatch: return "Type mismatch";
    case bad_file_name: return "Bad file name or number";
    case file_not_found: return "File not found";
    case disk_full: return "Disk full";
    case input_past_end: return "Input past end of file";
    case path_file_access: return "Path/File access error";
    case path_not_found: return "Path not found";
    default: return "Application-defined or object-defined error";
    }
}

failure::failure(int number)
    : std::runtime_error(failure_description(number)), number_(number)
{
}

failure::failure(int number, std::string detail)
    : std::runtime_error(failure_description(number) + ": " + detail), number_(number), detail_(std::move(detail))
{
}

std::string report_error_text(const failure& f)
{
    const std::string detail = f.detail().empty() ? std::string() : "\r\n" + f.detail();
    return "The following Error occurred:\r\n\r\n" + f.description() + detail + "\r\nNumber: "
        + std::to_string(f.number());
}

}  // namespace zeb
