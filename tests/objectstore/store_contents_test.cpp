// The containers of store contents: a record's references, kept inside while there is one, and its
// values and lists of references, held by the record or placed in the contents' arena.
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

TEST(RecordReferences, PlacedOnesLiveInTheArenaUntilTheirNumberChanges) {
    ValueArena arena;
    RecordReferences placed = RecordReferences::placedIn(arena, 2);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(placed[0].empty() && placed[1].empty());
    placed[0].push_back(4);
    for (std::size_t p : {9, 3, 7}) placed[1].push_back(p); // past the one kept inside
    const References* where = placed.begin();

    // Moving a record keeps its lists where they are; a copy holds its own.
    RecordReferences moved = std::move(placed);
    EXPECT_EQ(moved.begin(), where);
    EXPECT_TRUE(placed.empty());
    RecordReferences copy = moved;
    EXPECT_NE(copy.begin(), where);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(listed(copy[0]), std::vector<std::size_t>{4});
    EXPECT_EQ(listed(copy[1]), (std::vector<std::size_t>{9, 3, 7}));

    // Another number of lists moves them into the record, those kept first.
    moved.resize(3);
    EXPECT_NE(moved.begin(), where);
    EXPECT_EQ(listed(moved[1]), (std::vector<std::size_t>{9, 3, 7}));
    EXPECT_TRUE(moved[2].empty());
    moved.resize(1);
    EXPECT_EQ(listed(moved[0]), std::vector<std::size_t>{4});

    // Contents that are copied or moved take their lists along.
    StoreContents contents;
    ObjectRecord record;
    record.relationshipValues = RecordReferences::placedIn(contents.references, 1);
    for (std::size_t p : {5, 6}) record.relationshipValues[0].push_back(p);
    contents.objects.push_back(std::move(record));
    const StoreContents copied = contents;
    const StoreContents taken = std::move(contents);
    for (const StoreContents* c : {&copied, &taken})
        EXPECT_EQ(listed(c->objects.front().relationshipValues[0]), (std::vector<std::size_t>{5, 6}));
}
