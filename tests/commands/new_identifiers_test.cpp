// Minting ids for new nodes, edges and groups, and adding a free-standing node.
#include "commands/new_identifiers.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "style/node_style.hpp"

#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zgraph;
using zgraph::test_support::expectError;

namespace {

// Node type K with edge type k between its nodes a and b; nothing else.
ZGraph pair() {
    const EdgeType k = EdgeType::withString("k", "K", "K");
    // Both nodes are of type K and have no group, so a new K node tries k_3 first, which the
    // AddingNode tests below expect.
    return ZGraph().add(NodeTypeId("K")).add(k).add(NodeId("a"), NodeTypeId("K")).add(NodeId("b"), NodeTypeId("K"));
}

// Gives nullopt when the element holds no value of its own for the attribute, which lets the
// folding test tell an untouched group from one set to false.
std::optional<std::string> ownValue(const ZGraph& graph, const std::string& id, const AttributeDefinition& attribute) {
    return graph.ads().getAttribute(id, attribute.id);
}

} // namespace

TEST(NewIdentifiers, NodeIdsCountUpFromTheNodesOfTheTypeAndSkipTakenIds) {
    const ZGraph g = ZGraph()
                         .add(NodeTypeId("Question"))
                         .add(NodeTypeId("UndesirableEffect"))
                         .add(NodeTypeId("ÄRGER"))
                         .add(NodeId("question_1"), NodeTypeId("Question"))
                         .add(NodeId("question_3"), NodeTypeId("Question"));
    // Two nodes: question_3 is tried first and taken.
    EXPECT_EQ(newNodeId(g, NodeTypeId("Question")), NodeId("question_4"));
    // With no nodes of the type the count starts at 1, and the whole type name is lower-cased with
    // no separator added between its words.
    EXPECT_EQ(newNodeId(g, NodeTypeId("UndesirableEffect")), NodeId("undesirableeffect_1"));
    // Lower-casing covers non-ASCII letters too, so Ä becomes ä.
    EXPECT_EQ(newNodeId(g, NodeTypeId("ÄRGER")), NodeId("ärger_1"));
}

TEST(NewIdentifiers, AnEdgeIdIsTheEndsJoinedUnlessAnyElementHoldsIt) {
    const ZGraph g = pair();
    // The candidate is the source id, an underscore and the target id.
    EXPECT_EQ(newEdgeId(g, NodeId("a"), NodeId("b")), EdgeId("a_b"));

    const ZGraph takenByEdge = g.addEdge("a_b", "k", "a", "b");
    const ZGraph takenByNode = g.add(NodeId("a_b"), NodeTypeId("K"));
    const ZGraph takenByGroup = g.add(Group("a_b"));
    // A clash with an edge, a node or a group alike moves the candidate on to the _2 suffix.
    for (const ZGraph* taken : {&takenByEdge, &takenByNode, &takenByGroup})
        EXPECT_EQ(newEdgeId(*taken, NodeId("a"), NodeId("b")), EdgeId("a_b_2"));
    // With a_b and a_b_2 both taken the suffix counts on to _3.
    EXPECT_EQ(newEdgeId(takenByEdge.addEdge("a_b_2", "k", "a", "b"), NodeId("a"), NodeId("b")), EdgeId("a_b_3"));
}

TEST(NewIdentifiers, GroupIdsCountUpFromTheGroupsBesidesTheRoot) {
    const ZGraph three = ZGraph().add(Group("x")).add(Group("y"), Group::root()).add(Group("z"), Group("y"));
    EXPECT_EQ(newGroupId(ZGraph()), Group("group_1"));
    // x has no parent entry but still counts, so three groups besides the root give group_4.
    EXPECT_EQ(newGroupId(three), Group("group_4"));
    // group_4 is held by a node, not a group, and is still skipped, giving group_5.
    EXPECT_EQ(newGroupId(three.add(NodeTypeId("K")).add(NodeId("group_4"), NodeTypeId("K"))), Group("group_5"));
}

TEST(NewIdentifiers, AMintedIdHeldByATypeFailsTheAddAndLeavesTheGraph) {
    // The generators do not look at types: x_1 is minted and then collides with the type x_1.
    const ZGraph g = ZGraph().add(NodeTypeId("x")).add(NodeTypeId("x_1"));
    const ZGraph before = g;
    EXPECT_EQ(newNodeId(g, NodeTypeId("x")), NodeId("x_1"));
    // addingNode mints x_1 as newNodeId does and then fails on the type of that id.
    expectError([&] { (void)addingNode(g, NodeTypeId("x"), std::nullopt); }, ZError::idCollision("x_1"));
    expectError([&] { (void)addingNode(g, NodeTypeId("nothing"), std::nullopt); },
                ZError::nodeTypeNotFound(NodeTypeId("nothing")));
    // The type x_1 exists, so this refusal comes from the unknown group.
    expectError([&] { (void)addingNode(g, NodeTypeId("x_1"), Group("nothing")); }, ZError::groupNotFound(Group("nothing")));
    EXPECT_EQ(g, before);
}

TEST(AddingNode, GoesIntoTheRootGroupLabelledAsItsOwnValueWithAHintByTheTypesText) {
    const ZGraph g = pair().add(NodeTypeId("Icon")).set(NodeTypeId("Icon"),
                                                        Attributes::Node::nodeStyle().attribute(NodeStyle::iconOnly));

    const auto [withText, textHint] = addingNode(g, NodeTypeId("K"), std::nullopt);
    // pair() has two K nodes, so the minted id is k_3 and it is returned as the hint.
    EXPECT_EQ(textHint, NodeId("k_3"));
    EXPECT_EQ(withText.group(NodeId("k_3")), Group::root());
    EXPECT_EQ(ownValue(withText, "k_3", Attributes::Node::label().asDefinition()), "Change Me");

    const auto [iconOnly, iconHint] = addingNode(g, NodeTypeId("Icon"), std::nullopt);
    EXPECT_TRUE(iconOnly.has(NodeId("icon_1")));
    // Icon's node style is iconOnly, so the node is still added but no hint id comes back.
    EXPECT_EQ(iconHint, std::nullopt);
}

TEST(AddingNode, UnfoldsOnlyTheGroupItGoesInto) {
    const Attribute folded = Attributes::Group::isFolded().attribute(true);
    const auto isFolded = Attributes::Group::isFolded().asDefinition();
    // outer (folded) holds inner, which has no folding of its own; open is a group that is not folded.
    const ZGraph g = pair()
                         .add(Group("outer"), Group::root())
                         .add(Group("inner"), Group("outer"))
                         .add(Group("open"), Group::root())
                         .set(Group("outer"), folded);

    const ZGraph intoOuter = addingNode(g, NodeTypeId("K"), Group("outer")).first;
    EXPECT_EQ(intoOuter.group(NodeId("k_3")), Group("outer"));
    // Adding into the folded group writes false as its own folding value.
    EXPECT_EQ(ownValue(intoOuter, "outer", isFolded), "false");

    const ZGraph intoInner = addingNode(g, NodeTypeId("K"), Group("inner")).first;
    EXPECT_EQ(ownValue(intoInner, "inner", isFolded), "false");
    // inner, which sits under folded outer, gets false of its own, while outer keeps true.
    EXPECT_EQ(ownValue(intoInner, "outer", isFolded), "true");

    const ZGraph intoOpen = addingNode(g, NodeTypeId("K"), Group("open")).first;
    // open is not folded and not under a folded group, so no folding value is written for it.
    EXPECT_EQ(ownValue(intoOpen, "open", isFolded), std::nullopt);
}
