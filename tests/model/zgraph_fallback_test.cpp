// Placeholder node and edge types, and the edge types that fit two nodes.
#include "model/attributes_edge.hpp"
#include "model/zgraph.hpp"

#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

// Types A and B with the edge catalogue defined; nodes a (A) and b (B).
ZGraph typed() {
    ZGraph g = ZGraph().add(NT("A")).add(NT("B")).add(N("a"), NT("A")).add(N("b"), NT("B"));
    return std::move(g).updatedSelfWith({.ads = g.ads().define(Attributes::Edge::Module())});
}

// Edge types e1 and e2 from A to B, in that order, and e3 from B to A.
ZGraph fitting() {
    return typed().add(edgeType("e1", "A", "B")).add(edgeType("e2", "A", "B")).add(edgeType("e3", "B", "A"));
}

} // namespace

TEST(FallbackTypes, UnknownNodeTypeIsMadeOnce) {
    const ZGraph g = typed();
    const ZGraph once = g.ensureUnknownNodeType();
    EXPECT_TRUE(once.has(NT("__UNKNOWN_NODE_TYPE__")));
    EXPECT_EQ(once.nodeTypes().size(), g.nodeTypes().size() + 1);
    ASSERT_TRUE(once.ads().items.contains("__UNKNOWN_NODE_TYPE__"));
    EXPECT_TRUE(once.ads().items.at("__UNKNOWN_NODE_TYPE__").empty());
    EXPECT_EQ(once.nextItemOrder(), g.nextItemOrder());
    EXPECT_EQ(once.ensureUnknownNodeType(), once);
    EXPECT_EQ(ZGraph(once).ensureUnknownNodeType(), once);
}

TEST(FallbackTypes, UnknownNodeTypeIdHeldByANode) {
    const ZGraph g = typed().add(N("__UNKNOWN_NODE_TYPE__"), NT("A"));
    expectFailure(
        g, [](auto&& graph) { return std::forward<decltype(graph)>(graph).ensureUnknownNodeType(); },
        ZError::idCollision("__UNKNOWN_NODE_TYPE__"));
}

TEST(FallbackTypes, UnknownEdgeTypePerOrderedPair) {
    const ZGraph g = typed();
    auto [withAB, ab] = g.ensureUnknownEdgeType(NT("A"), NT("B"));
    EXPECT_EQ(ab, edgeType("__UNKNOWN_EDGE_TYPE__:A->B", "A", "B"));
    EXPECT_EQ(withAB.get(ab.id), ab);
    EXPECT_EQ(withAB.nextItemOrder(), g.nextItemOrder());

    // Red at width 3.0, and nothing else.
    const ValueTable expected{{AttributeId("edge.color"), "#ff0000ff"},
                              {AttributeId("edge.penwidth"), "3.0"}};
    ASSERT_TRUE(withAB.ads().items.contains(ab.id.id));
    EXPECT_EQ(withAB.ads().items.at(ab.id.id), expected);
    EXPECT_EQ(Attributes::Edge::color().valueFromString("#ff0000ff"), ZColor::red());

    // A second call changes nothing, in either form.
    auto again = withAB.ensureUnknownEdgeType(NT("A"), NT("B"));
    EXPECT_EQ(again.first, withAB);
    EXPECT_EQ(again.second, ab);
    auto inPlace = ZGraph(withAB).ensureUnknownEdgeType(NT("A"), NT("B"));
    EXPECT_EQ(inPlace.first, withAB);

    // The other direction is another placeholder.
    auto [withBoth, ba] = withAB.ensureUnknownEdgeType(NT("B"), NT("A"));
    EXPECT_EQ(ba, edgeType("__UNKNOWN_EDGE_TYPE__:B->A", "B", "A"));
    EXPECT_EQ(withBoth.edgeTypes().size(), 2u);
}

TEST(FallbackTypes, UnknownEdgeTypeAddsMissingEndTypes) {
    auto [g, az] = typed().ensureUnknownEdgeType(NT("A"), NT("Z"));
    EXPECT_EQ(az.id.id, "__UNKNOWN_EDGE_TYPE__:A->Z");
    EXPECT_TRUE(g.has(NT("Z")));
    EXPECT_TRUE(g.ads().items.contains("Z"));
    EXPECT_TRUE(g.ads().items.at("Z").empty());

    // Both ends the same absent type: added and registered once.
    auto [loop, yy] = typed().ensureUnknownEdgeType(NT("Y"), NT("Y"));
    EXPECT_EQ(yy, edgeType("__UNKNOWN_EDGE_TYPE__:Y->Y", "Y", "Y"));
    EXPECT_EQ(loop.nodeTypes(), (std::vector<NodeTypeId>{NT("A"), NT("B"), NT("Y")}));
    EXPECT_EQ(loop.ads().items.size(), typed().ads().items.size() + 2);
}

TEST(FallbackTypes, UnknownEdgeTypeFailures) {
    auto ensure = [](const char* from, const char* to) {
        return [=](auto&& graph) {
            return std::forward<decltype(graph)>(graph).ensureUnknownEdgeType(NT(from), NT(to)).first;
        };
    };
    // A node holds the id of an end type that would be added.
    const ZGraph withNodeZ = typed().add(N("Z"), NT("A"));
    expectFailure(withNodeZ, ensure("A", "Z"), ZError::idCollision("Z"));
    expectFailure(withNodeZ, ensure("Z", "A"), ZError::idCollision("Z"));
    // A node holds the placeholder's id.
    expectFailure(typed().add(N("__UNKNOWN_EDGE_TYPE__:A->B"), NT("A")), ensure("A", "B"),
                  ZError::idCollision("__UNKNOWN_EDGE_TYPE__:A->B"));
    // The store lacks the colour definition; nothing is added, not even the missing end type.
    const ZGraph bare = ZGraph().add(NT("A"));
    expectFailure(bare, ensure("A", "Z"), ZError::attributeNotFound("edge.color"));
    const ZGraph noPenwidth = bare.updatedSelfWith({.ads = bare.ads().define(Attributes::Edge::color())});
    expectFailure(noPenwidth, ensure("A", "A"), ZError::attributeNotFound("edge.penwidth"));
}

TEST(EdgeTypeFitting, AllAndFirstByTypes) {
    const ZGraph g = fitting();
    const std::vector<EdgeType> ab{edgeType("e1", "A", "B"), edgeType("e2", "A", "B")};
    EXPECT_EQ(g.getAllEdgeTypes(NT("A"), NT("B")), ab);
    EXPECT_EQ(g.getFirstEdgeType(NT("A"), NT("B")), ab.front());
    EXPECT_EQ(g.getAllEdgeTypes(NT("B"), NT("A")), std::vector<EdgeType>{edgeType("e3", "B", "A")});
    EXPECT_TRUE(g.getAllEdgeTypes(NT("A"), NT("A")).empty());
    EXPECT_TRUE(g.getAllEdgeTypes(NT("A"), NT("Absent")).empty());
    EXPECT_FALSE(g.getFirstEdgeType(NT("Absent"), NT("B")).has_value());
}

TEST(EdgeTypeFitting, ByNodes) {
    const ZGraph g = fitting();
    const std::vector<EdgeType> ab{edgeType("e1", "A", "B"), edgeType("e2", "A", "B")};
    EXPECT_EQ(g.getAllEdgeTypes(N("a"), N("b")), ab);
    EXPECT_EQ(g.getAllEdgeTypesForNodeIds("a", "b"), ab);
    EXPECT_EQ(g.getFirstEdgeType(N("b"), N("a")), edgeType("e3", "B", "A"));
    EXPECT_EQ(g.getFirstEdgeTypeForNodeIds("b", "a"), edgeType("e3", "B", "A"));
    EXPECT_FALSE(g.getFirstEdgeType(N("a"), N("a")).has_value());

    auto expectThrows = [](auto call, const ZError& expected) {
        try {
            (void)call();
            ADD_FAILURE() << "no error, expected: " << expected.description();
        } catch (const ZError& error) {
            EXPECT_EQ(error, expected) << error.description();
        }
    };
    // The source is checked first; an absent node has no type either.
    expectThrows([&] { return g.getAllEdgeTypes(N("x"), N("y")); }, ZError::nodeWithoutNodeType(N("x")));
    expectThrows([&] { return g.getAllEdgeTypes(N("a"), N("y")); }, ZError::nodeWithoutNodeType(N("y")));
    expectThrows([&] { return g.getFirstEdgeTypeForNodeIds("x", "b"); }, ZError::nodeWithoutNodeType(N("x")));
}

TEST(EdgeTypeFitting, AddEdgeByTexts) {
    const ZGraph g = fitting();
    // The named type is used, also when it is not the first that fits.
    const ZGraph added = g.addEdge("ab2", "e2", "a", "b");
    EXPECT_EQ(added.edgeType(E("ab2")), edgeType("e2", "A", "B"));
    EXPECT_EQ(added.get(E("ab2")), edge("ab2", "a", "b"));
    EXPECT_EQ(ZGraph(g).addEdge("ab2", "e2", "a", "b"), added);
    EXPECT_EQ(g.addEdge("ba", "e3", "b", "a").edgeType(E("ba")).id, ET("e3"));

    auto add = [](const char* id, const char* type, const char* from, const char* to) {
        return [=](auto&& graph) { return std::forward<decltype(graph)>(graph).addEdge(id, type, from, to); };
    };
    expectFailure(g, add("x", "e1", "nobody", "b"), ZError::nodeWithoutNodeType(N("nobody")));
    expectFailure(g, add("x", "e1", "a", "nobody"), ZError::nodeWithoutNodeType(N("nobody")));
    expectFailure(g, add("x", "none", "a", "b"), ZError::edgeTypeNotFound(ET("none")));
    expectFailure(g, add("x", "", "a", "b"), ZError::edgeTypeNotFound(ET("")));
    // A type that exists but does not fit is refused, even where nothing fits at all.
    expectFailure(g, add("x", "e3", "a", "b"), ZError::EdgeTypeWrong(ET("e3"), NT("A"), NT("B")));
    expectFailure(g, add("x", "e1", "a", "a"), ZError::EdgeTypeWrong(ET("e1"), NT("A"), NT("A")));
    // Then the edge add's own checks.
    expectFailure(added, add("ab2", "e1", "a", "b"), ZError::idCollision("ab2"));
}

TEST(EdgeTypeFitting, AddWithOnlyFittingType) {
    const ZGraph g = fitting();
    // One type fits b -> a: the edge is added as the add with that type adds it.
    std::vector<EdgeType> fits;
    const ZGraph added = g.addWithOnlyFittingType(edge("ba", "b", "a"), fits);
    EXPECT_EQ(fits, std::vector<EdgeType>{edgeType("e3", "B", "A")});
    EXPECT_EQ(added, g.add(edge("ba", "b", "a"), edgeType("e3", "B", "A")));
    std::vector<EdgeType> again;
    EXPECT_EQ(ZGraph(g).addWithOnlyFittingType(edge("ba", "b", "a"), again), added);

    // None or several fit: the graph stays as it was, and the list says which fit.
    const struct {
        const char* from;
        const char* to;
        std::size_t fitting;
    } unchanged[] = {{"a", "a", 0}, {"a", "b", 2}};
    for (const auto& c : unchanged) {
        std::vector<EdgeType> found;
        EXPECT_EQ(g.addWithOnlyFittingType(edge("x", c.from, c.to), found), g) << c.from << " -> " << c.to;
        EXPECT_EQ(found.size(), c.fitting);
        EXPECT_EQ(found, g.getAllEdgeTypes(N(c.from), N(c.to)));
    }

    // The lookup's failures come first, then the add's.
    auto add = [](const char* id, const char* from, const char* to) {
        return [=](auto&& graph) {
            std::vector<EdgeType> found;
            return std::forward<decltype(graph)>(graph).addWithOnlyFittingType(edge(id, from, to), found);
        };
    };
    expectFailure(g, add("x", "nobody", "a"), ZError::nodeWithoutNodeType(N("nobody")));
    expectFailure(g, add("x", "b", "nobody"), ZError::nodeWithoutNodeType(N("nobody")));
    expectFailure(added, add("ba", "b", "a"), ZError::idCollision("ba"));
}
