#pragma once
// UTF-8 to Windows-1252 through the system's converter (iconv), which knows
// the likeness of characters that the code page lacks.

#include <string>
#include <string_view>

namespace zeb {

// UTF-8 to Windows-1252 with the system's transliteration for the
// characters that the code page lacks ("Łódź" gives "Lódz"); what has no
// likeness becomes "?".
std::string utf8_to_cp1252_transliterated(std::string_view utf8);

}  // namespace zeb
