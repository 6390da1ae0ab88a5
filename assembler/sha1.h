#pragma once
// SHA-1, for the name-based file id (a version 5 UUID).

#include <array>
#include <cstdint>
#include <string_view>

namespace zeb::scasm {

// The digest; with `use_extensions` the processor's SHA extensions are used
// where it has them (the result is the same).
std::array<std::uint8_t, 20> sha1(std::string_view data, bool use_extensions = true);

// The version 5 UUID of `name` in the namespace `space`, in RFC byte order.
std::array<std::uint8_t, 16> uuid_v5(const std::array<std::uint8_t, 16>& space, std::string_view name);

}  // namespace zeb::scasm
