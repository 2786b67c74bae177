// Every public edit of the graph document either completes or, when memory runs out part way,
// leaves the graph as it was: each edit is run with the k-th allocation failing, for k = 1, 2, ...
// until it completes, and after each failure the graph must equal its former self, be consistent,
// and take the same edit again. What the graphs are compared with is built apart, never taken from
// a graph an edit has touched: a faulty edit that wrote through a part it shares would change
// both sides of the comparison alike.
#include "foundation/icon.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph_checks.hpp"
#include "support/failing_allocations.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace zgraph::testing {
namespace {

// Long ids do not fit a small text's own bytes, so copying them allocates too.
const NodeTypeId task = NT("Task");
const NodeTypeId milestone = NT("Milestone-of-the-long-kind");
const EdgeType dependsOn = edgeType("dependsOn", "Task", "Task");
const EdgeType reaches = edgeType("reaches-a-milestone-at-last", "Task", "Milestone-of-the-long-kind");
const AttributeDefinition note = textDefinition("note", AttributeTarget::node);
const AttributeDefinition weight = textDefinition("weight-of-a-long-name", AttributeTarget::edge);
const AttributeDefinition colour = textDefinition("colour", AttributeTarget::graph);
const AttributeDefinition title = textDefinition("title", AttributeTarget::graph);

// The same id, composed and decomposed: hashing and comparing the second normalises it, into a
// text too long to be held without an allocation.
const NodeId cafe = NodeId("caf\xC3\xA9-au-lait-of-a-long-identifier");
const NodeId cafeDecomposed = NodeId("cafe\xCC\x81-au-lait-of-a-long-identifier");

NodeId node(int k) {
    return NodeId(k % 3 == 0 ? "node-with-a-long-identifier-" + std::to_string(k) : "n" + std::to_string(k));
}

// 64 nodes of two types in three groups (g2 inside g1) and at the top, 64 edges, and values; a
// node type and an edge type that nothing uses.
ZGraph base() {
    ZGraph g;
    g = std::move(g).add(task).add(milestone).add(dependsOn).add(reaches);
    g = std::move(g).add(NT("unused")).add(edgeType("unused-edge-type", "Task", "unused"));
    g = std::move(g).add(G("g1")).add(G("g2"), G("g1")).add(G("g3"));
    const std::vector<std::optional<Group>> groups = {std::nullopt, G("g1"), G("g2"), G("g3")};
    for (int k = 0; k < 64; ++k)
        g = std::move(g).add(node(k), k % 8 == 7 ? milestone : task, groups[static_cast<std::size_t>(k % 4)]);
    for (int k = 0; k < 64; ++k) {
        const int from = (k * 8) % 64 == 7 ? 0 : (k * 8) % 64;
        const int to = (k * 5 + 1) % 64;
        const bool toMilestone = to % 8 == 7;
        g = std::move(g).add(Edge(EdgeId("e" + std::to_string(k)), node(from), node(to)),
                             toMilestone ? reaches : dependsOn);
    }
    g = std::move(g).add(cafe, task, G("g3")).add(Edge(EdgeId("e-caf\xC3\xA9"), cafe, node(1)), dependsOn);
    g = std::move(g).set(node(1), Attribute(note, "first")).set(E("e1"), Attribute(weight, "3"));
    return std::move(g).set(G("g1"), Attribute(colour, "red"));
}

// Types only: the first node or group of the graph is yet to come.
ZGraph typesOnly() {
    return ZGraph().add(task).add(milestone).add(dependsOn).add(reaches);
}

// Nodes without edges: the first edge is yet to come.
ZGraph nodesOnly() {
    return typesOnly().add(node(0), task).add(N("n1"), task);
}

ZGraph empty() {
    return ZGraph();
}

// With the standard catalogues, whose colour and pen width a placeholder edge type takes.
ZGraph standard() {
    return base().defineStandardAttributes();
}

// The smallest document that takes a placeholder edge type between two types it has.
ZGraph twoTypes() {
    return ZGraph().defineStandardAttributes().add(NT("T")).add(NT("U"));
}

// With a group type registered, whose entry takes values.
ZGraph withGroupType() {
    return base().add(GroupTypeId("a-group-type-of-a-long-name"));
}

const IconArtwork& artwork() {
    static const IconArtwork made = *IconArtwork::make("0 0 24 24", "M2 2h20v20H2z");
    return made;
}

// Stores equal to the base graph's but for one definition more, in holders of their own.
ZGraph::Replacements replacements() {
    const ZGraph source = base().define(textDefinition("replaced-with-a-long-id", AttributeTarget::node));
    return {.graph = source.typedGraph(), .ads = source.ads(), .groupStructure = source.groupStructure(), .nextItemOrder = 90};
}

const AttributeDefinition mood = textDefinition("mood-of-a-long-name", AttributeTarget::node);
const AttributeDefinition size = textDefinition("size", AttributeTarget::node);
const ZGraph::ValueText severalValues[] = {{&note, "one"}, {&note, "two, set over the first"}};
const ZGraph::ValueText firstUseValues[] = {{&mood, "calm"}, {&note, "n"}, {&size, "a text of some length, on the heap"}};
const ZGraph::ValueText edgeValues[] = {{&weight, "a text of some length, on the heap"}};

struct Edit {
    const char* name;
    std::function<ZGraph(const ZGraph&)> copying;
    std::function<ZGraph(ZGraph&&)> inPlace;
    ZGraph (*start)() = base;
};

#define EDIT(name, ...)                                                                                            \
    Edit {                                                                                                         \
        name, [](const ZGraph& g) { return g.__VA_ARGS__; }, [](ZGraph&& g) { return std::move(g).__VA_ARGS__; } \
    }
// The same on another graph than `base`.
#define EDIT_ON(start, name, ...)                                                                                  \
    Edit {                                                                                                         \
        name, [](const ZGraph& g) { return g.__VA_ARGS__; }, [](ZGraph&& g) { return std::move(g).__VA_ARGS__; }, \
            start                                                                                                  \
    }
// An edit that has an in-place form only.
#define EDIT_IN_PLACE(name, ...)                                                                                   \
    Edit {                                                                                                         \
        name, [](const ZGraph& g) { return ZGraph(g).__VA_ARGS__; }, [](ZGraph&& g) { return std::move(g).__VA_ARGS__; } \
    }
// An edit whose result is its pair's graph.
#define EDIT_PAIR_ON(start, name, ...)                                                                             \
    Edit {                                                                                                         \
        name, [](const ZGraph& g) { return g.__VA_ARGS__.first; },                                                 \
            [](ZGraph&& g) { return std::move(g).__VA_ARGS__.first; }, start                                       \
    }
// An edit that fills a list of the caller's.
#define EDIT_FILLING(name, ...)                                                                                    \
    Edit {                                                                                                         \
        name,                                                                                                      \
            [](const ZGraph& g) {                                                                                  \
                std::vector<EdgeType> fitting;                                                                     \
                return g.__VA_ARGS__;                                                                              \
            },                                                                                                     \
            [](ZGraph&& g) {                                                                                       \
                std::vector<EdgeType> fitting;                                                                     \
                return std::move(g).__VA_ARGS__;                                                                   \
            }                                                                                                      \
    }

const std::vector<Edit>& edits() {
    static const std::vector<Edit> all = {
        EDIT("add node", add(NodeId("a-new-node-of-a-long-name"), task, G("g2"))),
        EDIT("add node at the top", add(N("new"), milestone)),
        EDIT("add edge", add(edge("a-new-edge-of-a-long-name", "n1", "n2"), dependsOn)),
        EDIT("add group", add(G("a-new-group-of-a-long-name"), G("g2"))),
        EDIT("add group at the top", add(G("g4"))),
        EDIT("add node type", add(NT("a-new-node-type-of-a-long-name"))),
        EDIT("add edge type", add(edgeType("a-new-edge-type-of-a-long-name", "Task", "Milestone-of-the-long-kind"))),
        EDIT("delete node", delete_(node(5))),
        EDIT("delete node with a long id", delete_(node(9))),
        EDIT("delete nodes", delete_(std::vector<NodeId>{node(6), node(10), node(6)})),
        EDIT("delete edge", delete_(E("e3"))),
        EDIT("delete group", delete_(G("g1"))),
        EDIT("delete groups", delete_(std::vector<Group>{G("g2"), G("g3")})),
        EDIT("delete node type", delete_(NT("unused"))),
        EDIT("delete edge type", delete_(EdgeTypeId("unused-edge-type"))),
        EDIT("set a value, first use of its definition", set(node(2), Attribute(note, "a text of some length, on the heap"))),
        EDIT("set a value of a used definition", set(E("e2"), Attribute(weight, "7"))),
        EDIT("set a group's value", set(G("g2"), Attribute(colour, "blue"))),
        EDIT("set the graph's value", setGraphAttribute(Attribute(title, "t"))),
        EDIT("delete a value", delete_(node(1), note.id)),
        EDIT("define", define(textDefinition("defined-with-a-long-id", AttributeTarget::node))),
        EDIT("move a node between groups", addTo(G("g3"), node(1))),
        EDIT("move a node out of its group", addTo(std::nullopt, node(2))),
        EDIT("move a group", addTo(G("g3"), G("g2"))),
        EDIT("remove a node from its group", removeFromSubgraph(node(3))),
        EDIT("set a node's type", setNodeType(node(4), milestone)),
        EDIT("set an edge's type", setEdgeType(E("e4"), EdgeTypeId("dependsOn"))),
        EDIT("redirect an edge", redirect(edge("e5", "n2", "n1"))),
        EDIT("redirect edges", redirect(std::vector<TypedGraph::EdgeMove>{{edge("e6", "n1", "n2"), EdgeTypeId("dependsOn")},
                                                                           {edge("e7", "n2", "n1"), EdgeTypeId("dependsOn")}})),
        EDIT_IN_PLACE("set several values", setValues(node(2), severalValues)),
        EDIT_IN_PLACE("set several values, first use of their definitions", setValues(node(2), firstUseValues)),
        EDIT_IN_PLACE("set several values of an edge", setValues(E("e2"), edgeValues)),
        EDIT_ON(typesOnly, "add the first node", add(N("first"), task)),
        EDIT_ON(typesOnly, "add the first group", add(G("first-group-of-the-graph"))),
        EDIT_ON(nodesOnly, "add the first edge", add(edge("first-edge-of-the-graph", "n1", "n1"), dependsOn)),
        EDIT("add a node with a decomposed id", add(NodeId("noire\xCC\x81-with-a-long-decomposed-identifier"), task, G("g1"))),
        EDIT("add an edge between other spellings of its ends",
             add(Edge(EdgeId("e\xCC\x81-an-edge-with-a-decomposed-id"), cafeDecomposed, node(2)), dependsOn)),
        EDIT("delete a node by its other spelling", delete_(cafeDecomposed)),
        EDIT("set a value by the other spelling", set(cafeDecomposed, Attribute(note, "a text of some length, on the heap"))),
        EDIT("move a node by its other spelling", addTo(G("g1"), cafeDecomposed)),
        EDIT("add node type for a notation", add(NT("a-notation-type-of-a-long-name"), Notation(NotationId("IBIS")))),
        EDIT("add node type by its name", addNodeType("a-named-node-type-of-a-long-name")),
        EDIT("add edge type by its names", addEdgeType("a-named-edge-type-of-a-long-name", "Task", "Milestone-of-the-long-kind")),
        EDIT("add a notation", add(Notation(NotationId("IBIS")))),
        EDIT("add an edge by its names", addEdge("an-edge-added-by-names", "dependsOn", "n1", "n2")),
        EDIT_FILLING("add an edge with its only fitting type", addWithOnlyFittingType(edge("an-edge-of-the-only-type", "n1", "n2"), fitting)),
        EDIT("placeholder node type", ensureUnknownNodeType()),
        EDIT_PAIR_ON(standard, "placeholder edge type between types the graph has", ensureUnknownEdgeType(task, milestone)),
        EDIT_PAIR_ON(standard, "placeholder edge type with a new end type", ensureUnknownEdgeType(task, NT("a-new-end-type-of-a-long-name"))),
        EDIT_PAIR_ON(standard, "placeholder edge type with two new end types",
                     ensureUnknownEdgeType(NT("a-new-start-type-of-a-long-name"), NT("a-new-end-type-of-a-long-name"))),
        // A ring above and the Angstrom sign: one new type, its placeholder a loop.
        EDIT_PAIR_ON(standard, "placeholder edge type on one new type spelled two ways",
                     ensureUnknownEdgeType(NT("A\xCC\x8A-a-type-of-a-long-name"), NT("\xE2\x84\xAB-a-type-of-a-long-name"))),
        EDIT_PAIR_ON(twoTypes, "placeholder edge type on the smallest document", ensureUnknownEdgeType(NT("T"), NT("U"))),
        EDIT("add group type", add(GroupTypeId("a-new-group-type-of-a-long-name"))),
        EDIT_ON(empty, "add the first group type of an empty document", add(GroupTypeId("SB"))),
        EDIT("placeholder group type", ensureUnknownGroupType()),
        EDIT("define from a typed definition", define(Attributes::Edge::trailingComment())),
        EDIT("define a catalogue", defineAll(Attributes::Edge::Module())),
        EDIT("define the standard attributes", defineStandardAttributes()),
        EDIT_ON(empty, "define the standard attributes on an empty document", defineStandardAttributes()),
        EDIT("update a node's value", update(node(1), Attribute(note, "a text of some length, on the heap"))),
        EDIT("update an edge's value", update(E("e1"), Attribute(weight, "a text of some length, on the heap"))),
        EDIT("delete an edge's value", delete_(E("e1"), weight.id)),
        EDIT("delete an edge's value given as a value", delete_(E("e1"), Attribute(weight, "3"))),
        EDIT("delete a group's value", delete_(G("g1"), colour.id)),
        EDIT("set a value of an edge given whole", set(edge("e2", "n0", "n1"), Attribute(weight, "a text of some length, on the heap"))),
        EDIT("set a node type's value", set(task, Attribute(note, "a text of some length, on the heap"))),
        EDIT("set an edge type's value", set(EdgeTypeId("dependsOn"), Attribute(weight, "a text of some length, on the heap"))),
        EDIT("set an edge type's value, the type given whole", set(dependsOn, Attribute(weight, "9"))),
        EDIT_ON(withGroupType, "set a group type's value",
                set(GroupTypeId("a-group-type-of-a-long-name"), Attribute(colour, "a text of some length, on the heap"))),
        EDIT("set a value without a group: the graph's", set(std::optional<Group>(), Attribute(title, "a text of some length, on the heap"))),
        EDIT("move a group out of its group", addTo(std::nullopt, G("g2"))),
        EDIT("remove a group from its group", removeFromSubgraph(G("g2"))),
        EDIT("size a node", calculateNodeSize(node(2))),
        EDIT_ON(nodesOnly, "size every node", calculateNodeSizes()),
        EDIT("set a node's font", setFont(ZFont{FontFamily::helvetica, 13.5}, node(2))),
        EDIT("declare an icon", add("an-icon-of-a-long-name", artwork())),
        EDIT("replace the stores", updatedSelfWith(replacements())),
    };
    return all;
}

// What the graph's parts must agree on, asked through the graph's own queries.
void expectConsistent(const ZGraph& g, const std::string& context) {
    SCOPED_TRACE(context);
    const auto hasItem = [&](const std::string& id) { return g.ads().items.contains(id); };
    for (const NodeId& n : g.nodes()) {
        EXPECT_NO_THROW((void)g.nodeType(n)) << n.id;
        EXPECT_TRUE(hasItem(n.id)) << n.id;
        if (const auto in = g.group(n)) {
            EXPECT_TRUE(g.has(*in)) << n.id;
        }
    }
    for (const Edge& e : g.edges()) {
        EXPECT_TRUE(g.has(e.from) && g.has(e.to)) << e.id.id;
        EXPECT_NO_THROW((void)g.edgeType(e.id)) << e.id.id;
        EXPECT_TRUE(hasItem(e.id.id)) << e.id.id;
    }
    for (const Group& group : g.groups()) {
        EXPECT_TRUE(hasItem(group.id.id)) << group.id.id;
        for (const NodeId& n : g.getAllContent(group).nodes)
            EXPECT_TRUE(g.has(n)) << group.id.id << " holds " << n.id;
    }
    EXPECT_NO_THROW((void)g.debugDescription());
}

// Every index finds an id by its canonical hash: one taken from the bytes as they stand when
// normalising them runs out of memory would make a lookup miss an id the graph holds.
TEST(CanonicalHash, IsTheSameWhateverMemoryIsLeft) {
    const std::size_t expected = std::hash<NodeId>{}(cafe);
    for (const std::int64_t k : {0, 1, 2}) {
        std::optional<std::size_t> hash;
        try {
            const test_support::FailingAllocations failing(k);
            hash = std::hash<NodeId>{}(cafeDecomposed);
        } catch (const std::bad_alloc&) {
        }
        if (hash) {
            EXPECT_EQ(*hash, expected) << "allocation " << k;
        }
    }
}

class EditsUnderAllocationFailure : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EditsUnderAllocationFailure, CompleteOrLeaveTheGraphAsItWas) {
    const Edit& edit = edits()[GetParam()];
    SCOPED_TRACE(edit.name);
    // Three graphs built apart: the one each attempt copies, the one every graph that failed or
    // was copied from is compared with, and the one the expected result is made from.
    const ZGraph before = edit.start();
    const ZGraph untouched = edit.start();
    const ZGraph expected = edit.copying(edit.start());
    ASSERT_TRUE(invariantsHold(expected));
    // In place on a graph of its own, and on one whose parts a live copy shares, which the edit
    // must unshare before it changes them.
    enum class Form { copying, inPlace, inPlaceShared };
    for (const Form form : {Form::copying, Form::inPlace, Form::inPlaceShared}) {
        SCOPED_TRACE(form == Form::copying ? "const&" : form == Form::inPlace ? "&&" : "&& with a live copy");
        bool completed = false;
        for (std::int64_t k = 0; !completed && k < 100000; ++k) {
            ZGraph g = independentCopy(before);
            const std::optional<ZGraph> live = form == Form::inPlaceShared ? std::optional<ZGraph>(g) : std::nullopt;
            std::optional<ZGraph> result;
            try {
                const test_support::FailingAllocations failing(k);
                result = form == Form::copying ? edit.copying(g) : edit.inPlace(std::move(g));
            } catch (const std::bad_alloc&) {
            }
            const std::string context = "allocation " + std::to_string(k);
            if (live) {
                EXPECT_EQ(*live, untouched) << context << ": the copy";
                EXPECT_TRUE(invariantsHold(*live)) << context << ": the copy";
            }
            if (result) {
                EXPECT_EQ(*result, expected) << context;
                EXPECT_TRUE(invariantsHold(*result)) << context;
                if (form == Form::copying) {
                    EXPECT_EQ(g, untouched) << context << ": the receiver of the copying edit";
                }
                completed = true;
                continue;
            }
            EXPECT_EQ(g, untouched) << context;
            EXPECT_TRUE(invariantsHold(g)) << context;
            expectConsistent(g, context);
            try {
                EXPECT_EQ(edit.inPlace(std::move(g)), expected) << context << ": the edit again";
            } catch (const ZError& error) {
                ADD_FAILURE() << context << ": the edit again failed: " << error.description();
            }
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_TRUE(completed);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEdit, EditsUnderAllocationFailure, ::testing::Range<std::size_t>(0, edits().size()),
                         [](const auto& info) {
                             std::string name = edits()[info.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace zgraph::testing
