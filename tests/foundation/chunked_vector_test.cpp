#include "foundation/chunked_vector.hpp"

#include "support/failing_allocations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

using namespace zgraph;

namespace {

// Enough elements to fill more than two chunks.
constexpr std::size_t many = 9000;

ChunkedVector<std::string> counted(std::size_t n) {
    ChunkedVector<std::string> v;
    for (std::size_t k = 0; k < n; ++k)
        v.emplace_back(std::to_string(k));
    return v;
}

} // namespace

TEST(ChunkedVector, ReadsLikeAVectorAcrossChunks) {
    ChunkedVector<std::string> v = counted(many);
    ASSERT_EQ(v.size(), many);
    for (const std::size_t k : {std::size_t{0}, std::size_t{4095}, std::size_t{4096}, many - 1})
        EXPECT_EQ(v[k], std::to_string(k));
    EXPECT_EQ(v.end() - v.begin(), static_cast<std::ptrdiff_t>(many));
    EXPECT_EQ(*(v.begin() + 5000), "5000");
    EXPECT_EQ(std::find(v.begin(), v.end(), "4097") - v.begin(), 4097);
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const std::string& s) { return s.size() == 4; }), 9000 - 1000);
}

// Appending keeps every element where it is; removing from the end crosses chunks both ways.
TEST(ChunkedVector, AppendingMovesNothingAndPopsCrossChunks) {
    ChunkedVector<std::string> v = counted(4096);
    const std::string* first = &v[0];
    const std::string* last = &v[4095];
    v.emplace_back("next");
    EXPECT_EQ(&v[0], first);
    EXPECT_EQ(&v[4095], last);
    v.pop_back();
    v.pop_back();
    EXPECT_EQ(v.size(), 4095u);
    EXPECT_EQ(v.back(), "4094");
    v.emplace_back("again");
    v.emplace_back("beyond");
    EXPECT_EQ(v[4096], "beyond");
    while (!v.empty())
        v.pop_back();
    EXPECT_EQ(v.begin(), v.end());
}

// The chunks before the first full-sized one are small and double in size: across each of their
// ends, appending moves nothing, every position reads its element, and a copy appends in place.
TEST(ChunkedVector, SmallFirstChunksReadAndGrowInPlace) {
    for (const std::size_t end : {std::size_t{64}, std::size_t{128}, std::size_t{256}, std::size_t{2048}}) {
        SCOPED_TRACE(end);
        ChunkedVector<std::string> v = counted(end);
        std::vector<const std::string*> places;
        for (const std::string& element : v)
            places.push_back(&element);
        v.emplace_back(std::to_string(end));
        v.emplace_back(std::to_string(end + 1));
        for (std::size_t k = 0; k < end; ++k)
            ASSERT_EQ(&v[k], places[k]) << k;
        for (std::size_t k = 0; k < end + 2; ++k)
            ASSERT_EQ(v[k], std::to_string(k)) << k;

        ChunkedVector<std::string> copy = v;
        copy.pop_back();
        copy.pop_back();
        copy.pop_back();
        const std::string* last = &copy.back();
        copy.emplace_back("again");
        copy.emplace_back("beyond");
        EXPECT_EQ(&copy[end - 2], last);
        EXPECT_EQ(copy[end - 1], "again");
        EXPECT_EQ(copy[end], "beyond");
        EXPECT_EQ(v[end - 1], std::to_string(end - 1));
    }
}

TEST(ChunkedVector, CopiesAreEqualAndApartAndMovesLeaveEmpty) {
    const ChunkedVector<std::string> original = counted(5000);
    ChunkedVector<std::string> copy = original;
    EXPECT_EQ(copy, original);
    const std::string* kept = &copy[4999];
    copy.emplace_back("more");
    EXPECT_EQ(&copy[4999], kept);
    copy[0] = "changed";
    EXPECT_EQ(original[0], "0");
    EXPECT_FALSE(copy == original);

    ChunkedVector<std::string> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 5001u);
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from table is empty
    copy.emplace_back("reused");
    EXPECT_EQ(copy.size(), 1u);
}

// An append that needs a chunk it cannot get changes nothing; after `reserveMore`, and into the
// chunk a pop keeps, appends take no memory.
TEST(ChunkedVector, ReservedRoomTakesNoMemory) {
    using test_support::FailingAllocations;
    ChunkedVector<int> v;
    for (int k = 0; k < 4096; ++k)
        v.emplace_back(k);
    {
        FailingAllocations failing(0);
        EXPECT_THROW(v.emplace_back(-1), std::bad_alloc);
    }
    ASSERT_EQ(v.size(), 4096u);
    EXPECT_EQ(v.back(), 4095);
    v.reserveMore(2);
    {
        FailingAllocations failing(0);
        v.emplace_back(1);
        v.emplace_back(2);
        v.pop_back();
        v.pop_back();
        v.emplace_back(3);
    }
    ASSERT_EQ(v.size(), 4097u);
    EXPECT_EQ(v.back(), 3);
    EXPECT_EQ(v[4095], 4095);
    const ChunkedVector<int> copy = v;
    EXPECT_EQ(copy, v);
}

// An element made aside lies past the last, unseen: dropped, it leaves the vector as it was;
// kept, it is the last element, made in its place. Across the ends of chunks too.
TEST(ChunkedVector, AnElementMadeAsideIsUnseenUntilKept) {
    using test_support::FailingAllocations;
    for (const std::size_t size : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{4095}, std::size_t{4096}}) {
        SCOPED_TRACE(size);
        ChunkedVector<std::string> v = counted(size);
        const ChunkedVector<std::string> before = counted(size);
        v.emplaceAside(std::string(40, 'a'));
        EXPECT_TRUE(v.holdsAside());
        EXPECT_EQ(v.size(), size);
        EXPECT_EQ(v, before);
        v.dropAside();
        EXPECT_FALSE(v.holdsAside());
        EXPECT_EQ(v, before);

        const std::string text(40, 'b');
        {
            FailingAllocations failing(0); // neither a chunk nor the element's copy of the text
            EXPECT_THROW(v.emplaceAside(text), std::bad_alloc);
        }
        EXPECT_FALSE(v.holdsAside());
        EXPECT_EQ(v, before);

        v.emplaceAside(std::to_string(size));
        v.keepAside();
        EXPECT_FALSE(v.holdsAside());
        const std::string* kept = &v.back();
        v.emplace_back(std::to_string(size + 1));
        EXPECT_EQ(&v[size], kept);
        EXPECT_EQ(v, counted(size + 2));
    }
}
