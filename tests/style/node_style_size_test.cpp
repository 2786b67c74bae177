/*
 * Pins NodeStyleConstants' values and checks NodeStyleLayout::calculateSizeWithText case by case,
 * against a fixed measured text size of 50 by 12. Decorations measure nothing, text cases take the
 * text size, padding and sizing adjust their child, stacks add spacing between children, and the
 * label-like cases use the font-based sizes shown. The box helper builds children of any chosen
 * size out of a 10-point icon and padding.
 */
#include "style/node_style_constants.hpp"
#include "style/node_style_layout.hpp"
#include "style_test_support.hpp"

#include <gtest/gtest.h>

using namespace zgraph;
using test_support::literal;
using L = NodeStyleLayout;

namespace {

// Node text and italic node text take this size unchanged; sized 0.5 halves it to 25 by 6.
const ZSize textSize{50, 12};

L box(double width, double height) {
    // An icon measures its size in both directions; padding makes any box.
    return L::padded({0, 0, height - 10, width - 10}, L::icon({IconPosition::none, "", ZColor(), 10}));
}

} // namespace

TEST(NodeStyleConstants, Values) {
    using namespace NodeStyleConstants;
    EXPECT_EQ(cornerRadius, 9);
    EXPECT_EQ(borderWidth, 1.5);
    EXPECT_EQ(emptyBorder, 2);
    EXPECT_EQ(readableDiff, 5);
    EXPECT_EQ(separation, 4);
    EXPECT_EQ(categoryHeight, 19);
    EXPECT_EQ(categoryTextFontSize, 11);
    EXPECT_EQ(defaultPadding, 7);
    EXPECT_EQ(categoryFont, (ZFont{FontFamily::dmSans, 11}));
    EXPECT_EQ(defaultFont, (ZFont{FontFamily::dmSans, 11}));
    EXPECT_EQ(typeLabelFont, (ZFont{FontFamily::dmSans, 9}));
    EXPECT_EQ(contentFont, (ZFont{FontFamily::dmSans, 13}));
    EXPECT_EQ(accentBarWidth, 4);
    EXPECT_EQ(typeLabelRowHeight, 22);
    EXPECT_EQ(belowCategoryInsets, ZEdgeInsets::withRegular(7));
    EXPECT_EQ(roundedBoxInsets, ZEdgeInsets::withRegular(7));
    EXPECT_EQ(frameStrokePadding, ZEdgeInsets::withRegular(0.75));
    EXPECT_EQ(c4PersonHeadRadius, 11);
    EXPECT_EQ(c4PersonHeadBand, 18.7);
    EXPECT_EQ(c4CylinderCapHeight, 9);
}

TEST(NodeStyleConstants, IconBadgeMinWidth) {
    EXPECT_EQ(NodeStyleConstants::iconBadgeMinWidth(""), 44);
    // "ß" upper-cases to two characters.
    double n = 3;
    // With n = 3 after upper-casing, the width is 17.496 + 1.62 + 44 = 63.116. The empty string
    // gives only the 44 of fixed terms.
    EXPECT_EQ(NodeStyleConstants::iconBadgeMinWidth("aß"), (n * 4.86) * 1.2 + (n * 9) * 0.06 + 24 + 12 + 8);
}

TEST(NodeStyleLayout, SizeOfEachCase) {
    const SemanticColor c = literal("#000000");
    struct Row {
        L layout;
        ZSize expected;
    };
    // Traced values: padding 7 gives 50+14 by 12+14 = 64 by 26, and 0.75 more on each side gives
    // 65.5 by 27.5. The vertical stack is as wide as its widest child, 30, and as tall as 10+20+30
    // plus two gaps of 4, which is 68. A single child adds no spacing, so -4 has no effect. An
    // overlay takes the larger width and the larger height, 30 by 40. The category header measures
    // 10*0.6 per letter over four letters, which is 24, by 19. The Courier glyph's height, 13, is
    // 10*1.3.
    const Row rows[] = {
        {L::empty(), {0, 0}},
        {L::frame(9, 1.5, c), {0, 0}},
        {L::circleBorder(1, c), {0, 0}},
        {L::accentBar(4, c), {0, 0}},
        {L::dashedFrame(9, 1.5, c, "3 3"), {0, 0}},
        {L::stackedShadow(9, 1.5, c, c, "3 3"), {0, 0}},
        {L::nodeText(c), textSize},
        {L::italicNodeText(c), textSize},
        {L::icon({IconPosition::left, "x", ZColor(), 24}), {24, 24}},
        {L::categoryHeader("Risk", {FontFamily::verdana, 10}, c, c), {10 * 0.6 * 4, 19}},
        {L::padded({7, 7, 7, 7}, L::nodeText(c)), {64, 26}},
        {L::padded(NodeStyleConstants::frameStrokePadding, L::padded({7, 7, 7, 7}, L::nodeText(c))),
         {65.5, 27.5}},
        {L::padded({1, 2, 3, 4}, L::empty()), {6, 4}},
        {L::background(NodeBackground::clear(NodeShape::box), L::nodeText(c)), textSize},
        {L::sized(0.5, L::nodeText(c)), {25, 6}},
        {L::vertical({box(10, 10), box(30, 20), box(20, 30)}, 4), {30, 68}},
        {L::vertical({box(10, 10)}, 4), {10, 10}},
        {L::vertical({}, 4), {0, 0}},
        {L::horizontal({box(10, 10), box(30, 20), box(20, 30)}, 4), {68, 30}},
        {L::horizontal({box(10, 10)}, -4), {10, 10}},
        {L::horizontal({}, 4), {0, 0}},
        {L::overlay(box(10, 40), box(30, 20)), {30, 40}},
        {L::typeLabel("goal", {FontFamily::dmSans, 9}, c), {(9 * 0.54 * 4) * 1.2 + (9 * 4.0) * 0.07, 22}},
        {L::typeBadge("★", "goal", c), {4 * 4.86 + 24, 22}},
        {L::subtitleText("long subtitle", c), {0, 16}},
        {L::pillBadge("12", c, c), {22, 16}},
        {L::centeredGlyph("?", {FontFamily::dmSans, 13}, c), {13, 13 * 1.3}},
        {L::centeredGlyph("???", {FontFamily::courier, 10}, c), {10 * 0.6 * 3, 13}},
    };
    for (const Row& r : rows) {
        ZSize size = r.layout.calculateSizeWithText(textSize);
        EXPECT_DOUBLE_EQ(size.width, r.expected.width) << r.layout.asString();
        EXPECT_DOUBLE_EQ(size.height, r.expected.height) << r.layout.asString();
    }
    // The badge's width came out as 4*4.86+24 = 43.44 with the star, and stays the same with an
    // empty glyph.
    EXPECT_EQ(L::typeBadge("", "goal", c).calculateSizeWithText(textSize).width, 43.44);
    EXPECT_DOUBLE_EQ(
        L::centeredGlyph("?", NodeStyleConstants::contentFont, c).calculateSizeWithText(textSize).height,
        16.9);
}
