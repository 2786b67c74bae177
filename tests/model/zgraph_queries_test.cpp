// The read side of the graph document: lookups, counts and the debug texts.
#include "model/zgraph.hpp"

#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

// Root labelled Demo; node types A, B; edge type ab: A -> B; nodes a (A), b (B); edge e: a -> b.
ZGraph demo() {
    ZGraph g = ZGraph()
                   .add(NT("A"))
                   .add(NT("B"))
                   .add(edgeType("ab", "A", "B"))
                   .add(N("a"), NT("A"))
                   .add(N("b"), NT("B"))
                   .add(edge("e", "a", "b"), edgeType("ab", "A", "B"));
    // The label is written straight into the attribute store on the root item, and that store is
    // swapped in; the root label is what the debug text shows as the name.
    const auto& label = Attributes::Group::label();
    AttributeStore ads = g.ads().define(label).setAttribute(rootGroup, label.attribute("Demo"));
    return std::move(g).updatedSelfWith({.ads = std::move(ads)});
}

// Counts newline characters, so a text ending in a newline counts its last line too.
std::size_t countLines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(ZGraphQueries, NewGraph) {
    const ZGraph g;
    EXPECT_TRUE(g.usedNodeTypes().empty());
    // With no root label the name line is empty, unlike the "none" shown when the root entry is
    // missing altogether.
    EXPECT_EQ(g.debugSummary(), "ZGraph(nodes: 0, edges: 0, nodeTypes: 0, edgeTypes: 0, groups: 0)");
    EXPECT_EQ(g.debugDescription(), "ZGraph Debug Info:\n==================\nName: \nNodes: 0\nEdges: 0\n"
                                    "Node Types: 0\nEdge Types: 0\nGroups: 0\n");
}

TEST(ZGraphQueries, DebugDescription) {
    const ZGraph g = demo();
    const std::string expected = "ZGraph Debug Info:\n"
                                 "==================\n"
                                 "Name: Demo\n"
                                 "Nodes: 2\n"
                                 "Edges: 1\n"
                                 "Node Types: 2\n"
                                 "Edge Types: 1\n"
                                 "Groups: 0\n"
                                 "Node Types:\n"
                                 "  - A (1 nodes)\n"
                                 "  - B (1 nodes)\n"
                                 "\n"
                                 "Edge Types:\n"
                                 "  - ab: A -> B (1 edges)\n"
                                 "\n"
                                 "Nodes:\n"
                                 "  - a [type: A]\n"
                                 "  - b [type: B]\n"
                                 "\n"
                                 "Edges:\n"
                                 "  - e: a -> b [type: ab]\n";
    EXPECT_EQ(g.debugDescription(), expected);
    // 21 newlines: eight header lines, then four lists, each followed by a blank line except the
    // last.
    EXPECT_EQ(countLines(expected), 21u);
    EXPECT_EQ(g.debugSummary(), "ZGraph(nodes: 2, edges: 1, nodeTypes: 2, edgeTypes: 1, groups: 0)");

    // Without a root entry the name is "none".
    AttributeStore ads = g.ads().deleteItem(rootGroup);
    // Removing the root item from the store leaves the rest of the graph untouched, so only the
    // name line changes.
    const ZGraph odd = g.updatedSelfWith({.ads = ads});
    EXPECT_TRUE(contains(odd.debugDescription(), "\nName: none\n"));
}

TEST(ZGraphQueries, DebugDescriptionShortensLongLists) {
    struct Case {
        int nodes;
        int groups;
        const char* nodesLine;  // the line after the last listed node, or empty when none
        const char* groupsLine; // likewise for groups
    };
    // The lists stop after 20 nodes and 10 groups: 25 nodes and 12 groups leave 5 and 2 unlisted,
    // while exactly 20 and 10 print no "more" line.
    for (const Case c : {Case{25, 12, "  ... and 5 more nodes\n", "  ... and 2 more groups\n"}, Case{20, 10, "", ""}}) {
        ZGraph g = ZGraph().add(NT("T"));
        for (int i = 0; i < c.nodes; ++i)
            g = std::move(g).add(NodeId("n" + std::to_string(i)), NT("T"));
        for (int i = 0; i < c.groups; ++i)
            g = std::move(g).add(Group("g" + std::to_string(i)), Group::root());
        const std::string text = g.debugDescription();
        SCOPED_TRACE(text);
        EXPECT_TRUE(contains(text, "  - n19 [type: T]\n"));
        EXPECT_FALSE(contains(text, "  - n20 ["));
        EXPECT_TRUE(contains(text, "  - g9\n"));
        EXPECT_FALSE(contains(text, "  - g10\n"));
        EXPECT_EQ(contains(text, "more nodes"), *c.nodesLine != '\0');
        EXPECT_EQ(contains(text, "more groups"), *c.groupsLine != '\0');
        if (*c.nodesLine) {
            // The "more" line follows the last listed entry directly and is followed by a blank
            // line.
            EXPECT_TRUE(contains(text, std::string("  - n19 [type: T]\n") + c.nodesLine + "\n"));
            EXPECT_TRUE(contains(text, std::string("  - g9\n") + c.groupsLine + "\n"));
        }
        // The header count is always the full number of groups, even when the list is cut.
        EXPECT_TRUE(contains(text, "\nGroups: " + std::to_string(c.groups) + "\n"));
    }
}

TEST(ZGraphQueries, TypeLookups) {
    ZGraph g = demo().add(NT("Unused"));
    // A type with no nodes is declared and listed in the debug text, but it is not counted as
    // used.
    EXPECT_EQ(g.usedNodeTypes(), (std::vector<NodeTypeId>{NT("A"), NT("B")}));
    EXPECT_TRUE(contains(g.debugDescription(), "  - Unused (0 nodes)\n"));
    EXPECT_EQ(g.nodeType(N("a")), NT("A"));
    // The edge type is found by the edge's id alone; the ends x and y are not checked.
    EXPECT_EQ(g.edgeType(edge("e", "x", "y")), edgeType("ab", "A", "B")); // by the id alone

    // An unknown node or edge makes the type lookup throw a type-not-found error for that element.
    try {
        (void)g.nodeType(N("zz"));
        ADD_FAILURE();
    } catch (const ZError& error) {
        EXPECT_EQ(error, ZError::nodeTypeNotFoundForNode(N("zz")));
    }
    try {
        (void)g.edgeType(E("zz"));
        ADD_FAILURE();
    } catch (const ZError& error) {
        EXPECT_EQ(error, ZError::edgeTypeNotFoundForEdge(E("zz")));
    }

    EXPECT_EQ(g.get(ET("zz")), std::nullopt);
    EXPECT_FALSE(g.hasEdgeTypeId("zz"));
    EXPECT_TRUE(g.hasEdgeTypeId("ab"));
    EXPECT_EQ(g.getEdgeType("ab"), edgeType("ab", "A", "B"));
    EXPECT_TRUE(g.hasNodeTypeName("Unused"));
    EXPECT_TRUE(g.has(E("e")));
    EXPECT_FALSE(g.has(E("a")));

    // The last node of a type gone, the type is no longer used.
    g = std::move(g).delete_(N("b"));
    // Once b is deleted, no node has type B, so B drops out of the used types.
    EXPECT_EQ(g.usedNodeTypes(), std::vector<NodeTypeId>{NT("A")});
}

TEST(ZGraphQueries, CountsAndSort) {
    const ZGraph g = demo().add(G("grp"), Group::root()).addTo(G("grp"), N("b"));
    // Items: the root, three types, three elements and the group; values: four item orders and
    // the label.
    EXPECT_EQ(g.counts(), (ZGraph::Counts{{2, 1, 2, 1}, {4, 8, 4, 5}, {1, 1, 1}}));

    // By item order: b was added after a.
    const Attribute byOrder = Attributes::Node::itemOrder().attribute(0);
    // Sorting by item order puts a first because it was added before b, whatever order the input
    // lists them in.
    EXPECT_EQ(g.sort({N("b"), N("a")}, byOrder), (std::vector<NodeId>{N("a"), N("b")}));
    try {
        (void)g.sort({N("a"), N("zz")}, byOrder);
        ADD_FAILURE();
    } catch (const ZError& error) {
        EXPECT_EQ(error, ZError::unknownItem("zz"));
    }
}

TEST(ZGraphQueries, RawCycles) {
    // Edge f runs back from b to a, so e and f together close a loop.
    const ZGraph g = demo().add(edgeType("ba", "B", "A")).add(edge("f", "b", "a"), edgeType("ba", "B", "A"));
    const auto cycles = g.detectRawCycles();
    ASSERT_EQ(cycles.size(), 1u);
    // The single cycle lists its edges starting at e.
    EXPECT_EQ(cycles[0], (std::vector<Edge>{edge("e", "a", "b"), edge("f", "b", "a")}));
}
