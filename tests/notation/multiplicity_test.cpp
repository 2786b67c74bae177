/*
 * Tests the checks of multiplicity bounds. Six bounds belong to each edge type (per source, per
 * target and per endpoint pair, each with a min and a max), and four totals belong to each node
 * type (in and out, min and max). GenericQualityChecks::multiplicityBounds turns them into an
 * ordered list of findings: an error at each edge past a maximum, and a warning at each node or
 * pair short of a minimum. The Graph builder chains adds and bound settings onto a small
 * metagraph. plainFindings counts by brute force, and its results are compared with the checker's
 * on thousands of random, sometimes damaged, graphs. Other tests cover the bound catalogue tables
 * and EdgeTypeBounds::read.
 */
#include "notation/multiplicity.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zgraph {

// Googletest uses this overload to print a finding when an expectation fails. It adds the node id,
// or the from->to ids, to the message so that findings with equal text can be told apart.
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

    // The metagraph used by every table case. back is added before t and r, which the ordering
    // test relies on.
    Graph() {
        g = ZGraph()
                .add(NodeTypeId("S"))
                .add(NodeTypeId("U"))
                .add(EdgeType(EdgeTypeId("back"), NodeTypeId("U"), NodeTypeId("S")))
                .add(EdgeType(EdgeTypeId("t"), NodeTypeId("S"), NodeTypeId("U")))
                .add(EdgeType(EdgeTypeId("r"), NodeTypeId("S"), NodeTypeId("S")));
        // With a graph-wide label, a label read succeeds for every node. The finding texts then
        // see an empty label and show the node id instead.
        g = setGraphAttribute(std::move(g), N::label(), "");
    }
    Graph& node(const char* id, const char* type, const char* label = nullptr) {
        g = std::move(g).add(NodeId(id), NodeTypeId(type));
        if (label)
            g = set(std::move(g), NodeId(id), N::label(), label);
        return *this;
    }
    // The edge type defaults to "t" and is dereferenced without a check, so it must be one of
    // back, t or r.
    Graph& edge(const char* id, const char* from, const char* to, const char* type = "t") {
        g = std::move(g).add(Edge(EdgeId(id), NodeId(from), NodeId(to)), *g.getEdgeType(type));
        return *this;
    }
    // Sets a bound on an edge type. nodeBound below sets one on a node type. Either accepts
    // negative values, which the checks treat as unbounded.
    Graph& bound(const char* edgeType, const Multiplicity::BoundDefinition& bound, std::int64_t value) {
        g = set(std::move(g), EdgeTypeId(edgeType), bound, value);
        return *this;
    }
    Graph& nodeBound(const char* nodeType, const Multiplicity::BoundDefinition& bound, std::int64_t value) {
        g = set(std::move(g), NodeTypeId(nodeType), bound, value);
        return *this;
    }
};

// Errors always target an edge. The two warning overloads target either a node (a node short of a
// minimum) or an edge (a pair short of samePairMin).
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
    // node returns Graph&, so std::move makes the return move the builder instead of copying it.
    return std::move(Graph().node("s1", "S").node("s2", "S").node("u1", "U").node("u2", "U"));
}

// The findings as the steps read, counted by scanning all edges for every type and every node.
Findings plainFindings(const ZGraph& g) {
    const TypedGraph& typed = g.typedGraph();
    const auto& nodes = typed.nodes();
    // Each record holds the edge id as weight and u and v as indexes into nodes. The indexes are
    // the node keys used by every count below.
    const auto records = typed.graph().edgeList();
    // A label read that throws ZError counts as an empty label, and an empty label is replaced by
    // the node id. The name is always quoted.
    auto name = [&](std::int64_t i) {
        const NodeId& node = nodes[static_cast<std::size_t>(i)];
        std::string label;
        try {
            label = get(g, node, N::label());
        } catch (const ZError&) {
        }
        return "\"" + (label.empty() ? node.id : label) + "\"";
    };
    auto edgeAt = [&](const auto& record, Severity severity, std::string message) {
        return MessageWithSeverity(std::move(message), severity,
                                   QualityTarget::edge(typed.graph().fromOf(record).id, typed.graph().toOf(record).id));
    };
    auto atNode = [&](std::int64_t i, std::string message) {
        return MessageWithSeverity(std::move(message), Severity::warning,
                                   QualityTarget::node(nodes[static_cast<std::size_t>(i)].id));
    };
    // Plural suffix: a bound of 1 gives "edge", anything else gives "edges".
    auto s = [](std::int64_t m) { return std::string(m == 1 ? "" : "s"); };
    Findings out;

    // Types come in the order g.edgeTypes() gives them. The step-order test pins this as metagraph
    // order, not the order of adding.
    for (const EdgeType& type : g.edgeTypes()) {
        const EdgeTypeBounds b = EdgeTypeBounds::read(g, type.id);
        // A type for which any() is false yields no findings at all, so its edges are not even
        // gathered.
        if (!b.any())
            continue;
        // The edges of this type in edge-list order. A record whose id has no edge type matches no
        // type and is left out of every per-type count.
        std::vector<std::decay_t<decltype(records[0])>> edges;
        for (const auto& r : records)
            if (auto t = typed.edgeType(r.weight); t && t->id == type.id)
                edges.push_back(r);
        const std::string t = "\"" + type.id.id + "\"";
        const std::string tooMany = "Too many " + t + " edges ";
        // A negative maximum is unbounded. Otherwise each edge beyond the m-th for its key gets an
        // error at that edge. With m = 1 and three edges leaving s1, the second and third are
        // flagged.
        auto excess = [&](std::int64_t m, auto key, auto describe) {
            if (m < 0)
                return;
            std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> count;
            for (const auto& e : edges)
                if (++count[key(e)] > m)
                    out.push_back(edgeAt(e, Severity::error,
                                         tooMany + describe(e) + " — at most " + std::to_string(m) + " allowed"));
        };
        // Per-source and per-target keys pair the node index with 0, so one map type serves all
        // three maxima.
        excess(b.perSourceMax, [](const auto& e) { return std::pair(e.u, std::int64_t{0}); },
               [&](const auto& e) { return "leaving " + name(e.u); });
        excess(b.perTargetMax, [](const auto& e) { return std::pair(e.v, std::int64_t{0}); },
               [&](const auto& e) { return "entering " + name(e.v); });
        excess(b.samePairMax, [](const auto& e) { return std::pair(e.u, e.v); },
               [&](const auto& e) { return "between " + name(e.u) + " and " + name(e.v); });
        // For each node of the given node type, counts its edges of this type on the chosen side.
        // Nodes without a type, or of another type, are skipped. Nodes with no edges at all are
        // still warned about, with "has 0".
        auto shortfall = [&](std::int64_t m, const NodeTypeId& nodeType, bool leaving) {
            if (m < 1)
                return;
            for (std::int64_t i = 0; i < static_cast<std::int64_t>(nodes.size()); ++i) {
                const auto nt = typed.nodeType(nodes[static_cast<std::size_t>(i)]);
                if (!nt || *nt != nodeType)
                    continue;
                std::int64_t count = 0;
                for (const auto& e : edges)
                    count += (leaving ? e.u : e.v) == i;
                if (count < m)
                    out.push_back(atNode(i, name(i) + " needs at least " + std::to_string(m) + " " + t +
                                                (leaving ? " outgoing" : " incoming") + " edge" + s(m) + " — has " +
                                                std::to_string(count)));
            }
        };
        shortfall(b.perSourceMin, type.from, true);
        shortfall(b.perTargetMin, type.to, false);
        // The first pass counts edges per endpoint pair. The second pass reports a short pair only
        // at its first edge and then zeroes the count, so later edges of that pair are skipped.
        // Pairs with no edges are never reported. With min 2, s1→u1 once and s2→u1 twice, only
        // s1→u1 is flagged.
        if (b.samePairMin >= 1) {
            std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> count;
            for (const auto& e : edges)
                ++count[{e.u, e.v}];
            for (const auto& e : edges)
                if (auto& c = count[{e.u, e.v}]; c != 0) {
                    if (c < b.samePairMin)
                        out.push_back(edgeAt(e, Severity::warning,
                                             name(e.u) + " — " + name(e.v) + " needs at least " +
                                                 std::to_string(b.samePairMin) + " " + t + " edges — has " +
                                                 std::to_string(c)));
                    c = 0;
                }
        }
    }

    // Node-type totals come after all edge types. A node type whose four bounds are all negative
    // is skipped.
    for (const NodeTypeId& type : g.nodeTypes()) {
        auto read = [&](const auto& bound) { return Multiplicity::read(g, type, bound); };
        const std::int64_t outMin = read(N::totalOutMin()), outMax = read(N::totalOutMax()),
                           inMin = read(N::totalInMin()), inMax = read(N::totalInMax());
        if (outMin < 0 && outMax < 0 && inMin < 0 && inMax < 0)
            continue;
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(nodes.size()); ++i) {
            const auto nt = typed.nodeType(nodes[static_cast<std::size_t>(i)]);
            if (!nt || *nt != type)
                continue;
            // Gathers every record at node i on one side, whatever its edge type, including one
            // that has lost its type. A self-loop counts once as outgoing and once as incoming.
            auto check = [&](bool leaving, std::int64_t min, std::int64_t max) {
                std::vector<std::decay_t<decltype(records[0])>> at;
                for (const auto& e : records)
                    if ((leaving ? e.u : e.v) == i)
                        at.push_back(e);
                const auto count = static_cast<std::int64_t>(at.size());
                const std::string direction = leaving ? "outgoing" : "incoming";
                // Errors for the records past the max-th, in record order. With max 2 and four
                // outgoing edges, k runs over 2 and 3. A negative max stops the loop before its
                // first step.
                for (std::int64_t k = max; max >= 0 && k < count; ++k)
                    out.push_back(edgeAt(at[static_cast<std::size_t>(k)], Severity::error,
                                         name(i) + " has too many " + direction + " edges — at most " +
                                             std::to_string(max) + " allowed"));
                // The shortfall warning follows the excess errors of the same direction, and out
                // comes before in for each node.
                if (min >= 1 && count < min)
                    out.push_back(atNode(i, name(i) + " needs at least " + std::to_string(min) + " " + direction +
                                                " edge" + s(min) + " — has " + std::to_string(count)));
            };
            check(true, outMin, outMax);
            check(false, inMin, inMax);
        }
    }
    return out;
}

// The name is printed when a case fails. The graph is built fresh for each check. The expected
// findings must match in order as well as in content.
struct Case {
    const char* name;
    std::function<Graph()> graph;
    Findings expected;
};

} // namespace

// Two tables list the bounds: six edge bounds, then four node bounds.
TEST(Multiplicity, Tables) {
    std::vector<std::string> names;
    for (const auto& row : Multiplicity::edgeBounds()) {
        names.emplace_back(row.name);
        // Each row's name matches the name of its own definition.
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

    // Lookup by name ignores letter case but needs the whole name. "perSource" is only a prefix,
    // and a node bound name is not found in the edge table.
    EXPECT_EQ(Multiplicity::edgeBound("PERSOURCEMAX"), &E::perSourceMax());
    EXPECT_EQ(Multiplicity::edgeBound("samepairmin"), &E::samePairMin());
    EXPECT_EQ(Multiplicity::edgeBound("perSource"), nullptr);
    EXPECT_EQ(Multiplicity::edgeBound("totalOutMax"), nullptr);
    EXPECT_EQ(Multiplicity::nodeBound("TotalOutMax"), &N::totalOutMax());
    EXPECT_EQ(Multiplicity::nodeBound(""), nullptr);
}

TEST(Multiplicity, EdgeTypeBoundsAreReadOnce) {
    // Setting samePairMin to 0 still counts as a bound: any() turns true, even though a minimum of
    // 0 can never be short.
    const ZGraph g = Graph().bound("t", E::perTargetMax(), 4).bound("t", E::samePairMin(), 0).g;
    EXPECT_EQ(EdgeTypeBounds::read(g, EdgeTypeId("t")),
              (EdgeTypeBounds{.perSourceMin = -1, .perSourceMax = -1, .perTargetMin = -1, .perTargetMax = 4,
                              .samePairMin = 0, .samePairMax = -1}));
    EXPECT_TRUE(EdgeTypeBounds::read(g, EdgeTypeId("t")).any());
    // r has no bound set, so all six of its fields are -1.
    EXPECT_FALSE(EdgeTypeBounds::read(g, EdgeTypeId("r")).any());
    // A type the graph lacks and a text that is no whole number count as unbounded.
    EXPECT_EQ(EdgeTypeBounds::read(g, EdgeTypeId("zz")), EdgeTypeBounds{});
    // "4.0" is not a whole number, so the bound reads as -1, unbounded.
    const ZGraph unreadable = set(g, EdgeTypeId("t"), E::perTargetMax().asDefinition(), "4.0");
    EXPECT_EQ(EdgeTypeBounds::read(unreadable, EdgeTypeId("t")).perTargetMax, -1);
}

TEST(Multiplicity, Findings) {
    // Each case names what it pins down. The expected findings are listed in the order the checker
    // must produce them.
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
             // A minimum above the maximum is not resolved in favour of either: both the excess
             // errors and the shortfall warnings appear. u1's two incoming edges each get an
             // error, since the maximum is 0.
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
             // t's own bound of -1 overrides the graph-wide 0 and leaves t unbounded. Only r,
             // which has no bound of its own, takes the 0, so e2 alone is flagged.
             Graph g = four().bound("t", E::perSourceMax(), -1).edge("e1", "s1", "u1").edge("e2", "s1", "s2", "r");
             g.g = setGraphAttribute(std::move(g.g), E::perSourceMax(), 0);
             return g;
         },
         {error("Too many \"r\" edges leaving \"s1\" — at most 0 allowed", "s1", "s2")}},
        {"labels name the nodes; an empty label gives the id",
         [] {
             // s1's own label names it. u1's label is empty, so its id names it.
             return Graph()
                 .node("s1", "S", "Alpha")
                 .node("u1", "U", "")
                 .bound("t", E::samePairMax(), 0)
                 .edge("e1", "s1", "u1");
         },
         {error("Too many \"t\" edges between \"Alpha\" and \"u1\" — at most 0 allowed", "s1", "u1")}},
    };
    // Rebuilds each graph and compares the whole finding list.
    for (const Case& c : cases)
        EXPECT_EQ(GenericQualityChecks::multiplicityBounds(c.graph().g), c.expected) << c.name;
}

TEST(Multiplicity, FindingsComeInStepOrder) {
    // Edge types in metagraph order (t and r from S before back from U, though back was added
    // first), within each the six steps; then node types, node by node.
    Graph g = four();
    // Both types get all six bounds, so every step yields findings. t still comes first in the
    // expected list.
    for (const char* type : {"back", "t"}) {
        g.bound(type, E::perSourceMax(), 0)
            .bound(type, E::perTargetMax(), 0)
            .bound(type, E::samePairMax(), 0)
            .bound(type, E::perSourceMin(), 2)
            .bound(type, E::perTargetMin(), 2)
            .bound(type, E::samePairMin(), 2);
    }
    // One back edge and one t edge. s1 sits at both ends, so it breaks its totals both ways.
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
    // Rebuilds the graph with s2's node type and e2's edge type removed, keeping the attribute
    // store, group structure and item order counter. s2 then gets no perSourceMin warning. e2
    // drops out of the per-type count, so only one "entering" error remains. It still counts
    // toward u1's incoming total, which gives the second error.
    const ZGraph damaged(
        typed.updatedSelfWith({.nodeTypes = typed.nodeTypeMapping().remove(NodeId("s2"), NodeTypeId("S")),
                               .edgeTypes = typed.edgeTypeMapping().remove(EdgeId("e2"), EdgeTypeId("t"))}),
        whole.ads(), whole.groupStructure(), whole.nextItemOrder());
    EXPECT_EQ(GenericQualityChecks::multiplicityBounds(damaged),
              (Findings{error("Too many \"t\" edges entering \"u1\" — at most 0 allowed", "s1", "u1"),
                        error("\"u1\" has too many incoming edges — at most 1 allowed", "s1", "u1")}));
}

TEST(Multiplicity, FindingsAgreeWithPlainCountingOnRandomGraphs) {
    // Random graphs of three node types and four edge types, built by adds, then changed by
    // deletions, retyping and moves (which reorder the type mappings against the edge index),
    // sometimes damaged: types lost, a node mapped to a type the metagraph lacks, a second record
    // with an id an edge already has.
    std::mt19937 random(20261213);
    // A value from 0 to n-1. It must never be called with n = 0, because the modulo would divide
    // by zero.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* nodeTypes[] = {"S", "U", "V"};
    const EdgeType edgeTypes[] = {EdgeType(EdgeTypeId("t"), NodeTypeId("S"), NodeTypeId("U")),
                                  EdgeType(EdgeTypeId("r"), NodeTypeId("S"), NodeTypeId("S")),
                                  EdgeType(EdgeTypeId("w"), NodeTypeId("V"), NodeTypeId("S")),
                                  EdgeType(EdgeTypeId("back"), NodeTypeId("U"), NodeTypeId("S"))};
    std::size_t findings = 0;
    for (int round = 0; round < 3000; ++round) {
        ZGraph g;
        for (const char* type : nodeTypes)
            g = std::move(g).add(NodeTypeId(type));
        for (const EdgeType& type : edgeTypes)
            g = std::move(g).add(type);
        if (pick(2) == 0)
            g = setGraphAttribute(std::move(g), N::label(), "");
        // Each bound is set with odds of one in three, to a value from -1 to 3.
        for (const EdgeType& type : edgeTypes)
            for (const auto& row : Multiplicity::edgeBounds())
                if (pick(3) == 0)
                    g = set(std::move(g), type.id, row.definition.get(), pick(5) - 1);
        for (const char* type : nodeTypes)
            for (const auto& row : Multiplicity::nodeBounds())
                if (pick(4) == 0)
                    g = set(std::move(g), NodeTypeId(type), row.definition.get(), pick(5) - 1);
        // Graph-wide bounds cover all six edge bounds and all four node bounds, with values from
        // -1 to 2.
        if (pick(4) == 0)
            g = setGraphAttribute(std::move(g), Multiplicity::edgeBounds()[static_cast<std::size_t>(pick(6))].definition.get(),
                                  pick(4) - 1);
        if (pick(4) == 0)
            g = setGraphAttribute(std::move(g), Multiplicity::nodeBounds()[static_cast<std::size_t>(pick(4))].definition.get(),
                                  pick(4) - 1);

        // One to eight nodes. About a third of them get a label of their own, sometimes an empty
        // one.
        const int nodeCount = 1 + pick(8);
        for (int i = 0; i < nodeCount; ++i) {
            const NodeId node("n" + std::to_string(i));
            g = std::move(g).add(node, NodeTypeId(nodeTypes[pick(3)]));
            if (pick(3) == 0)
                g = set(std::move(g), node, N::label(), pick(2) == 0 ? "" : "L" + std::to_string(i));
        }
        // A random node of the given type, or nullopt when there is none. In that case the edge is
        // not added, so some ids e<j> are skipped.
        auto nodeOf = [&](const char* type) -> std::optional<NodeId> {
            std::vector<NodeId> of;
            for (const NodeId& node : g.nodes())
                if (auto t = g.typedGraph().nodeType(node); t && t->id == type)
                    of.push_back(node);
            if (of.empty())
                return std::nullopt;
            return of[static_cast<std::size_t>(pick(static_cast<int>(of.size())))];
        };
        // Zero to fifteen edge attempts.
        const int edgeCount = pick(16);
        for (int j = 0; j < edgeCount; ++j) {
            const EdgeType& type = edgeTypes[pick(4)];
            const auto from = nodeOf(type.from.id.c_str());
            const auto to = nodeOf(type.to.id.c_str());
            if (from && to)
                g = std::move(g).add(Edge(EdgeId("e" + std::to_string(j)), *from, *to), type);
        }
        const int edits = pick(4);
        for (int k = 0; k < edits; ++k) {
            const auto edges = g.typedGraph().edges();
            // An edit the graph rejects with a ZError is skipped, and the round goes on with the
            // graph unchanged.
            try {
                switch (pick(4)) {
                case 0:
                    if (!edges.empty())
                        g = std::move(g).delete_(edges[static_cast<std::size_t>(pick(static_cast<int>(edges.size())))].id);
                    break;
                case 1:
                    g = std::move(g).delete_(g.nodes()[static_cast<std::size_t>(pick(static_cast<int>(g.nodes().size())))]);
                    break;
                case 2:
                    if (!edges.empty())
                        g = std::move(g).setEdgeType(edges[static_cast<std::size_t>(pick(static_cast<int>(edges.size())))].id,
                                                     edgeTypes[pick(4)].id);
                    break;
                default:
                    if (!edges.empty()) {
                        Edge moved = edges[static_cast<std::size_t>(pick(static_cast<int>(edges.size())))];
                        moved.to = g.nodes()[static_cast<std::size_t>(pick(static_cast<int>(g.nodes().size())))];
                        g = std::move(g).redirect(moved);
                    }
                    break;
                }
            } catch (const ZError&) {
            }
            // Later picks index the node list, so the edits stop once it is empty.
            if (g.nodes().empty())
                break;
        }

        const TypedGraph& typed = g.typedGraph();
        const auto records = typed.graph().edgeList();
        // One in six rounds for each kind of damage. Values 0, 4 and 5, an empty edge list or no
        // nodes leave the graph undamaged.
        switch (records.empty() || g.nodes().empty() ? 0 : pick(6)) {
        case 1: { // an edge loses its type
            const EdgeId& id = records[static_cast<std::size_t>(pick(static_cast<int>(records.size())))].weight;
            if (const auto type = typed.edgeType(id))
                g = ZGraph(typed.updatedSelfWith({.edgeTypes = typed.edgeTypeMapping().remove(id, type->id)}), g.ads(),
                           g.groupStructure(), g.nextItemOrder());
            break;
        }
        case 2: { // a node is mapped to a type the metagraph lacks
            const NodeId& node = g.nodes()[static_cast<std::size_t>(pick(static_cast<int>(g.nodes().size())))];
            g = ZGraph(typed.updatedSelfWith({.nodeTypes = typed.nodeTypeMapping().reassign(node, NodeTypeId("gone"))}),
                       g.ads(), g.groupStructure(), g.nextItemOrder());
            break;
        }
        case 3: { // a second record with an edge's id
            const auto& r = records[static_cast<std::size_t>(pick(static_cast<int>(records.size())))];
            // Adds a record with an existing edge id from a random node u to the original target.
            // The checks must count both records.
            const auto u = pick(static_cast<int>(g.nodes().size()));
            g = ZGraph(typed.updatedSelfWith(
                           {.graph = typed.graph().addLine(u, r.v, Edge(r.weight, g.nodes()[static_cast<std::size_t>(u)],
                                                                        typed.graph().toOf(r)))}),
                       g.ads(), g.groupStructure(), g.nextItemOrder());
            break;
        }
        default:
            break;
        }

        // The plain count is computed on exactly the graph the checker sees. The running total
        // feeds the final check.
        const Findings expected = plainFindings(g);
        findings += expected.size();
        // ASSERT ends the test at the first round that disagrees, so later rounds do not pile up
        // output.
        ASSERT_EQ(GenericQualityChecks::multiplicityBounds(g), expected) << "round " << round;
    }
    // The graphs break bounds often enough to test the order of many findings.
    EXPECT_GT(findings, 10'000u);
}
