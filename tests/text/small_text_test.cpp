/*
 * Tests SmallText, a 16-byte text value kept inline up to a limit. Construction, copies, moves and
 * assignments run across every pair of sample lengths. It also checks assignment from the text's
 * own bytes, and joining and comparing with C strings, std::string and string_view.
 */
#include "text/small_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using zgraph::text::SmallText;

// Texts on both sides of the inline limit, an empty one and one with zero bytes inside.
TEST(SmallText, HoldsEveryLengthAcrossTheInlineLimitThroughCopiesMovesAndAssignments) {
    const std::vector<std::string> texts{"", "a", std::string(14, 'b'), std::string(15, 'c'), std::string(16, 'd'),
                                         std::string(100, 'e'), std::string("z\0z", 3)};
    EXPECT_EQ(sizeof(SmallText), 16U);
    for (const std::string& text : texts) {
        const SmallText made(text);
        EXPECT_EQ(made.view(), text);
        EXPECT_EQ(made.size(), text.size());
        EXPECT_EQ(made.empty(), text.empty());
        // The terminating zero must follow the last byte even in the embedded-zero sample, whose
        // size counts the zero inside it.
        EXPECT_EQ(made.c_str()[text.size()], '\0');
        SmallText copy(made);
        EXPECT_EQ(copy, made);
        // A copy owns separate bytes, whichever storage the text uses.
        EXPECT_NE(copy.data(), made.data());
        SmallText moved(std::move(copy));
        EXPECT_EQ(moved.view(), text);
        EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty
        // Assigning each sample over every other covers every switch between inline and outside
        // storage, in both directions.
        for (const std::string& other : texts) {
            SmallText target(other);
            target = made;
            EXPECT_EQ(target.view(), text);
            target = std::string_view(other);
            EXPECT_EQ(target.view(), other);
            target = SmallText(text);
            EXPECT_EQ(target.view(), text);
        }
    }
}

TEST(SmallText, AssigningItsOwnBytesKeepsThem) {
    for (const std::string& text : {std::string("short"), std::string(40, 'x')}) {
        SmallText t(text);
        // Assigning a view into its own buffer, whole or shifted by one byte, must copy before the
        // old bytes go. Both a short text and a 40-byte text are tried.
        t = t.view();
        EXPECT_EQ(t.view(), text);
        t = t.view().substr(1);
        EXPECT_EQ(t.view(), text.substr(1));
        const SmallText& same = t;
        // Self-assignment through a reference keeps the shortened text.
        t = same;
        EXPECT_EQ(t.view(), text.substr(1));
    }
}

TEST(SmallText, JoinsAndComparesAsAString) {
    const SmallText shortText("node");
    const SmallText longText(std::string(20, 'n'));
    const std::string s = "s";
    EXPECT_EQ(shortText + ".x", "node.x");
    EXPECT_EQ("x." + shortText, "x.node");
    EXPECT_EQ(s + shortText, "snode");
    EXPECT_EQ(std::string("t") + shortText, "tnode");
    EXPECT_EQ(shortText + s, "nodes");
    EXPECT_EQ(shortText + longText, "node" + std::string(20, 'n'));
    EXPECT_EQ(shortText + std::string_view("v"), "nodev");
    EXPECT_TRUE(shortText == std::string_view("node"));
    EXPECT_FALSE(shortText == longText);
    EXPECT_TRUE(longText.starts_with("nn") && longText.ends_with("nn") && !shortText.starts_with("nodes"));
    // The implicit conversion yields an ordinary std::string with the same bytes.
    const std::string converted = longText;
    EXPECT_EQ(converted, std::string(20, 'n'));
}
