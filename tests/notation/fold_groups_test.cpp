// Folding groups into "FoldedGroup" nodes, and the extension that declares their node type.
#include "notation/fold_groups.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph_checks.hpp"
#include "notation/transform_pipeline.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::Notations::FoldGroups;
using zgraph::test_support::expectError;

namespace {

using L = NodeStyleLayout;

// Questions and ideas: answered_by Question -> Idea, supports Idea -> Idea, raises Idea -> Question.
struct Doc {
    // Every test graph starts from these two node types and three edge types, so any from/to pair
    // used by link below has a matching type.
    ZGraph graph = ZGraph()
                       .add(NT("Question"))
                       .add(NT("Idea"))
                       .add(edgeType("answered_by", "Question", "Idea"))
                       .add(edgeType("supports", "Idea", "Idea"))
                       .add(edgeType("raises", "Idea", "Question"));

    // Each builder replaces graph with the edited copy and returns *this, so calls chain. A group
    // or node is placed inside the named group when one is given, and at top level otherwise.
    Doc& group(const char* id, std::optional<const char*> parent = std::nullopt) {
        graph = std::move(graph).add(G(id), parent ? std::optional<Group>(G(*parent)) : std::nullopt);
        return *this;
    }
    Doc& fold(const char* id) {
        graph = set(std::move(graph), G(id), Attributes::Group::isFolded(), true);
        return *this;
    }
    Doc& label(const char* id, const char* text) {
        graph = set(std::move(graph), G(id), Attributes::Group::label(), text);
        return *this;
    }
    Doc& node(const char* id, const char* type, std::optional<const char*> in = std::nullopt) {
        graph = std::move(graph).add(N(id), NT(type), in ? std::optional<Group>(G(*in)) : std::nullopt);
        return *this;
    }
    Doc& link(const char* id, const char* from, const char* to, const char* type) {
        // The edge type is looked up by id and dereferenced, so the type must already be in the
        // graph.
        graph = std::move(graph).add(edge(id, from, to), *graph.get(ET(type)));
        return *this;
    }
    Doc& edgeLabel(const char* id, const char* text) {
        graph = set(std::move(graph), E(id), Attributes::Edge::label(), text);
        return *this;
    }
};

// Reads the raw string stored on the item itself in the attribute store. Nothing is inherited from
// a type, group or graph, and the result is nullopt when the item holds no value.
std::optional<std::string> own(const ZGraph& graph, const std::string& id, const AttributeDefinition& attribute) {
    return graph.ads().getAttribute(id, attribute.id);
}
// Lets the typed attribute constants be passed directly by converting them to their plain
// definition.
template <AttributeType A>
std::optional<std::string> own(const ZGraph& graph, const std::string& id, const TypedAttributeDefinition<A>& attribute) {
    return own(graph, id, attribute.asDefinition());
}

// The style string of the default folded card, built from a label, a member count and the three
// FoldGroups colours; tests compare a folded node's style against it.
std::string presetCard(const std::string& label, std::int64_t count) {
    return L::foldedGroupNode(label, count, FoldGroups::foldedGroupFill(), FoldGroups::foldedGroupBorder(),
                              FoldGroups::foldedGroupText())
        .asString();
}

// The fold done the plain way, one edit at a time: each folded group deleted and its node added,
// then each edge in edge order moved (its type set first) or deleted, then each member deleted,
// then the groups inside the folded ones.
ZGraph foldedOneByOne(const ZGraph& input) {
    // Only groups whose folding state is folded become nodes. The nested case further down shows
    // that a folded group inside a folded one does not get a node of its own.
    std::vector<Group> folded;
    for (const Group& group : input.groups())
        if (input.foldingState(group) == FoldingState::folded)
            folded.push_back(group);
    // With nothing to fold, the input comes back untouched and the FoldedGroup node type is not
    // installed.
    if (folded.empty())
        return input;
    const NodeTypeId foldedType = FoldGroups::NodeTypes::foldedGroup();
    // An existing FoldedGroup node type is kept as it is, together with any values of its own.
    ZGraph work = input.has(foldedType) ? input : FoldGroups::addNodeTypes(input);
    // Maps every node anywhere inside a folded group, including nodes in its subgroups, to that
    // group's index in folded. The later steps use it to count members and to sort edges.
    std::map<NodeId, std::size_t> memberOf;
    for (std::size_t g = 0; g < folded.size(); ++g)
        for (const NodeId& node : work.getAllContent(folded[g]).nodes)
            memberOf[node] = g;
    // The label comes from input through get, so it is the effective label and may be inherited
    // from an enclosing group.
    for (std::size_t g = 0; g < folded.size(); ++g) {
        const std::string label = input.get(folded[g], Attributes::Group::label().asDefinition());
        const std::optional<GroupStyle> style = input.resolvedGroupStyle(folded[g]);
        const NodeId node = asNodeId(folded[g]);
        // The member count is the number of mapped nodes with this index; for Team holding i1, i2
        // and i3, i4 in nested groups it is 4.
        const auto count = static_cast<std::int64_t>(
            std::count_if(memberOf.begin(), memberOf.end(), [&](const auto& entry) { return entry.second == g; }));
        // The node takes the group's id and parent, and the group is deleted before the node is
        // added under that id.
        work = std::move(work).delete_(folded[g]).add(node, foldedType, input.parentGroup(folded[g]));
        work = set(std::move(work), node, Attributes::Node::foldedNodeCount(), count);
        // An empty effective label leaves the node without a label, while the card below still
        // gets the empty label.
        if (!label.empty())
            work = set(std::move(work), node, Attributes::Node::label(), label);
        // A resolved group style supplies its folded layout verbatim. Without one, the preset card
        // is built from the label and count.
        work = set(std::move(work), node, Attributes::Node::style(),
                   style ? style->folded
                         : L::foldedGroupNode(label, count, FoldGroups::foldedGroupFill(), FoldGroups::foldedGroupBorder(),
                                              FoldGroups::foldedGroupText()));
    }
    // Edges are handled in the input's edge order.
    for (const Edge& e : input.edges()) {
        const auto from = memberOf.find(e.from);
        const auto to = memberOf.find(e.to);
        // An edge with neither end inside a folded group is left as it is.
        if (from == memberOf.end() && to == memberOf.end())
            continue;
        // An edge whose ends lie in the same folded group, self-loops included, is deleted with
        // its values. Ends in two different folded groups fall through and join the two new nodes.
        if (from != memberOf.end() && to != memberOf.end() && from->second == to->second) {
            work = std::move(work).delete_(e.id);
            continue;
        }
        // Each end inside a folded group is replaced by that group's node id, and an end outside
        // keeps its node.
        const Edge moved(e.id, from != memberOf.end() ? asNodeId(folded[from->second]) : e.from,
                         to != memberOf.end() ? asNodeId(folded[to->second]) : e.to);
        const EdgeType current = work.edgeType(e.id);
        const NodeTypeId fromType = work.nodeType(moved.from);
        const NodeTypeId toType = work.nodeType(moved.to);
        // When the new ends' node types differ from the edge type's, a derived type id is formed
        // as type__from__to. For example, answered_by running from a Question to a folded group
        // becomes answered_by__Question__FoldedGroup.
        if (fromType != current.from || toType != current.to) {
            const EdgeTypeId id(current.id.id + "__" + fromType.id + "__" + toType.id);
            // The derived type is created only once, by the first edge that needs it. Only the old
            // type's own values whose attribute has a known definition are copied onto it.
            if (!work.get(id)) {
                work = std::move(work).add(EdgeType(id, fromType, toType));
                for (const auto& [attribute, value] : work.getAllAttributes(current.id))
                    if (const auto definition = work.find(attribute))
                        work = std::move(work).set(id, Attribute(*definition, value));
            }
            // The edge type is switched before the edge is redirected, in the same order as the
            // edits the fold is compared against.
            work = std::move(work).setEdgeType(e.id, id);
        }
        work = std::move(work).redirect(moved);
    }
    // Members are deleted only after the edge pass, when every edge that touched one has been
    // moved or deleted.
    for (const auto& [node, group] : memberOf)
        work = std::move(work).delete_(node);
    // The has check skips a subgroup already gone from work, so no group is deleted twice.
    for (const Group& group : folded)
        for (const Group& inside : input.getAllContent(group).subgroups)
            if (work.has(inside))
                work = std::move(work).delete_(inside);
    return work;
}

} // namespace

TEST(FoldGroups, Extension) {
    // The extension declares exactly one node type, FoldedGroup, with an empty description, and no
    // edge types or quality checks.
    EXPECT_EQ(FoldGroups::NodeTypes::all(), std::vector<NodeTypeId>{NT("FoldedGroup")});
    const auto definitions = NotationNodeTypesTraits<FoldGroups::NodeTypes>::allDefinitions();
    ASSERT_EQ(definitions.size(), 1u);
    EXPECT_EQ(definitions[0].nodeType, NT("FoldedGroup"));
    EXPECT_EQ(definitions[0].description, "");
    EXPECT_TRUE(FoldGroups::EdgeTypes::all().empty());
    EXPECT_TRUE(ExtensionTraits<FoldGroups>::qualityChecks().empty());

    // Each semantic colour is paired with its expected key and default value.
    const std::vector<std::pair<const SemanticColor*, std::pair<const char*, const char*>>> colours{
        {&FoldGroups::foldedGroupFill(), {"folded.group.foldedGroup.fill", "#f4f3f0"}},
        {&FoldGroups::foldedGroupBorder(), {"folded.group.foldedGroup.border", "#909088"}},
        {&FoldGroups::foldedGroupText(), {"folded.group.foldedGroup.text", "#505048"}},
    };
    for (const auto& [colour, expected] : colours)
        EXPECT_EQ(*colour, SemanticColor(expected.first, expected.second)) << expected.first;

    // Installing the node type also gives it default font and node-style values.
    const ZGraph installed = FoldGroups::addNodeTypes(ZGraph());
    EXPECT_TRUE(installed.has(NT("FoldedGroup")));
    EXPECT_EQ(installed.getAllAttributes(NT("FoldedGroup")),
              (ValueTable{{AttributeId("node.fontname"), "DM Sans"},
                          {AttributeId("node.fontsize"), "13.0"},
                          {AttributeId("node.nodeStyle"), "presetLayout"}}));
    // addExtension yields the same graph as installing the node types alone, since the extension
    // declares no edge types.
    EXPECT_EQ(addExtension<FoldGroups>(ZGraph()), installed); // no edge types
    // Installing the node type a second time fails instead of overwriting it.
    expectError([&] { (void)FoldGroups::addNodeTypes(installed); }, ZError::nodeTypeAlreadyExists(NT("FoldedGroup")));

    // The step obtained directly and the one from the extension traits carry the same id and have
    // no prerequisites.
    for (const TransformStep& step : {FoldGroups::foldStep(), *ExtensionTraits<FoldGroups>::step()}) {
        EXPECT_EQ(step.id, TransformStepId("foldGroups"));
        EXPECT_TRUE(step.prerequisites.empty());
    }
}

TEST(FoldGroups, NoFoldedGroupLeavesTheGraphAsItWas) {
    Doc doc;
    doc.group("Open").group("Closed").label("Open", "Open").node("q", "Question", "Open").node("i", "Idea", "Closed");
    doc.link("a", "q", "i", "answered_by");
    // Explicitly open.
    doc.graph = set(std::move(doc.graph), G("Closed"), Attributes::Group::isFolded(), false);
    // For both the empty graph and the graph with open groups, the layout step returns the graph
    // unchanged. The wrapped step still records foldGroups as completed but adds no node type.
    for (const ZGraph& graph : {ZGraph(), doc.graph}) {
        EXPECT_EQ(applyFoldingLayoutStep(graph), graph);
        const ZGraph stepped = callAsFunction(FoldGroups::foldStep(), graph);
        EXPECT_FALSE(stepped.has(NT("FoldedGroup")));
        EXPECT_EQ(completedSteps(stepped), std::set<TransformStepId>{TransformStepId("foldGroups")});
    }
}

TEST(FoldGroups, OuterGroupWithNestedGroupsBecomesOneNode) {
    // Area > Team (folded) > {i1, i2, Sub1 (folded, so hidden) > {i3, Sub2 > {i4}}}; q outside.
    Doc doc;
    doc.group("Area").group("Team", "Area").group("Sub1", "Team").group("Sub2", "Sub1");
    doc.fold("Team").fold("Sub1").label("Team", "Team").label("Sub2", "Inner");
    doc.node("q", "Question", "Area").node("i1", "Idea", "Team").node("i2", "Idea", "Team");
    doc.node("i3", "Idea", "Sub1").node("i4", "Idea", "Sub2");
    // Captured before folding: the new node gets this item order, and the counter then moves on by
    // one.
    const std::int64_t nextOrder = doc.graph.nextItemOrder();

    const ZGraph folded = applyFoldingLayoutStep(doc.graph);
    // Only q and the new Team node remain. The members, the nested groups and the folded Sub1
    // inside Team are gone, with their entries in the attribute store.
    EXPECT_EQ(folded.nodes(), (std::vector<NodeId>{N("q"), N("Team")}));
    EXPECT_EQ(folded.nodeType(N("Team")), NT("FoldedGroup"));
    EXPECT_EQ(folded.groups(), std::vector<Group>{G("Area")});
    for (const char* gone : {"Sub1", "Sub2", "i1", "i2", "i3", "i4"})
        EXPECT_FALSE(folded.ads().items.contains(gone)) << gone;

    // The node stands where the group stood, stamped after everything there was.
    EXPECT_EQ(folded.group(N("Team")), G("Area"));
    EXPECT_EQ(own(folded, "Team", Attributes::Node::itemOrder()), std::to_string(nextOrder));
    EXPECT_EQ(folded.nextItemOrder(), nextOrder + 1);
    // Four members, because nodes in nested subgroups count too.
    EXPECT_EQ(own(folded, "Team", Attributes::Node::foldedNodeCount()), "4");
    EXPECT_EQ(own(folded, "Team", Attributes::Node::label()), "Team");
    EXPECT_EQ(own(folded, "Team", Attributes::Node::style()), presetCard("Team", 4));
    // The group's own values went with it.
    EXPECT_FALSE(own(folded, "Team", Attributes::Group::isFolded()));

    // Its own output has no folded group left.
    EXPECT_EQ(applyFoldingLayoutStep(folded), folded);
}

TEST(FoldGroups, TheCardOfAGroupOfThree) {
    Doc doc;
    doc.group("Team").fold("Team").label("Team", "Team");
    doc.node("a", "Idea", "Team").node("b", "Idea", "Team").node("c", "Idea", "Team");
    const ZGraph folded = applyFoldingLayoutStep(doc.graph);
    // With three members, the count appears in the card's pill as 3.
    EXPECT_EQ(own(folded, "Team", Attributes::Node::style()),
              "bg{a{box|#f4f3f0ff}|o{stshdw{9.0|1.5|#f4f3f0ff|#909088ff|6,4}|pad{10.0,12.0,10.0,10.0|h{12.0|tlbl{"
              "Team|DM Sans;11.0|#505048ff},pill{3|#909088ff|#ffffffff}}}}}");
    // A group in no group makes a node in no group.
    EXPECT_EQ(folded.group(N("Team")), std::nullopt);
    // Team ends up at top level and its members are gone, so no node sits in any group.
    EXPECT_EQ(folded.groupStructure().counts().nodeCount, 0);
}

TEST(FoldGroups, EmptyAndUnlabelledGroups) {
    Doc doc;
    doc.group("Labelled").label("Labelled", "Outer words").group("Inherits", "Labelled").group("Bare");
    doc.fold("Inherits").fold("Bare");
    const ZGraph folded = applyFoldingLayoutStep(doc.graph);

    // Without a label of its own the group's effective label is its enclosing group's.
    EXPECT_EQ(own(folded, "Inherits", Attributes::Node::label()), "Outer words");
    // The inherited label is used for the card as well as for the node's own label.
    EXPECT_EQ(own(folded, "Inherits", Attributes::Node::style()), presetCard("Outer words", 0));
    // Unlabelled all the way up: no label, an empty one in the card; no members: a count of 0.
    EXPECT_EQ(own(folded, "Bare", Attributes::Node::label()), std::nullopt);
    EXPECT_EQ(own(folded, "Bare", Attributes::Node::foldedNodeCount()), "0");
    EXPECT_EQ(own(folded, "Bare", Attributes::Node::style()), presetCard("", 0));
    // A group with no members still shows its count, 0, in the pill.
    EXPECT_NE(presetCard("", 0).find("pill{0|"), std::string::npos);
}

TEST(FoldGroups, AGroupStyleGivesItsFoldedLayoutUnchanged) {
    // Two distinct group styles, so the test can tell whether the group's own style or its type's
    // style was used.
    const GroupStyle style{L::simpleRoundedBox(SemanticColor::literal("#336699")), BoundaryChrome::default_()};
    const GroupStyle typeStyle{L::annotationNode(), BoundaryChrome::default_()};
    const auto& styleAttribute = Attributes::Group::groupStyle();

    Doc ownStyle;
    ownStyle.group("Team").fold("Team").label("Team", "Team").node("a", "Idea", "Team");
    ownStyle.graph = set(std::move(ownStyle.graph), G("Team"), styleAttribute, style);

    Doc typed;
    typed.group("Team").fold("Team").label("Team", "Team").node("a", "Idea", "Team");
    typed.graph = std::move(typed.graph).add(GroupTypeId("Boundary"));
    typed.graph = set(std::move(typed.graph), GroupTypeId("Boundary"), styleAttribute, typeStyle);
    typed.graph = set(std::move(typed.graph), G("Team"), Attributes::Group::groupType(), GroupTypeId("Boundary"));

    // An own style that does not read gives way to the group type's.
    Doc unreadable = typed;
    // The own style is replaced by a raw string that does not read as a group style, while the
    // type's style stays in place.
    unreadable.graph = set(std::move(unreadable.graph), G("Team"), styleAttribute.asDefinition(), "3:box");

    // Each row pairs a document with the style whose folded layout its node must carry unchanged.
    const std::vector<std::pair<const Doc*, const GroupStyle*>> rows{
        {&ownStyle, &style}, {&typed, &typeStyle}, {&unreadable, &typeStyle}};
    for (const auto& [doc, expected] : rows) {
        const ZGraph folded = applyFoldingLayoutStep(doc->graph);
        EXPECT_EQ(own(folded, "Team", Attributes::Node::style()), expected->folded.asString());
        EXPECT_EQ(own(folded, "Team", Attributes::Node::label()), "Team");
        EXPECT_EQ(own(folded, "Team", Attributes::Node::foldedNodeCount()), "1");
    }
}

TEST(FoldGroups, EdgesAcrossTheBoundaryAreReattached) {
    // Team (folded) holds i1, i2 and Sub > i3; Other (folded) holds j1; q is outside.
    Doc doc;
    doc.group("Team").group("Sub", "Team").group("Other").fold("Team").fold("Other");
    doc.node("q", "Question").node("i1", "Idea", "Team").node("i2", "Idea", "Team").node("i3", "Idea", "Sub");
    doc.node("j1", "Idea", "Other");
    doc.link("a1", "q", "i1", "answered_by").edgeLabel("a1", "first");
    doc.link("a2", "q", "i2", "answered_by").edgeLabel("a2", "second");
    doc.link("r1", "i3", "q", "raises");
    doc.link("s1", "i1", "j1", "supports");
    doc.link("in1", "i1", "i2", "supports").edgeLabel("in1", "inside");
    doc.link("in2", "i3", "i1", "supports");
    doc.link("loop", "i2", "i2", "supports");
    // The type's own value is copied; the graph's, which it only inherits, is not.
    doc.graph = set(std::move(doc.graph), ET("answered_by"), Attributes::Edge::color(), ZColor::fromString("#112233"));
    // A graph-level value, which edge types only inherit and the derived types do not copy.
    doc.graph = setGraphAttribute(std::move(doc.graph), Attributes::Edge::penwidth(), 4.0);

    const ZGraph folded = applyFoldingLayoutStep(doc.graph);
    // Each re-attached edge joins its new source's list, in the input's edge order.
    EXPECT_EQ(folded.edges(), (std::vector<Edge>{edge("a1", "q", "Team"), edge("a2", "q", "Team"),
                                                 edge("s1", "Team", "Other"), edge("r1", "Team", "q")}));
    // Each moved edge gets a type named after the old one and the node types of its new ends.
    const std::vector<std::pair<const char*, EdgeType>> types{
        {"a1", edgeType("answered_by__Question__FoldedGroup", "Question", "FoldedGroup")},
        {"a2", edgeType("answered_by__Question__FoldedGroup", "Question", "FoldedGroup")},
        {"r1", edgeType("raises__FoldedGroup__Question", "FoldedGroup", "Question")},
        {"s1", edgeType("supports__FoldedGroup__FoldedGroup", "FoldedGroup", "FoldedGroup")},
    };
    // A moved edge keeps its own label and item order.
    for (const auto& [id, type] : types) {
        EXPECT_EQ(folded.edgeType(E(id)), type) << id;
        EXPECT_EQ(folded.ads().getAttribute(id, Attributes::Edge::label().id),
                  doc.graph.ads().getAttribute(id, Attributes::Edge::label().id))
            << id;
        EXPECT_EQ(own(folded, id, Attributes::Edge::itemOrder()), own(doc.graph, id, Attributes::Edge::itemOrder()));
    }
    EXPECT_EQ(folded.getAllAttributes(ET("answered_by__Question__FoldedGroup")),
              (ValueTable{{AttributeId("edge.color"), "#112233ff"}}));
    // supports had no values of its own, so its derived type has none either.
    EXPECT_TRUE(folded.getAllAttributes(ET("supports__FoldedGroup__FoldedGroup")).empty());
    // The old types stay.
    EXPECT_TRUE(folded.has(ET("answered_by")));

    // Edges inside one folded group are gone, values and all.
    for (const char* gone : {"in1", "in2", "loop"}) {
        EXPECT_FALSE(folded.has(E(gone))) << gone;
        EXPECT_FALSE(folded.ads().items.contains(gone)) << gone;
    }
    // Team counts i1, i2 and i3 from its subgroup Sub, so the count is 3.
    EXPECT_EQ(own(folded, "Team", Attributes::Node::foldedNodeCount()), "3");
    EXPECT_EQ(own(folded, "Other", Attributes::Node::foldedNodeCount()), "1");
}

TEST(FoldGroups, AnExistingFoldedGroupTypeIsUsedAsItIs) {
    // The node type is there with a size of its own; an edge type into it already fits.
    Doc doc;
    // A FoldedGroup node type with a font size of its own, which the fold must not replace with
    // its defaults.
    doc.graph = set(std::move(doc.graph).add(NT("FoldedGroup")), NT("FoldedGroup"), Attributes::Node::fontsize(), 20.0);
    doc.graph = std::move(doc.graph).add(edgeType("points_to", "Question", "FoldedGroup"));
    // The node old already has type FoldedGroup but is a member of Team, so it is removed like any
    // other member.
    doc.group("Team").fold("Team").node("q", "Question").node("old", "FoldedGroup", "Team").node("i", "Idea", "Team");
    doc.link("p", "q", "old", "points_to").link("a", "q", "i", "answered_by");
    const ValueTable typeValues = doc.graph.getAllAttributes(NT("FoldedGroup"));

    const ZGraph folded = applyFoldingLayoutStep(doc.graph);
    // The existing node type's values are unchanged.
    EXPECT_EQ(folded.getAllAttributes(NT("FoldedGroup")), typeValues);
    // points_to already runs from Question to FoldedGroup, so edge p keeps it and no derived
    // points_to type is made.
    EXPECT_EQ(folded.edgeType(E("p")), edgeType("points_to", "Question", "FoldedGroup"));
    EXPECT_EQ(folded.edgeType(E("a")), edgeType("answered_by__Question__FoldedGroup", "Question", "FoldedGroup"));
    EXPECT_EQ(folded.edges(), (std::vector<Edge>{edge("p", "q", "Team"), edge("a", "q", "Team")}));
    EXPECT_FALSE(folded.has(ET("points_to__Question__FoldedGroup")));
}

TEST(FoldGroups, FailuresLeaveTheGraphAsItWas) {
    Doc base;
    base.group("Team").fold("Team").node("q", "Question").node("i", "Idea", "Team");
    base.link("a", "q", "i", "answered_by");

    // "FoldedGroup" taken by another kind of element.
    Doc node = base;
    node.node("FoldedGroup", "Idea");
    Doc edge_ = base;
    edge_.node("i2", "Idea").link("FoldedGroup", "q", "i2", "answered_by");
    Doc type = base;
    type.graph = std::move(type.graph).add(edgeType("FoldedGroup", "Idea", "Idea"));
    Doc group = base;
    group.group("FoldedGroup");
    // Each collision fails both through the layout step and through the wrapped step. The input
    // graph keeps its value.
    for (const Doc* doc : {&node, &edge_, &type, &group}) {
        const ZGraph before = doc->graph;
        expectError([&] { (void)applyFoldingLayoutStep(doc->graph); }, ZError::idCollision("FoldedGroup"));
        expectError([&] { (void)callAsFunction(FoldGroups::foldStep(), doc->graph); },
                    ZError::idCollision("FoldedGroup"));
        EXPECT_EQ(doc->graph, before);
    }

    // An edge to re-attach without an edge type, as only a graph assembled unchecked has.
    const TypedGraph& typed = base.graph.typedGraph();
    // A copy of base whose typed graph has no type mapping for edge a, so the edge that would be
    // moved has no type to derive from.
    const ZGraph untyped(base.graph,
                         {.graph = typed.updatedSelfWith({.edgeTypes = typed.edgeTypeMapping().remove(E("a"), ET("answered_by"))})});
    expectError([&] { (void)applyFoldingLayoutStep(untyped); }, ZError::edgeTypeNotFoundForEdge(E("a")));
    // The same for the outside end of such an edge without a node type.
    const ZGraph typeless(base.graph,
                          {.graph = typed.updatedSelfWith({.nodeTypes = typed.nodeTypeMapping().remove(N("q"), NT("Question"))})});
    expectError([&] { (void)applyFoldingLayoutStep(typeless); }, ZError::nodeTypeNotFoundForNode(N("q")));

    // A label the layout's text cannot carry (it starts with a combining mark).
    Doc combining = base;
    combining.label("Team", "\u0301Team");
    // The error for this label is taken from building the card directly, and folding the labelled
    // group must fail with that same error.
    std::optional<ZError> refused;
    try {
        (void)presetCard("\u0301Team", 1);
    } catch (const ZError& error) {
        refused = error;
    }
    ASSERT_TRUE(refused);
    expectError([&] { (void)applyFoldingLayoutStep(combining.graph); }, *refused);
}

TEST(FoldGroups, IdsTakenByElementsThatLeaveStillCollide) {
    // The ids the fold gives new elements, each held by a member or an edge between members: the
    // fold fails as it would if those elements were still there.
    Doc base;
    base.group("Team").fold("Team").node("q", "Question").node("i", "Idea", "Team").node("j", "Idea", "Team");
    base.link("a", "q", "i", "answered_by").link("inside", "i", "j", "supports");

    // In each copy a new id is held by an element that the fold would remove: a member of Team, an
    // edge between members, or a member named like a derived edge type.
    Doc member = base;
    member.node("FoldedGroup", "Idea", "Team");
    Doc innerEdge = base;
    innerEdge.link("FoldedGroup", "j", "i", "supports");
    Doc typeName = base;
    typeName.node("answered_by__Question__FoldedGroup", "Question", "Team");
    for (const Doc* doc : {&member, &innerEdge}) {
        const ZGraph before = doc->graph;
        expectError([&] { (void)applyFoldingLayoutStep(doc->graph); }, ZError::idCollision("FoldedGroup"));
        EXPECT_EQ(doc->graph, before);
    }
    expectError([&] { (void)applyFoldingLayoutStep(typeName.graph); },
                ZError::idCollision("answered_by__Question__FoldedGroup"));

    // Without such ids the members and the edges between them leave with their entries.
    const ZGraph folded = applyFoldingLayoutStep(base.graph);
    for (const char* gone : {"i", "j", "inside"})
        EXPECT_FALSE(folded.ads().items.contains(gone)) << gone;
    for (const char* made : {"Team", "FoldedGroup", "answered_by__Question__FoldedGroup"})
        EXPECT_TRUE(folded.ads().items.contains(made)) << made;
    // Three entries leave (i, j, inside) and two arrive (the FoldedGroup node type and the derived
    // edge type). Team stays, now held by a node instead of a group.
    EXPECT_EQ(folded.counts().adsCount.items, base.graph.counts().adsCount.items - 3 + 2);
}

TEST(FoldGroups, FoldingAgreesWithTheEditsOneByOneOnRandomGraphs) {
    // Forests of groups, some folded (also inside folded ones), labelled or not; nodes of two
    // types in them or in none; edges of every pair of types, some labelled, some edge types with
    // values of their own; sometimes the node type already installed.
    std::mt19937 random(41);
    const char* types[] = {"A", "B"};
    for (int round = 0; round < 150; ++round) {
        // Every fifth round starts with the FoldedGroup node type already installed.
        ZGraph g = round % 5 == 0 ? FoldGroups::addNodeTypes(ZGraph()) : ZGraph();
        g = std::move(g).add(NT("A")).add(NT("B"));
        for (const char* from : types)
            for (const char* to : types) {
                // One edge type for each ordered pair of node types, named by joining the two, for
                // example AB. About half get a label of their own.
                const std::string id = std::string(from) + to;
                g = std::move(g).add(edgeType(id.c_str(), from, to));
                if (random() % 2 == 0)
                    g = set(std::move(g), ET(id.c_str()), Attributes::Edge::label(), "type " + id);
            }
        std::vector<Group> groups;
        // From 1 to 12 groups.
        const int groupCount = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < groupCount; ++k) {
            const Group group("g" + std::to_string(k));
            // The first group is always top-level. Each later one is top-level one time in three
            // and otherwise nests under an earlier group, so the groups always form a forest.
            const bool top = groups.empty() || random() % 3 == 0;
            g = top ? std::move(g).add(group) : std::move(g).add(group, groups[random() % groups.size()]);
            if (random() % 2 == 0)
                g = set(std::move(g), group, Attributes::Group::isFolded(), true);
            if (random() % 3 == 0)
                g = set(std::move(g), group, Attributes::Group::label(), "label " + group.id.id);
            groups.push_back(group);
        }
        const int nodeCount = 2 + static_cast<int>(random() % 40);
        for (int i = 0; i < nodeCount; ++i) {
            // About one node in four is left outside every group.
            const bool loose = random() % 4 == 0;
            g = std::move(g).add(NodeId("n" + std::to_string(i)), NT(types[i % 2]),
                                 loose ? std::nullopt : std::optional<Group>(groups[random() % groups.size()]));
        }
        // Twice as many edges as nodes, with ends drawn at random, so self-loops and parallel
        // edges occur.
        for (int e = 0; e < 2 * nodeCount; ++e) {
            const auto from = random() % static_cast<unsigned>(nodeCount);
            const auto to = random() % static_cast<unsigned>(nodeCount);
            const std::string type = std::string(types[from % 2]) + types[to % 2];
            const EdgeId id("e" + std::to_string(e));
            g = std::move(g).add(Edge(id, NodeId("n" + std::to_string(from)), NodeId("n" + std::to_string(to))),
                                 *g.get(EdgeTypeId(type)));
            if (random() % 3 == 0)
                g = set(std::move(g), id, Attributes::Edge::label(), "edge " + id.id);
        }
        // The one-edit-at-a-time fold serves as the reference that the folding step must match
        // exactly.
        const ZGraph expected = foldedOneByOne(g);
        const ZGraph folded = applyFoldingLayoutStep(g);
        ASSERT_EQ(folded, expected) << "round " << round;
        EXPECT_EQ(folded.counts(), expected.counts()) << "round " << round;
        EXPECT_EQ(folded.groups(), expected.groups()) << "round " << round;
    }
}
