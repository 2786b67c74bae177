/*
 * Checks how a parent progress accounts for its children. A child counts for the pending units it
 * was given, weighted by its own fraction. Units lent with becomeCurrent either go to a newly made
 * child or are completed on resignCurrent.
 */
#include "objectstore/progress.hpp"

#include <gtest/gtest.h>

using objectstore::Progress;

TEST(Progress, ChildrenStandForTheirPendingUnits) {
    auto parent = Progress::make(10);
    auto child = Progress::make(4, *parent, 6);
    child->setCompletedUnitCount(2);
    EXPECT_EQ(parent->completedUnitCount(), 0);
    // 2 of the child's 4 units is half of its 6 pending units, so 3 of 10 gives 0.3 while the
    // completed count stays 0.
    EXPECT_DOUBLE_EQ(parent->fractionCompleted(), 0.3);
    child->setCompletedUnitCount(4);
    EXPECT_EQ(parent->completedUnitCount(), 6);
    EXPECT_DOUBLE_EQ(parent->fractionCompleted(), 0.6);
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(parent->children()[0].pendingUnitCount, 6);
    EXPECT_DOUBLE_EQ(Progress::make(0)->fractionCompleted(), 0.0);
}

TEST(Progress, ResigningCompletesTheUnitsNoChildTook) {
    auto parent = Progress::make(3);
    parent->becomeCurrent(1);
    EXPECT_EQ(Progress::current(), parent.get());
    parent->resignCurrent();
    EXPECT_EQ(Progress::current(), nullptr);
    EXPECT_EQ(parent->completedUnitCount(), 1);

    // A progress made while another is current takes the lent units; only the first one does.
    parent->becomeCurrent(2);
    auto child = Progress::make(5);
    auto other = Progress::make(5);
    parent->resignCurrent();
    EXPECT_EQ(parent->completedUnitCount(), 1);
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(parent->children()[0].pendingUnitCount, 2);
    child->setCompletedUnitCount(5);
    // other is not a child, so finishing it adds nothing. The child's 2 units bring the parent to
    // 3 of 3.
    other->setCompletedUnitCount(5);
    EXPECT_EQ(parent->completedUnitCount(), 3);
    EXPECT_DOUBLE_EQ(parent->fractionCompleted(), 1.0);
}
