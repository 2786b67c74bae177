// The global allocation functions of the test executables that link it, through malloc and free, with the
// failures that FailingAllocations asks for.
#include "support/failing_allocations.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations left before they fail; negative: none fails.
std::atomic<std::int64_t> allocationsLeft{-1};

// Counts down allocationsLeft and throws once it reaches 0, before malloc is called. After that
// every allocation fails until the count is reset to -1.
void* allocate(std::size_t size) {
    if (const std::int64_t left = allocationsLeft.load(); left == 0)
        throw std::bad_alloc();
    else if (left > 0)
        allocationsLeft.store(left - 1);
    // Asking for 1 byte when size is 0 keeps a zero-size new from failing on a null result from
    // malloc.
    if (void* at = std::malloc(size == 0 ? 1 : size))
        return at;
    throw std::bad_alloc();
}

// The nothrow forms turn both counted and real failures into null.
void* allocateOrNull(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

namespace zgraph::test_support {

// after = 2 lets two allocations succeed, 2 → 1 → 0; the third then throws.
FailingAllocations::FailingAllocations(std::int64_t after) noexcept {
    allocationsLeft.store(after);
}

FailingAllocations::~FailingAllocations() {
    allocationsLeft.store(-1);
}

} // namespace zgraph::test_support

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
// Every new here takes memory from malloc, so each delete form frees it, ignoring any size or
// nothrow argument.
void operator delete(void* at) noexcept {
    std::free(at);
}
void operator delete[](void* at) noexcept {
    std::free(at);
}
void operator delete(void* at, std::size_t) noexcept {
    std::free(at);
}
void operator delete[](void* at, std::size_t) noexcept {
    std::free(at);
}
void operator delete(void* at, const std::nothrow_t&) noexcept {
    std::free(at);
}
void operator delete[](void* at, const std::nothrow_t&) noexcept {
    std::free(at);
}
