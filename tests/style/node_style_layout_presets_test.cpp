/*
 * Tests the preset node layouts: the exact text each preset writes, and the tree each builds,
 * spelled out element by element from colour tokens with known ids and light and dark texts. The
 * trees show how presets compose background, padding, overlay, frame, text and badge elements,
 * where they derive colours by darkening or black-and-white contrast, and that overloads taking
 * plain colours match the ones taking semantic colours wrapped as literals.
 */
#include "style/node_style_layout.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zgraph;
using L = NodeStyleLayout;

namespace {

// The expected trees are spelled out case by case, with the colour tokens written from their ids
// and light texts, so that they check the presets rather than repeat them.

SemanticColor token(const char* id, const char* light) {
    // With no dark text given, the token gets whatever dark value the two-text constructor
    // supplies.
    return SemanticColor(id, light);
}
SemanticColor token(const char* id, const char* light, const char* dark) {
    return SemanticColor(id, light, dark);
}
// These tokens carry dark values so the expected trees match the presets' built-in colours in
// every part, not only the light hex.
const SemanticColor white = token("white", "#ffffff", "#ffffff");
const SemanticColor black = token("black", "#000000", "#000000");
const SemanticColor labelText = token("label.text", "#000000", "#ffffff");

ZEdgeInsets insets(double all) {
    return {all, all, all, all};
}
ZFont dmSans(double size) {
    return {FontFamily::dmSans, size};
}
ZColor color(const char* hex) {
    return ZColor::fromString(hex);
}

// A notation's colours, as installers pass them.
const SemanticColor fill = token("demo.thing.fill", "#f0ebff");
const SemanticColor border = token("demo.thing.border", "#6038d0");
const SemanticColor ink = token("demo.thing.text", "#301878");
// An icon description used by the icon presets; its values do not matter beyond being the same on
// both sides.
const IconInfo star{IconPosition::left, "star", ZColor(1, 0, 0, 1), 16};

} // namespace

// Each text is compared whole, so any change in field order, number format or nesting of a preset
// shows up.
TEST(NodeStyleLayoutPresets, WriteTheirTextsByteForByte) {
    struct Row {
        const char* name;
        L layout;
        std::string text;
    };
    // The plain-colour and semantic-colour rows for the question card must write the same text,
    // because the writer only emits light hex with alpha. The folded group rows show the count
    // written as a plain integer, zero and negative values included.
    const Row rows[] = {
        {"question card",
         L::iconAccentStrip(color("#f0ebff"), color("#6038d0"), color("#301878"), "?", "Question"),
         "bg{a{box|#f0ebffff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#6038d0ff}|o{abar{4.0|#6038d0ff}|pad{4.0,"
         "12.0,6.0,8.0|v{4.0|tbdg{?|Question|#6038d0ff},txt{#301878ff}}}}}}}"},
        {"question card from semantic colours", L::iconAccentStrip(fill, border, ink, "?", "Question"),
         "bg{a{box|#f0ebffff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#6038d0ff}|o{abar{4.0|#6038d0ff}|pad{4.0,"
         "12.0,6.0,8.0|v{4.0|tbdg{?|Question|#6038d0ff},txt{#301878ff}}}}}}}"},
        {"desirable effect card",
         L::iconAccentStrip(color("#d6faed"), color("#15784c"), color("#0a3d28"), "★", "DE"),
         "bg{a{box|#d6faedff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#15784cff}|o{abar{4.0|#15784cff}|pad{4.0,"
         "12.0,6.0,8.0|v{4.0|tbdg{★|DE|#15784cff},txt{#0a3d28ff}}}}}}}"},
        {"annotation", L::annotationNode(),
         "bg{a{box|#fefce8ff}|pad{0.75,0.75,0.75,0.75|o{dfr{9.0|1.0|#b8980aff|3 3}|pad{7.0,7.0,7.0,7.0|itxt{#"
         "4a3c08ff}}}}}"},
        {"ghost pill", L::ghostPill(), "bg{pill{#eeece8ff}|pad{4.0,10.0,4.0,10.0|itxt{#807870ff}}}"},
        {"folded group", L::foldedGroupNode("Team", 3, color("#f4f3f0"), color("#909088"), color("#505048")),
         "bg{a{box|#f4f3f0ff}|o{stshdw{9.0|1.5|#f4f3f0ff|#909088ff|6,4}|pad{10.0,12.0,10.0,10.0|h{12.0|tlbl{"
         "Team|DM Sans;11.0|#505048ff},pill{3|#909088ff|#ffffffff}}}}}"},
        {"folded group of none",
         L::foldedGroupNode("Team", 0, color("#f4f3f0"), color("#909088"), color("#505048")),
         "bg{a{box|#f4f3f0ff}|o{stshdw{9.0|1.5|#f4f3f0ff|#909088ff|6,4}|pad{10.0,12.0,10.0,10.0|h{12.0|tlbl{"
         "Team|DM Sans;11.0|#505048ff},pill{0|#909088ff|#ffffffff}}}}}"},
        {"folded group with a negative count",
         L::foldedGroupNode("Team", -2, color("#f4f3f0"), color("#909088"), color("#505048")),
         "bg{a{box|#f4f3f0ff}|o{stshdw{9.0|1.5|#f4f3f0ff|#909088ff|6,4}|pad{10.0,12.0,10.0,10.0|h{12.0|tlbl{"
         "Team|DM Sans;11.0|#505048ff},pill{-2|#909088ff|#ffffffff}}}}}"},
    };
    // The row name is attached to any failure message.
    for (const auto& row : rows)
        EXPECT_EQ(row.layout.asString(), row.text) << row.name;
}

TEST(NodeStyleLayoutPresets, PlainLayouts) {
    // Some presets are aliases of basic elements: hidden is the empty layout, and icon only is the
    // bare icon.
    EXPECT_EQ(L::hidden(), L::empty());
    EXPECT_EQ(L::iconOnly(star), L::icon(star));
    // Bare text is black text on a solid white box, with no padding.
    EXPECT_EQ(L::bareText(), L::background(NodeBackground::solid(NodeShape::box, white), L::nodeText(black)));
    EXPECT_EQ(L::ghostPill(),
              L::background(NodeBackground::pill(token("ghost.pill.fill", "#eeece8", "#262420")),
                            L::padded({4, 10, 4, 10},
                                      L::italicNodeText(token("ghost.pill.text", "#807870", "#a8a49a")))));
    // Constant presets hand out equal trees on every call.
    EXPECT_EQ(L::bareText(), L::bareText());
    // Equality of separate calls shows that constant presets build equal trees, independent of any
    // earlier call.
    EXPECT_EQ(L::annotationNode(), L::annotationNode());
}

// Annotation and warning cards share one shape: an appearance box, a 0.75 inset, a dashed frame of
// radius 9 and width 1 with dash "3 3", and italic text padded by 7. Only the three tokens differ.
TEST(NodeStyleLayoutPresets, AnnotationAndWarningCards) {
    auto dashedCard = [](const SemanticColor& fill, const SemanticColor& border, const SemanticColor& text) {
        return L::background(
            NodeBackground::appearance(NodeShape::box, fill),
            L::padded(insets(0.75), L::overlay(L::dashedFrame(9, 1, border, "3 3"),
                                               L::padded(insets(7), L::italicNodeText(text)))));
    };
    EXPECT_EQ(L::annotationNode(),
              dashedCard(token("annotation.fill", "#fefce8"), token("annotation.border", "#b8980a"),
                         token("annotation.text", "#4a3c08")));
    EXPECT_EQ(L::warningNode(),
              dashedCard(token("warning.fill", "#fff1f2"), token("warning.border", "#c02838"),
                         token("warning.text", "#7a0810")));
    // The annotation card counts as carrying user text because it holds a text element.
    EXPECT_TRUE(L::annotationNode().hasUserText());
}

// The single-colour presets derive their outline by darkening the fill by 0.3, which records the
// operation in the colour's id.
TEST(NodeStyleLayoutPresets, RoundedBoxesAndCirclesDarkenTheirColour) {
    const SemanticColor darkened = fill.darken(0.3);
    ASSERT_EQ(darkened.id(), "demo.thing.fill.darken(0.3)");
    auto textCard = [](NodeShape shape, const SemanticColor& c, const L& outline) {
        return L::background(
            NodeBackground::appearance(shape, c),
            L::padded(insets(0.75), L::overlay(outline, L::padded(insets(7), L::nodeText(black)))));
    };

    // The rounded box is a solid background around a padded frame with no text element, so it
    // reports no user text.
    EXPECT_EQ(L::simpleRoundedBox(fill), L::background(NodeBackground::solid(NodeShape::box, fill),
                                                       L::padded(insets(7), L::frame(9, 1.5, darkened))));
    EXPECT_FALSE(L::simpleRoundedBox(fill).hasUserText());
    EXPECT_EQ(L::simpleRoundedText(fill), textCard(NodeShape::box, fill, L::frame(9, 1.5, darkened)));
    // The circle uses the circle shape and a circle border instead of a rounded frame, but is
    // otherwise the rounded text card.
    EXPECT_EQ(L::circle(fill), textCard(NodeShape::circle, fill, L::circleBorder(1.5, darkened)));
    // The content node uses the given border as is, not a darkened fill, and the given ink for its
    // text.
    EXPECT_EQ(L::contentNode(fill, border, ink),
              L::background(NodeBackground::appearance(NodeShape::box, fill),
                            L::padded(insets(0.75), L::overlay(L::frame(9, 1.5, border),
                                                               L::padded(insets(7), L::nodeText(ink))))));
    // The glyph circle has no inner padding; its glyph is centred in DM Sans at the size given.
    EXPECT_EQ(L::glyphCircle(fill, border, "+", ink, 20),
              L::background(NodeBackground::appearance(NodeShape::circle, fill),
                            L::padded(insets(0.75), L::overlay(L::circleBorder(1.5, border),
                                                               L::centeredGlyph("+", dmSans(20), ink)))));
}

// A dark fill gets white as its black-and-white contrast colour, and that colour's id records how
// it was derived.
TEST(NodeStyleLayoutPresets, IconAndCategoryCardsUseContrastColours) {
    const SemanticColor dark = token("demo.dark.fill", "#202020");
    const SemanticColor onDark = dark.bwContrastColor();
    ASSERT_EQ(onDark.id(), "demo.dark.fill.bwContrast");
    ASSERT_EQ(onDark.lightHex(), "#ffffff");

    // The icon card uses an inner padding of 3 rather than 7, with the icon and text side by side
    // 4 apart.
    EXPECT_EQ(L::iconWithText(dark, star),
              L::background(
                  NodeBackground::appearance(NodeShape::box, dark),
                  L::padded(insets(0.75),
                            L::overlay(L::frame(9, 1.5, dark.darken(0.3)),
                                       L::padded(insets(3),
                                                 L::horizontal({L::icon(star), L::nodeText(onDark)}, 4))))));

    // Category cards sit on white with a black frame; the header uses the category colour with its
    // contrast colour, stacked with no gap above a body padded by 7.
    auto categoryCard = [&](const L& body) {
        return L::background(
            NodeBackground::appearance(NodeShape::box, white),
            L::padded(insets(0.75),
                      L::overlay(L::frame(9, 1.5, black),
                                 L::vertical({L::categoryHeader("Risk", dmSans(11), dark, onDark),
                                              L::padded(insets(7), body)},
                                             0))));
    };
    // The body text uses the label text token, not the contrast colour.
    EXPECT_EQ(L::withCategory("Risk", dark), categoryCard(L::nodeText(labelText)));
    EXPECT_EQ(L::withCategoryAndIcon("Risk", dark, star),
              categoryCard(L::horizontal({L::icon(star), L::nodeText(labelText)}, 4)));
}

// The accent strip layers a 4-wide accent bar over the framed box, then a badge and text stacked 4
// apart, padded 4, 12, 6 and 8.
TEST(NodeStyleLayoutPresets, AccentStripKeepsTheTypeNameAsGiven) {
    EXPECT_EQ(L::iconAccentStrip(fill, border, ink, "!", "Answer"),
              L::background(
                  NodeBackground::appearance(NodeShape::box, fill),
                  L::padded(insets(0.75),
                            L::overlay(L::frame(9, 1.5, border),
                                       L::overlay(L::accentBar(4, border),
                                                  L::padded({4, 12, 6, 8},
                                                            L::vertical({L::typeBadge("!", "Answer", border),
                                                                         L::nodeText(ink)},
                                                                        4)))))));
    // Fixed texts go into the tree unchanged, whatever they hold; the writer deals with them.
    auto badges = L::iconAccentStrip(fill, border, ink, "{", "a|b} ").walkAll([](const L& element) {
        // `walkAll` visits each element and keeps the non-empty results, so only type badges
        // contribute.
        const auto* badge = element.as<L::TypeBadge>();
        return badge ? std::optional<std::string>(badge->glyph + "/" + badge->typeLabel) : std::nullopt;
    });
    // The braces and bar in the badge texts come through unchanged.
    EXPECT_EQ(badges, std::vector<std::string>{"{/a|b} "});
}

// Cylinder and person shapes draw their own outline, so they get only padding fitted to the shape;
// every other shape falls back to an appearance box framed in the fill colour.
TEST(NodeStyleLayoutPresets, C4ElementsByShape) {
    auto content = [](const char* label) {
        return L::vertical({L::typeLabel(label, dmSans(11), ink), L::nodeText(ink)}, 4);
    };
    auto framedBox =
        L::background(NodeBackground::appearance(NodeShape::box, fill),
                      L::padded(insets(0.75), L::overlay(L::frame(9, 1.5, fill),
                                                         L::padded({6, 12, 8, 12}, content("«Container»")))));
    struct Row {
        NodeShape shape;
        L expected;
    };
    const Row rows[] = {
        {NodeShape::cylinder, L::background(NodeBackground::appearance(NodeShape::cylinder, fill),
                                            L::padded({15, 12, 17, 12}, content("«Container»")))},
        {NodeShape::person, L::background(NodeBackground::appearance(NodeShape::person, fill),
                                          L::padded({22.7, 12, 8, 12}, content("«Container»")))},
        {NodeShape::box, framedBox},
        {NodeShape::circle, framedBox},
        {NodeShape::point, framedBox},
    };
    // The shape's raw value labels any failure.
    for (const auto& row : rows)
        EXPECT_EQ(L::c4Element("Container", fill, ink, row.shape), row.expected) << rawValue(row.shape);

    // An empty element name still gets the guillemets, as "«»".
    auto bare = L::c4Element("", fill, ink, NodeShape::cylinder);
    EXPECT_EQ(bare, L::background(NodeBackground::appearance(NodeShape::cylinder, fill),
                                  L::padded({15, 12, 17, 12}, content("«»"))));
}

// The folded group card has no 0.75 inset; a stacked shadow with offsets "6,4" sits under the
// padded row, and the count is turned into badge text.
TEST(NodeStyleLayoutPresets, FoldedGroupCard) {
    EXPECT_EQ(
        L::foldedGroupNode("Team", 7, fill, border, ink),
        L::background(
            NodeBackground::appearance(NodeShape::box, fill),
            L::overlay(
                L::stackedShadow(9, 1.5, fill, border, "6,4"),
                L::padded({10, 12, 10, 10},
                          L::horizontal(
                              {L::typeLabel("Team", dmSans(11), ink),
                               L::pillBadge("7", token("folded.badge.fill", "#909088", "#7a766e"), white)},
                              12)))));
}

// Each preset's plain-colour overload must equal its semantic overload fed the same colours
// wrapped as literals; the third colour has a half alpha to show alpha is carried through.
TEST(NodeStyleLayoutPresets, PlainColourFormsTakeLiteralColours) {
    const ZColor a = color("#f0ebff"), b = color("#6038d0"), c = color("#30187880");
    auto lit = [](const ZColor& z) { return SemanticColor::literal(z); };
    struct Row {
        const char* name;
        L plain;
        L semantic;
    };
    const Row rows[] = {
        {"simpleRoundedBox", L::simpleRoundedBox(a), L::simpleRoundedBox(lit(a))},
        {"simpleRoundedText", L::simpleRoundedText(a), L::simpleRoundedText(lit(a))},
        {"circle", L::circle(a), L::circle(lit(a))},
        {"contentNode", L::contentNode(a, b, c), L::contentNode(lit(a), lit(b), lit(c))},
        {"iconWithText", L::iconWithText(b, star), L::iconWithText(lit(b), star)},
        {"withCategory", L::withCategory("Risk", b), L::withCategory("Risk", lit(b))},
        {"withCategoryAndIcon", L::withCategoryAndIcon("Risk", b, star),
         L::withCategoryAndIcon("Risk", lit(b), star)},
        {"iconAccentStrip", L::iconAccentStrip(a, b, c, "?", "Q"),
         L::iconAccentStrip(lit(a), lit(b), lit(c), "?", "Q")},
        {"foldedGroupNode", L::foldedGroupNode("G", 2, a, b, c),
         L::foldedGroupNode("G", 2, lit(a), lit(b), lit(c))},
    };
    // The row name labels any failure.
    for (const auto& row : rows)
        EXPECT_EQ(row.plain, row.semantic) << row.name;

    // A literal colour keeps the alpha in its light text.
    EXPECT_EQ(lit(c), SemanticColor("literal", "#30187880", lit(c).darkHex()));
}
