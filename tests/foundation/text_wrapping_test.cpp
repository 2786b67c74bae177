#include "foundation/text_measuring.hpp"
#include "foundation/text_wrapping.hpp"
#include "support/print_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zgraph;
using Lines = std::vector<std::string>;

namespace {
constexpr const char* fox = "the quick brown fox jumps over the lazy dog";
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(TextWrapping, Words) {
    struct Case {
        std::string text;
        Lines words;
    };
    const Case cases[] = {
        {"a  b", {"a", "b"}},
        {" a\nb \n", {"a", "b"}},
        {"a\tb", {"a\tb"}},      // tabs do not separate
        {"a\r\nb", {"a\r\nb"}},  // nor does the carriage-return-line-feed character
        {"e\u0301 x", {"e\u0301", "x"}},
        {"a \u0301b", {"a \u0301b"}},  // a blank carrying a mark is no blank
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextWrapping::splitText(c.text), c.words) << c.text;
        EXPECT_EQ(TextWrapping::countWords(c.text), c.words.size()) << c.text;
    }
}

TEST(TextWrapping, AtMostThousandCutsThenTheRestAsItStands) {
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += "w" + std::to_string(i) + (i == 1000 ? "  " : " ");
    const Lines words = TextWrapping::splitText(text);
    ASSERT_EQ(words.size(), 1001u);
    EXPECT_EQ(words[999], "w999");
    // The rest begins after the blank that ended the 1000th word, blanks included.
    EXPECT_EQ(words[1000].substr(0, 10), "w1000  w10");
    EXPECT_EQ(words[1000].substr(words[1000].size() - 6), "w1499 ");
    EXPECT_EQ(TextWrapping::countWords(text), 1001u);
}

TEST(TextWrapping, Tokens) {
    struct Case {
        const char* text;
        Lines tokens;
        std::vector<bool> soft;
    };
    const Case cases[] = {
        {"client/server", {"client/", "server"}, {false, true}},
        {"a-b-c", {"a-", "b-", "c"}, {false, true, true}},
        {"x a- /b", {"x", "a-", "/", "b"}, {false, false, false, true}},
        {"--", {"-", "-"}, {false, true}},
        {"", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextWrapping::tokenizeForWrapping(c.text), (TextWrapping::WrapTokens{c.tokens, c.soft})) << c.text;
}

TEST(TextWrapping, BalancedLines) {
    struct Case {
        const char* text;
        std::int64_t lines;
        Lines expected;
    };
    const Case cases[] = {
        {fox, 3, {"the quick brown", "fox jumps over", "the lazy dog"}},
        {fox, 1, {fox}},
        {fox, 100, {"the", "quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog"}},
        // An empty first line costs less than three one-token lines.
        {"a b cccccccccc", 3, {"a b", "cccccccccc"}},
        {"a b cccccccccc", 1, {"a b cccccccccc"}},
        // Soft breaks join without a blank.
        {"client/server", 1, {"client/server"}},
        {"client/server", 2, {"client/", "server"}},
        {"  a\n\nb  ", 1, {"a b"}},
        {" \t\n\r ", 2, {}},
        {" \t\r\n ", 2, {"\t\r\n"}},  // "\r\n" is one character, neither trimmed nor a separator
        {"", 1, {}},
        {fox, 0, {}},
        {fox, -3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextWrapping::splitText(c.text, c.lines), c.expected) << c.text << " / " << c.lines;
}

TEST(TextWrapping, OptimalLineBreaks) {
    // One line: 255.42 × 13.2 beats 89.1 × 39.6 for three.
    auto one = TextWrapping::findOptimalLineBreaks(fox, 5.94, 13.2);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(one.lines, Lines{fox});
    EXPECT_DOUBLE_EQ(one.width, 5.94 * 43);
    EXPECT_DOUBLE_EQ(one.height, 13.2);

    // A maximum width rules out the one-line block.
    auto bounded = TextWrapping::findOptimalLineBreaks(fox, 5.94, 13.2, 100.0);
    EXPECT_EQ(bounded.lineCount, 3);
    EXPECT_EQ(bounded.lines, (Lines{"the quick brown", "fox jumps over", "the lazy dog"}));
    EXPECT_DOUBLE_EQ(bounded.width, 5.94 * 15);
    EXPECT_DOUBLE_EQ(bounded.height, 13.2 * 3);

    // A word wider than the maximum still gets its own full-width line.
    auto wide = TextWrapping::findOptimalLineBreaks("incomprehensibilities", 5, 10, 20.0);
    EXPECT_EQ(wide.lineCount, 1);
    EXPECT_EQ(wide.lines, Lines{"incomprehensibilities"});
    EXPECT_DOUBLE_EQ(wide.width, 5 * 21);
    EXPECT_DOUBLE_EQ(wide.height, 10);

    EXPECT_EQ(TextWrapping::findOptimalLineBreaks(" \n ", 5, 10), TextWrapping::LineBreaks{});
}

TEST(TextWrapping, DegenerateWidthsStaySound) {
    // A character width of 0 lets every line hold everything; one that is not a number fits nothing.
    auto zero = TextWrapping::findOptimalLineBreaks(fox, 0, 10, 50.0);
    EXPECT_EQ(zero.width, 0);
    EXPECT_FALSE(zero.lines.empty());
    auto unknown = TextWrapping::findOptimalLineBreaks(fox, NaN, 10, 50.0);
    EXPECT_FALSE(unknown.lines.empty());
    auto infinite = TextWrapping::findOptimalLineBreaks(fox, 5, 10, Inf);
    EXPECT_EQ(infinite.lines, Lines{fox});
    // A tab alone is a token but no line: the line count stays, the lines are empty.
    auto tab = TextWrapping::findOptimalLineBreaks("\t", 5, 10);
    EXPECT_EQ(tab.lineCount, 1);
    EXPECT_TRUE(tab.lines.empty());
}

TEST(TextSizeEstimator, Estimates) {
    const ZFont font = ZFont::default_();
    EXPECT_DOUBLE_EQ(TextSizeEstimator::estimateWidth("abcdefghij", font), 59.4);
    EXPECT_DOUBLE_EQ(TextSizeEstimator::estimateWidth("e\u0301\r\n", font), 11 * 0.54 * 2);
    EXPECT_EQ(TextSizeEstimator::estimateSize("abcdefghij", font),
              (ZSize{TextSizeEstimator::estimateWidth("abcdefghij", font), 11}));
    const ZSize two = TextSizeEstimator::estimateSizeOfLines({"abcdefghij", "abcd"}, font);
    EXPECT_DOUBLE_EQ(two.width, 59.4);
    EXPECT_DOUBLE_EQ(two.height, 26.4);
    EXPECT_EQ(TextSizeEstimator::estimateSizeOfLines({"abcd"}, font).height, 11);
    EXPECT_EQ(TextSizeEstimator::estimateSizeOfLines({}, font), ZSize::zero());
    EXPECT_DOUBLE_EQ(TextSizeEstimator::lineHeight(font), 13.2);
}

TEST(TextSizeEstimator, WidthBoundedEstimate) {
    const ZFont font = ZFont::default_();
    // 16 characters per line: 43 / 16 + 1 = 3 lines, the longest of 15 characters.
    const ZSize three = TextSizeEstimator::estimateSize(fox, font, 100);
    EXPECT_DOUBLE_EQ(three.width, 11 * 0.54 * 15);
    EXPECT_DOUBLE_EQ(three.height, 11 * 3 * 1.2);
    // Not even one character fits.
    EXPECT_EQ(TextSizeEstimator::estimateSize(fox, font, 5), (ZSize{5, 11}));
    // A font of size 0 has characters of no width: everything fits one line.
    EXPECT_EQ(TextSizeEstimator::estimateSize(fox, ZFont{FontFamily::arial, 0}, 100), (ZSize{0, 0}));
    const ZSize unknown = TextSizeEstimator::estimateSize(fox, font, NaN);
    EXPECT_TRUE(std::isnan(unknown.width));
    EXPECT_EQ(unknown.height, 11);
    const ZSize unbounded = TextSizeEstimator::estimateSize(fox, font, Inf);
    EXPECT_EQ(unbounded, TextSizeEstimator::estimateSizeOfLines({fox}, font));
}

TEST(TextSizeEstimator, OptimalSize) {
    const ZFont font = ZFont::default_();
    const auto best = TextSizeEstimator::estimateOptimalSize(fox, font);
    const auto breaks = TextWrapping::findOptimalLineBreaks(fox, 11 * 0.54, 11 * 1.2);
    EXPECT_EQ(best.size, (ZSize{breaks.width, breaks.height}));
    EXPECT_EQ(best.lineCount, breaks.lineCount);
    EXPECT_EQ(best.lines, Lines{fox});
}
