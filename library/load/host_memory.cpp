// The heap of a process that loads one large feed and ends: backed by the kernel's large pages.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "load/host.hpp"

namespace rssex::host {

namespace {

// How much of the heap gets large pages; beyond it the heap grows as usual.
constexpr size_t kLargePageHeap = size_t{256} << 20;
// Blocks up to this size come from the heap too, and so get large pages; the glibc ceiling.
constexpr int kLargestHeapBlock = 32 << 20;

}  // namespace

// A load builds its documents from hundreds of thousands of small blocks, and every page the heap
// touches for the first time costs a page fault; on a virtual machine those faults can take longer
// than the parse. The heap is reserved at once and advised to use transparent huge pages, which
// turns 512 faults into one. Only address space is reserved: pages count as used when touched.
void backHeapWithLargePages() {
    if (mallopt(M_TOP_PAD, static_cast<int>(kLargePageHeap)) == 0) return;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    // The next growth of the heap brings the whole pad; small blocks make it grow without mmap.
    const auto heapEnd = [] { return reinterpret_cast<uintptr_t>(sbrk(0)); };
    const uintptr_t start = heapEnd();
    std::array<void*, 64> held{};
    size_t count = 0;
    while (count < held.size() && heapEnd() == start) held[count++] = std::malloc(64 << 10);
    const uintptr_t end = heapEnd();
    const uintptr_t first = (start + kLargePageSize - 1) & ~(kLargePageSize - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    for (size_t i = 0; i < count; ++i) std::free(held[i]);
}

void returnPagesOf(const void* block, size_t size) {
    constexpr uintptr_t page = kLargePageSize;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t last = (start + size) & ~(page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace rssex::host
