#include "text/text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace zgraph;

namespace {
const std::string precomposed = "caf\xC3\xA9";    // café with U+00E9
const std::string decomposed = "cafe\xCC\x81";    // café with e + U+0301
} // namespace

TEST(TextEquality, CanonicalEquivalence) {
    EXPECT_TRUE(text::equal(precomposed, decomposed));
    EXPECT_EQ(text::compare(precomposed, decomposed), 0);
    EXPECT_EQ(text::hash(precomposed), text::hash(decomposed));
    EXPECT_FALSE(text::equal("cafe", precomposed));
    // The Kelvin sign composes to plain "K": an ASCII text can be equivalent to a non-ASCII one.
    EXPECT_TRUE(text::equal("K", "\xE2\x84\xAA"));
    EXPECT_EQ(text::hash("K"), text::hash("\xE2\x84\xAA"));
}

TEST(TextOrder, ScalarOrderOfNfc) {
    EXPECT_LT(text::compare("Node10", "Node2"), 0);
    EXPECT_LT(text::compare("Zebra", "apple"), 0);
    EXPECT_LT(text::compare("B", "a"), 0);
    EXPECT_LT(text::compare("a", "ab"), 0);
    EXPECT_GT(text::compare(precomposed, "cafz"), 0);
}

// Texts of eight bytes or more that differ within their first eight: the difference decides
// only when the bytes up to it and the one after it are ASCII; a combining mark after it, or a
// difference in the eighth byte, leaves the answer to the NFC forms.
// Each pair compares, both ways round, as its NFC forms do byte by byte.
template <std::size_t N> void expectOrderedAsNfcForms(const std::pair<std::string, std::string> (&pairs)[N]) {
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a + " | " + b);
        const std::string na = text::nfc(a), nb = text::nfc(b);
        EXPECT_EQ(sign(text::compare(a, b)), sign(na.compare(nb)));
        EXPECT_EQ(sign(text::compare(b, a)), sign(nb.compare(na)));
    }
}

TEST(TextOrder, FirstWordDecidesOnlyWhatTheNfcFormsDecide) {
    const std::pair<std::string, std::string> pairs[] = {
        {"node.label", "node.itemOrder"},
        {"abcdefe\xCC\x81x", "abcdefzx"},
        {"e\xCC\x81" "bcdefgh", "zbcdefgh"},
        {"abcdefgh", "abcdefgz"},
        {"abcdefgh1", "abcdefgh2"},
        {"abcdefgh", "abcdefgh"},
        {"\xE2\x84\xAA" "bcdefgh", "Jbcdefgh"},
    };
    expectOrderedAsNfcForms(pairs);
}

// Texts shorter than eight bytes: an ASCII pair is ordered by its bytes, a text before every
// longer one it starts (also one that goes on with a zero byte); a non-ASCII one by its NFC form.
TEST(TextOrder, ShortTextsInByteOrderOfTheirNfcForms) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> pairs[] = {
        {"", ""},       {"", "a"},           {"n1", "n10"},         {"n2", "n10"},    {"n99999", "n100000"},
        {"a", "a\0"s}, {"a\0b"s, "a\0"s}, {"abcdefg", "abcdefG"}, {"~", "\x7F"}, {"e\xCC\x81", "\xC3\xA9"},
        {"\xC3\xA9", "f"},
    };
    expectOrderedAsNfcForms(pairs);
}

// Random texts from pieces that normalization treats differently: ASCII letters, a precomposed
// letter, combining marks that compose with a preceding letter or reorder, the Kelvin sign
// (ASCII once composed) and an ill-formed byte. The answers must be those of comparing and
// hashing the NFC forms, whichever shortcut gives them.
TEST(TextOrder, AgreesWithTheNfcFormsOnRandomTexts) {
    const std::vector<std::string> pieces = {"a", "b", "e", "z", "A", "0", ".", "\xC3\xA9", "\xCC\x81", "\xCC\xA3",
                                             "\xE2\x84\xAA", "K", "\xFF"};
    std::mt19937 random(64);
    auto text = [&] {
        std::string s;
        for (std::size_t k = std::uniform_int_distribution<std::size_t>(0, 12)(random); k > 0; --k)
            s += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        return s;
    };
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (int round = 0; round < 5000; ++round) {
        std::string a = text();
        // Often a shared start, so that the texts differ late or only in their ends.
        std::string b = round % 2 == 0 ? a.substr(0, a.size() / 2) + text() : text();
        const std::string na = text::nfc(a), nb = text::nfc(b);
        SCOPED_TRACE(a + " | " + b);
        EXPECT_EQ(sign(text::compare(a, b)), sign(na.compare(nb)));
        EXPECT_EQ(sign(text::compare(b, a)), sign(nb.compare(na)));
        EXPECT_EQ(text::equal(a, b), na == nb);
        if (na == nb) {
            EXPECT_EQ(text::hash(a), text::hash(b));
        }
    }
}

TEST(TextHash, AsciiTextsHashAsTheStandardLibraryHashesBytes) {
    std::string s;
    for (int length = 0; length < 40; ++length) {
        EXPECT_EQ(text::hash(s), std::hash<std::string_view>{}(s)) << s;
        s.push_back(static_cast<char>('!' + (length * 7) % 90));
    }
}

TEST(TextCharacters, GraphemeClusters) {
    struct Case {
        std::string text;
        std::size_t count;
    } cases[] = {
        {"", 0}, {"abc", 3}, {"\r\n", 1}, {"a\r\nb", 3}, {"\n\r", 2}, {decomposed, 4}, {precomposed, 4},
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1}, // thumbs up with skin tone
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 1}, // regional indicator pair (flag)
    };
    for (const auto& c : cases) EXPECT_EQ(text::characterCount(c.text), c.count) << c.text;
    const std::string word = "x" + decomposed;
    auto chars = text::characters(word);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[4], "e\xCC\x81");
}

TEST(TextCharacters, InvalidBytesAreCharactersOfTheirOwn) {
    struct Case {
        std::string text;
        std::vector<std::string> characters;
    } cases[] = {
        {"a\r\nb", {"a", "\r\n", "b"}},
        {decomposed, {"c", "a", "f", "e\xCC\x81"}},
        {std::string("a\0b", 3), {"a", std::string(1, '\0'), "b"}},
        {"\xFF", {"\xFF"}},
        // A truncated sequence is a byte per character; the text around it keeps its clusters.
        {"e\xCC\x81\xE2\x82" "e\xCC\x81", {"e\xCC\x81", "\xE2", "\x82", "e\xCC\x81"}},
        // A combining mark after an invalid byte does not fuse with it.
        {"\xC0\xCC\x81\"", {"\xC0", "\xCC\x81", "\""}},
        // Encoded surrogates and overlong forms are ill-formed.
        {"\xED\xA0\x80", {"\xED", "\xA0", "\x80"}},
        {"\xC0\xAF/", {"\xC0", "\xAF", "/"}},
    };
    for (const auto& c : cases) {
        auto chars = text::charactersOfAnyBytes(c.text);
        EXPECT_EQ(std::vector<std::string>(chars.begin(), chars.end()), c.characters);
    }
}

TEST(TextCase, FullMapping) {
    EXPECT_EQ(text::uppercased("stra\xC3\x9F" "e"), "STRASSE");
    EXPECT_EQ(text::lowercased("ABC def"), "abc def");
    EXPECT_EQ(text::lowercased("\xC3\x84PFEL"), "\xC3\xA4pfel");
    EXPECT_EQ(text::capitalizedFirst("\xC3\xA4pfel"), "\xC3\x84pfel");
    EXPECT_EQ(text::capitalizedFirst(""), "");
}

TEST(TextPrefix, WholeCharacters) {
    EXPECT_TRUE(text::startsWith("node.label", "node.la"));
    EXPECT_TRUE(text::startsWith("", ""));
    EXPECT_FALSE(text::startsWith("node", "node.label"));
    EXPECT_TRUE(text::startsWith(precomposed + "!", decomposed));
    // "e" is not a whole character of "e" + combining accent.
    EXPECT_FALSE(text::startsWith(decomposed, "cafe"));
    EXPECT_FALSE(text::startsWith("a\r\n", "a\r"));
    EXPECT_TRUE(text::endsWith("a.b", ".b"));
}

// The prefix test reads bytes while they are ASCII; each case also gives what comparing whole
// characters under canonical equivalence gives.
TEST(TextPrefix, BytesAgreeWithCharacters) {
    const auto byCharacters = [](std::string_view s, std::string_view prefix) {
        const auto cs = text::characters(s);
        const auto cp = text::characters(prefix);
        if (cp.size() > cs.size()) return false;
        for (std::size_t i = 0; i < cp.size(); ++i)
            if (!text::equal(cs[i], cp[i])) return false;
        return true;
    };
    const std::string kelvin = "\xE2\x84\xAA";  // U+212A, equivalent to "K"
    const std::string acute = "\xCC\x81";        // U+0301, joins the character before it
    const std::string zwj = "\xE2\x80\x8D";     // U+200D, joins the character before it
    const std::string spacingMark = "\xE0\xA4\xBE"; // U+093E
    const struct {
        std::string s;
        std::string prefix;
        bool starts;
    } cases[] = {
        {"// note \xC3\xA9t\xC3\xA9", "//", true},
        {"/ \xC3\xA9", "//", false},
        {"/", "//", false},
        {"//" + acute + " x", "//", false},
        {"//" + zwj, "//", false},
        {"//" + spacingMark, "//", false},
        {"//\xC3\xA9", "//", true},
        {kelvin + "elvin", "K", true},
        {kelvin + "elvin", "Ke", true},
        {"K" + acute, "K", false},
        {"Ke" + kelvin, "Ke", true},
        {"k" + kelvin, "K", false},
        {"a\r\n\xC3\xA9", "a\r", false},
        {"a\r\xC3\xA9", "a\r", true},
        {"a\r\n\xC3\xA9", "a\r\n", true},
        {"a\r\xC3\xA9", "a\r\n", false},
        {"ab\xFF", "ab", true},
        {"a\xFF", "ab", false},
        {"\xFF", "\xFF", true},
        {precomposed + "!", decomposed, true},
        {decomposed + "!", precomposed, true},
        {decomposed, "cafe", false},
        {"caf\xC3\xA9", "cafe", false},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", true},
        {"", "a", false},
        {"\xC3\xA9", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s + " | " + c.prefix);
        EXPECT_EQ(text::startsWith(c.s, c.prefix), c.starts);
        EXPECT_EQ(byCharacters(c.s, c.prefix), c.starts);
    }
}

TEST(TextTrim, BlankTabLineFeedCarriageReturn) {
    EXPECT_EQ(text::trimmed(" \t\n\r x y \n"), "x y");
    EXPECT_EQ(text::trimmed("   "), "");
    EXPECT_EQ(text::trimmed("\vx\v"), "\vx\v");
    // "\r\n" is one character, not in the set.
    EXPECT_EQ(text::trimmed("abc\r\n"), "abc\r\n");
    EXPECT_EQ(text::trimmed("\r\n abc \n"), "\r\n abc");
    EXPECT_EQ(text::trimmed("\n\r"), "");
    EXPECT_EQ(text::trimmingWhitespace("\r\n abc\u00A0\r\n"), "abc");
    EXPECT_EQ(text::trimmingCharacters("xxaxx", "x"), "a");
    // A blank with a combining mark is a different character.
    EXPECT_EQ(text::trimmed(" \xCC\x81" "a "), " \xCC\x81" "a");
    EXPECT_EQ(text::trimmed(" \t\r \n x y \n"), "x y");
    // A carriage return followed by a line feed is one character, and not one of the four.
    EXPECT_EQ(text::trimmed("[a]\r\n"), "[a]\r\n");
    EXPECT_EQ(text::trimmed(" \r\nx\n\r"), "\r\nx");
    EXPECT_EQ(text::trimmed("x\n\r\n "), "x\n\r\n");
    // A blank carrying a combining mark is one character that stays; a plain one goes.
    EXPECT_EQ(text::trimmed(" x \u0301"), "x \u0301");
    EXPECT_EQ(text::trimmed("\u00e9 \t"), "\u00e9");
    EXPECT_EQ(text::trimmingCharacters("xxaxbxx", "x"), "axb");
    EXPECT_EQ(text::trimmingCharacters("e\u0301ae\u0301", "\u00e9"), "a");
}

TEST(TextSplit, OmitEmptyAndMaxSplits) {
    using V = std::vector<std::string_view>;
    struct Case {
        std::string text;
        text::SplitOptions options;
        V expected;
    } cases[] = {
        {"a,b,c", {}, V{"a", "b", "c"}},
        {",a,,b,", {}, V{"a", "b"}},
        {",a,,b,", {.omitEmpty = false}, V{"", "a", "", "b", ""}},
        {"", {}, V{}},
        {"", {.omitEmpty = false}, V{""}},
        {",,", {}, V{}},
        {"a|b|c|d", {.maxSplits = 1}, V{"a", "b|c|d"}},
        {"||a|b|c", {.maxSplits = 1}, V{"a", "b|c"}},
        {"a|b", {.maxSplits = 0}, V{"a|b"}},
        {"a|", {.maxSplits = 1}, V{"a"}},
        {"a|", {.omitEmpty = false, .maxSplits = 1}, V{"a", ""}},
    };
    for (const auto& c : cases) {
        char sep = c.text.find('|') != std::string::npos ? '|' : ',';
        EXPECT_EQ(text::split(c.text, sep, c.options), c.expected) << c.text;
    }
    // A separator followed by a combining mark is a different character.
    EXPECT_EQ(text::split("a,\xCC\x81" "b,c", ','), (V{"a,\xCC\x81" "b", "c"}));
    EXPECT_EQ(text::split("a\r\nb\nc", '\n'), (V{"a\r\nb", "c"}));
    EXPECT_EQ(text::components("a::b::", "::"), (V{"a", "b", ""}));
    // A predicate sees whole characters, on the ASCII path and off it.
    auto blankOrSlash = [](std::string_view c) { return c == " " || c == "/"; };
    EXPECT_EQ(text::splitWhere("a b/c  d", blankOrSlash, {.maxSplits = 2}), (V{"a", "b", "c  d"}));
    EXPECT_EQ(text::splitWhere("\xC3\xA9 \xCC\x81/x\r\n", blankOrSlash), (V{"\xC3\xA9 \xCC\x81", "x\r\n"}));
}

TEST(TextProperties, Characters) {
    EXPECT_TRUE(text::isLetter("\xC3\xA9"));
    EXPECT_FALSE(text::isLetter("1"));
    EXPECT_TRUE(text::isDecimalDigit("7"));
    EXPECT_TRUE(text::isWhitespace(" "));
    EXPECT_TRUE(text::isUppercase("A"));
    EXPECT_TRUE(text::isPunctuation("!"));
    EXPECT_EQ(text::scalars("a\xC3\xA9"), (std::vector<char32_t>{U'a', U'\u00E9'}));
    EXPECT_EQ(text::fromScalar(U'\u00E9'), "\xC3\xA9");
}

// Runs of ASCII are read a word at a time: a fault at any place of a longer text counts.
TEST(TextValidity, IllFormedAnywhere) {
    const std::string ascii = "abcdefghijklmnopq";
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {ascii, true},
        {ascii + "\xC3\xA9" + ascii, true},
        {"\xE2\x84\xAA" + ascii + "\xF0\x9F\x98\x80", true},
        {ascii + "\xFF", false},
        {"\x80" + ascii, false},
        {"abcdefg\xC3", false},
        {"abcdefg\xC3\xA9", true},
        {"abcdefgh\xC3" + ascii, false},
        {ascii + "\xED\xA0\x80", false}, // a surrogate
        {ascii + "\xC0\xAF", false},      // an overlong form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(text::isValidUtf8(c.bytes), c.valid);
    }
}

TEST(TextRobustness, IllFormedUtf8NeverFails) {
    const std::string bad = "ab\xFF\xC3";
    EXPECT_FALSE(text::isValidUtf8(bad));
    EXPECT_EQ(text::nfc(bad), bad);
    EXPECT_TRUE(text::equal(bad, bad));
    EXPECT_GE(text::characterCount(bad), 3u);
    (void)text::lowercased(bad);
    (void)text::split(bad, ',');
}
