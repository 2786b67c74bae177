#include "foundation/large_block_allocator.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace zgraph::detail {

namespace {
std::size_t roundedUp(std::size_t bytes) noexcept { return (bytes + hugePage - 1) & ~(hugePage - 1); }
} // namespace

void* mapLargeBlock(std::size_t bytes) {
    // Mapped with a huge page's slack, then trimmed to start on a huge-page boundary.
    const std::size_t size = roundedUp(bytes);
    void* mapped = ::mmap(nullptr, size + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + hugePage - 1) & ~(std::uintptr_t{hugePage} - 1);
    if (aligned != start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + size + hugePage - (aligned + size); tail != 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE); // a hint: without it, plain pages
#endif
    return reinterpret_cast<void*>(aligned);
}

void unmapLargeBlock(void* block, std::size_t bytes) noexcept {
    ::munmap(block, roundedUp(bytes));
}

} // namespace zgraph::detail
