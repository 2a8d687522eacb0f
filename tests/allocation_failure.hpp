// Allocation failure on demand, for the tests that check a copy running out of memory: while
// armed, the program's allocations succeed `allocationsLeft` more times and then throw. Include it in
// the one source file of a test program: it replaces the program's operator new.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocationsLeft{-1};  // -1: not armed

struct AllocationFailureAfter {
    explicit AllocationFailureAfter(long successes) { allocationsLeft = successes; }
    ~AllocationFailureAfter() { allocationsLeft = -1; }
};
}  // namespace

void* operator new(std::size_t size) {
    long left = allocationsLeft.load();
    while (left > 0 && !allocationsLeft.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// The blocks come from malloc above, so free is their match; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop
