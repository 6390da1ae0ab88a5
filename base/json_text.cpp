#include "base/json_text.h"

#include "base/cp1252.h"

#include <cstdio>

namespace zeb {

std::string json_text(std::string_view utf8)
{
    std::string out = "\"";
    for (const char c : valid_utf8(utf8)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace zeb
