#pragma once
// Allocation failures on demand, for tests of what an edit leaves behind when memory runs out.
// The replaced global allocation functions live in failing_allocations.cpp, the library
// zg_failing_allocations, which a test executable links to use this; they fail only while a
// FailingAllocations is alive.
#include <cstdint>

namespace zgraph::test_support {

/// While alive, every allocation through the global operator new from the `after`-th on (0: the
/// next one) throws std::bad_alloc (the nothrow forms give null).
class FailingAllocations {
public:
    explicit FailingAllocations(std::int64_t after) noexcept;
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

} // namespace zgraph::test_support
