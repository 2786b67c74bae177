#include "notation/multiplicity.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zgraph {

inline void PrintTo(const MessageWithSeverity& finding, std::ostream* os) {
    *os << finding.asString();
    if (const auto* node = finding.target.asNode())
        *os << " @" << node->id;
    if (const auto* edge = finding.target.asEdge())
        *os << " @" << edge->from << "->" << edge->to;
}

} // namespace zgraph

using namespace zgraph;

namespace {

namespace E = Attributes::Edge;
namespace N = Attributes::Node;
using Findings = std::vector<MessageWithSeverity>;

// Node types S and U; edge types back: U -> S (added first), t: S -> U and r: S -> S. Nodes are
// named by their ids: the label is empty for the whole graph unless a node gets its own.
struct Graph {
    ZGraph g;

    Graph() {
        g = ZGraph()
                .add(NodeTypeId("S"))
                .add(NodeTypeId("U"))
                .add(EdgeType(EdgeTypeId("back"), NodeTypeId("U"), NodeTypeId("S")))
                .add(EdgeType(EdgeTypeId("t"), NodeTypeId("S"), NodeTypeId("U")))
                .add(EdgeType(EdgeTypeId("r"), NodeTypeId("S"), NodeTypeId("S")));
        g = setGraphAttribute(std::move(g), N::label(), "");
    }
    Graph& node(const char* id, const char* type, const char* label = nullptr) {
        g = std::move(g).add(NodeId(id), NodeTypeId(type));
        if (label)
            g = set(std::move(g), NodeId(id), N::label(), label);
        return *this;
    }
    Graph& edge(const char* id, const char* from, const char* to, const char* type = "t") {
        g = std::move(g).add(Edge(EdgeId(id), NodeId(from), NodeId(to)), *g.getEdgeType(type));
        return *this;
    }
    Graph& bound(const char* edgeType, const Multiplicity::BoundDefinition& bound, std::int64_t value) {
        g = set(std::move(g), EdgeTypeId(edgeType), bound, value);
        return *this;
    }
    Graph& nodeBound(const char* nodeType, const Multiplicity::BoundDefinition& bound, std::int64_t value) {
        g = set(std::move(g), NodeTypeId(nodeType), bound, value);
        return *this;
    }
};

MessageWithSeverity error(const char* message, const char* from, const char* to) {
    return MessageWithSeverity(message, Severity::error, QualityTarget::edge(from, to));
}
MessageWithSeverity warning(const char* message, const char* node) {
    return MessageWithSeverity(message, Severity::warning, QualityTarget::node(node));
}
MessageWithSeverity warning(const char* message, const char* from, const char* to) {
    return MessageWithSeverity(message, Severity::warning, QualityTarget::edge(from, to));
}

// s1, s2 of S and u1, u2 of U.
Graph four() {
    return std::move(Graph().node("s1", "S").node("s2", "S").node("u1", "U").node("u2", "U"));
}

struct Case {
    const char* name;
    std::function<Graph()> graph;
    Findings expected;
};

} // namespace

TEST(Multiplicity, Tables) {
    std::vector<std::string> names;
    for (const auto& row : Multiplicity::edgeBounds()) {
        names.emplace_back(row.name);
        EXPECT_EQ(row.definition.get().asDefinition().name, row.name);
    }
    for (const auto& row : Multiplicity::nodeBounds()) {
        names.emplace_back(row.name);
        EXPECT_EQ(row.definition.get().asDefinition().name, row.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"perSourceMin", "perSourceMax", "perTargetMin", "perTargetMax",
                                               "samePairMin", "samePairMax", "totalOutMin", "totalOutMax",
                                               "totalInMin", "totalInMax"}));
    // The catalogue's own definitions, not copies.
    EXPECT_EQ(&Multiplicity::edgeBounds()[1].definition.get(), &E::perSourceMax());
    EXPECT_EQ(&Multiplicity::nodeBounds()[3].definition.get(), &N::totalInMax());
    EXPECT_EQ(Multiplicity::unbounded, -1);

    EXPECT_EQ(Multiplicity::edgeBound("PERSOURCEMAX"), &E::perSourceMax());
    EXPECT_EQ(Multiplicity::edgeBound("samepairmin"), &E::samePairMin());
    EXPECT_EQ(Multiplicity::edgeBound("perSource"), nullptr);
    EXPECT_EQ(Multiplicity::edgeBound("totalOutMax"), nullptr);
    EXPECT_EQ(Multiplicity::nodeBound("TotalOutMax"), &N::totalOutMax());
    EXPECT_EQ(Multiplicity::nodeBound(""), nullptr);
}

TEST(Multiplicity, EdgeTypeBoundsAreReadOnce) {
    const ZGraph g = Graph().bound("t", E::perTargetMax(), 4).bound("t", E::samePairMin(), 0).g;
    EXPECT_EQ(EdgeTypeBounds::read(g, EdgeTypeId("t")),
              (EdgeTypeBounds{.perSourceMin = -1, .perSourceMax = -1, .perTargetMin = -1, .perTargetMax = 4,
                              .samePairMin = 0, .samePairMax = -1}));
    EXPECT_TRUE(EdgeTypeBounds::read(g, EdgeTypeId("t")).any());
    EXPECT_FALSE(EdgeTypeBounds::read(g, EdgeTypeId("r")).any());
    // A type the graph lacks and a text that is no whole number count as unbounded.
    EXPECT_EQ(EdgeTypeBounds::read(g, EdgeTypeId("zz")), EdgeTypeBounds{});
    const ZGraph unreadable = set(g, EdgeTypeId("t"), E::perTargetMax().asDefinition(), "4.0");
    EXPECT_EQ(EdgeTypeBounds::read(unreadable, EdgeTypeId("t")).perTargetMax, -1);
}

TEST(Multiplicity, Findings) {
    const Case cases[] = {
        {"no bounds", [] { return four().edge("e1", "s1", "u1").edge("e2", "s1", "u1"); }, {}},
        {"perSourceMax 0: every edge of the type",
         [] { return four().bound("t", E::perSourceMax(), 0).edge("e1", "s1", "u1").edge("e2", "s2", "u1"); },
         {error("Too many \"t\" edges leaving \"s1\" — at most 0 allowed", "s1", "u1"),
          error("Too many \"t\" edges leaving \"s2\" — at most 0 allowed", "s2", "u1")}},
        {"perSourceMax 1: the second and third of three",
         [] {
             return four()
                 .bound("t", E::perSourceMax(), 1)
                 .edge("e1", "s1", "u1")
                 .edge("e2", "s1", "u2")
                 .edge("e3", "s1", "u1");
         },
         {error("Too many \"t\" edges leaving \"s1\" — at most 1 allowed", "s1", "u2"),
          error("Too many \"t\" edges leaving \"s1\" — at most 1 allowed", "s1", "u1")}},
        {"perSourceMin 1, perTargetMin 1: nodes without any edge too, singular",
         [] {
             return four()
                 .bound("t", E::perSourceMin(), 1)
                 .bound("t", E::perTargetMin(), 1)
                 .edge("e1", "s1", "u1");
         },
         {warning("\"s2\" needs at least 1 \"t\" outgoing edge — has 0", "s2"),
          warning("\"u2\" needs at least 1 \"t\" incoming edge — has 0", "u2")}},
        {"perSourceMin 2: plural",
         [] { return four().bound("t", E::perSourceMin(), 2).edge("e1", "s1", "u1"); },
         {warning("\"s1\" needs at least 2 \"t\" outgoing edges — has 1", "s1"),
          warning("\"s2\" needs at least 2 \"t\" outgoing edges — has 0", "s2")}},
        {"minimum 0 and negative bounds",
         [] {
             return four()
                 .bound("t", E::perSourceMin(), 0)
                 .bound("t", E::perTargetMin(), 0)
                 .bound("t", E::samePairMin(), 0)
                 .bound("t", E::perSourceMax(), -5)
                 .bound("t", E::samePairMax(), -1)
                 .nodeBound("S", N::totalOutMin(), 0)
                 .nodeBound("S", N::totalOutMax(), -2)
                 .edge("e1", "s1", "u1")
                 .edge("e2", "s1", "u1");
         },
         {}},
        {"samePairMin 2: one warning per pair short of it, at its first edge",
         [] {
             return four()
                 .bound("t", E::samePairMin(), 2)
                 .edge("e1", "s1", "u1")
                 .edge("e2", "s2", "u1")
                 .edge("e3", "s1", "u2")
                 .edge("e4", "s2", "u1");
         },
         {warning("\"s1\" — \"u1\" needs at least 2 \"t\" edges — has 1", "s1", "u1"),
          warning("\"s1\" — \"u2\" needs at least 2 \"t\" edges — has 1", "s1", "u2")}},
        {"samePairMax 1: pair messages say edges whatever the bound",
         [] {
             return four().bound("t", E::samePairMax(), 1).edge("e1", "s1", "u1", "t").edge("e2", "s1", "u1");
         },
         {error("Too many \"t\" edges between \"s1\" and \"u1\" — at most 1 allowed", "s1", "u1")}},
        {"totalOutMax 2: the third and fourth outgoing edges of any type",
         [] {
             return four()
                 .nodeBound("S", N::totalOutMax(), 2)
                 .edge("e1", "s1", "u1")
                 .edge("e2", "s1", "s2", "r")
                 .edge("e3", "s1", "u2")
                 .edge("e4", "s1", "s1", "r");
         },
         {error("\"s1\" has too many outgoing edges — at most 2 allowed", "s1", "u2"),
          error("\"s1\" has too many outgoing edges — at most 2 allowed", "s1", "s1")}},
        {"a self-loop counts among both the outgoing and the incoming edges",
         [] {
             return four()
                 .nodeBound("S", N::totalOutMax(), 0)
                 .nodeBound("S", N::totalInMin(), 2)
                 .nodeBound("S", N::totalInMax(), 1)
                 .edge("e1", "s1", "s1", "r");
         },
         {error("\"s1\" has too many outgoing edges — at most 0 allowed", "s1", "s1"),
          warning("\"s1\" needs at least 2 incoming edges — has 1", "s1"),
          warning("\"s2\" needs at least 2 incoming edges — has 0", "s2")}},
        {"a minimum above the maximum",
         [] {
             return four()
                 .bound("t", E::perSourceMin(), 3)
                 .bound("t", E::perSourceMax(), 1)
                 .nodeBound("U", N::totalInMin(), 1)
                 .nodeBound("U", N::totalInMax(), 0)
                 .edge("e1", "s1", "u1")
                 .edge("e2", "s1", "u1");
         },
         {error("Too many \"t\" edges leaving \"s1\" — at most 1 allowed", "s1", "u1"),
          warning("\"s1\" needs at least 3 \"t\" outgoing edges — has 2", "s1"),
          warning("\"s2\" needs at least 3 \"t\" outgoing edges — has 0", "s2"),
          error("\"u1\" has too many incoming edges — at most 0 allowed", "s1", "u1"),
          error("\"u1\" has too many incoming edges — at most 0 allowed", "s1", "u1"),
          warning("\"u2\" needs at least 1 incoming edge — has 0", "u2")}},
        {"a bound on the graph applies to every type without its own",
         [] {
             Graph g = four().bound("t", E::perSourceMax(), -1).edge("e1", "s1", "u1").edge("e2", "s1", "s2", "r");
             g.g = setGraphAttribute(std::move(g.g), E::perSourceMax(), 0);
             return g;
         },
         {error("Too many \"r\" edges leaving \"s1\" — at most 0 allowed", "s1", "s2")}},
        {"labels name the nodes; an empty label gives the id",
         [] {
             return Graph()
                 .node("s1", "S", "Alpha")
                 .node("u1", "U", "")
                 .bound("t", E::samePairMax(), 0)
                 .edge("e1", "s1", "u1");
         },
         {error("Too many \"t\" edges between \"Alpha\" and \"u1\" — at most 0 allowed", "s1", "u1")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GenericQualityChecks::multiplicityBounds(c.graph().g), c.expected) << c.name;
}

TEST(Multiplicity, FindingsComeInStepOrder) {
    // Edge types in metagraph order (t and r from S before back from U, though back was added
    // first), within each the six steps; then node types, node by node.
    Graph g = four();
    for (const char* type : {"back", "t"}) {
        g.bound(type, E::perSourceMax(), 0)
            .bound(type, E::perTargetMax(), 0)
            .bound(type, E::samePairMax(), 0)
            .bound(type, E::perSourceMin(), 2)
            .bound(type, E::perTargetMin(), 2)
            .bound(type, E::samePairMin(), 2);
    }
    g.nodeBound("S", N::totalOutMax(), 0)
        .nodeBound("S", N::totalOutMin(), 2)
        .nodeBound("S", N::totalInMax(), 0)
        .nodeBound("S", N::totalInMin(), 1)
        .edge("e1", "u1", "s1", "back")
        .edge("e2", "s1", "u2");
    const Findings expected{
        error("Too many \"t\" edges leaving \"s1\" — at most 0 allowed", "s1", "u2"),
        error("Too many \"t\" edges entering \"u2\" — at most 0 allowed", "s1", "u2"),
        error("Too many \"t\" edges between \"s1\" and \"u2\" — at most 0 allowed", "s1", "u2"),
        warning("\"s1\" needs at least 2 \"t\" outgoing edges — has 1", "s1"),
        warning("\"s2\" needs at least 2 \"t\" outgoing edges — has 0", "s2"),
        warning("\"u1\" needs at least 2 \"t\" incoming edges — has 0", "u1"),
        warning("\"u2\" needs at least 2 \"t\" incoming edges — has 1", "u2"),
        warning("\"s1\" — \"u2\" needs at least 2 \"t\" edges — has 1", "s1", "u2"),
        error("Too many \"back\" edges leaving \"u1\" — at most 0 allowed", "u1", "s1"),
        error("Too many \"back\" edges entering \"s1\" — at most 0 allowed", "u1", "s1"),
        error("Too many \"back\" edges between \"u1\" and \"s1\" — at most 0 allowed", "u1", "s1"),
        warning("\"u1\" needs at least 2 \"back\" outgoing edges — has 1", "u1"),
        warning("\"u2\" needs at least 2 \"back\" outgoing edges — has 0", "u2"),
        warning("\"s1\" needs at least 2 \"back\" incoming edges — has 1", "s1"),
        warning("\"s2\" needs at least 2 \"back\" incoming edges — has 0", "s2"),
        warning("\"u1\" — \"s1\" needs at least 2 \"back\" edges — has 1", "u1", "s1"),
        error("\"s1\" has too many outgoing edges — at most 0 allowed", "s1", "u2"),
        warning("\"s1\" needs at least 2 outgoing edges — has 1", "s1"),
        error("\"s1\" has too many incoming edges — at most 0 allowed", "u1", "s1"),
        warning("\"s2\" needs at least 2 outgoing edges — has 0", "s2"),
        warning("\"s2\" needs at least 1 incoming edge — has 0", "s2"),
    };
    EXPECT_EQ(GenericQualityChecks::multiplicityBounds(g.g), expected);
}

TEST(Multiplicity, NodesAndEdgesWithoutTypesAreLeftOut) {
    // A damaged graph: s2 has lost its node type, e2 its edge type.
    const ZGraph whole = four()
                             .bound("t", E::perSourceMin(), 1)
                             .bound("t", E::perTargetMax(), 0)
                             .nodeBound("U", N::totalInMax(), 1)
                             .edge("e1", "s1", "u1")
                             .edge("e2", "s1", "u1")
                             .g;
    const TypedGraph& typed = whole.typedGraph();
    const ZGraph damaged(
        typed.updatedSelfWith({.nodeTypes = typed.nodeTypeMapping().remove(NodeId("s2"), NodeTypeId("S")),
                               .edgeTypes = typed.edgeTypeMapping().remove(EdgeId("e2"), EdgeTypeId("t"))}),
        whole.ads(), whole.groupStructure(), whole.nextItemOrder());
    EXPECT_EQ(GenericQualityChecks::multiplicityBounds(damaged),
              (Findings{error("Too many \"t\" edges entering \"u1\" — at most 0 allowed", "s1", "u1"),
                        error("\"u1\" has too many incoming edges — at most 1 allowed", "s1", "u1")}));
}
