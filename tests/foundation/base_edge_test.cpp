/*
 * Tests Edge, EdgeType and Notation as plain value records. Every construction form of Edge yields
 * the same id and ends, without validation. An EdgeType can be copied with either end replaced.
 * Equality and std::hash take the id and both ends in order. Ids that are canonically equivalent
 * Unicode texts compare and hash alike. Notation compares, orders and hashes by its id alone.
 */
#include "foundation/base_edge.hpp"
#include "foundation/notation.hpp"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

using namespace zgraph;

TEST(BaseEdge, ConstructionFormsKeepTheirParts) {
    const Edge byIds(EdgeId("e"), NodeId("a"), NodeId("b"));
    EXPECT_EQ(byIds.id.id, "e");
    EXPECT_EQ(byIds.from.id, "a");
    EXPECT_EQ(byIds.to.id, "b");
    // A std::string id, a string_view id with plain-text ends, and withString all build the same
    // record as typed ids.
    EXPECT_EQ(Edge(std::string("e"), NodeId("a"), NodeId("b")), byIds);
    EXPECT_EQ(Edge(std::string_view("e"), "a", "b"), byIds);
    EXPECT_EQ(Edge::withString("e", "a", "b"), byIds);
    // Nothing is validated: empty texts and loops are records like any other.
    const Edge loop = Edge::withString("", "x", "x");
    EXPECT_EQ(loop.id.id, "");
    EXPECT_EQ(loop.from, loop.to);
}

TEST(BaseEdge, ReEndedCopyKeepsTheIdentity) {
    const EdgeType base(EdgeTypeId("rel"), NodeTypeId("A"), NodeTypeId("B"));
    // nullopt for an end keeps the base's end, so two nullopts give an equal copy.
    EXPECT_EQ(EdgeType(base, std::nullopt, std::nullopt), base);
    const EdgeType retargeted(base, std::nullopt, NodeTypeId("C"));
    EXPECT_EQ(retargeted.id, base.id);
    EXPECT_EQ(retargeted.from, base.from);
    EXPECT_EQ(retargeted.to.id, "C");
    // Replacing both ends gives the same record as building one from the base id and the new ends.
    const EdgeType both(base, NodeTypeId("X"), NodeTypeId("Y"));
    EXPECT_EQ(both, EdgeType(EdgeTypeId("rel"), NodeTypeId("X"), NodeTypeId("Y")));
}

TEST(BaseEdge, EqualityAndHashCoverIdAndBothEnds) {
    const Edge e(EdgeId("e"), NodeId("a"), NodeId("b"));
    const Edge otherTarget(EdgeId("e"), NodeId("a"), NodeId("c"));
    const Edge otherSource(EdgeId("e"), NodeId("z"), NodeId("b"));
    const Edge otherId(EdgeId("f"), NodeId("a"), NodeId("b"));
    EXPECT_NE(e, otherTarget);
    EXPECT_NE(e, otherSource);
    EXPECT_NE(e, otherId);
    // Ends swapped is a different record (the hash is ordered, too).
    EXPECT_NE(e, Edge(EdgeId("e"), NodeId("b"), NodeId("a")));
    // Five records that differ in the id, one end or the end order stay five entries, so the set's
    // equality check keeps them all apart.
    std::unordered_set<Edge> set{e, otherTarget, otherSource, otherId,
                                 Edge(EdgeId("e"), NodeId("b"), NodeId("a"))};
    EXPECT_EQ(set.size(), 5u);
    // Canonically equivalent texts are the same record and hash alike.
    const Edge decomposed(EdgeId(std::string("cafe\xCC\x81")), NodeId("a"), NodeId("b"));
    const Edge precomposed(EdgeId(std::string("caf\xC3\xA9")), NodeId("a"), NodeId("b"));
    EXPECT_EQ(decomposed, precomposed);
    // Equal records must hash alike, or an unordered container could hold both.
    EXPECT_EQ(std::hash<Edge>{}(decomposed), std::hash<Edge>{}(precomposed));
}

TEST(Notation, IsEqualOrderedAndHashedByItsId) {
    const Notation ibis(NotationId("IBIS"));
    EXPECT_EQ(ibis, Notation::fromRawValue(NotationId("IBIS")));
    EXPECT_NE(ibis, Notation(NotationId("CRT")));
    // The order follows the id text, so "CRT" sorts before "IBIS".
    EXPECT_LT(Notation(NotationId("CRT")), ibis);
    EXPECT_GE(ibis, Notation(NotationId("IBIS")));
    std::set<Notation> ordered{Notation(NotationId("b")), Notation(NotationId("a"))};
    EXPECT_EQ(ordered.begin()->id.id, "a");
    // A Notation hashes exactly as its bare id does.
    EXPECT_EQ(std::hash<Notation>{}(ibis), std::hash<NotationId>{}(NotationId("IBIS")));
}
