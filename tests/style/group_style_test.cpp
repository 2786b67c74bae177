/*
 * Tests the text forms of a group's style and of its boundary chrome: writing defaults and custom
 * values, reading them back, escaping bars in the dash pattern, and the order in which reading
 * errors are reported. A group style's text is a character count, a colon, that many characters of
 * folded layout, and then the chrome's own four bar-separated fields. Colours read back as
 * literals, so a read value equals a chrome built with `literal` colours, not the default with its
 * named colours. Errors are checked through `expectError`, which runs a lambda and compares the
 * thrown `ZError`.
 */
#include "style/group_style.hpp"
#include "style_test_support.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

using namespace zgraph;
using test_support::expectError;
using test_support::literal;
using L = NodeStyleLayout;

// Both types must satisfy the attribute concept that the text round trips below rely on.
static_assert(AttributeType<GroupStyle> && AttributeType<BoundaryChrome>);

namespace {

// The prefix 5 counts the characters of "empty"; everything after them is the default chrome's
// text.
const char* const defaultText = "5:empty8.0|6 3|#909088ff|#f4f3f0ff";

// Builds the chrome a reader produces: the default border and fill as literal colours, with the
// given radius and dash.
BoundaryChrome literalChrome(double radius, std::string dash) {
    return {radius, std::move(dash), literal("#909088"), literal("#f4f3f0")};
}

// Wraps reading in a lambda so `expectError` can run it and catch what it throws; the result is
// discarded.
auto readingStyle(std::string text) {
    return [text] { (void)GroupStyle::fromString(text); };
}

auto readingChrome(std::string text) {
    return [text] { (void)BoundaryChrome::fromString(text); };
}

} // namespace

// The default chrome uses radius 8, dash "6 3" and the semantic group colours, and writes its
// radius with one decimal.
TEST(BoundaryChrome, DefaultAndTextForm) {
    const BoundaryChrome& chrome = BoundaryChrome::default_();
    EXPECT_EQ(chrome.cornerRadius, 8);
    EXPECT_EQ(chrome.borderDash, "6 3");
    EXPECT_EQ(chrome.borderColor, SemanticColor::groupBorder());
    EXPECT_EQ(chrome.fill, SemanticColor::groupFill());
    EXPECT_EQ(chrome.asString(), "8.0|6 3|#909088ff|#f4f3f0ff");
    EXPECT_EQ(typeName<BoundaryChrome>(), "BoundaryChrome");

    // A colour whose light text is not hex still writes, as opaque black.
    BoundaryChrome custom{2.5, "", SemanticColor("c.border", "#d32f2f"),
                          SemanticColor("c.fill", "not a colour")};
    // An empty dash leaves an empty field between two bars, so the text still has four fields.
    EXPECT_EQ(custom.asString(), "2.5||#d32f2fff|#000000ff");
    BoundaryChrome read = BoundaryChrome::fromString(chrome.asString());
    EXPECT_EQ(read, literalChrome(8, "6 3"));
    EXPECT_NE(read, chrome); // ids and dark values are not in the text
    EXPECT_EQ(read.borderColor.id(), "literal");
    // Hex fields tolerate blanks, keywords read too.
    EXPECT_EQ(BoundaryChrome::fromString("8| | #909088 |#f4f3f0"), literalChrome(8, " "));
    // Colour keywords read as literal hex colours, here "blue" as "#0000ff".
    EXPECT_EQ(BoundaryChrome::fromString("1|x|red|blue").fill, literal("#0000ff"));
    // An empty radius reads as 0; an exponent reads too.
    EXPECT_EQ(BoundaryChrome::fromString("|6 3|#909088|#f4f3f0"), literalChrome(0, "6 3"));
    EXPECT_EQ(BoundaryChrome::fromString("1e-05|6 3|#909088|#f4f3f0"), literalChrome(1e-05, "6 3"));
}

// Field count is checked first, then the radius, then the border colour, then the fill; each case
// breaks only the step it tests, or breaks later steps too to show the earlier one wins.
TEST(BoundaryChrome, ReadingErrorsInCheckOrder) {
    expectError(readingChrome("8.0|6|3|#909088ff|#f4f3f0ff"),
                ZError::parsingError("BoundaryChrome: expected 4 fields, got 5"));
    expectError(readingChrome("8.0|6 3|#909088ff"),
                ZError::parsingError("BoundaryChrome: expected 4 fields, got 3"));
    // Splitting an empty text on "|" still yields one empty field, hence "got 1".
    expectError(readingChrome(""), ZError::parsingError("BoundaryChrome: expected 4 fields, got 1"));
    // The colours are also invalid here, but the radius fails first.
    expectError(readingChrome("x|6 3|nope|nope"), ZError::conversionError("x", "Double"));
    // Unlike the hex fields, the radius accepts no surrounding blanks.
    expectError(readingChrome(" 8.0|6 3|#909088ff|#f4f3f0ff"), ZError::conversionError(" 8.0", "Double"));
    // A value too large for a double is rejected, not read as infinity.
    expectError(readingChrome("1e400|6 3|#909088ff|#f4f3f0ff"), ZError::conversionError("1e400", "Double"));
    // Both colours are bad; the border is reported because it is read before the fill.
    expectError(readingChrome("8|6 3|nope|#zz"), ZError::invalidHexString("nope"));
    expectError(readingChrome("8|6 3|#909088ff|#zz"), ZError::invalidHexString("#zz"));
}

// Each row is written and read back. A dash without a bar is written exactly as stored,
// backslashes included, while a dash holding a bar has each bar and backslash preceded by a
// backslash.
TEST(BoundaryChrome, DashesKeepTheStoredFormAndAreEscapedOnlyWhenTheyHoldABar) {
    struct Row {
        const char* dash;
        const char* text;
    };
    // In the escaped rows, "\|" becomes three backslashes and a bar: one escaping the stored
    // backslash, the stored backslash itself, and one escaping the bar.
    const Row rows[] = {
        // The stored form, backslashes as they are.
        {"6 3", "8.0|6 3|#909088ff|#f4f3f0ff"},
        {"6\\3", "8.0|6\\3|#909088ff|#f4f3f0ff"},
        {"{6}", "8.0|{6}|#909088ff|#f4f3f0ff"},
        {"6 3\\", "8.0|6 3\\|#909088ff|#f4f3f0ff"},
        {"\\\\", "8.0|\\\\|#909088ff|#f4f3f0ff"},
        {"", "8.0||#909088ff|#f4f3f0ff"},
        // A "|" the stored form cannot carry: escaped, which leaves its reader five fields or more.
        {"6|3", "8.0|6\\|3|#909088ff|#f4f3f0ff"},
        {"\\|", "8.0|\\\\\\||#909088ff|#f4f3f0ff"},
        {"|", "8.0|\\||#909088ff|#f4f3f0ff"},
    };
    // The `<<` adds the text to any failure message so the failing row can be found.
    for (const Row& r : rows) {
        BoundaryChrome chrome = literalChrome(8, r.dash);
        EXPECT_EQ(chrome.asString(), r.text);
        EXPECT_EQ(BoundaryChrome::fromString(r.text), chrome) << r.text;
    }
    // A dash made of just these two bytes cannot be written; `asString` throws a conversion error
    // naming BoundaryChrome.
    expectError([] { (void)literalChrome(8, "\xCC\x81").asString(); },
                ZError::conversionError("\xCC\x81", "BoundaryChrome"));
    // A backslash before a bar in the stored form: a dash ending in "\", then the colours.
    EXPECT_EQ(BoundaryChrome::fromString("8.0|6 3\\|#909088ff|#f4f3f0ff"), literalChrome(8, "6 3\\"));
    // The group style carries the chrome's form unchanged.
    const GroupStyle style{L::empty(), literalChrome(8, "6 3\\")};
    // The prefix still counts only "empty"; the chrome's trailing backslash follows unchanged.
    EXPECT_EQ(style.asString(), "5:empty8.0|6 3\\|#909088ff|#f4f3f0ff");
    EXPECT_EQ(GroupStyle::fromString(style.asString()), style);
}

// The default group style folds to an empty layout and unfolds to the default chrome.
TEST(GroupStyle, DefaultText) {
    const GroupStyle& style = GroupStyle::default_();
    EXPECT_EQ(style.folded, L::empty());
    EXPECT_EQ(style.unfolded, BoundaryChrome::default_());
    EXPECT_EQ(style.asString(), defaultText);
    EXPECT_EQ(typeName<GroupStyle>(), "GroupStyle");
    GroupStyle read = GroupStyle::fromString(defaultText);
    EXPECT_EQ(read, (GroupStyle{L::empty(), literalChrome(8, "6 3")}));
    // Reading loses the colours' ids and dark values, yet the text written back is identical.
    EXPECT_NE(read, style);
    EXPECT_EQ(read.asString(), defaultText);
}

// The length prefix counts characters, not bytes, so multi-byte text in a layout must not change
// it.
TEST(GroupStyle, CountsCharactersNotBytes) {
    // "e" with a combining acute, and a family emoji of three people: one character each.
    const std::string accented = "e\xCC\x81";
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    GroupStyle style{L::pillBadge(accented + family, literal("#ffffff"), literal("#000000")),
                     literalChrome(3, "2 2")};
    const std::string layout = "pill{" + accented + family + "|#ffffffff|#000000ff}";
    // The prefix is 28: "pill{" is 5, the accented letter and the family are 1 each, and
    // "|#ffffffff|#000000ff}" is 21.
    EXPECT_EQ(style.asString(), "28:" + layout + "3.0|2 2|#909088ff|#f4f3f0ff");
    EXPECT_EQ(GroupStyle::fromString(style.asString()), style);
}

// Layout texts holding bars and braces, a dash holding a bar, and a negative radius all survive
// writing and reading; the length prefix means the layout's content never has to be scanned for a
// separator.
TEST(GroupStyle, RoundTrips) {
    const GroupStyle styles[] = {
        {L::background(
             NodeBackground::solid(NodeShape::box, literal("#909088")),
             L::padded({7, 7, 7, 7}, L::vertical({L::subtitleText("a:b", literal("#000000")),
                                                  L::pillBadge("12", literal("#ffffff"), literal("#000000"))},
                                                 2))),
         literalChrome(0, "")},
        {L::subtitleText("x|}{", literal("#000000")), literalChrome(8, "1|2")},
        {L::empty(), literalChrome(-1.5, ":")},
    };
    for (const GroupStyle& style : styles)
        EXPECT_EQ(GroupStyle::fromString(style.asString()), style) << style.asString();
}

// Reading needs a colon-ended integer prefix no larger than the characters after it, then a layout
// that parses from exactly those characters, then a valid chrome.
TEST(GroupStyle, ReadingErrors) {
    expectError(readingStyle("empty8.0|6 3|#909088ff|#f4f3f0ff"),
                ZError::parsingError("GroupStyle: missing length prefix"));
    // An empty text has no colon at all.
    expectError(readingStyle(""), ZError::parsingError("GroupStyle: missing length prefix"));
    expectError(readingStyle("five:empty8.0|6 3|#909088ff|#f4f3f0ff"),
                ZError::conversionError("five", "Int"));
    // A colon with nothing before it gives an empty count that fails to convert.
    expectError(readingStyle(":empty"), ZError::conversionError("", "Int"));
    // "35" asks for more than the 32 characters after the colon, "1:" asks for one of zero, and a
    // negative or huge count is also refused.
    for (const char* bad : {"-1:empty8.0|6 3|#909088ff|#f4f3f0ff", "35:empty8.0|6 3|#909088ff|#f4f3f0ff",
                            "99999999999999999:empty", "1:"})
        expectError(readingStyle(bad), ZError::parsingError("GroupStyle: length prefix out of range"));
    // A zero count gives the layout reader an empty text.
    expectError(readingStyle("0:8.0|6 3|#909088ff|#f4f3f0ff"),
                ZError::conversionError("", "NodeStyleLayout"));
    // A count of 4 cuts "empty" to "empt", which is no layout.
    expectError(readingStyle("4:empty8.0|6 3|#909088ff|#f4f3f0ff"),
                ZError::conversionError("empt", "NodeStyleLayout"));
    // The count, not a separator, ends the layout; unread layout characters are ignored.
    EXPECT_EQ(GroupStyle::fromString("7:emptyXY8.0|6 3|#909088ff|#f4f3f0ff").folded, L::empty());
    // The chrome part here is invalid too, but the layout is read and fails first.
    expectError(readingStyle("3:fooempty|x|#909088ff|#f4f3f0ff"),
                ZError::conversionError("foo", "NodeStyleLayout"));
    expectError(readingStyle("5:empty8.0|6|3|#909088ff|#f4f3f0ff"),
                ZError::parsingError("BoundaryChrome: expected 4 fields, got 5"));
    // With nothing after the layout, the chrome reader sees an empty text, which is one field.
    expectError(readingStyle("5:empty"), ZError::parsingError("BoundaryChrome: expected 4 fields, got 1"));
}
