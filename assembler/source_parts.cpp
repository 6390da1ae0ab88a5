#include "assembler/source_parts.h"

#include "assembler/source_values.h"
#include "base/text.h"

#include <cstring>

namespace zeb::scasm {
namespace {

// Whether the line starting at `line` begins with the command `keyword`;
// where the command starts, when it does.
bool begins_with_command(std::string_view source, std::size_t line, std::string_view keyword, std::size_t& at)
{
    at = line;
    while (at < source.size() && (source[at] == ' ' || source[at] == '\t'))
        ++at;
    if (source.size() - at <= keyword.size() || !starts_with_ignoring_case(source.substr(at), keyword))
        return false;
    const char after = source[at + keyword.size()];
    return after == '(' || is_blank(after);
}

std::size_t next_line(std::string_view source, std::size_t from)
{
    if (from >= source.size())
        return source.size();
    const void* end = std::memchr(source.data() + from, '\n', source.size() - from);
    return end ? static_cast<std::size_t>(static_cast<const char*>(end) - source.data()) + 1 : source.size();
}

}  // namespace

std::vector<part_start> part_starts(std::string_view source, std::size_t parts)
{
    std::vector<part_start> starts{{}};
    const std::size_t share = parts == 0 ? source.size() : source.size() / parts;
    for (std::size_t k = 1; k < parts; ++k) {
        const std::size_t share_end = k + 1 == parts ? source.size() : (k + 1) * share;
        for (std::size_t line = next_line(source, k * share); line < share_end; line = next_line(source, line)) {
            std::size_t at = 0;
            if (begins_with_command(source, line, "container", at)) {
                starts.push_back({at, false});
                break;
            }
            if (begins_with_command(source, line, "nameentry", at)) {
                starts.push_back({at, true});
                break;
            }
        }
    }
    return starts;
}

}  // namespace zeb::scasm
