#pragma once
// Splits 8-bit text into lines ended by CR LF, a lone CR or a lone LF.

#include <string_view>

namespace zeb {

template <typename Visit>
void for_each_line(std::string_view bytes, Visit&& visit)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A plain scan: find_first_of looks each byte up in the set of two.
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        visit(bytes.substr(start, end - start));
        start = end;
        if (start < bytes.size() && bytes[start] == '\r')
            ++start;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
}

}  // namespace zeb
