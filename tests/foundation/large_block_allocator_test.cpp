#include "foundation/large_block_allocator.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace zgraph;

TEST(LargeBlockAllocator, AVectorGrowingPastTheHugePageSizeKeepsItsElements) {
    // Grown by doubling from a heap block to mapped ones, copied and shrunk back below the size.
    using Vector = std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>>;
    constexpr std::uint64_t count = 1 << 20; // 8 MiB of elements
    Vector v;
    for (std::uint64_t i = 0; i < count; ++i) {
        v.push_back(i * 7);
        if (v.capacity() * sizeof(std::uint64_t) >= (std::size_t{2} << 20) && v.size() == v.capacity()) {
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % (std::uintptr_t{2} << 20), 0u) << i;
        }
    }
    const Vector copy = v;
    ASSERT_EQ(copy, v);
    for (std::uint64_t i = 0; i < count; ++i)
        ASSERT_EQ(v[i], i * 7);
    v.resize(10);
    v.shrink_to_fit();
    EXPECT_EQ(v, Vector(copy.begin(), copy.begin() + 10));
}
