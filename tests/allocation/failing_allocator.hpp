#pragma once
// A global allocator that can be told to fail: armed with k, the k-th allocation from then on
// throws std::bad_alloc (the nothrow forms return null), and the allocator disarms itself.
#include <cstddef>

namespace zgraph::testing {

/// Arms the allocator: the k-th allocation from now fails (k >= 1).
void failAllocation(long k) noexcept;
/// Disarms it; whether the armed failure happened.
bool disarmAllocator() noexcept;

} // namespace zgraph::testing
