/*
 * Checks the identifier types: `add` builds a new dotted id and leaves its receiver alone, text is
 * kept as given, and prefix tests work on plain text. Equality, ordering and hashing treat the
 * precomposed and decomposed spellings as one id, and otherwise order the raw text. The last test
 * covers `Group`, which compares and hashes by its id.
 */
#include "foundation/group.hpp"
#include "foundation/identifier.hpp"
#include "text/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

using namespace zgraph;

TEST(Identifier, KeepsTextAndAddsSuffixes) {
    NodeId empty("");
    EXPECT_EQ(empty.description(), "");
    // The dot is added even to an empty base, and the next lines show that an empty suffix still
    // gets one.
    EXPECT_EQ(empty.add("x").id, ".x");
    EXPECT_EQ(NodeId("a").add("b").id, "a.b");
    EXPECT_EQ(NodeId("a").add("b").add("c").id, "a.b.c");
    EXPECT_EQ(NodeId("a").add("").id, "a.");
    NodeId kept(" a.b ");
    EXPECT_EQ(kept.description(), " a.b ");
    // `add` returns a new id, so the result thrown away below leaves `receiver` at "a".
    NodeId receiver("a");
    (void)receiver.add("b");
    EXPECT_EQ(receiver.id, "a");
}

TEST(Identifier, PrefixTests) {
    AttributeId label("node.label");
    EXPECT_TRUE(label.startsWith(""));
    EXPECT_TRUE(AttributeId("").startsWith(""));
    EXPECT_TRUE(label.startsWith("node"));
    // "node.la" passes although it stops mid-segment, so `startsWith` is a plain text prefix that
    // does not respect dots.
    EXPECT_TRUE(label.startsWith("node.la"));
    // A prefix longer than the id is never a match.
    EXPECT_FALSE(AttributeId("node").startsWith("node.label"));
    EXPECT_TRUE(label.startsWithID(AttributeId("node.")));
}

TEST(Identifier, CanonicalEqualityOrderAndHash) {
    NodeId precomposed(std::string("caf\xC3\xA9"));
    NodeId decomposed(std::string("cafe\xCC\x81"));
    EXPECT_EQ(precomposed, decomposed);
    EXPECT_FALSE(precomposed < decomposed);
    EXPECT_FALSE(decomposed < precomposed);
    EXPECT_EQ(std::hash<NodeId>{}(precomposed), std::hash<NodeId>{}(decomposed));
    std::unordered_set<NodeId> set{precomposed};
    EXPECT_TRUE(set.contains(decomposed));

    // "Node10" sorts first because '1' is below '2': the order is textual, not numeric, and the
    // next line shows uppercase before lowercase.
    EXPECT_LT(NodeId("Node10"), NodeId("Node2"));
    EXPECT_LT(NodeId("Zebra"), NodeId("apple"));
    EXPECT_LE(NodeId("a"), NodeId("a"));
    EXPECT_GT(NodeId("b"), NodeId("a"));
}

TEST(Identifier, OrdersEveryPairAsTheirTextsCompare) {
    // Short ASCII ids are ordered from their words alone; each pair must come out as the texts
    // compare, across the inline limit of 15 bytes, at prefixes and zero bytes, and beside texts
    // that are longer or not ASCII.
    const std::vector<std::string> texts{"", "a", std::string("a\0", 2), std::string("a\0b", 3), "ab", "b",
                                         "node.fontname", "node.fontsize", "node.font", "node.itemOrder",
                                         "exactly15bytes!", "exactly15bytes", "exactly15bytes!!", "exactly15bytes!x",
                                         "caf\xC3\xA9", "cafe\xCC\x81", "cafe", "cafz", "~", "\x7F"};
    for (const std::string& x : texts)
        for (const std::string& y : texts) {
            const int expected = zgraph::text::compare(x, y);
            // Only the sign of the `weak_ordering` is checked against `text::compare`, not its
            // magnitude.
            const std::weak_ordering order = AttributeId(x) <=> AttributeId(y);
            EXPECT_EQ(order < 0, expected < 0) << x << " vs " << y;
            EXPECT_EQ(order > 0, expected > 0) << x << " vs " << y;
        }
}

TEST(Identifier, GroupsCompareByTheirIds) {
    // `a` and `a2` are separate groups with equal ids, and they must be equal and hash alike.
    Group a(GroupId("a")), a2(GroupId("a")), b(GroupId("b"));
    EXPECT_EQ(a, a2);
    EXPECT_EQ(std::hash<Group>{}(a), std::hash<Group>{}(a2));
    EXPECT_LT(a, b);
    EXPECT_FALSE(b < a);
}
