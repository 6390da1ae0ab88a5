#include "platform/freed_memory.h"

#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)

// The bytes of this process's memory that stand in RAM.
std::size_t resident_bytes()
{
    std::size_t size = 0;
    std::size_t resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
#endif

}  // namespace

// Small blocks freed in the middle of the heap, behind one still in use,
// stay with the C library until they are handed back; then the system has
// their pages again.
TEST(FreedMemory, FreedSmallBlocksGoBackToTheSystem)
{
#if !defined(__linux__) || !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library hands freed pages back";
#else
    if (zeb::test::with_sanitizer_shadow())
        GTEST_SKIP() << "the sanitizer's own allocator keeps the blocks";
    constexpr std::size_t block = 2000;
    constexpr std::size_t total = 16 << 20;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(total / block);
    for (std::size_t i = 0; i < total / block; ++i) {
        blocks.push_back(std::make_unique<char[]>(block));
        std::memset(blocks.back().get(), 1, block);
    }
    const auto last = std::make_unique<char[]>(block);  // keeps the heap from shrinking at its end
    std::memset(last.get(), 1, block);
    blocks.clear();
    const std::size_t freed = resident_bytes();
    zeb::give_back_freed_memory();
    EXPECT_LT(resident_bytes() + total / 2, freed);
#endif
}
