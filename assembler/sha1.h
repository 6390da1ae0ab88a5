#pragma once
// SHA-1, for the name-based file id (a version 5 UUID).

#include <array>
#include <cstdint>
#include <string_view>

namespace zeb::scasm {

std::array<std::uint8_t, 20> sha1(std::string_view data);

// The version 5 UUID of `name` in the namespace `space`, in RFC byte order.
std::array<std::uint8_t, 16> uuid_v5(const std::array<std::uint8_t, 16>& space, std::string_view name);

}  // namespace zeb::scasm
