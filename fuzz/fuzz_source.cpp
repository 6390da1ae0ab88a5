// Any bytes read as assembler source end in a model or in errors, and a
// model that assembles reads back from its bytes unchanged.
#include "assembler/bgl_reader.h"
#include "assembler/bgl_writer.h"
#include "assembler/source_parser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const zeb::scasm::assembly a = zeb::scasm::parse_source(source);
    if (!a.ok())
        return 0;
    const std::string bytes = zeb::scasm::bgl_bytes(a.model);
    const zeb::scasm::bgl_reading reading = zeb::scasm::read_bgl(bytes);
    if (!reading.model || zeb::scasm::bgl_bytes(*reading.model) != bytes)
        std::abort();
    return 0;
}
