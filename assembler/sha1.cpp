#include "assembler/sha1.h"

#include "assembler/sha1_blocks.h"

#include <cstring>
#include <string>

namespace zeb::scasm {
namespace {

std::uint32_t rotate_left(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

}  // namespace

void sha1_blocks_portable(std::uint32_t h[5], const unsigned char* data, std::size_t blocks)
{
    for (; blocks > 0; --blocks, data += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            const unsigned char* p = data + 4 * i;
            w[i] = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
        }
        for (int i = 16; i < 80; ++i)
            w[i] = rotate_left(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f = 0;
            std::uint32_t k = 0;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const std::uint32_t temp = rotate_left(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotate_left(b, 30);
            b = a;
            a = temp;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
}

namespace {

void process_blocks(std::uint32_t h[5], const unsigned char* data, std::size_t blocks, bool fast)
{
    if (!(fast && sha1_blocks_fast(h, data, blocks)))
        sha1_blocks_portable(h, data, blocks);
}

}  // namespace

std::array<std::uint8_t, 20> sha1(std::string_view data, bool use_extensions)
{
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t full = data.size() / 64;
    process_blocks(h, bytes, full, use_extensions);

    // The last bytes, the 0x80 marker, zeros and the length in bits.
    unsigned char tail[128] = {};
    const std::size_t rest = data.size() - full * 64;
    std::memcpy(tail, bytes + full * 64, rest);
    tail[rest] = 0x80;
    const std::size_t tail_blocks = rest + 9 <= 64 ? 1 : 2;
    const std::uint64_t bit_length = static_cast<std::uint64_t>(data.size()) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tail_blocks * 64 - 1 - static_cast<std::size_t>(i)] = static_cast<unsigned char>(bit_length >> (i * 8));
    process_blocks(h, tail, tail_blocks, use_extensions);

    std::array<std::uint8_t, 20> digest{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            digest[static_cast<std::size_t>(4 * i + j)] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * j));
    return digest;
}

std::array<std::uint8_t, 16> uuid_v5(const std::array<std::uint8_t, 16>& space, std::string_view name)
{
    std::string input(reinterpret_cast<const char*>(space.data()), space.size());
    input.append(name);
    const auto digest = sha1(input);
    std::array<std::uint8_t, 16> id{};
    std::memcpy(id.data(), digest.data(), id.size());
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x50);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return id;
}

}  // namespace zeb::scasm
