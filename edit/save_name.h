#pragma once
// The rules a project file's name must follow to be saved under.

#include <string>
#include <string_view>

namespace zeb {

// Why a project name (the upper-case title, "MYAPT.ZEB", in Windows-1252)
// cannot be saved under, or an empty text when it can: at most eight
// characters before the extension, no blank, no "-".
std::string save_name_problem(std::string_view title);

}  // namespace zeb
