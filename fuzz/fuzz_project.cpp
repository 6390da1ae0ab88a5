// Any bytes read as a project file end in a table or a numbered failure;
// a table that loads writes a file that loads back to the same table.
#include "base/failure.h"
#include "formats/project_file.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::set<int> numbers = {6, 9, 13};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Tables kept between runs and emptied, which is cheaper than building them.
    static zeb::airport_table table;
    static zeb::airport_table again;
    table.clear();
    again.clear();
    try {
        zeb::read_project_text(table, bytes);
    } catch (const zeb::failure& f) {
        if (numbers.count(f.number()) == 0)
            std::abort();
        return 0;
    }
    if (table.transfer().used())
        std::abort();
    // Written and read again, the airports in use come back in order.
    zeb::read_project_text(again, zeb::project_file_text(table));
    if (zeb::project_file_text(again) != zeb::project_file_text(table))
        std::abort();
    return 0;
}
