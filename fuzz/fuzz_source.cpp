// Any bytes read as assembler source end in a model or in errors, the same
// when read in parts side by side, and a model that assembles reads back
// from its bytes unchanged.
#include "assembler/bgl_reader.h"
#include "assembler/bgl_writer.h"
#include "assembler/source_parser.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const zeb::scasm::assembly a = zeb::scasm::parse_source(source);
    for (const std::size_t parts : {2, 3}) {
        const std::optional<zeb::scasm::assembly> in_parts = zeb::scasm::parse_source_in_parts(source, {}, parts);
        if (in_parts && (in_parts->errors != a.errors || !(in_parts->model == a.model)))
            std::abort();
    }
    if (!a.ok())
        return 0;
    const std::string bytes = zeb::scasm::bgl_bytes(a.model);
    const zeb::scasm::bgl_reading reading = zeb::scasm::read_bgl(bytes);
    if (!reading.model || zeb::scasm::bgl_bytes(*reading.model) != bytes)
        std::abort();
    return 0;
}
