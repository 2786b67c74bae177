/*
 * Tests the text form of an icon description: four bar-separated parts for position code, name,
 * colour and size, read back leniently and compared with equality and hashing. Writing then
 * reading must give the same value even for names holding bars or colour-like text, and every
 * malformed text is reported with the whole input.
 */
#include "style/icon_info.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

using namespace zgraph;
using test_support::expectError;

static_assert(AttributeType<IconInfo>);

// Position code 0 reads as `none`; the size is written with one decimal.
TEST(IconInfo, TextFormBothWays) {
    IconInfo check{IconPosition::none, "checkmark", ZColor(0, 1, 0, 1), 24};
    EXPECT_EQ(check.asString(), "0|checkmark|#00ff00ff|24.0");
    EXPECT_EQ(IconInfo::fromString("0|checkmark|#00ff00ff|24.0"), check);
    EXPECT_EQ(typeName<IconInfo>(), "IconInfo");
    // Empty parts are dropped, the fourth part takes the rest, colours may be keywords.
    EXPECT_EQ(IconInfo::fromString("|3||star|red|1.5"),
              (IconInfo{IconPosition::top, "star", ZColor(1, 0, 0, 1), 1.5}));
}

TEST(IconInfo, WhatTheWriterWritesReadsBack) {
    // The names are chosen to look like separators, colours, sizes or keywords, so a mistaken
    // split would show.
    for (const char* name : {"", "a|b", "x|#00ff00ff|1.0", "red|blue", "{odd}"}) {
        IconInfo info{IconPosition::center, name, ZColor(1, 0, 0, 1), 12};
        EXPECT_EQ(IconInfo::fromString(info.asString()), info) << info.asString();
    }
}

TEST(IconInfo, ReadingErrorsInStepOrder) {
    auto icon = [](const char* text) { return [text] { IconInfo::fromString(text); }; };
    // Too few parts, a position code of 4, a non-numeric code, a non-numeric size and an empty
    // text all raise a conversion error quoting the whole input.
    for (const char* bad :
         {"0|a|#ff0000ff", "4|a|#ff0000ff|1.0", "x|a|#ff0000ff|1.0", "0|a|#ff0000ff|big", ""})
        expectError(icon(bad), ZError::conversionError(bad, "IconInfo"));
    // With a valid position the bad colour is reported as a hex error; in the next case an invalid
    // position code is reported before the colour is looked at.
    expectError(icon("0|a|nocolour|1.0"), ZError::invalidHexString("nocolour"));
    expectError(icon("9|a|nocolour|1.0"), ZError::conversionError("9|a|nocolour|1.0", "IconInfo"));
}

// A size of 0.0 and one of -0.0 compare equal and must hash alike; only changing the position
// breaks equality here.
TEST(IconInfo, EqualityAndHash) {
    IconInfo a{IconPosition::left, "star", ZColor(1, 0, 0, 1), 0.0};
    IconInfo b{IconPosition::left, "star", ZColor(1, 0, 0, 1), -0.0};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<IconInfo>{}(a), std::hash<IconInfo>{}(b));
    b.iconPosition = IconPosition::top;
    EXPECT_NE(a, b);
}
