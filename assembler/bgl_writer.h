#pragma once
// Lays a BGL model out as the bytes of an airport directory BGL file.

#include "assembler/bgl_model.h"

#include <array>
#include <filesystem>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeb::scasm {

inline constexpr std::size_t file_id_offset = 0x80;
inline constexpr std::size_t name_list_pointer_offset = 0x9C;

// The file's bytes; the file id is the model's, or else derived from the
// rest of the content.
// Every AIRPORT entry must name a container of the model.
std::string bgl_bytes(const bgl_model& model);
// Writes the file's bytes whole to `path` (as write_whole_file does), laid
// out in pieces and giving back the records of the model as they are
// written, so that neither the model nor the bytes stand in memory whole
// beside each other. Throws zeb::failure.
void write_bgl_file(const std::filesystem::path& path, bgl_model&& model);

// The id of a file's bytes: a version 5 UUID of the bytes with the id zeroed.
std::array<std::uint8_t, 16> file_id(std::string_view bytes);

}  // namespace zeb::scasm
