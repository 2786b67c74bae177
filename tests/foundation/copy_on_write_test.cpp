// The copy-on-write holder: what is shared, when an edit clones, and that a clone which fails to
// allocate leaves the holder as it was.
#include "foundation/copy_on_write.hpp"

#include <gtest/gtest.h>

#include <new>
#include <utility>
#include <vector>

using namespace zgraph;

namespace {

// A value whose copies fail to allocate while `failCopies` is set.
struct Fragile {
    static inline bool failCopies = false;
    std::vector<int> items;

    Fragile() = default;
    explicit Fragile(std::vector<int> v) : items(std::move(v)) {}
    Fragile(const Fragile& other) : items(other.items) {
        if (failCopies)
            throw std::bad_alloc();
    }
    Fragile(Fragile&&) = default;
    Fragile& operator=(const Fragile&) = default;
    Fragile& operator=(Fragile&&) = default;
    bool operator==(const Fragile&) const = default;
};

using Holder = CopyOnWrite<Fragile>;

TEST(CopyOnWrite, EmptyHoldersShareTheOneEmptyValue) {
    const Holder a;
    Holder b;
    EXPECT_TRUE(a.shares(b));
    EXPECT_EQ(&a.get(), &b.get());
    b.edit().items.push_back(1);
    EXPECT_FALSE(a.shares(b));
    EXPECT_TRUE(a->items.empty());

    Holder moved = std::move(b);
    EXPECT_EQ(moved->items, std::vector<int>{1});
    EXPECT_TRUE(b.shares(a)); // a moved-from holder is empty again
}

TEST(CopyOnWrite, AnEditClonesOnlyWhatAnotherHolderShares) {
    Holder original(Fragile({1, 2}));
    const Fragile* before = &original.get();
    Holder copy = original;
    EXPECT_TRUE(copy.shares(original));

    copy.edit().items.push_back(3);
    EXPECT_EQ(original->items, (std::vector<int>{1, 2}));
    EXPECT_EQ(copy->items, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(&original.get(), before); // the other holder keeps the value
    const Fragile* cloned = &copy.get();
    copy.edit().items.push_back(4); // the only holder now: in place
    EXPECT_EQ(&copy.get(), cloned);

    // Replacing: in place when unique, a new value when shared.
    original = Fragile({7});
    EXPECT_EQ(&original.get(), before);
    Holder third = original;
    third = Fragile({8});
    EXPECT_EQ(original->items, std::vector<int>{7});
    EXPECT_EQ(third->items, std::vector<int>{8});

    // Equal values compare equal without being shared; assigning a holder shares.
    third = Fragile({7});
    EXPECT_FALSE(third.shares(original));
    EXPECT_EQ(third, original);
    third = original;
    EXPECT_TRUE(third.shares(original));
    const Holder& same = third;
    third = same;
    EXPECT_EQ(third->items, std::vector<int>{7});
}

TEST(CopyOnWrite, AFailedCloneLeavesTheHolderSharingItsValue) {
    Holder original(Fragile({1}));
    Holder copy = original;
    Fragile::failCopies = true;
    EXPECT_THROW((void)copy.edit(), std::bad_alloc);
    Fragile::failCopies = false;
    EXPECT_TRUE(copy.shares(original));
    EXPECT_EQ(copy->items, std::vector<int>{1});
    copy.edit().items.push_back(2); // and it still clones as before
    EXPECT_EQ(original->items, std::vector<int>{1});
    EXPECT_EQ(copy->items, (std::vector<int>{1, 2}));
}

} // namespace
