// The containers of store contents: a record's references, kept inside while there is one, and its
// values and lists of references, placed in the contents' arenas.
#include "objectstore/store_contents.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace objectstore;

namespace {

// Copies the references through their iterators so they compare against a plain vector.
std::vector<std::size_t> listed(const References& references) { return {references.begin(), references.end()}; }

// Unwraps each stored value to its AttributeValue, keeping the order.
std::vector<AttributeValue> listed(std::span<const StoredValue> values) {
    std::vector<AttributeValue> listed;
    for (const StoredValue& v : values) listed.push_back(v.value());
    return listed;
}

// Only the names a0, a1, … and r0, r1, … are set; every other field of the descriptions keeps its
// default.
EntityDescription entityWith(std::size_t attributes, std::size_t relationships) {
    std::vector<AttributeDescription> a(attributes);
    std::vector<RelationshipDescription> r(relationships);
    for (std::size_t i = 0; i < attributes; ++i) a[i].name = "a" + std::to_string(i);
    for (std::size_t i = 0; i < relationships; ++i) r[i].name = "r" + std::to_string(i);
    return EntityDescription("Thing", std::move(a), std::move(r));
}

} // namespace

TEST(References, KeepTheirPositionsThroughGrowthCopiesMovesAndErasure) {
    struct Case {
        std::vector<std::size_t> pushed;
        std::vector<std::size_t> sortedUnique;
    };
    // Covers no references, one (kept inside), two, and a longer list with duplicates that has to
    // grow out.
    const std::vector<Case> cases{
        {{}, {}},
        {{7}, {7}},
        {{9, 3}, {3, 9}},
        {{5, 1, 5, 2, 1, 8, 8}, {1, 2, 5, 8}},
    };
    for (const Case& c : cases) {
        References references;
        for (std::size_t p : c.pushed) references.push_back(p);
        // Pushing keeps the order and the duplicates; nothing is sorted or merged.
        ASSERT_EQ(listed(references), c.pushed);
        EXPECT_EQ(references.empty(), c.pushed.empty());

        References copy = references;
        // The moved-from list must come out empty, which is checked below.
        References moved = std::move(references);
        EXPECT_EQ(listed(copy), c.pushed);
        EXPECT_EQ(listed(moved), c.pushed);
        EXPECT_TRUE(references.empty());
        references = copy; // the moved-from one is usable again
        EXPECT_EQ(references, copy);

        // Sorting and unique run through the References iterators, and erase takes the resulting
        // range.
        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
        EXPECT_EQ(listed(moved), c.sortedUnique);
        if (!c.pushed.empty()) {
            EXPECT_EQ(copy.at(0), c.pushed.front());
        }
        // at checks bounds: index size throws std::out_of_range, even for an empty list.
        EXPECT_THROW((void)copy.at(c.pushed.size()), std::out_of_range);
    }
}

TEST(ObjectRecord, ValuesAndListsLiveInTheArenasOfTheirContentsWhichCopiesDoNotShare) {
    const EntityDescription entity = entityWith(3, 2);
    StoreContents contents;
    // makeRecord gives one empty value per attribute and one empty list per relationship of the
    // entity, so 3 and 2 here.
    ObjectRecord record = contents.makeRecord(entity, 12);
    EXPECT_EQ(record.primaryKey, 12);
    EXPECT_EQ(listed(record.attributeValues), std::vector<AttributeValue>(3));
    ASSERT_EQ(record.relationshipValues.size(), 2u);
    EXPECT_TRUE(record.relationshipValues[0].empty() && record.relationshipValues[1].empty());
    // The text is too long for an in-string buffer, so it has to be placed in the contents' arena.
    record.attributeValues[0] = StoredValue(AttributeValue(std::string("a text too long to be kept inside a string")));
    record.attributeValues[2] = StoredValue::integer(42);
    record.relationshipValues[0].push_back(4);
    // Three references are more than the one kept inside, so this list moves into the arena.
    for (std::size_t p : {9, 3, 7}) record.relationshipValues[1].push_back(p); // past the one kept inside
    // Addresses are taken before the move so they can be compared with the moved contents
    // afterwards.
    const StoredValue* values = record.attributeValues.data();
    const References* lists = record.relationshipValues.data();
    // The stored record's values and lists still point into this contents' arenas.
    contents.objects.push_back(record);

    // Moving contents keeps the values and lists where they are; a copy holds its own.
    const StoreContents copied = contents;
    // The copy is taken first, while contents still holds everything.
    const StoreContents taken = std::move(contents);
    EXPECT_EQ(taken.objects.front().attributeValues.data(), values);
    EXPECT_EQ(taken.objects.front().relationshipValues.data(), lists);
    // A copy gets arenas of its own, so its addresses differ even though its values match.
    EXPECT_NE(copied.objects.front().attributeValues.data(), values);
    EXPECT_NE(copied.objects.front().relationshipValues.data(), lists);
    // Both the copy and the moved contents must hold the same values and lists.
    for (const StoreContents* c : {&copied, &taken}) {
        const ObjectRecord& r = c->objects.front();
        EXPECT_EQ(listed(r.attributeValues), (std::vector<AttributeValue>{std::string("a text too long to be kept inside a string"),
                                                                          std::monostate{}, std::int64_t{42}}));
        EXPECT_EQ(listed(r.relationshipValues[0]), std::vector<std::size_t>{4});
        EXPECT_EQ(listed(r.relationshipValues[1]), (std::vector<std::size_t>{9, 3, 7}));
    }
}
