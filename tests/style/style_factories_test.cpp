// Node types declared in documents: their option map and the style factories that read it.
#include "style/style_factories.hpp"

#include "foundation/zerror.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zgraph;
using zgraph::test_support::expectError;
using L = NodeStyleLayout;
namespace SF = StyleFactories;

namespace {

const ZColor opaqueBlack(0, 0, 0, 1);
const ZColor opaqueWhite(1, 1, 1, 1);

ZColor hex(const char* text) {
    return ZColor::fromString(text);
}

// The list of accepted style names that the unknown-name error ends with, in the order the error
// gives them.
std::string validNames() {
    return "Valid values: iconWithText, simpleRoundedText, roundedBox, withCategory, withCategoryAndIcon, "
           "iconOnly, circle, bareText, hidden, custom";
}

} // namespace

TEST(RawAttributes, KeepSourceOrderWithTheLastTextOfARepeatedName) {
    // A repeated exact name keeps its first position with the last value; "Color" differs in case
    // and stays a separate entry.
    const RawAttributes attributes{{"color", "red"}, {"icon", "star"}, {"Color", "blue"}, {"color", "teal"}};
    const std::vector<RawAttributes::Entry> expected{{"color", "teal"}, {"icon", "star"}, {"Color", "blue"}};
    EXPECT_EQ(attributes.entries(), expected);
    EXPECT_EQ(*attributes.find("color"), "teal");
    // find is case-sensitive.
    EXPECT_EQ(attributes.find("COLOR"), nullptr);

    // Names compare canonically: a decomposed "é" names the same option as a precomposed one.
    const RawAttributes accented = RawAttributes{{"caf\u00e9", "1"}}.setting("cafe\u0301", "2");
    ASSERT_EQ(accented.size(), 1u);
    EXPECT_EQ(*accented.find("cafe\u0301"), "2");
    EXPECT_EQ(accented.entries().front().first, "caf\u00e9");

    const RawAttributes base{{"a", "1"}};
    // setting returns a new set and leaves base with its single entry.
    EXPECT_EQ(base.setting("b", "2").size(), 2u);
    EXPECT_EQ(base.size(), 1u);
}

TEST(StyleFactories, ValueFallsBackToTheFirstNameEqualIgnoringCase) {
    EXPECT_EQ(SF::value("color", {}), std::nullopt);
    EXPECT_EQ(SF::value("color", {{"icon", "star"}}), std::nullopt);
    // An exact match wins. Otherwise the first name that matches ignoring case is used, in source
    // order.
    EXPECT_EQ(SF::value("backgroundColor", {{"BACKGROUNDCOLOR", "red"}}), "red");
    // Several names equal ignoring case: the first in source order, unless one is exact.
    EXPECT_EQ(SF::value("color", {{"COLOR", "first"}, {"Color", "second"}}), "first");
    EXPECT_EQ(SF::value("color", {{"COLOR", "first"}, {"color", "exact"}}), "exact");
    EXPECT_EQ(SF::value("Color", {{"cOLOR", "first"}, {"COLOR", "second"}}), "first");
    // Full Unicode lower-casing, not ASCII only.
    EXPECT_EQ(SF::value("\u00c9CLAT", {{"\u00e9clat", "x"}}), "x");
    // Lower-casing "STRASSE" gives "strasse", which differs from "straße", so no match.
    EXPECT_EQ(SF::value("STRASSE", {{"stra\u00dfe", "x"}}), std::nullopt);
}

TEST(StyleFactories, ColorReadsBackgroundColorThenColor) {
    struct Row {
        const char* name;
        RawAttributes attributes;
        SemanticColor expected;
    };
    // backgroundColor is looked up before color, both ignoring case, and surrounding spaces are
    // trimmed. A backgroundColor that is present but unreadable or empty does not fall through to
    // color: the default is used. The default's dark text comes from ColorMath::darkHex.
    const Row rows[] = {
        {"hex background", {{"backgroundColor", "#336699"}}, SemanticColor::literal(hex("#336699"))},
        {"background in another case", {{"BackgroundColor", "teal"}}, SemanticColor::literal(hex("#008080"))},
        {"colour only", {{"color", "  #ff000080 "}}, SemanticColor::literal(hex("#ff000080"))},
        {"colour in another case", {{"COLOR", "navy"}}, SemanticColor::literal(hex("#000080"))},
        {"background wins", {{"color", "red"}, {"backgroundColor", "blue"}}, SemanticColor::literal(hex("blue"))},
        {"an unreadable background beats a valid colour",
         {{"backgroundColor", "not a colour"}, {"color", "#ff0000"}},
         SemanticColor("literal", "#888888", ColorMath::darkHex("#888888"))},
        {"an empty background beats a valid colour",
         {{"backgroundColor", ""}, {"color", "#ff0000"}},
         SemanticColor("literal", "#888888", ColorMath::darkHex("#888888"))},
        {"nothing", {{"icon", "star"}}, SemanticColor("literal", "#888888", ColorMath::darkHex("#888888"))},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SF::color(row.attributes, "#888888"), row.expected) << row.name;

    // A default that is no colour is kept as both texts.
    EXPECT_EQ(SF::color({}, "grey-ish"), SemanticColor("literal", "grey-ish", "grey-ish"));
    // The light text of a read colour has eight digits; the default's is kept as given.
    EXPECT_EQ(SF::color({{"color", "#336699"}}, "#888888").lightHex(), "#336699ff");
    EXPECT_EQ(SF::color({}, "#888888").lightHex(), "#888888");
}

TEST(StyleFactories, IconColorReadsOnlyTheExactKey) {
    struct Row {
        const char* name;
        RawAttributes attributes;
        const char* defaultHex;
        ZColor expected;
    };
    // Only "iconColor" spelled exactly is read, though colour keywords match in any case ("Teal").
    // An unreadable value falls to the default, and a default that is not hex (even the keyword
    // "white") gives opaque black.
    const Row rows[] = {
        {"hex", {{"iconColor", "#ff0000"}}, "#ffffff", hex("#ff0000")},
        {"keyword", {{"iconColor", "Teal"}}, "#ffffff", hex("#008080")},
        {"another case is not looked up", {{"IconColor", "#ff0000"}}, "#ffffff", opaqueWhite},
        {"unreadable", {{"iconColor", "sky"}}, "#000000", opaqueBlack},
        {"absent", {}, "#00ff0080", hex("#00ff0080")},
        {"a default that is no colour", {}, "none", opaqueBlack},
        {"a default keyword is no hex colour", {{"iconColor", "sky"}}, "white", opaqueBlack},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SF::iconColor(row.attributes, row.defaultHex), row.expected) << row.name;
}

TEST(StyleFactories, MakeIconFillsInDefaults) {
    const IconInfo defaults = SF::makeIcon({}, "#ffffff");
    // With no keys, the icon sits on top, uses the question-mark symbol at size 24 and takes the
    // default colour.
    EXPECT_EQ(defaults, (IconInfo{IconPosition::top, "questionmark.circle.fill", opaqueWhite, 24}));

    const IconInfo given =
        SF::makeIcon({{"icon", "star"}, {"iconColor", "red"}, {"iconSize", "16.5"}}, "#ffffff");
    EXPECT_EQ(given, (IconInfo{IconPosition::top, "star", hex("#ff0000"), 16.5}));

    struct Row {
        const char* text;
        double size;
    };
    // A size that is present but empty reads as 0. Text that is not a number, or that has a
    // leading space, leaves the default 24, while "1e3", "-3" and "007" read as numbers.
    const Row sizes[] = {{"", 0}, {"abc", 24}, {"1e3", 1000}, {" 12", 24}, {"-3", -3}, {"007", 7}, {"-", 24}};
    for (const auto& row : sizes)
        EXPECT_EQ(SF::makeIcon({{"iconSize", row.text}}, "#ffffff").iconSize, row.size) << '"' << row.text << '"';
    // Hundreds of digits lie beyond the double range and do not read.
    EXPECT_EQ(SF::makeIcon({{"iconSize", std::string(400, '9')}}, "#ffffff").iconSize, 24);
    // Only the exact keys count.
    EXPECT_EQ(SF::makeIcon({{"Icon", "star"}, {"ICONSIZE", "5"}}, "#ffffff"), defaults);
}

TEST(StyleFactories, EachNameBuildsItsPreset) {
    const RawAttributes options{{"color", "#336699"}, {"icon", "star"}, {"category", "Risk"}};
    const SemanticColor fill = SemanticColor::literal(hex("#336699"));
    const IconInfo whiteStar{IconPosition::top, "star", opaqueWhite, 24};
    const IconInfo blackStar{IconPosition::top, "star", opaqueBlack, 24};
    struct Row {
        const char* name;
        L expected;
    };
    // iconWithText and withCategoryAndIcon get white icons and iconOnly a black one. hidden is the
    // empty layout, and custom gives bare text, like bareText.
    const Row rows[] = {
        {"iconWithText", L::iconWithText(fill, whiteStar)},
        {"simpleRoundedText", L::simpleRoundedText(fill)},
        {"roundedBox", L::simpleRoundedBox(fill)},
        {"withCategory", L::withCategory("Risk", fill)},
        {"withCategoryAndIcon", L::withCategoryAndIcon("Risk", fill, whiteStar)},
        {"iconOnly", L::iconOnly(blackStar)},
        {"circle", L::circle(fill)},
        {"bareText", L::bareText()},
        {"hidden", L::empty()},
        {"custom", L::bareText()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SF::buildStyle({.name = "Thing", .nodeStyle = row.name, .rawAttrs = options}), row.expected)
            << row.name;

    // Defaults: grey fill, the node type's name as category.
    const SemanticColor grey("literal", "#888888");
    // Without options the fill is grey "#888888" and the category is the node type's name.
    EXPECT_EQ(SF::buildStyle({.name = "Thing", .nodeStyle = "withCategory"}), L::withCategory("Thing", grey));
    EXPECT_EQ(SF::buildStyle({.name = "Thing", .nodeStyle = "roundedBox"}), L::simpleRoundedBox(grey));
    // A category found is used as it is, even empty.
    EXPECT_EQ(SF::buildStyle({.name = "Thing", .nodeStyle = "withCategory", .rawAttrs = {{"category", ""}}}),
              L::withCategory("", grey));
    // "category" is looked up by its exact key.
    EXPECT_EQ(SF::buildStyle({.name = "Thing", .nodeStyle = "withCategory", .rawAttrs = {{"Category", "X"}}}),
              L::withCategory("Thing", grey));
}

TEST(StyleFactories, BuildStyleRefusesOtherNames) {
    struct Row {
        std::optional<std::string> style;
        std::string shown;
    };
    // Names are matched exactly: other casing, a leading space, the empty string, and names that
    // are not on the list are all refused. A missing style is shown as 'unknown'.
    const Row rows[] = {
        {"simpleRoundedBox", "simpleRoundedBox"},
        {"IconWithText", "IconWithText"},
        {"presetLayout", "presetLayout"},
        {"", ""},
        {" circle", " circle"},
        {std::nullopt, "unknown"},
    };
    for (const auto& row : rows)
        expectError([&] { (void)SF::buildStyle({.name = "Plan step", .nodeStyle = row.style}); },
                    ZError::parsingError("Unknown nodeStyle '" + row.shown + "' for node type 'Plan step'. " +
                                         validNames()));
    // The whole description, as users see it.
    try {
        (void)SF::buildStyle({.name = "T"});
        // Reached only if buildStyle returns instead of throwing.
        ADD_FAILURE();
    } catch (const ZError& e) {
        // The user-facing description adds a "Parsing error: " prefix to the message.
        EXPECT_EQ(e.description(), "Parsing error: Unknown nodeStyle 'unknown' for node type 'T'. " + validNames());
    }
}
