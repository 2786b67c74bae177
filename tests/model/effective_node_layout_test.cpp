// The layout a node type or a node is drawn with.
#include "model/effective_node_layout.hpp"

#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"
#include "style/node_style_layout.hpp"
#include "style/recoloring.hpp"

#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

using namespace zgraph;
using namespace zgraph::testing;
using L = NodeStyleLayout;
namespace Node = Attributes::Node;

namespace {

// Parses colour text, hex or keyword; the tests use it for both forms, for example "navy" becoming
// #000080.
ZColor hex(const char* text) {
    return ZColor::fromString(text);
}
SemanticColor lit(const char* text) {
    return SemanticColor::literal(hex(text));
}

// A fixed icon, so icon-bearing presets can be compared against layouts built from it.
const IconInfo star{IconPosition::left, "star", ZColor(1, 0, 0, 1), 16};

// Type T; node n of type T in group G.
ZGraph fixture() {
    return ZGraph().defineStandardAttributes().add(NT("T")).add(G("G"), Group::root()).add(N("n"), NT("T"), G("G"));
}

ZGraph withStyle(ZGraph graph, NodeStyle style) {
    return set(std::move(graph), NT("T"), Node::nodeStyle(), style);
}

// The stored text as it stands, read or not.
template <typename Element>
ZGraph withText(ZGraph graph, const Element& element, const AttributeDefinition& attribute, std::string text) {
    return set(std::move(graph), element, attribute, std::move(text));
}

// A stored layout only takes effect together with the presetLayout style, so this helper sets
// both.
ZGraph withPreset(ZGraph graph, const L& layout) {
    return set(withStyle(std::move(graph), NodeStyle::presetLayout), NT("T"), Node::style(), layout);
}

// The card notations install (a fill, a border of its own and dark text), as it reads back from
// the stored text: the decimal reader is not correctly rounded, so its insets drift in the last bit.
const L card =
    L::fromString(L::iconAccentStrip(hex("#f0ebff"), hex("#6038d0"), hex("#301878"), "?", "Question").asString());

} // namespace

TEST(EffectiveNodeLayout, WithoutStyleAttributesIsBareText) {
    const ZGraph g = fixture();
    EXPECT_EQ(effectiveNodeLayout(g, NT("T")), L::bareText());
    EXPECT_EQ(effectiveNodeLayout(g, NT("T"), hex("red"), hex("blue")), L::bareText());
    EXPECT_EQ(effectiveNodeLayout(g, NT("missing")), L::bareText());
    // An unknown style name, like no style at all, gives bare text.
    EXPECT_EQ(effectiveNodeLayout(withText(g, NT("T"), Node::nodeStyle().asDefinition(), "fancy"), NT("T")),
              L::bareText());
}

TEST(EffectiveNodeLayout, NamedStylesBuildTheirPresets) {
    // The type gets a fill, a category and an icon, so each named style can draw on whichever of
    // these it uses.
    ZGraph g = set(fixture(), NT("T"), Node::backgroundColor(), hex("#336699"));
    g = set(std::move(g), NT("T"), Node::category(), std::string("Risk"));
    g = set(std::move(g), NT("T"), Node::iconInfo(), star);
    const SemanticColor fill = lit("#336699");
    struct Row {
        NodeStyle style;
        L expected;
    };
    const Row rows[] = {
        {NodeStyle::iconWithText, L::iconWithText(fill, star)},
        {NodeStyle::simpleRoundedText, L::simpleRoundedText(fill)},
        {NodeStyle::simpleRoundedBox, L::simpleRoundedBox(fill)},
        {NodeStyle::withCategory, L::withCategory("Risk", fill)},
        {NodeStyle::withCategoryAndIcon, L::withCategoryAndIcon("Risk", fill, star)},
        {NodeStyle::iconOnly, L::iconOnly(star)},
        {NodeStyle::circle, L::circle(fill)},
        {NodeStyle::bareText, L::bareText()},
        {NodeStyle::hidden, L::empty()},
    };
    for (const auto& row : rows) {
        const ZGraph styled = withStyle(g, row.style);
        EXPECT_EQ(effectiveNodeLayout(styled, NT("T")), row.expected) << rawValue(row.style);
        // The font colour plays no part in named styles.
        EXPECT_EQ(effectiveNodeLayout(styled, NT("T"), std::nullopt, hex("#ff0000")), row.expected)
            << rawValue(row.style);
    }
    // A background given replaces the type's fill.
    EXPECT_EQ(effectiveNodeLayout(withStyle(g, NodeStyle::circle), NT("T"), hex("navy"), std::nullopt),
              L::circle(lit("#000080")));
}

TEST(EffectiveNodeLayout, NamedStylesFallBackForMissingOrUnreadableValues) {
    const ZGraph g = withStyle(fixture(), NodeStyle::withCategoryAndIcon);
    // No category: the type's id; no fill: the catalogue's default; no icon: no icon.
    const L plain = L::withCategoryAndIcon("T", SemanticColor::literal(Node::backgroundColor().defaultValue), IconInfo{});
    EXPECT_EQ(effectiveNodeLayout(g, NT("T")), plain);
    ZGraph unreadable = withText(g, NT("T"), Node::backgroundColor().asDefinition(), "sky blue");
    unreadable = withText(std::move(unreadable), NT("T"), Node::iconInfo().asDefinition(), "9|x");
    // An empty category counts as missing, so the type's id "T" is used instead.
    unreadable = set(std::move(unreadable), NT("T"), Node::category(), std::string());
    EXPECT_EQ(effectiveNodeLayout(unreadable, NT("T")), plain);
    // Node type values fall back to the root group's.
    const ZGraph rooted = setGraphAttribute(g, Node::category(), std::string("From the root"));
    EXPECT_EQ(effectiveNodeLayout(withStyle(rooted, NodeStyle::withCategory), NT("T")),
              L::withCategory("From the root", SemanticColor::literal(Node::backgroundColor().defaultValue)));
}

TEST(EffectiveNodeLayout, PresetLayoutIsTheStoredLayout) {
    const ZGraph g = withStyle(fixture(), NodeStyle::presetLayout);
    // Nothing stored: the attribute's default, the empty layout.
    EXPECT_EQ(effectiveNodeLayout(g, NT("T")), L::empty());
    // A stored layout that cannot be read yields no layout at all rather than a fallback, even
    // when colours are passed in.
    const ZGraph garbled = withText(g, NT("T"), Node::style().asDefinition(), "bg{a{box|#zz}|txt{");
    EXPECT_EQ(effectiveNodeLayout(garbled, NT("T")), std::nullopt);
    EXPECT_EQ(effectiveNodeLayout(garbled, NT("T"), hex("red"), std::nullopt), std::nullopt);
    // An unreadable stored layout also counts as having no user text.
    EXPECT_FALSE(hasUserText(garbled, NT("T")));

    const ZGraph stored = withPreset(fixture(), card);
    EXPECT_EQ(effectiveNodeLayout(stored, NT("T")), card);
    // A background colour alone recolours the fill and leaves the text colour as it is.
    EXPECT_EQ(effectiveNodeLayout(stored, NT("T"), hex("navy"), std::nullopt),
              recolored(card, lit("#000080"), std::nullopt));
    EXPECT_EQ(effectiveNodeLayout(stored, NT("T"), hex("navy"), hex("yellow")),
              recolored(card, lit("#000080"), lit("#ffff00")));
}

TEST(EffectiveNodeLayout, OnlyAFontColourKeepsTheStoredFillUnlessTheTypeSetsOne) {
    const ZGraph stored = withPreset(fixture(), card);
    // With only a font colour, the card is recoloured with its own background fill, so the fill is
    // unchanged.
    const L yellowText = recolored(card, *backgroundFill(card), lit("#ffff00"));
    EXPECT_EQ(effectiveNodeLayout(stored, NT("T"), std::nullopt, hex("yellow")), yellowText);
    EXPECT_EQ(backgroundFill(yellowText), backgroundFill(card));
    // The node sets only its text colour: the card keeps its fill.
    const ZGraph node = set(stored, N("n"), Node::fontColor(), hex("yellow"));
    // A node that sets only its own font colour gets the same result as passing that colour in
    // directly.
    EXPECT_EQ(effectiveNodeLayout(node, N("n")), yellowText);

    // A fill set for the type, on the type or the root group, is the one recolouring uses.
    const ZGraph typeFill = set(stored, NT("T"), Node::backgroundColor(), hex("#336699"));
    EXPECT_EQ(effectiveNodeLayout(typeFill, NT("T"), std::nullopt, hex("yellow")),
              recolored(card, lit("#336699"), lit("#ffff00")));
    const ZGraph rootFill = setGraphAttribute(stored, Node::backgroundColor(), hex("#336699"));
    EXPECT_EQ(effectiveNodeLayout(rootFill, NT("T"), std::nullopt, hex("yellow")),
              recolored(card, lit("#336699"), lit("#ffff00")));
}

TEST(EffectiveNodeLayout, NodeFormUsesOnlyTheNodesOwnColours) {
    const ZGraph g = withStyle(fixture(), NodeStyle::simpleRoundedText);
    const L typeLayout = *effectiveNodeLayout(g, NT("T"));
    EXPECT_EQ(effectiveNodeLayout(g, N("n")), typeLayout);
    // A node id that names no node gives no layout.
    EXPECT_EQ(effectiveNodeLayout(g, N("missing")), std::nullopt);

    // Inherited colours do not count: the group's, the type's is the type layout's own.
    const ZGraph grouped = set(g, G("G"), Node::backgroundColor(), hex("red"));
    // The group's colour is inherited and visible through `get`, written as "#ff0000ff", yet the
    // node layout ignores it.
    EXPECT_EQ(grouped.get(N("n"), Node::backgroundColor().asDefinition()), "#ff0000ff");
    EXPECT_EQ(effectiveNodeLayout(grouped, N("n")), typeLayout);

    // Own values, hex or keyword; one that is no colour counts as none.
    EXPECT_EQ(effectiveNodeLayout(withText(g, N("n"), Node::backgroundColor().asDefinition(), "Teal"), N("n")),
              L::simpleRoundedText(lit("#008080")));
    EXPECT_EQ(effectiveNodeLayout(withText(g, N("n"), Node::backgroundColor().asDefinition(), "tea"), N("n")),
              typeLayout);

    const ZGraph preset = withPreset(fixture(), card);
    const ZGraph painted = set(set(preset, N("n"), Node::backgroundColor(), hex("navy")), N("n"), Node::fontColor(),
                               hex("#ffff00"));
    // A node's own fill and text colour both recolour the stored card.
    EXPECT_EQ(effectiveNodeLayout(painted, N("n")), recolored(card, lit("#000080"), lit("#ffff00")));
}

TEST(EffectiveNodeLayout, UserTextByStyle) {
    struct Row {
        NodeStyle style;
        bool userText;
    };
    const Row rows[] = {
        {NodeStyle::iconWithText, true}, {NodeStyle::simpleRoundedText, true}, {NodeStyle::simpleRoundedBox, false},
        {NodeStyle::withCategory, true}, {NodeStyle::withCategoryAndIcon, true}, {NodeStyle::iconOnly, false},
        {NodeStyle::circle, true},       {NodeStyle::bareText, true},           {NodeStyle::hidden, false},
        {NodeStyle::presetLayout, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(hasUserText(withStyle(fixture(), row.style), NT("T")), row.userText) << rawValue(row.style);
    EXPECT_TRUE(hasUserText(withPreset(fixture(), card), NT("T")));
    // A type id that names no type still reports user text.
    EXPECT_TRUE(hasUserText(fixture(), NT("missing")));
}

TEST(EffectiveNodeLayout, StoredLayoutAtTheNestingBound) {
    // 254 wrappers, the background and its text: the reader's deepest tree.
    std::string text;
    // Odd steps add a padding wrapper and even steps a size wrapper, which alternates the nesting.
    for (std::size_t i = 1; i + 2 <= L::Parser::maxNestingDepth; ++i)
        text += i % 2 ? "pad{1.0,1.0,1.0,1.0|" : "sz{1.0|";
    text += "bg{a{box|#fefce8ff}|itxt{#1a1816ff}}";
    const ZGraph g = withText(withStyle(fixture(), NodeStyle::presetLayout), NT("T"), Node::style().asDefinition(),
                              text);
    const std::optional<L> plain = effectiveNodeLayout(g, NT("T"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(hasUserText(g, NT("T")));

    const ZGraph painted = set(g, N("n"), Node::fontColor(), hex("red"));
    // A node's own font colour must reach the text that sits at the deepest nesting level.
    const std::optional<L> redText = effectiveNodeLayout(painted, N("n"));
    ASSERT_TRUE(redText.has_value());
    EXPECT_NE(redText->asString().find("bg{a{box|#fefce8ff}|itxt{#ff0000ff}}"), std::string::npos);

    const std::optional<L> navy = effectiveNodeLayout(g, NT("T"), hex("navy"), hex("red"));
    ASSERT_TRUE(navy.has_value());
    EXPECT_NE(navy->asString().find("bg{a{box|#000080ff}|itxt{#ff0000ff}}"), std::string::npos);
    // A layout at the nesting bound still reads back equal to itself from its own text form.
    EXPECT_EQ(L::fromString(navy->asString()), *navy);
}
