// Any bytes read as a comma-separated file give a header and records of
// the header's width, or count the records that are not.
#include "data/csv_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const zeb::csv_file file(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& row : file.rows())
        if (row.size() != file.header().size())
            std::abort();
    for (const auto& name : file.header())
        if (file.column(name) < 0)
            std::abort();
    return 0;
}
