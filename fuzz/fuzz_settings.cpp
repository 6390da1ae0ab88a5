// Any bytes read as a settings file give settings that the writer writes
// and the reader reads back unchanged.
#include "formats/settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const zeb::settings values = zeb::parse_settings(bytes);
    if (zeb::parse_settings(zeb::settings_file_text(values)) != values)
        std::abort();
    return 0;
}
