/*
 * Replaces the global operator new and delete forms so that a test can make one chosen allocation
 * fail. failAllocation sets a shared countdown, and each allocation takes one off it atomically.
 * The allocation that takes it from 1 to 0 gets null: the throwing forms turn that into
 * std::bad_alloc, and the nothrow forms return it. After that the countdown stays at 0 and later
 * allocations succeed. disarmAllocator reports whether the failure happened. Memory comes from
 * malloc or posix_memalign, and each delete form passes it to free.
 */
#include "allocation/failing_allocator.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations left before the failing one; 0 when disarmed.
std::atomic<long> countdown{0};
// Set only by the armed failure, and cleared only by failAllocation.
std::atomic<bool> failed{false};

// A failed compare_exchange_weak reloads `left`, so the loop retries against the current count.
// Armed with 3, the third call sees 1 and fails. A count of 0 or less is never decremented.
bool failsNow() noexcept {
    long left = countdown.load(std::memory_order_relaxed);
    while (left > 0) {
        if (countdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
            if (left == 1) {
                failed.store(true, std::memory_order_relaxed);
                return true;
            }
            return false;
        }
    }
    return false;
}

void* allocate(std::size_t size, std::size_t alignment) noexcept {
    if (failsNow())
        return nullptr;
    // A zero size is rounded up to 1, so a null from malloc always means failure.
    if (size == 0)
        size = 1;
    // Plain new passes 0, which malloc's alignment covers. Larger alignments use posix_memalign.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    void* p = nullptr;
    return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}

} // namespace

namespace zgraph::testing {

// The flag is cleared before the count is stored, so a failure from an earlier arming is not
// reported. A k of 0 or less leaves the allocator disarmed.
void failAllocation(long k) noexcept {
    failed.store(false, std::memory_order_relaxed);
    countdown.store(k, std::memory_order_relaxed);
}

bool disarmAllocator() noexcept {
    countdown.store(0, std::memory_order_relaxed);
    return failed.load(std::memory_order_relaxed);
}

} // namespace zgraph::testing

void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
}
// Memory from malloc and from posix_memalign can both go to free, so every form ignores its size
// and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
