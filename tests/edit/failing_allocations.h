#pragma once
// A replaced global operator new for one test program: armed, the Kth
// allocation from then on throws std::bad_alloc (a nothrow one gives
// nullptr), so that a test can fail each allocation of a piece of work in
// turn.

#include <cstddef>

namespace zeb::test {

// Makes the Kth allocation from now (1 for the next one) fail; 0 disarms.
void fail_allocation(std::size_t k);
// Whether the armed allocation has failed since fail_allocation.
bool allocation_failed();
// Allocations since the counter was last armed or disarmed.
std::size_t allocations_counted();

}  // namespace zeb::test
