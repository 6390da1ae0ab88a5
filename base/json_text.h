#pragma once
// A JSON string of UTF-8 text, quoted, with the quotes, backslashes and
// control characters escaped, for the reports and exports that write JSON.
// Bytes that are no valid UTF-8 become U+FFFD, so the JSON stays valid.

#include <string>
#include <string_view>

namespace zeb {

std::string json_text(std::string_view utf8);

}  // namespace zeb
