/*
 * Checks that LegacyStyleBridge::nodeStyle turns each stored legacy node-style number into its
 * graph NodeStyle. The numbers 0 to 15 and 1010 have their own mapping, with several of them
 * sharing one style, and every other number tried falls back to the style of 0.
 */
#include "legacy/import/legacy_style_bridge.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using ZembrelLegacyImport::LegacyStyleBridge;
using zgraph::NodeStyle;

namespace {

// A stored style number held in 64 bits so that out-of-range values can be written, with the graph
// style it must give.
struct Row {
    std::int64_t stored;
    NodeStyle expected;
};

} // namespace

TEST(LegacyStyleBridge, EveryStoredStyleHasItsGraphStyle) {
    const Row rows[] = {
        {0, NodeStyle::withCategory},         {1, NodeStyle::iconWithText},
        {2, NodeStyle::bareText},             {3, NodeStyle::simpleRoundedBox},
        {4, NodeStyle::iconOnly},             {5, NodeStyle::hidden},
        {6, NodeStyle::simpleRoundedText},    {7, NodeStyle::circle},
        {8, NodeStyle::withCategoryAndIcon},  {9, NodeStyle::withCategoryAndIcon},
        {10, NodeStyle::withCategory},        {11, NodeStyle::withCategory},
        {12, NodeStyle::iconWithText},        {13, NodeStyle::iconWithText},
        {14, NodeStyle::iconWithText},        {15, NodeStyle::simpleRoundedText},
        {1010, NodeStyle::withCategory},
        // Numbers that are no legacy style (damaged documents) take the style of stored 0.
        {16, NodeStyle::withCategory},        {-1, NodeStyle::withCategory},
        {1009, NodeStyle::withCategory},      {INT64_MAX, NodeStyle::withCategory},
    };
    // Each raw number is cast to the legacy enum type as it stands, as a damaged document would
    // hold it.
    for (const Row& row : rows)
        EXPECT_EQ(LegacyStyleBridge::nodeStyle(static_cast<ZembrelDataModel::NodeStyle>(row.stored)), row.expected)
            << row.stored;
}
