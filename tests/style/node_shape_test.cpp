/*
 * Tests the named enumerations for node shapes and node styles, and the text form of a node
 * background. Names read back only on an exact, case-sensitive match with no blanks, and two old
 * style names are still accepted. A background is written as a case tag with braces around its
 * shape and colour; the reader fills in a box shape where none is given, and equality covers the
 * case, the shape and every part of the colour.
 */
#include "style/node_shape.hpp"
#include "style/node_style.hpp"
#include "style_test_support.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

using namespace zgraph;
using test_support::expectError;
using test_support::expectReads;
using test_support::literal;

static_assert(AttributeType<NodeShape> && AttributeType<NodeStyle>);

TEST(NodeShape, CaseNamesBothWays) {
    const char* names[] = {"box", "circle", "point", "cylinder", "person"};
    // The name table must list every case, in the same order as `allNodeShapes`.
    ASSERT_EQ(allNodeShapes.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(asString(allNodeShapes[i]), names[i]);
        EXPECT_EQ(fromString<NodeShape>(names[i]), allNodeShapes[i]);
    }
    EXPECT_EQ(typeName<NodeShape>(), "NodeShape");
    // Reading fails, giving no value, for wrong case, leading or trailing blanks, empty text and
    // unknown names.
    for (const char* bad : {"Box", " box", "box ", "", "square"})
        expectReads<NodeShape>(bad, std::nullopt);
}

// Each row also records which styles need an icon (icon with text, category and icon, icon only)
// and which need a category (both category styles).
TEST(NodeStyle, CaseNamesOldNamesAndNeeds) {
    struct Row {
        NodeStyle style;
        const char* name;
        bool icon;
        bool category;
    };
    const Row rows[] = {
        {NodeStyle::iconWithText, "iconWithText", true, false},
        {NodeStyle::simpleRoundedText, "simpleRoundedText", false, false},
        {NodeStyle::simpleRoundedBox, "simpleRoundedBox", false, false},
        {NodeStyle::withCategory, "withCategory", false, true},
        {NodeStyle::withCategoryAndIcon, "withCategoryAndIcon", true, true},
        {NodeStyle::iconOnly, "iconOnly", true, false},
        {NodeStyle::circle, "circle", false, false},
        {NodeStyle::bareText, "bareText", false, false},
        {NodeStyle::hidden, "hidden", false, false},
        {NodeStyle::presetLayout, "presetLayout", false, false},
    };
    ASSERT_EQ(allNodeStyles.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(allNodeStyles[i], r.style) << r.name;
        EXPECT_EQ(asString(r.style), r.name);
        EXPECT_EQ(fromString<NodeStyle>(r.name), r.style);
        EXPECT_EQ(needsIcon(r.style), r.icon) << r.name;
        EXPECT_EQ(needsCategory(r.style), r.category) << r.name;
    }
    EXPECT_EQ(typeName<NodeStyle>(), "NodeStyle");
    // "roundedBox" and "custom" are accepted on reading but map to current cases, so writing gives
    // the current name.
    EXPECT_EQ(asString(fromString<NodeStyle>("roundedBox")), "simpleRoundedBox");
    EXPECT_EQ(asString(fromString<NodeStyle>("custom")), "bareText");
    for (const char* bad : {"BareText", "bareText ", "", "Custom"})
        expectReads<NodeStyle>(bad, std::nullopt);
}

// The tags are "a" for appearance, "s" for solid, "clear" and "pill"; a pill carries no shape, and
// a colour that is not hex is written as opaque black.
TEST(NodeBackground, WritesEachCase) {
    EXPECT_EQ(NodeBackground::appearance(NodeShape::box, SemanticColor("x.fill", "#fefce8")).asString(),
              "a{box|#fefce8ff}");
    EXPECT_EQ(NodeBackground::solid(NodeShape::circle, SemanticColor::white()).asString(),
              "s{circle|#ffffffff}");
    EXPECT_EQ(NodeBackground::clear(NodeShape::person).asString(), "clear{person}");
    EXPECT_EQ(NodeBackground::pill(SemanticColor("bad", "no colour")).asString(), "pill{#000000ff}");
}

TEST(NodeBackground, Reads) {
    struct Row {
        const char* text;
        NodeBackground expected;
    };
    // A missing shape defaults to box, a colour may lack "#" or be a keyword, and the alpha in the
    // hex text is kept.
    const Row rows[] = {
        {"clear", NodeBackground::clear(NodeShape::box)},
        {"clear{circle}", NodeBackground::clear(NodeShape::circle)},
        {"a{#ff0000}", NodeBackground::appearance(NodeShape::box, literal("#ff0000"))},
        {"a{cylinder|red}", NodeBackground::appearance(NodeShape::cylinder, literal("#ff0000ff"))},
        {"s{point|#00ff0080}", NodeBackground::solid(NodeShape::point, literal("#00ff0080"))},
        {"pill{ff0000}", NodeBackground::pill(literal("#ff0000"))},
    };
    for (const Row& r : rows) {
        NodeBackground read = NodeBackground::fromString(r.text);
        EXPECT_EQ(read, r.expected) << r.text;
        // Reading what was written back must give the same value again.
        EXPECT_EQ(NodeBackground::fromString(read.asString()), read) << r.text;
    }
    // Read colours are literal and their light hex gains the alpha digits.
    const SemanticColor red = *NodeBackground::fromString("a{cylinder|red}").color();
    EXPECT_EQ(red.id(), "literal");
    EXPECT_EQ(red.lightHex(), "#ff0000ff");
    EXPECT_EQ(NodeBackground::fromString("pill{#ff0000}").shape(), NodeShape::box);
    // A clear background has no colour, so `color()` gives null.
    EXPECT_EQ(NodeBackground::fromString("clear").color(), nullptr);
}

TEST(NodeBackground, ReadingErrors) {
    auto background = [](const char* text) { return [text] { (void)NodeBackground::fromString(text); }; };
    // Empty and wrong-case shapes fail as shapes.
    expectError(background("clear{}"), ZError::conversionError("", "NodeShape"));
    expectError(background("a{|#ffffff}"), ZError::conversionError("", "NodeShape"));
    expectError(background("a{Box|#ffffff}"), ZError::conversionError("Box", "NodeShape"));
    expectError(background("a{box|}"), ZError::invalidHexString(""));
    // Everything after the first bar is taken as the colour, so an extra part turns into a bad hex
    // string.
    expectError(background("s{box|#ffffff|x}"), ZError::invalidHexString("#ffffff|x"));
    expectError(background("pill{nocolour}"), ZError::invalidHexString("nocolour"));
    // Texts that do not match a known tag with closing brace exactly, including blanks around
    // them, are reported whole as a background error.
    for (const char* bad : {" a{box|#ffffff}", "a{box|#ffffff", "b{box}", "", "Clear", "clear "})
        expectError(background(bad), ZError::conversionError(bad, "NodeBackground"));
}

// The read value differs from the written one because only the light value reaches the text; two
// read values with the same hex still hash alike.
TEST(NodeBackground, EqualityTakesCaseShapeAndWholeColour) {
    SemanticColor named("x.fill", "#ffffff");
    NodeBackground written = NodeBackground::appearance(NodeShape::box, named);
    NodeBackground readBack = NodeBackground::fromString(written.asString());
    EXPECT_NE(readBack, written); // the id and the dark value are not in the text
    EXPECT_EQ(readBack.color()->lightHex(), "#ffffffff");
    EXPECT_NE(NodeBackground::appearance(NodeShape::box, named),
              NodeBackground::solid(NodeShape::box, named));
    EXPECT_NE(NodeBackground::clear(NodeShape::box), NodeBackground::clear(NodeShape::circle));
    EXPECT_EQ(std::hash<NodeBackground>{}(readBack),
              std::hash<NodeBackground>{}(NodeBackground::fromString("a{box|#ffffffff}")));
}
