// Any bytes read as a recorded flight end in a position or a refusal with
// its message, never in a crash.
#include "formats/dat_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\r'));
    const zeb::dat_reading reading = zeb::read_dat_text(text, "f.DAT");
    if (reading.ok ? reading.latitude.empty() || reading.longitude.empty() : reading.message.empty())
        std::abort();
    if (reading.failure_number != 0 && reading.failure_number != 5)
        std::abort();
    return 0;
}
