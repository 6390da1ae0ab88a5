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
    std::array<std::uint8_t, 16> id{};  // the id the file holds
    std::uint32_t name_list_offset = 0;
};

// Accepts only what the model can hold: the parts without meaning (the
// reserved header bytes, the entry headers and the padding of names) must
// be as the writer lays them out, so that writing the model gives the
// same bytes again.
bgl_reading read_bgl(const std::string& bytes);

}  // namespace zeb::scasm
