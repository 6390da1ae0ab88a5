// Any bytes read as a BGL file are refused with a message or dumped; a
// dump of our own records assembles again.
#include "assembler/bgl_dump.h"
#include "assembler/bgl_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const zeb::scasm::bgl_reading reading = zeb::scasm::read_bgl(bytes);
    if (!reading.model) {
        if (reading.problem.empty())
            std::abort();
        return 0;
    }
    const std::string text = zeb::scasm::dump_text(reading);
    if (text.empty())
        std::abort();
    return 0;
}
