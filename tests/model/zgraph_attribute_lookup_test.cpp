// Attribute inheritance: single lookups along the chains, bulk views, explicit group values and
// group styles.
#include "model/attributes_group.hpp"
#include "model/zgraph.hpp"

#include "support/expect_error.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

// Type T (edge type tt: T -> T); G under the root holds node n and group H; H holds node h; node
// m sits in no group. Edge e: n -> h, edge f: m -> n.
ZGraph fixture() {
    const EdgeType tt = edgeType("tt", "T", "T");
    return ZGraph()
        .add(NT("T"))
        .add(tt)
        .add(G("G"), Group::root())
        .add(G("H"), G("G"))
        .add(N("n"), NT("T"), G("G"))
        .add(N("h"), NT("T"), G("H"))
        .add(N("m"), NT("T"))
        .add(edge("e", "n", "h"), tt)
        .add(edge("f", "m", "n"), tt);
}

// The graph with the element's item entry gone, as a graph assembled unchecked may have it.
ZGraph withoutEntry(const ZGraph& g, const std::string& id) {
    return g.updatedSelfWith({.ads = g.ads().deleteItem(id)});
}

} // namespace

TEST(AttributeLookup, SingleLookupsWalkTheChainAndTheBulkViewsMergeIt) {
    const ZGraph base = fixture()
                            .set(NT("T"), nodeA().attributeFromString("type"))
                            .setGraphAttribute(nodeA().attributeFromString("root"));
    // Under the root group, the root group's value is met among the groups, ahead of the type's.
    EXPECT_EQ(base.get(N("n"), nodeA()), "root");
    EXPECT_EQ(base.getAttributes(N("n")).at(nodeA().id), "root");
    // Outside every group the type comes first; the bulk view lets the root group win anyway.
    EXPECT_EQ(base.get(N("m"), nodeA()), "type");
    EXPECT_EQ(base.getAttributes(N("m")).at(nodeA().id), "root");

    // Inner groups win over outer ones, the node's own value over everything.
    const ZGraph grouped = base.set(G("G"), nodeA().attributeFromString("G")).set(G("H"), nodeA().attributeFromString("H"));
    EXPECT_EQ(grouped.get(N("n"), nodeA()), "G");
    EXPECT_EQ(grouped.get(N("h"), nodeA()), "H");
    EXPECT_EQ(grouped.getAttributes(N("h")).at(nodeA().id), "H");
    const ZGraph own = grouped.set(N("h"), nodeA().attributeFromString("own"));
    EXPECT_EQ(own.get(N("h"), nodeA()), "own");
    EXPECT_EQ(own.getAttributes(N("h")).at(nodeA().id), "own");

    // Nothing anywhere: the default from the lookup, no entry in the bulk view.
    const ZGraph bare = fixture().define(nodeA());
    EXPECT_EQ(bare.get(N("n"), nodeA()), "default");
    EXPECT_FALSE(bare.getAttributes(N("n")).contains(nodeA().id));
}

TEST(AttributeLookup, EdgesLookInTheDeepestCommonGroupThenTheirType) {
    const ZGraph g = fixture()
                         .set(ET("tt"), edgeA().attributeFromString("type"))
                         .set(G("G"), edgeA().attributeFromString("G"))
                         .set(G("H"), edgeA().attributeFromString("H"));
    // n in G, h in H: G is the deepest group holding both.
    EXPECT_EQ(g.get(E("e"), edgeA()), "G");
    EXPECT_EQ(g.getAttributes(E("e")).at(edgeA().id), "G");
    // m is in no group: no common group, the type comes next.
    EXPECT_EQ(g.get(E("f"), edgeA()), "type");
    EXPECT_EQ(g.set(E("f"), edgeA().attributeFromString("own")).get(E("f"), edgeA()), "own");

    // Two groups under the root: the root group is the deepest common one, ahead of the type.
    const EdgeType tt = edgeType("tt", "T", "T");
    const ZGraph siblings = ZGraph()
                                .add(NT("T"))
                                .add(tt)
                                .add(G("X"), Group::root())
                                .add(G("Y"), Group::root())
                                .add(N("x"), NT("T"), G("X"))
                                .add(N("y"), NT("T"), G("Y"))
                                .add(edge("xy", "x", "y"), tt)
                                .set(ET("tt"), edgeA().attributeFromString("type"))
                                .setGraphAttribute(edgeA().attributeFromString("root"));
    EXPECT_EQ(siblings.get(E("xy"), edgeA()), "root");
    // The same groups without a parent have no common group at all.
    const ZGraph detached = siblings.removeFromSubgraph(G("X")).removeFromSubgraph(G("Y"));
    EXPECT_EQ(detached.get(E("xy"), edgeA()), "type");
}

TEST(AttributeLookup, GroupsTypesAndTheGraph) {
    const ZGraph g = fixture()
                         .set(G("G"), graphA().attributeFromString("G"))
                         .set(NT("T"), graphA().attributeFromString("type"))
                         .set(ET("tt"), graphA().attributeFromString("edge type"));
    EXPECT_EQ(g.get(G("H"), graphA()), "G");
    EXPECT_EQ(g.get(G("G"), graphA()), "G");
    EXPECT_EQ(g.get(NT("T"), graphA()), "type");
    EXPECT_EQ(g.get(ET("tt"), graphA()), "edge type");
    EXPECT_EQ(g.getGraphAttribute(graphA()), "default");
    const ZGraph withRoot = g.setGraphAttribute(graphA().attributeFromString("root"));
    EXPECT_EQ(withRoot.getGraphAttribute(graphA()), "root");
    EXPECT_EQ(withRoot.get(NT("T"), graphA()), "type");
    // A type without a value of its own, and a group not registered at all, ask the graph.
    EXPECT_EQ(withRoot.add(NT("U")).get(NT("U"), graphA()), "root");
    EXPECT_EQ(withRoot.getGraphAttribute(Attributes::Group::label()), "");
}

TEST(AttributeLookup, TargetsPlayNoPartInSingleLookupsButFilterBulkViews) {
    // A graph-target value on a group reaches its node's single lookup, not the bulk view.
    const ZGraph g = fixture().set(G("G"), graphA().attributeFromString("G"));
    EXPECT_EQ(g.get(N("n"), graphA()), "G");
    EXPECT_FALSE(g.getAttributes(N("n")).contains(graphA().id));

    // Values under an id with no definition: taken from the node's and the type's own tables,
    // never from a group or the root group.
    AttributeStore ads = fixture().ads();
    const AttributeId undefined("node.undefined");
    ads.items.at("G").emplace(undefined, "G");
    ads.items.at(std::string(rootGroup)).emplace(undefined, "root");
    const ZGraph raw = fixture().updatedSelfWith({.ads = ads});
    EXPECT_FALSE(raw.getAttributes(N("n")).contains(undefined));
    ads.items.at("T").emplace(undefined, "type");
    EXPECT_EQ(fixture().updatedSelfWith({.ads = ads}).getAttributes(N("n")).at(undefined), "type");
    ads.items.at("n").emplace(undefined, "own");
    EXPECT_EQ(fixture().updatedSelfWith({.ads = ads}).getAttributes(N("n")).at(undefined), "own");
}

TEST(AttributeLookup, Failures) {
    const ZGraph g = fixture().set(NT("T"), nodeA().attributeFromString("type"));
    expectError([&] { (void)g.get(N("x"), nodeA()); }, ZError::nodeNotFound(N("x")));
    expectError([&] { (void)g.get(E("x"), edgeA()); }, ZError::edgeNotFound(E("x")));
    expectError([&] { (void)g.get(NT("X"), nodeA()); }, ZError::nodeTypeNotFound(NT("X")));
    expectError([&] { (void)g.get(ET("x"), edgeA()); }, ZError::edgeTypeNotFound(ET("x")));
    expectError([&] { (void)g.getAttributes(N("x")); }, ZError::nodeTypeNotFoundForNode(N("x")));
    expectError([&] { (void)g.getAttributes(E("x")); }, ZError::edgeTypeNotFoundForEdge(E("x")));
    // A group need not be registered, but it needs an entry.
    expectError([&] { (void)g.get(G("unregistered"), graphA()); }, ZError::unknownItem("unregistered"));

    // A missing entry on the chain stops the walk with unknownItem, whatever lies beyond it.
    const ZGraph withRoot = g.setGraphAttribute(nodeA().attributeFromString("root"));
    expectError([&] { (void)withoutEntry(withRoot, "h").get(N("h"), nodeA()); }, ZError::unknownItem("h"));
    const ZGraph noH = withoutEntry(withRoot, "H");
    expectError([&] { (void)noH.get(N("h"), nodeA()); }, ZError::unknownItem("H"));
    expectError([&] { (void)withoutEntry(withRoot, "T").get(N("m"), nodeA()); }, ZError::unknownItem("T"));
    expectError([&] { (void)withoutEntry(withRoot, std::string(rootGroup)).getGraphAttribute(nodeA()); },
                ZError::unknownItem(std::string(rootGroup)));
    // The bulk views count a missing entry as empty.
    EXPECT_EQ(noH.getAttributes(N("h")).at(nodeA().id), "root");
    EXPECT_TRUE(noH.getAttributes(G("H")).empty());
    EXPECT_TRUE(noH.getAttributes(G("unregistered")).empty());
}

// An element is found in the graph and in the store under any spelling of its id, its own value
// and its inherited one alike.
TEST(AttributeLookup, ReadsFindElementsUnderAnySpellingOfTheirIds) {
    const EdgeType tt = edgeType("tt", "T", "T");
    const ZGraph g = ZGraph()
                         .add(NT("T"))
                         .add(tt)
                         .add(N("caf\u00e9"), NT("T"))
                         .add(N("m"), NT("T"))
                         .add(edge("\u00e9dge", "caf\u00e9", "m"), tt)
                         .set(N("cafe\u0301"), nodeA().attributeFromString("own node"))
                         .set(E("e\u0301dge"), edgeA().attributeFromString("own edge"))
                         .set(NT("T"), graphA().attributeFromString("from the type"))
                         .set(ET("tt"), graphA().attributeFromString("from the edge type"));
    for (const char* node : {"caf\u00e9", "cafe\u0301"}) {
        EXPECT_EQ(g.get(N(node), nodeA()), "own node");
        EXPECT_EQ(g.get(N(node), graphA()), "from the type");
    }
    for (const char* id : {"\u00e9dge", "e\u0301dge"}) {
        EXPECT_EQ(g.get(E(id), edgeA()), "own edge");
        EXPECT_EQ(g.get(E(id), graphA()), "from the edge type");
    }
}

TEST(AttributeLookup, NodeWhoseTypeTheMetagraphLacks) {
    const ZGraph g = fixture()
                         .set(NT("T"), nodeA().attributeFromString("type"))
                         .setGraphAttribute(nodeA().attributeFromString("root"));
    const ZGraph untyped =
        g.updatedSelfWith({.graph = g.typedGraph().updatedSelfWith({.metagraph = WeightedGraph<NodeType_>()})});
    // The single lookup passes the type over; the bulk view fails.
    EXPECT_EQ(untyped.get(N("m"), nodeA()), "root");
    expectError([&] { (void)untyped.getAttributes(N("m")); }, ZError::nodeTypeNotFoundForNode(N("m")));
}

TEST(AttributeLookup, BatchReadsOfNodesAnswerAsSingleLookups) {
    // Every variant of the chain, including the failing ones, read for every node in a mixed order
    // with repeats: each answer is what `get` gives, or nullopt where it fails.
    const ZGraph typed = fixture()
                             .set(NT("T"), nodeA().attributeFromString("type"))
                             .setGraphAttribute(nodeA().attributeFromString("root"));
    const ZGraph grouped = typed.set(G("G"), nodeA().attributeFromString("G")).set(G("H"), nodeA().attributeFromString("H"));
    const ZGraph own = grouped.set(N("h"), nodeA().attributeFromString("own")).set(N("m"), nodeA().attributeFromString(""));
    const std::pair<const char*, ZGraph> variants[] = {
        {"typed", typed},
        {"grouped", grouped},
        {"own values", own},
        {"nothing anywhere", fixture().define(nodeA())},
        {"a node without entry", withoutEntry(own, "n")},
        {"a group without entry", withoutEntry(grouped, "H")},
        {"a type without entry", withoutEntry(typed, "T")},
        {"a type the metagraph lacks",
         typed.updatedSelfWith({.graph = typed.typedGraph().updatedSelfWith({.metagraph = WeightedGraph<NodeType_>()})})},
    };
    const std::vector<std::size_t> places{2, 0, 1, 1, 2, 0};
    for (const auto& [name, g] : variants) {
        SCOPED_TRACE(name);
        const std::vector<std::optional<std::string>> values = g.getEach(places, nodeA());
        ASSERT_EQ(values.size(), places.size());
        for (std::size_t k = 0; k < places.size(); ++k) {
            std::optional<std::string> single;
            try {
                single = g.get(g.nodes()[places[k]], nodeA());
            } catch (const ZError&) {
            }
            EXPECT_EQ(values[k], single) << "place " << places[k];
        }
        EXPECT_TRUE(g.getEach({}, nodeA()).empty());
    }
}

TEST(AttributeLookup, OwnTablesAndUsedDefaults) {
    const ZGraph g = fixture()
                         .define(textDefinition("node.unused", AttributeTarget::node))
                         .set(NT("T"), nodeA().attributeFromString("type"))
                         .set(N("n"), textDefinition("node.b", AttributeTarget::node).attributeFromString("b"))
                         .set(G("G"), graphA().attributeFromString("G"))
                         .setGraphAttribute(graphA().attributeFromString("root"))
                         .set(E("e"), edgeA().attributeFromString("e"));
    EXPECT_EQ(g.getOwnAttributes(N("n")), (ValueTable{{AttributeId("node.b"), "b"},
                                                      {AttributeId("node.itemOrder"), "3"}}));
    EXPECT_EQ(g.getOwnAttributes(E("e")).at(edgeA().id), "e");
    EXPECT_EQ(g.getAllAttributes(NT("T")), (ValueTable{{nodeA().id, "type"}}));
    EXPECT_TRUE(g.getAllAttributes(ET("tt")).empty());
    EXPECT_EQ(g.getAttributes(G("G")).at(graphA().id), "G");
    EXPECT_EQ(g.getGraphAttributes(), (ValueTable{{graphA().id, "root"}}));
    // The defaults of the used node definitions (never "node.unused"), overlaid by the type's.
    EXPECT_EQ(g.getUsedAttributes(NT("T")), (ValueTable{{nodeA().id, "type"},
                                                       {AttributeId("node.b"), "default"},
                                                       {AttributeId("node.itemOrder"), "-1"}}));
    EXPECT_EQ(g.getUsedAttributes(ET("tt")), (ValueTable{{edgeA().id, "default"},
                                                        {AttributeId("edge.itemOrder"), "-1"}}));
    EXPECT_EQ(g.find(AttributeId("node.unused")), textDefinition("node.unused", AttributeTarget::node));
    EXPECT_EQ(g.find(AttributeId("node.none")), std::nullopt);
}

TEST(AttributeLookup, ExplicitGroupValues) {
    const AttributeDefinition& type = untypedDefinition<&Attributes::Group::groupType>();
    const ZGraph g = fixture().set(G("G"), type.attributeFromString("Boundary")).add(GroupTypeId("Boundary"));
    EXPECT_EQ(g.explicitGroupAttribute(G("H"), type), "Boundary");
    EXPECT_EQ(g.explicitGroupAttribute(G("H"), graphA()), std::nullopt);
    // A group without an entry is passed over; the root group only counts when enclosing.
    EXPECT_EQ(withoutEntry(g, "H").explicitGroupAttribute(G("H"), type), "Boundary");
    const ZGraph rootValue = g.setGraphAttribute(graphA().attributeFromString("root"));
    EXPECT_EQ(rootValue.explicitGroupAttribute(G("H"), graphA()), "root");
    EXPECT_EQ(rootValue.removeFromSubgraph(G("G")).explicitGroupAttribute(G("H"), graphA()), std::nullopt);

    const ZGraph typed = g.set(GroupTypeId("Boundary"), graphA().attributeFromString("type"));
    EXPECT_EQ(typed.explicitGroupTypeAttribute(GroupTypeId("Boundary"), graphA()), "type");
    EXPECT_EQ(typed.explicitGroupTypeAttribute(GroupTypeId("Other"), graphA()), std::nullopt);
}

TEST(AttributeLookup, ResolvedGroupStyles) {
    const auto& styleDefinition = Attributes::Group::groupStyle();
    GroupStyle own = GroupStyle::default_();
    own.unfolded.cornerRadius = 3;
    GroupStyle typeStyle = GroupStyle::default_();
    typeStyle.unfolded.cornerRadius = 12;
    // Styles are compared by their texts: colours read back from a text have lost their ids.
    auto resolved = [](const ZGraph& g) {
        std::optional<GroupStyle> style = g.resolvedGroupStyle(G("H"));
        return style ? std::optional<std::string>(style->asString()) : std::nullopt;
    };

    const ZGraph g = fixture()
                         .add(GroupTypeId("Boundary"))
                         .set(GroupTypeId("Boundary"), styleDefinition.attribute(typeStyle));
    EXPECT_EQ(resolved(g), std::nullopt);

    const ZGraph named = g.set(G("G"), Attributes::Group::groupType().attribute(GroupTypeId("Boundary")));
    // The enclosing group names the type: H resolves through it.
    EXPECT_EQ(resolved(named), typeStyle.asString());
    EXPECT_EQ(resolved(named.set(G("H"), styleDefinition.attribute(own))), own.asString());
    // A style text that does not read falls back to the type's.
    EXPECT_EQ(resolved(named.set(G("H"), styleDefinition.asDefinition().attributeFromString("no style"))),
              typeStyle.asString());
    // A type without a readable style, or without an entry, gives none.
    EXPECT_EQ(resolved(named.set(GroupTypeId("Boundary"), styleDefinition.asDefinition().attributeFromString("x"))),
              std::nullopt);
    EXPECT_EQ(resolved(withoutEntry(named, "Boundary")), std::nullopt);
}
