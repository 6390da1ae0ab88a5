// Any bytes read as a comma-separated file give a header and records of
// its width whose fields hold no more bytes than the file.
#include "formats/csv_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const zeb::csv_file file(std::string(reinterpret_cast<const char*>(data), size));
    std::size_t bytes = 0;
    for (std::size_t r = 0; r < file.row_count(); ++r)
        for (std::size_t c = 0; c < file.header().size(); ++c)
            bytes += file.field(r, c).size();
    if (bytes > size)
        std::abort();
    for (const auto& name : file.header())
        if (file.column(name) < 0)
            std::abort();
    return 0;
}
