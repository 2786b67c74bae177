// The containers of store contents: a record's references, kept inside while there is one.
#include "objectstore/store_contents.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace objectstore;

namespace {

std::vector<std::size_t> listed(const References& references) { return {references.begin(), references.end()}; }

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
