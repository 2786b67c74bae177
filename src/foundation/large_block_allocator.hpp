#pragma once
// An allocator for the big flat tables of a large graph (hash slots probed at random): a block of
// 2 MiB or more is mapped on its own and marked for transparent huge pages, so that probing it
// misses the TLB far less often and filling it takes one fault per 2 MiB instead of per 4 KiB.
// Smaller blocks come from the usual heap.
#include <cstddef>
#include <memory>
#include <new>

namespace zgraph {

namespace detail {
inline constexpr std::size_t hugePage = std::size_t{2} << 20;
void* mapLargeBlock(std::size_t bytes);
void unmapLargeBlock(void* block, std::size_t bytes) noexcept;
} // namespace detail

template <typename T> struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t n) {
        if (n > std::allocator_traits<std::allocator<T>>::max_size(std::allocator<T>()))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < detail::hugePage)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(detail::mapLargeBlock(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < detail::hugePage)
            std::allocator<T>().deallocate(p, n);
        else
            detail::unmapLargeBlock(p, bytes);
    }
    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator&) noexcept { return true; }
};

} // namespace zgraph
