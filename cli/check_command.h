#pragma once
// "check PROJECT.ZEB [--all] [--format text|json]": the findings of the
// project checks, those accepted in NAME.zebchecks apart, as lines or as
// one JSON document for a scenery repository's CI.

#include "platform/program_folders.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

// The exit status: 1 when an error is open (or any error with --all), 0
// otherwise; nothing for a bad command line.
std::optional<int> run_check_command(const std::vector<std::string>& args, const program_folders& folders,
                                     std::ostream& out, std::ostream& err);

}  // namespace zeb
