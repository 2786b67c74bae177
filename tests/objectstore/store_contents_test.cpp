// The containers of store contents: a record's references, kept inside while there is one, and its
// values, held by the record or placed in the contents' arena.
#include "objectstore/store_contents.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace objectstore;

namespace {

std::vector<std::size_t> listed(const References& references) { return {references.begin(), references.end()}; }

std::vector<AttributeValue> listed(const RecordValues& values) { return {values.begin(), values.end()}; }

} // namespace

TEST(References, KeepTheirPositionsThroughGrowthCopiesMovesAndErasure) {
    struct Case {
        std::vector<std::size_t> pushed;
        std::vector<std::size_t> sortedUnique;
    };
    const std::vector<Case> cases{
        {{}, {}},
        {{7}, {7}},
        {{9, 3}, {3, 9}},
        {{5, 1, 5, 2, 1, 8, 8}, {1, 2, 5, 8}},
    };
    for (const Case& c : cases) {
        References references;
        for (std::size_t p : c.pushed) references.push_back(p);
        ASSERT_EQ(listed(references), c.pushed);
        EXPECT_EQ(references.empty(), c.pushed.empty());

        References copy = references;
        References moved = std::move(references);
        EXPECT_EQ(listed(copy), c.pushed);
        EXPECT_EQ(listed(moved), c.pushed);
        EXPECT_TRUE(references.empty());
        references = copy; // the moved-from one is usable again
        EXPECT_EQ(references, copy);

        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
        EXPECT_EQ(listed(moved), c.sortedUnique);
        if (!c.pushed.empty()) {
            EXPECT_EQ(copy.at(0), c.pushed.front());
        }
        EXPECT_THROW((void)copy.at(c.pushed.size()), std::out_of_range);
    }
}

TEST(RecordValues, PlacedOnesLiveInTheArenaUntilTheirNumberChanges) {
    ValueArena arena;
    RecordValues placed = RecordValues::placedIn(arena, 3);
    ASSERT_TRUE(placed.isPlaced());
    EXPECT_EQ(listed(placed), std::vector<AttributeValue>(3));
    placed[0] = std::string("a text too long to be kept inside a string");
    placed[2] = std::int64_t{42};
    const AttributeValue* where = placed.data();

    // Moving a record keeps its values where they are; a copy holds its own.
    RecordValues moved = std::move(placed);
    EXPECT_EQ(moved.data(), where);
    RecordValues copy = moved;
    EXPECT_FALSE(copy.isPlaced());
    EXPECT_EQ(listed(copy), listed(moved));

    // Another number of values moves them into the record.
    moved.push_back(true);
    EXPECT_FALSE(moved.isPlaced());
    EXPECT_EQ(listed(moved), (std::vector<AttributeValue>{std::string("a text too long to be kept inside a string"),
                                                           std::monostate{}, std::int64_t{42}, true}));

    // Contents that are copied or moved take their values along.
    StoreContents contents;
    ObjectRecord record;
    record.attributeValues = RecordValues::placedIn(contents.values, 1);
    record.attributeValues[0] = std::string("another text that does not fit inside a string");
    contents.objects.push_back(std::move(record));
    const StoreContents copied = contents;
    const StoreContents taken = std::move(contents);
    for (const StoreContents* c : {&copied, &taken})
        EXPECT_EQ(listed(c->objects.front().attributeValues),
                  std::vector<AttributeValue>{std::string("another text that does not fit inside a string")});
}
