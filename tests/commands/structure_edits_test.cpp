// Splitting an edge by a new node, connecting two nodes, and adding a related node.
#include "commands/structure_edits.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "model/graph_export_order_preservation.hpp"
#include "model/type_definitions.hpp"
#include "style/node_style.hpp"

#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zgraph;
using zgraph::test_support::expectError;

namespace {

// Builds an edge type from three texts: its id, then the node type of its source, then that of its
// target.
EdgeType ET(const char* id, const char* from, const char* to) {
    return EdgeType::withString(id, from, to);
}

// Node types A, B, Task, Other and Icon (icon only: no text to type); edge types ab A->B,
// at1 and at2 A->Task, tb Task->B. Nodes a (A) and b (B) in the groups G and H under P under the
// root; edges e0, e1 (labelled), e2, all a->b and in this order.
ZGraph fixture() {
    // The node a sits in G and b sits in H, so P is their deepest common group. The labelled e1
    // sits between e0 and e2, so the position of a split edge in item order can be seen.
    return ZGraph()
        .defineStandardAttributes()
        .add(NodeTypeId("A"))
        .add(NodeTypeId("B"))
        .add(NodeTypeId("Task"))
        .add(NodeTypeId("Other"))
        .add(NodeTypeId("Icon"))
        .set(NodeTypeId("Icon"), Attributes::Node::nodeStyle().attribute(NodeStyle::iconOnly))
        .add(ET("ab", "A", "B"))
        .add(ET("at1", "A", "Task"))
        .add(ET("at2", "A", "Task"))
        .add(ET("tb", "Task", "B"))
        .add(Group("P"), Group::root())
        .add(Group("G"), Group("P"))
        .add(Group("H"), Group("P"))
        .add(NodeId("a"), NodeTypeId("A"), Group("G"))
        .add(NodeId("b"), NodeTypeId("B"), Group("H"))
        .addEdge("e0", "ab", "a", "b")
        .addEdge("e1", "ab", "a", "b")
        .addEdge("e2", "ab", "a", "b")
        .set(EdgeId("e1"), Attributes::Edge::label().attribute("first"));
}

// Returns the edge ids in item order, as GraphExportOrderPreservation sorts them. The tests use
// this to see where an edit places new edges among the old ones.
std::vector<std::string> inItemOrder(const ZGraph& graph) {
    std::vector<std::string> ids;
    for (const Edge& edge : GraphExportOrderPreservation::sortByItemOrder(graph.edges(), graph))
        ids.push_back(edge.id.id);
    return ids;
}

// Reads only the value stored on the element itself in the graph's attribute store. It gives
// nullopt when nothing is set there, even if a default or group value would apply.
std::optional<std::string> ownValue(const ZGraph& graph, const std::string& id, const AttributeDefinition& attribute) {
    return graph.ads().getAttribute(id, attribute.id);
}

// Gives the id text of the type that unknownEdgeType makes for the two node types. The tests
// compare only this text with the type each edge got.
std::string fallback(const char* from, const char* to) {
    return unknownEdgeType(NodeTypeId(from), NodeTypeId(to)).id.id;
}

} // namespace

TEST(Splitting, TheNewNodeTakesTheEdgesPlaceBetweenItsEnds) {
    const ZGraph g = fixture();
    // splitting returns the edited graph and an optional hint. In these tests the hint is the new
    // node, whose id is the lower-cased type id with "_1" added.
    const auto [split, hint] = splitting(g, EdgeId("e1"), NodeTypeId("Task"), std::nullopt, std::nullopt);
    const NodeId task("task_1");
    EXPECT_EQ(hint, task);
    EXPECT_EQ(split.nodeType(task), NodeTypeId("Task"));
    EXPECT_EQ(ownValue(split, "task_1", Attributes::Node::label().asDefinition()), "Change Me");
    // Only two own values are set: no other value of e1 or of the ends is copied onto the node.
    EXPECT_EQ(split.getOwnAttributes(task).size(), 2u); // the label and its item order

    // e1 is gone. Its two replacements are named by their ends' ids joined with "_".
    EXPECT_FALSE(split.has(EdgeId("e1")));
    EXPECT_EQ(split.get(EdgeId("a_task_1")), Edge::withString("a_task_1", "a", "task_1"));
    EXPECT_EQ(split.get(EdgeId("task_1_b")), Edge::withString("task_1_b", "task_1", "b"));
    // The first known type of each side.
    EXPECT_EQ(split.edgeType(EdgeId("a_task_1")).id, EdgeTypeId("at1"));
    EXPECT_EQ(split.edgeType(EdgeId("task_1_b")).id, EdgeTypeId("tb"));
    // The incoming edge carries the old edge's values, its item order included.
    EXPECT_EQ(split.getOwnAttributes(EdgeId("a_task_1")), g.getOwnAttributes(EdgeId("e1")));
    EXPECT_EQ(ownValue(split, "task_1_b", Attributes::Edge::label().asDefinition()), std::nullopt);
    // a_task_1 takes e1's place between e0 and e2 through the copied item order. task_1_b sorts
    // after the older edges.
    EXPECT_EQ(inItemOrder(split), (std::vector<std::string>{"e0", "a_task_1", "e2", "task_1_b"}));
    // Placed in P, the deepest group holding both ends.
    EXPECT_EQ(split.group(task), Group("P"));
}

TEST(Splitting, GivenTypesOrFallbackTypesPerSide) {
    const ZGraph g = fixture();
    // A given incoming type replaces the first known one on that side only. The outgoing side
    // still picks tb on its own.
    const ZGraph given = splitting(g, EdgeId("e1"), NodeTypeId("Task"), ET("at2", "A", "Task"), std::nullopt).first;
    EXPECT_EQ(given.edgeType(EdgeId("a_task_1")).id, EdgeTypeId("at2"));
    EXPECT_EQ(given.edgeType(EdgeId("task_1_b")).id, EdgeTypeId("tb"));

    // The fixture has no edge type to or from Other, so both sides fall back to unknownEdgeType
    // for their pair of node types.
    const auto [other, hint] = splitting(g, EdgeId("e1"), NodeTypeId("Other"), std::nullopt, std::nullopt);
    EXPECT_EQ(hint, NodeId("other_1"));
    EXPECT_EQ(other.edgeType(EdgeId("a_other_1")).id.id, fallback("A", "Other"));
    EXPECT_EQ(other.edgeType(EdgeId("other_1_b")).id.id, fallback("Other", "B"));

    // The Icon node is still added, but no hint comes back, because an icon-only node has no text
    // to type.
    const auto [icon, noHint] = splitting(g, EdgeId("e1"), NodeTypeId("Icon"), std::nullopt, std::nullopt);
    EXPECT_TRUE(icon.has(NodeId("icon_1")));
    EXPECT_EQ(noHint, std::nullopt);
}

TEST(Splitting, TheNewNodeGoesIntoTheDeepestCommonGroupOrNone) {
    struct Row {
        const char* what;
        std::optional<Group> groupOfB;
        std::optional<Group> placement;
    };
    const Row rows[] = {
        {"both in G", Group("G"), Group("G")},
        {"in sibling groups", Group("H"), Group("P")},
        {"one in no group", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        // addTo puts b into the row's group. With nullopt, b ends up in no group, so it no longer
        // shares any group with a.
        const ZGraph g = fixture().addTo(row.groupOfB, NodeId("b"));
        const ZGraph split = splitting(g, EdgeId("e1"), NodeTypeId("Task"), std::nullopt, std::nullopt).first;
        EXPECT_EQ(split.group(NodeId("task_1")), row.placement) << row.what;
    }
}

TEST(Splitting, NoEdgeIsNothingToDoAndFailuresLeaveTheGraph) {
    const ZGraph g = fixture();
    // The ids name no edge: one is unknown, one is a node and one is a group. In each case the
    // graph comes back equal and no error is thrown.
    for (const char* id : {"nothing", "a", "G"}) {
        const auto [same, hint] = splitting(g, EdgeId(id), NodeTypeId("Task"), std::nullopt, std::nullopt);
        EXPECT_EQ(same, g) << id;
        EXPECT_EQ(hint, std::nullopt) << id;
    }
    // No known type reaches a type that does not exist, and the fallback type would need it.
    expectError([&] { (void)splitting(g, EdgeId("e1"), NodeTypeId("Nothing"), std::nullopt, std::nullopt); },
                ZError::nodeTypeNotFound(NodeTypeId("Nothing")));
    // The given type ab runs from A to B, but the incoming side needs A to Task. The error names
    // the type with the ends it should have had.
    expectError([&] { (void)splitting(g, EdgeId("e1"), NodeTypeId("Task"), ET("ab", "A", "B"), std::nullopt); },
                ZError::EdgeTypeWrong(EdgeTypeId("ab"), NodeTypeId("A"), NodeTypeId("Task")));
    // Failed edits leave the caller's graph equal to a fresh fixture.
    EXPECT_EQ(g, fixture());
}

TEST(Connecting, FreshIdsAndTheFallbackTypeWithoutAGivenOne) {
    const ZGraph g = fixture();
    // With no type given, the fallback type is used even though ab would fit.
    const ZGraph once = connecting(g, NodeId("a"), NodeId("b"), std::nullopt);
    // ab would fit; without a given type the fallback type is taken all the same.
    EXPECT_EQ(once.edgeType(EdgeId("a_b")).id.id, fallback("A", "B"));
    // A second edge between the same ends finds a_b taken and gets a_b_2.
    const ZGraph twice = connecting(once, NodeId("a"), NodeId("b"), ET("ab", "A", "B"));
    EXPECT_EQ(twice.get(EdgeId("a_b_2")), Edge::withString("a_b_2", "a", "b"));
    EXPECT_EQ(twice.edgeType(EdgeId("a_b_2")).id, EdgeTypeId("ab"));

    // Swapped ends make ab run the wrong way. The error names B and A as the ends it would need.
    expectError([&] { (void)connecting(g, NodeId("b"), NodeId("a"), ET("ab", "A", "B")); },
                ZError::EdgeTypeWrong(EdgeTypeId("ab"), NodeTypeId("B"), NodeTypeId("A")));
    // G is a group, so without a type the edit fails looking up G's node type. With a type given
    // (next call), the edit fails instead on the edge a_G having a group as its end.
    expectError([&] { (void)connecting(g, NodeId("a"), NodeId("G"), std::nullopt); },
                ZError::nodeTypeNotFoundForNode(NodeId("G")));
    expectError([&] { (void)connecting(g, NodeId("a"), NodeId("G"), ET("ab", "A", "B")); },
                ZError::edgeEndpointIsGroup(EdgeId("a_G"), Group("G")));
    EXPECT_EQ(g, fixture());
}

TEST(AddingRelated, BothWaysWithTheEdgeNamedByItsEndsInTheAnchorsGroup) {
    const ZGraph g = fixture();
    // The last argument true makes the anchor the source, so the new node follows a.
    const auto [successor, hint] = addingRelated(g, NodeId("a"), NodeTypeId("Task"), std::nullopt, true);
    EXPECT_EQ(hint, NodeId("task_1"));
    // The new node goes into the anchor's group, G.
    EXPECT_EQ(successor.group(NodeId("task_1")), Group("G"));
    EXPECT_EQ(ownValue(successor, "task_1", Attributes::Node::label().asDefinition()), "Change Me");
    EXPECT_EQ(successor.get(EdgeId("a_task_1")), Edge::withString("a_task_1", "a", "task_1"));
    // With no type given, the fallback is used even though at1 and at2 run from A to Task.
    EXPECT_EQ(successor.edgeType(EdgeId("a_task_1")).id.id, fallback("A", "Task"));

    // false makes the anchor the target, so the edge runs icon_1 to b. The icon-only node again
    // gives no hint.
    const auto [predecessor, iconHint] = addingRelated(g, NodeId("b"), NodeTypeId("Icon"), std::nullopt, false);
    EXPECT_EQ(iconHint, std::nullopt);
    EXPECT_EQ(predecessor.group(NodeId("icon_1")), Group("H"));
    EXPECT_EQ(predecessor.get(EdgeId("icon_1_b")), Edge::withString("icon_1_b", "icon_1", "b"));
    EXPECT_EQ(predecessor.edgeType(EdgeId("icon_1_b")).id.id, fallback("Icon", "B"));

    const ZGraph given = addingRelated(g, NodeId("b"), NodeTypeId("Task"), ET("tb", "Task", "B"), false).first;
    EXPECT_EQ(given.edgeType(EdgeId("task_1_b")).id, EdgeTypeId("tb"));

    // An anchor in no group leaves the new node in no group too.
    const ZGraph loose = g.add(NodeId("x"), NodeTypeId("A"));
    EXPECT_EQ(addingRelated(loose, NodeId("x"), NodeTypeId("Task"), std::nullopt, true).first.group(NodeId("task_1")),
              std::nullopt);
}

TEST(AddingRelated, FailuresLeaveTheCallersGraph) {
    const ZGraph g = fixture();
    expectError([&] { (void)addingRelated(g, NodeId("a"), NodeTypeId("Nothing"), std::nullopt, true); },
                ZError::nodeTypeNotFound(NodeTypeId("Nothing")));
    expectError([&] { (void)addingRelated(g, NodeId("nothing"), NodeTypeId("Task"), std::nullopt, true); },
                ZError::nodeTypeNotFoundForNode(NodeId("nothing")));
    // The edge's id is not looked for: an element holding it fails the edit.
    const ZGraph taken = g.add(Group("a_task_1"));
    // The group takes the id the new edge would get, so the edit throws idCollision rather than
    // picking another id.
    expectError([&] { (void)addingRelated(taken, NodeId("a"), NodeTypeId("Task"), std::nullopt, true); },
                ZError::idCollision("a_task_1"));
    // tb runs from Task to B, but a successor of a needs A to Task.
    expectError([&] { (void)addingRelated(g, NodeId("a"), NodeTypeId("Task"), ET("tb", "Task", "B"), true); },
                ZError::EdgeTypeWrong(EdgeTypeId("tb"), NodeTypeId("A"), NodeTypeId("Task")));
    EXPECT_EQ(g, fixture());
    // The graph that fails the edit is left as it was too.
    EXPECT_EQ(taken, fixture().add(Group("a_task_1")));
}
