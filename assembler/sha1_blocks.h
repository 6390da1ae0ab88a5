#pragma once
// The block function of SHA-1: the portable one, and one with the
// processor's SHA extensions where it has them.

#include <cstddef>
#include <cstdint>

namespace zeb::scasm {

// Processes `blocks` blocks of 64 bytes into the state.
void sha1_blocks_portable(std::uint32_t state[5], const unsigned char* data, std::size_t blocks);

// The same with the SHA extensions; false (and nothing done) without them.
bool sha1_blocks_fast(std::uint32_t state[5], const unsigned char* data, std::size_t blocks);

}  // namespace zeb::scasm
