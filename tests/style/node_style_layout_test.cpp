/*
 * Checks NodeStyleLayout's tagged text form in both directions: every variant case is built by its
 * factory, written with asString, read back with fromString, and compared by value and by hash.
 * Further tests pin how forgiving the reader is, which error each malformed input raises, and how
 * text fields switch to a backslash-escaped form only when the plain form cannot carry them. They
 * also pin how deep nesting is capped. The Parser cursor is exercised directly, showing that it
 * counts user-perceived characters rather than bytes and that it tracks brace depth. The last
 * tests cover pre-order walking, the icon and user-text queries, and memberwise equality.
 */
#include "style/node_style_constants.hpp"
#include "style/node_style_layout.hpp"
#include "style_test_support.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zgraph;
using test_support::expectError;
using test_support::literal;
using L = NodeStyleLayout;

// A compile-time check: if NodeStyleLayout stops meeting the AttributeType concept, this file
// fails to build instead of failing a test.
static_assert(AttributeType<NodeStyleLayout>);

namespace {

// Written in the tagged form as "DM Sans;11.0", with the family's display name and a one-decimal
// size.
const ZFont dmSans11{FontFamily::dmSans, 11};

// The colour helpers take six-digit hex, but the written form always carries the alpha, so red
// comes out as "#ff0000ff".
SemanticColor red() {
    return literal("#ff0000");
}
SemanticColor black() {
    return literal("#000000");
}
SemanticColor white() {
    return literal("#ffffff");
}

// The text is captured by value so that expectError can run the read later, after the caller's
// argument is gone; the result is discarded because only the thrown error matters.
auto reading(std::string text) {
    return [text] { (void)L::fromString(text); };
}

// The error for an input that fails to read as a layout at all; failures in certain fields surface
// as other errors instead, as ReadingErrors shows.
ZError notALayout(const std::string& text) {
    return ZError::conversionError(text, "NodeStyleLayout");
}

} // namespace

TEST(NodeStyleLayout, EveryCaseThroughItsTaggedText) {
    struct Row {
        L layout;
        const char* text;
    };
    // Rows follow the variant's order, because the loop checks that row i has caseIndex i; for
    // example empty, listed last, is case 20.
    const Row rows[] = {
        {L::categoryHeader("Risk", dmSans11, red(), black()), "cat{Risk|DM Sans;11.0|#ff0000ff|#000000ff}"},
        {L::frame(9, 1.5, red()), "fr{9.0|1.5|#ff0000ff}"},
        {L::circleBorder(2, red()), "cb{2.0|#ff0000ff}"},
        {L::icon({IconPosition::left, "star", ZColor(1, 0, 0, 1), 16}), "ic{1|star|#ff0000ff|16.0}"},
        {L::nodeText(black()), "txt{#000000ff}"},
        {L::padded({7, 7, 7, 7}, L::nodeText(black())), "pad{7.0,7.0,7.0,7.0|txt{#000000ff}}"},
        {L::background(NodeBackground::solid(NodeShape::circle, white()), L::empty()),
         "bg{s{circle|#ffffffff}|empty}"},
        {L::sized(0.5, L::empty()), "sz{0.5|empty}"},
        {L::vertical({L::nodeText(black()), L::empty()}, 4), "v{4.0|txt{#000000ff},empty}"},
        {L::horizontal({}, 2), "h{2.0|}"},
        {L::overlay(L::frame(9, 1.5, red()), L::nodeText(black())),
         "o{fr{9.0|1.5|#ff0000ff}|txt{#000000ff}}"},
        {L::accentBar(4, red()), "abar{4.0|#ff0000ff}"},
        {L::typeLabel("Goal", {FontFamily::georgia, 9}, red()), "tlbl{Goal|Georgia;9.0|#ff0000ff}"},
        {L::typeBadge("★", "Goal", red()), "tbdg{★|Goal|#ff0000ff}"},
        {L::dashedFrame(9, 1.5, red(), "3 3"), "dfr{9.0|1.5|#ff0000ff|3 3}"},
        {L::italicNodeText(black()), "itxt{#000000ff}"},
        {L::subtitleText("owner", black()), "stxt{owner|#000000ff}"},
        {L::pillBadge("3", red(), white()), "pill{3|#ff0000ff|#ffffffff}"},
        {L::stackedShadow(9, 1.5, white(), red(), "6 3"), "stshdw{9.0|1.5|#ffffffff|#ff0000ff|6 3}"},
        {L::centeredGlyph("?", {FontFamily::dmSans, 13}, black()), "cglyph{?|DM Sans;13.0|#000000ff}"},
        {L::empty(), "empty"},
    };
    // A new variant case without a row here stops the test at this point, before the per-row
    // checks can pass vacuously.
    ASSERT_EQ(std::size(rows), std::variant_size_v<L::Value>);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(r.layout.caseIndex(), i) << r.text;
        EXPECT_EQ(r.layout.asString(), r.text);
        L read = L::fromString(r.text);
        EXPECT_EQ(read, r.layout) << r.text;
        // Hash must agree with equality, so a layout read back has to hash the same as the one
        // that was written.
        EXPECT_EQ(std::hash<L>{}(read), std::hash<L>{}(r.layout)) << r.text;
    }
    // All of them nested in one tree.
    std::vector<L> all;
    for (const Row& r : rows)
        all.push_back(r.layout);
    // Each case appears twice in one tree, once in a vertical stack and once under a sized
    // horizontal stack, so that every case is also checked as a nested child.
    L tree = L::overlay(L::vertical(all, 1.5), L::sized(2, L::horizontal(all, 0)));
    EXPECT_EQ(L::fromString(tree.asString()), tree);
}

TEST(NodeStyleLayout, WritesTheDocumentedExample) {
    L layout = L::background(
        NodeBackground::appearance(NodeShape::box, SemanticColor::white()),
        L::padded(NodeStyleConstants::frameStrokePadding,
                  L::overlay(L::frame(9, 1.5, SemanticColor("group.border", "#909088")),
                             L::padded({7, 7, 7, 7}, L::nodeText(SemanticColor("ink", "#1a1816"))))));
    // Numbers show two conventions here: insets keep two decimals ("0.75"), while other numbers
    // are written with at least one decimal ("9.0"). Named colours are written as their light hex.
    const std::string text = "bg{a{box|#ffffffff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#909088ff}|pad{7.0,7."
                             "0,7.0,7.0|txt{#1a1816ff}}}}}";
    EXPECT_EQ(layout.asString(), text);
    EXPECT_EQ(L::fromString(text).asString(), text);
}

TEST(NodeStyleLayout, ColoursComeBackLiteral) {
    L named = L::nodeText(SemanticColor("ibis.question.fill", "#fefce8"));
    L read = L::fromString(named.asString());
    // A read-back colour is a literal, so a named colour does not survive the round trip and the
    // layouts differ.
    EXPECT_NE(read, named);
    const SemanticColor& color = read.as<L::NodeText>()->color;
    EXPECT_EQ(color.id(), "literal");
    EXPECT_EQ(color.lightHex(), "#fefce8ff");
    EXPECT_EQ(color, literal("#fefce8"));
    // A colour whose hex cannot be read is written as opaque black.
    EXPECT_EQ(L::nodeText(SemanticColor("x", "not a colour")).asString(), "txt{#000000ff}");
    // Insets keep two decimals.
    EXPECT_EQ(L::padded(ZEdgeInsets::withRegular(1.0 / 3), L::empty()).asString(),
              "pad{0.33,0.33,0.33,0.33|empty}");
}

TEST(NodeStyleLayout, ReaderLeniencies) {
    struct Row {
        const char* text;
        L expected;
    };
    // Each row is a lenient input and what it reads as. Leading whitespace is skipped and trailing
    // text after a complete element is ignored. A missing final brace is accepted. An empty number
    // field reads as 0. Children may run together without commas. Spaces around "|" in an overlay
    // are skipped. Colour keywords and six-digit hex are accepted.
    const Row rows[] = {
        {"  \n\temptyplacement", L::empty()},
        {"txt{#000000ff}and more", L::nodeText(black())},
        {"pad{1.0,1.0,1.0,1.0|empty", L::padded({1, 1, 1, 1}, L::empty())},
        {"v{4.0|}", L::vertical({}, 4)},
        {"v{|empty}", L::vertical({L::empty()}, 0)},
        {"h{1.0|emptytxt{#000000ff} , empty}",
         L::horizontal({L::empty(), L::nodeText(black()), L::empty()}, 1)},
        {"o{emptytxt{#000000ff}}", L::overlay(L::empty(), L::nodeText(black()))},
        {"o{ empty | txt{#000000ff} }", L::overlay(L::empty(), L::nodeText(black()))},
        {"fr{|1.5|red}", L::frame(0, 1.5, red())},
        {"bg{a{box|#ffffff}|empty}",
         L::background(NodeBackground::appearance(NodeShape::box, white()), L::empty())},
    };
    for (const Row& r : rows)
        EXPECT_EQ(L::fromString(r.text), r.expected) << r.text;
}

TEST(NodeStyleLayout, ReadingErrors) {
    // Each of these fails as a whole layout: empty or blank text, unknown or wrongly cased tags,
    // unclosed or malformed fields, a colour count that does not match the tag, and an unknown
    // element nested in a stack.
    for (const char* bad :
         {"", "   ", "zz{}", "Empty", "fr{1.0|2.0|#ff0000ff", "fr{a|1.5|#ff0000ff}", "cb{1e400|#ff0000ff}",
          "abar{1.2.3|x}", "stshdw{1|2|#fff|#fff}", "pad{1,1,1,1", "txt{", "o{empty|}", "v{1.0|empty,zz{}}"})
        expectError(reading(bad), notALayout(bad));
    // Here the failing field is named with its own type instead; the leading space in " 1" stays
    // part of the field, so numbers are not trimmed.
    expectError(reading("sz{x|empty}"), ZError::conversionError("x", "Double"));
    expectError(reading("h{ 1|empty}"), ZError::conversionError(" 1", "Double"));
    expectError(reading("txt{nope}"), ZError::invalidHexString("nope"));
    expectError(reading("pill{a|#ff0000ff|nope}"), ZError::invalidHexString("nope"));
    // When several colours are wrong, the first field in reading order ("fill") is the one
    // reported.
    expectError(reading("stshdw{1|2|fill|border|x}"), ZError::invalidHexString("fill"));
    expectError(reading("tlbl{A|Comic;9.0|#000000ff}"), ZError::conversionError("Comic;9.0", "ZFont"));
    expectError(reading("pad{1,2,3|empty}"), ZError::conversionError("1,2,3", "ZEdgeInsets"));
    expectError(reading("bg{b{box}|empty}"), ZError::conversionError("b{box}", "NodeBackground"));
    // Position 9 names no IconPosition, and the error carries the whole icon field, because the
    // icon's parts form a single field.
    expectError(reading("ic{9|x|#000000ff|1.0}"), ZError::conversionError("9|x|#000000ff|1.0", "IconInfo"));
    // A nested failure ends the whole read.
    expectError(reading("v{1.0|empty,pad{1,1,1,1|txt{nope}}}"), ZError::invalidHexString("nope"));
}

// Very small numbers are written in exponent form ("1e-07") and still read back exactly. A number
// beyond the double range (1e400) is refused.
TEST(NodeStyleLayout, NumbersInExponentFormReadBack) {
    L tiny = L::sized(1e-7, L::empty());
    EXPECT_EQ(tiny.asString(), "sz{1e-07|empty}");
    EXPECT_EQ(L::fromString(tiny.asString()), tiny);
    EXPECT_EQ(L::fromString("sz{|empty}"), L::sized(0, L::empty()));
    expectError(reading("sz{1e400|empty}"), ZError::conversionError("1e400", "Double"));
}

// A text field is written as it stands when the reader's separator and brace-depth rules would
// return it unchanged. Otherwise the whole element gets a leading backslash and every backslash,
// "|", "{" and "}" in its text fields is escaped. A last field can hold "|", as in "3|3", because
// only the closing brace ends it. "x}|{y" stays plain because "}" takes the depth below zero,
// where "|" does not separate. A lone "}" needs escaping. In the icon's single field, the inner
// separators are escaped too.
TEST(NodeStyleLayout, TextFieldsKeepTheStoredFormAndAreEscapedOnlyWhereItCannotCarryThem) {
    struct Row {
        L layout;
        const char* text;
    };
    const Row rows[] = {
        // The stored form: texts as they are, balanced braces and backslashes included.
        {L::subtitleText("a{b|c}d", black()), "stxt{a{b|c}d|#000000ff}"},
        {L::subtitleText("C:\\path", black()), "stxt{C:\\path|#000000ff}"},
        {L::dashedFrame(1, 1, red(), "3|3"), "dfr{1.0|1.0|#ff0000ff|3|3}"},
        {L::subtitleText("x}|{y", black()), "stxt{x}|{y|#000000ff}"},
        // A glyph whose text is one backslash, a dash ending in one.
        {L::centeredGlyph("\\", ZFont{FontFamily::dmSans, 13}, black()), "cglyph{\\|DM Sans;13.0|#000000ff}"},
        {L::dashedFrame(1, 1, red(), "6 3\\"), "dfr{1.0|1.0|#ff0000ff|6 3\\}"},
        {L::typeBadge("\\", "\\\\", red()), "tbdg{\\|\\\\|#ff0000ff}"},
        {L::pillBadge("a\\", red(), white()), "pill{a\\|#ff0000ff|#ffffffff}"},
        // Texts the stored form cannot carry: the element in the escaped form.
        {L::pillBadge("a|b", red(), white()), "\\pill{a\\|b|#ff0000ff|#ffffffff}"},
        {L::subtitleText("}", black()), "\\stxt{\\}|#000000ff}"},
        {L::subtitleText("{", black()), "\\stxt{\\{|#000000ff}"},
        {L::dashedFrame(1, 1, red(), "3}"), "\\dfr{1.0|1.0|#ff0000ff|3\\}}"},
        {L::typeBadge("\\", "a\\|", red()), "\\tbdg{\\\\|a\\\\\\||#ff0000ff}"},
        {L::categoryHeader("x}|y", dmSans11, red(), red()), "\\cat{x\\}\\|y|DM Sans;11.0|#ff0000ff|#ff0000ff}"},
        {L::icon({IconPosition::none, "br}ce", ZColor(0, 0, 0, 1), 1}), "\\ic{0\\|br\\}ce\\|#000000ff\\|1.0}"},
        // Inside containers, only the element that needs it.
        {L::vertical({L::subtitleText("\\", black()), L::subtitleText("|", black())}, 2),
         "v{2.0|stxt{\\|#000000ff},\\stxt{\\||#000000ff}}"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.layout.asString(), r.text);
        EXPECT_EQ(L::fromString(r.text), r.layout) << r.text;
    }
    // Stored texts read as their form says, a backslash being just a character:
    // here the glyph's text ends at the first "|", and the colour field holds the rest.
    expectError(reading("stxt{a\\|b|#000000ff}"), ZError::invalidHexString("b|#000000ff"));
    // "\{" is no escape there: the brace opens a nesting that never closes, and reading fails.
    expectError(reading("tlbl{\\{|DM Sans;11.0|#000000ff}}"), notALayout("tlbl{\\{|DM Sans;11.0|#000000ff}}"));
    // Only elements with text fields have an escaped form.
    for (const char* text : {"\\fr{1|1|#000000ff}", "\\txt{#000000ff}", "\\empty", "\\v{1|}", "\\"})
        expectError(reading(text), notALayout(text));
    // Every text field of every case, with each troublesome character.
    for (std::string t : {"|", "{", "}", "\\", "\\|", "a\\", "}{", "|}|{|", "\\\\}"}) {
        // Every troublesome string goes into each text field of each case with one, together with
        // an icon name that wraps the string in "n"s. The whole stack then has to read back equal,
        // whichever form each element chose.
        L tree = L::vertical({L::categoryHeader(t, dmSans11, red(), red()), L::typeLabel(t, dmSans11, red()),
                              L::typeBadge(t, t, red()), L::dashedFrame(1, 1, red(), t),
                              L::subtitleText(t, red()), L::pillBadge(t, red(), red()),
                              L::stackedShadow(1, 1, red(), red(), t), L::centeredGlyph(t, dmSans11, red()),
                              L::icon({IconPosition::top, "n" + t + "n", ZColor(0, 0, 0, 1), 2})},
                             1);
        EXPECT_EQ(L::fromString(tree.asString()), tree) << t << " as " << tree.asString();
    }
}

// U+0301 is written here as its UTF-8 bytes. Placed after a separator it would fuse with that "|"
// or "{" into one character, so even the escaped form cannot hold it, and asString throws the
// not-a-layout error instead of writing.
TEST(NodeStyleLayout, RefusesTextsNoEscapingCarries) {
    // A combining mark at the start of a field joins the separator before it.
    const std::string combiningAcute = "\xCC\x81";
    expectError([&] { (void)L::subtitleText(combiningAcute + "x", red()).asString(); },
                notALayout(combiningAcute + "x"));
    // Inside a field it is just part of a character.
    L accented = L::subtitleText("e" + combiningAcute, red());
    // After "e" the mark forms "é" with it, so the text round trips.
    EXPECT_EQ(L::fromString(accented.asString()), accented);
}

TEST(NodeStyleLayout, DeepNestingFailsInsteadOfOverflowing) {
    // The depth counts the leaf, so depth d gives d-1 sized wrappers around "empty"; for example,
    // 3 gives "sz{1|sz{1|empty". No closing braces are needed, thanks to the reader's leniency.
    auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 1; i < depth; ++i)
            text += "sz{1|";
        return text + "empty";
    };
    // The cap is inclusive: maxNestingDepth levels read, and one more is refused with an ordinary
    // read error.
    EXPECT_NO_THROW((void)L::fromString(nested(L::Parser::maxNestingDepth)));
    std::string tooDeep = nested(L::Parser::maxNestingDepth + 1);
    expectError(reading(tooDeep), notALayout(tooDeep));
    // Fifty thousand unclosed openings of each container kind must end in a read error rather than
    // exhausting the stack.
    for (std::string_view opening : {"o{", "v{1|", "bg{clear|", "pad{0,0,0,0|"}) {
        std::string hostile;
        for (int i = 0; i < 50000; ++i)
            hostile += opening;
        expectError(reading(hostile), notALayout(hostile));
    }
    // Braces nested inside a field that is being skipped also count towards depth.
    std::string unclosed = "pad{" + std::string(200000, '{');
    expectError(reading(unclosed), notALayout(unclosed));
}

TEST(NodeStyleLayout, ParserCursorCountsCharacters) {
    // The string has two spaces, then "e" plus a combining acute (one character), then "x{a|b}|".
    // That makes nine characters over ten bytes.
    L::Parser parser("  e\xCC\x81x{a|b}|");
    parser.skipWhitespace();
    // The position is in characters: two spaces put the cursor on the "e".
    EXPECT_EQ(parser.position(), 2u);
    // Peeking one character returns all three bytes of the "é".
    EXPECT_EQ(parser.peek(1), "e\xCC\x81");
    parser.advance(2);
    // The "|" inside the braces does not end the read. The final "|" does, and it is left unread,
    // as the next peek shows.
    EXPECT_EQ(parser.readUntil("|"), "{a|b}");
    // Only one character is left, so asking for five returns just that one.
    EXPECT_EQ(parser.peek(5), "|");
    // Advancing past the end stops at the end: atEnd holds and peek returns nothing.
    parser.advance(7);
    EXPECT_TRUE(parser.atEnd());
    EXPECT_EQ(parser.peek(3), "");
    // Reading a field at the end of input throws.
    EXPECT_THROW(parser.readUntil("}"), ZError);

    // "}" ends a last field only outside braces; extra closing braces nest negatively.
    L::Parser fields("a}b|c{|");
    // The "}" drops the depth to -1, where "|" does not stop the read; "{" brings it back to 0,
    // and the final "|" ends the field.
    EXPECT_EQ(fields.readUntil("|"), "a}b|c{");
}

TEST(NodeStyleLayout, WalksInPreOrder) {
    IconInfo star{IconPosition::left, "star", ZColor(), 1};
    IconInfo flag{IconPosition::left, "flag", ZColor(), 1};
    // Case indices in pre-order: background 6, overlay 10, vertical 8, icon 3, padded 5, icon 3,
    // horizontal 9, icon 3, italic node text 15. The overlay's base comes before its top, and
    // stack children come from left to right.
    L tree = L::background(NodeBackground::clear(NodeShape::box),
                           L::overlay(L::vertical({L::icon(star), L::padded({}, L::icon(flag))}, 0),
                                      L::horizontal({L::icon(star), L::italicNodeText(red())}, 0)));
    auto indices = tree.walkAll([](const L& l) -> std::optional<std::size_t> { return l.caseIndex(); });
    EXPECT_EQ(indices, (std::vector<std::size_t>{6, 10, 8, 3, 5, 3, 9, 3, 15}));
    // walk returns the first non-empty result in pre-order, here the icon in the vertical stack;
    // walkAll keeps all of them, duplicates included.
    auto firstIcon = tree.walk([](const L& l) -> std::optional<std::string> {
        if (const auto* icon = l.as<L::Icon>())
            return icon->info.iconName;
        return std::nullopt;
    });
    EXPECT_EQ(firstIcon, "star");
    auto icons = tree.walkAll([](const L& l) -> std::optional<std::string> {
        if (const auto* icon = l.as<L::Icon>())
            return icon->info.iconName;
        return std::nullopt;
    });
    EXPECT_EQ(icons, (std::vector<std::string>{"star", "flag", "star"}));
    // extractIcons gives a set, so the repeated "star" appears once.
    EXPECT_EQ(tree.extractIcons(), (std::set<std::string, text::Less>{"flag", "star"}));
    // The only text in the tree is italic node text, which counts as user text; a padded icon
    // alone does not.
    EXPECT_TRUE(tree.hasUserText());
    EXPECT_FALSE(L::padded({}, L::icon(star)).hasUserText());
    EXPECT_TRUE(L::nodeText(red()).hasUserText());
    EXPECT_TRUE(L::empty().extractIcons().empty());
    EXPECT_EQ(L::empty().walk([](const L&) -> std::optional<int> { return std::nullopt; }), std::nullopt);
}

TEST(NodeStyleLayout, EqualityIsMemberwise) {
    // Equality compares values, so 0.0 and -0.0 are equal and their hashes must match too.
    EXPECT_EQ(L::frame(0.0, 1, red()), L::frame(-0.0, 1, red()));
    EXPECT_EQ(std::hash<L>{}(L::frame(0.0, 1, red())), std::hash<L>{}(L::frame(-0.0, 1, red())));
    EXPECT_NE(L::nodeText(red()), L::italicNodeText(red()));
    // Children are compared in order, and the case itself matters: equal fields under vertical and
    // horizontal still differ.
    EXPECT_NE(L::vertical({L::empty(), L::nodeText(red())}, 1),
              L::vertical({L::nodeText(red()), L::empty()}, 1));
    EXPECT_NE(L::vertical({}, 1), L::horizontal({}, 1));
    EXPECT_NE(L::typeLabel("a", dmSans11, red()), L::typeLabel("a", {FontFamily::dmSans, 12}, red()));
    // Texts compare canonically: the decomposed "e" plus combining acute equals the precomposed
    // "é".
    EXPECT_EQ(L::subtitleText("e\xCC\x81", red()),
              L::subtitleText("\xC3\xA9", red())); // canonical text equality
    // A default-constructed layout is the empty case.
    EXPECT_EQ(L(), L::empty());
}
