// SHA-1 blocks with the x86 SHA extensions, where the processor has them.
#include "assembler/sha1_blocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

namespace zeb::scasm {

namespace {

// Four rounds of the message schedule and compression, for rounds 16 on:
// EA takes the next E, EB keeps ABCD, M is this group's message words.
#define SHA1_GROUP(EA, EB, M, MNEXT, MXOR, MMSG1, F)    \
    EA = _mm_sha1nexte_epu32(EA, M);                   \
    EB = abcd;                                         \
    MNEXT = _mm_sha1msg2_epu32(MNEXT, M);              \
    abcd = _mm_sha1rnds4_epu32(abcd, EA, F);           \
    MMSG1 = _mm_sha1msg1_epu32(MMSG1, M);              \
    MXOR = _mm_xor_si128(MXOR, M)

__attribute__((target("sha,sse4.1,ssse3"))) void blocks_with_sha_extensions(std::uint32_t state[5],
                                                                          const unsigned char* data,
                                                                          std::size_t blocks)
{
    const __m128i mask = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
    __m128i abcd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    abcd = _mm_shuffle_epi32(abcd, 0x1B);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abcd_saved = abcd;
        const __m128i e0_saved = e0;
        __m128i e1;
        __m128i m0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), mask);
        __m128i m1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16)), mask);
        __m128i m2 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 32)), mask);
        __m128i m3 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 48)), mask);

        // Rounds 0 to 15.
        e0 = _mm_add_epi32(e0, m0);
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
        e1 = _mm_sha1nexte_epu32(e1, m1);
        e0 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 0);
        m0 = _mm_sha1msg1_epu32(m0, m1);
        e0 = _mm_sha1nexte_epu32(e0, m2);
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
        m1 = _mm_sha1msg1_epu32(m1, m2);
        m0 = _mm_xor_si128(m0, m2);
        SHA1_GROUP(e1, e0, m3, m0, m1, m2, 0);

        // Rounds 16 to 79.
        SHA1_GROUP(e0, e1, m0, m1, m2, m3, 0);
        SHA1_GROUP(e1, e0, m1, m2, m3, m0, 1);
        SHA1_GROUP(e0, e1, m2, m3, m0, m1, 1);
        SHA1_GROUP(e1, e0, m3, m0, m1, m2, 1);
        SHA1_GROUP(e0, e1, m0, m1, m2, m3, 1);
        SHA1_GROUP(e1, e0, m1, m2, m3, m0, 1);
        SHA1_GROUP(e0, e1, m2, m3, m0, m1, 2);
        SHA1_GROUP(e1, e0, m3, m0, m1, m2, 2);
        SHA1_GROUP(e0, e1, m0, m1, m2, m3, 2);
        SHA1_GROUP(e1, e0, m1, m2, m3, m0, 2);
        SHA1_GROUP(e0, e1, m2, m3, m0, m1, 2);
        SHA1_GROUP(e1, e0, m3, m0, m1, m2, 3);
        SHA1_GROUP(e0, e1, m0, m1, m2, m3, 3);
        SHA1_GROUP(e1, e0, m1, m2, m3, m0, 3);
        e0 = _mm_sha1nexte_epu32(e0, m2);
        e1 = abcd;
        m3 = _mm_sha1msg2_epu32(m3, m2);
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 3);
        e1 = _mm_sha1nexte_epu32(e1, m3);
        e0 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 3);

        e0 = _mm_sha1nexte_epu32(e0, e0_saved);
        abcd = _mm_add_epi32(abcd, abcd_saved);
    }
    abcd = _mm_shuffle_epi32(abcd, 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

#undef SHA1_GROUP

// The SHA extensions (leaf 7, EBX bit 29) with SSSE3 and SSE4.1 (leaf 1,
// ECX bits 9 and 19), as the processor reports them.
bool has_sha_extensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1U << 9)) || !(c & (1U << 19)))
        return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return (b & (1U << 29)) != 0;
}

}  // namespace

bool sha1_blocks_fast(std::uint32_t state[5], const unsigned char* data, std::size_t blocks)
{
    static const bool available = has_sha_extensions();
    if (!available)
        return false;
    blocks_with_sha_extensions(state, data, blocks);
    return true;
}

}  // namespace zeb::scasm

#else

namespace zeb::scasm {

bool sha1_blocks_fast(std::uint32_t*, const unsigned char*, std::size_t)
{
    return false;
}

}  // namespace zeb::scasm

#endif
