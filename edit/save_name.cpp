#include "edit/save_name.h"

#include "base/numbers.h"

namespace zeb {

std::string save_name_problem(std::string_view title)
{
    const std::string_view base = trim_blanks(title.substr(0, title.find('.')));
    if (base.size() > 8)
        return "Invalid file name length. Maximum file lenght is 8 characters";
    if (title.find(' ') != std::string_view::npos)
        return "Invalid file name, the file name has at least one blank character";
    if (base.find('-') != std::string_view::npos)
        return "Invalid file name, do not use any special characters as '-' or other in the file name";
    return {};
}

}  // namespace zeb
