#pragma once
// Reads the bytes of an airport directory BGL file back into a model,
// refusing damaged or foreign files with a message.

#include "assembler/bgl_model.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zeb::scasm {

struct bgl_reading {
    std::optional<bgl_model> model;   // empty when the file was refused
    std::string problem;              // why it was refused
    std::array<std::uint8_t, 16> id{};
    std::uint32_t product_id = 0;
    std::uint32_t build = 0;
    std::uint32_t data_pointer_count = 0;
    std::uint32_t band_list = 0;
    std::uint32_t object_list = 0;
    std::uint32_t name_list_offset = 0;
};

bgl_reading read_bgl(const std::string& bytes);

}  // namespace zeb::scasm
