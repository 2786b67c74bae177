// A layout's fill and the same layout drawn on another fill.
#include "style/recoloring.hpp"

#include "style/node_style_layout.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zgraph;
using L = NodeStyleLayout;

namespace {

// A literal colour parsed from hex text, unlike the six-digit helper in the layout tests.
SemanticColor lit(const char* hex) {
    return SemanticColor::literal(ZColor::fromString(hex));
}

const SemanticColor paper = lit("#fefce8");
const SemanticColor navy = lit("#000080");
const SemanticColor maroon = lit("#800000");
const SemanticColor grey = lit("#909088");
const SemanticColor ink = lit("#1a1816");
const ZFont font{FontFamily::dmSans, 11};
const IconInfo star{IconPosition::top, "star", ZColor(1, 1, 1, 1), 24};

L textIn(const SemanticColor& fill, const SemanticColor& text) {
    // A solid fill around node text. Used below as a child, it shows where backgroundFill stops
    // looking and what recolouring leaves alone.
    return L::background(NodeBackground::solid(NodeShape::box, fill), L::nodeText(text));
}

// Every colour slot of every case, under every container: `fill` in each slot of the fill rule,
// `text` in each slot of the text rule, and one frame in `border`, which is not the fill.
L everySlot(const SemanticColor& fill, const SemanticColor& text, const SemanticColor& border) {
    // The fill colour also sits in a shadow's fill and border, a pill background and a circle
    // background; the clear background has no colour to change.
    auto slots = L::vertical({L::categoryHeader("Risk", font, fill, text),
                              L::frame(9, 1.5, fill),
                              L::frame(9, 1.5, border),
                              L::circleBorder(1.5, fill),
                              L::dashedFrame(9, 1, fill, "3 3"),
                              L::accentBar(4, fill),
                              L::typeBadge("?", "Question", fill),
                              L::pillBadge("3", fill, text),
                              L::stackedShadow(9, 1.5, fill, fill, "6,4"),
                              L::background(NodeBackground::solid(NodeShape::circle, fill), L::nodeText(text)),
                              L::background(NodeBackground::pill(fill), L::italicNodeText(text)),
                              L::background(NodeBackground::clear(NodeShape::box), L::empty())},
                             4);
    // The icon's ZColor is no SemanticColor slot, so the star keeps white. The sized text shows
    // that recolouring reaches through sizing.
    auto labels = L::horizontal({L::icon(star), L::typeLabel("T", font, text), L::subtitleText("sub", text),
                                 L::centeredGlyph("\u2605", font, text), L::sized(2, L::nodeText(text))},
                                6);
    // Only this outermost appearance background makes the tree recolourable, since backgroundFill
    // finds no fill without it.
    return L::background(NodeBackground::appearance(NodeShape::box, fill),
                         L::padded({1, 2, 3, 4}, L::overlay(std::move(slots), std::move(labels))));
}

} // namespace

TEST(Recoloring, BackgroundFillIsTheOutermostBackgroundsColour) {
    struct Row {
        const char* name;
        L layout;
        std::optional<SemanticColor> fill;
    };
    // backgroundFill looks through padding, sizing and an overlay's base to the first background
    // and returns its colour. A clear background gives nothing, as does a fill found only in an
    // overlay's top or in a stack.
    const Row rows[] = {
        {"solid", L::bareText(), SemanticColor::white()},
        {"appearance through padding, sizing and an overlay's base",
         L::padded({1, 1, 1, 1}, L::sized(2, L::overlay(textIn(navy, ink), L::nodeText(ink)))), navy},
        {"pill", L::ghostPill(), SemanticColor::ghostPillFill()},
        {"clear", L::background(NodeBackground::clear(NodeShape::box), textIn(navy, ink)), std::nullopt},
        {"not through an overlay's overlay", L::overlay(L::nodeText(ink), textIn(navy, ink)), std::nullopt},
        {"not through stacks", L::vertical({textIn(navy, ink)}, 0), std::nullopt},
        {"a leaf", L::nodeText(ink), std::nullopt},
        {"empty", L::empty(), std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(backgroundFill(row.layout), row.fill) << row.name;
}

TEST(Recoloring, FontColourReachesEveryTextSlotAndFillEveryFillSlot) {
    const SemanticColor red = lit("#ff0000");
    // With a font colour given, every text slot takes red and every fill slot takes navy, while
    // the grey frame keeps its colour.
    EXPECT_EQ(recolored(everySlot(paper, ink, grey), navy, red), everySlot(navy, red, grey));
    // Without a font colour, texts as dark as the new fill take its contrast colour.
    EXPECT_EQ(recolored(everySlot(paper, ink, grey), navy, std::nullopt),
              everySlot(navy, navy.bwContrastColor(), grey));
    // They are compared through the written form, which carries only each colour's light hex, so
    // this checks that maroon's contrast colour is written as white.
    EXPECT_EQ(recolored(everySlot(paper, ink, grey), maroon, std::nullopt).asString(),
              everySlot(maroon, lit("#ffffff"), grey).asString());
}

TEST(Recoloring, ContentNodeFromLightToDark) {
    const L card = L::contentNode(paper, grey, SemanticColor::black());
    // Black text on the light paper is as dark as navy, so it switches to navy's contrast colour,
    // which is white.
    const L dark = recolored(card, navy, std::nullopt);
    EXPECT_EQ(dark, L::contentNode(navy, grey, navy.bwContrastColor()));
    EXPECT_EQ(navy.bwContrastColor().lightHex(), "#ffffff");
    // Light text on a dark fill already reads on another dark fill and stays.
    EXPECT_EQ(recolored(L::contentNode(navy, grey, SemanticColor::white()), maroon, std::nullopt),
              L::contentNode(maroon, grey, SemanticColor::white()));
    // Dark text on a light fill stays on another light fill.
    EXPECT_EQ(recolored(card, SemanticColor::white(), std::nullopt),
              L::contentNode(SemanticColor::white(), grey, SemanticColor::black()));
}

TEST(Recoloring, BordersDarkenedFromTheOldFillStay) {
    // The frame keeps paper darkened by 0.3, the value derived from the old fill, instead of being
    // derived again from navy.
    const L rounded = recolored(L::simpleRoundedText(paper), navy, std::nullopt);
    const L expected = L::background(
        NodeBackground::appearance(NodeShape::box, navy),
        L::padded({0.75, 0.75, 0.75, 0.75},
                  L::overlay(L::frame(9, 1.5, paper.darken(0.3)),
                             L::padded({7, 7, 7, 7}, L::nodeText(navy.bwContrastColor())))));
    EXPECT_EQ(rounded, expected);
}

TEST(Recoloring, LayoutsWithoutAFillStayUnchanged) {
    const SemanticColor red = lit("#ff0000");
    // None of these has an outer background with a fill, so even a font colour changes nothing.
    const L layouts[] = {
        L::background(NodeBackground::clear(NodeShape::box), L::nodeText(ink)),
        L::vertical({textIn(paper, ink), L::nodeText(ink)}, 2),
        L::overlay(L::nodeText(ink), textIn(paper, ink)),
        L::iconOnly(star),
        L::empty(),
    };
    for (const L& layout : layouts)
        EXPECT_EQ(recolored(layout, navy, red), layout) << layout.asString();
}

TEST(Recoloring, LayoutReadAtTheNestingBoundIsRecoloured) {
    // 254 wrappers, the background and its text: the reader's deepest tree.
    std::string text;
    // Wrappers alternate between sized and padded; the closing braces below match the wrappers one
    // for one.
    for (std::size_t i = 1; i + 2 <= L::Parser::maxNestingDepth; ++i)
        text += i % 2 ? "sz{1.0|" : "pad{1.0,1.0,1.0,1.0|";
    text += "bg{s{box|#fefce8ff}|txt{#1a1816ff}}";
    text += std::string(L::Parser::maxNestingDepth - 2, '}');
    const L deep = L::fromString(text);
    EXPECT_EQ(backgroundFill(deep), paper);
    const L recoloured = recolored(deep, navy, lit("#ff0000"));
    const std::string written = recoloured.asString();
    // The new colours reach the innermost background. Reading the written text back checks that
    // recolouring added no nesting beyond the cap.
    EXPECT_NE(written.find("bg{s{box|#000080ff}|txt{#ff0000ff}}"), std::string::npos);
    EXPECT_EQ(L::fromString(written), recoloured);
}
