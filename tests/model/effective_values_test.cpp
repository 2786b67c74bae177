// The writer's service answers as the graph's own lookups do, on random graphs: random types,
// nested groups, nodes in the root group or in others, and values at every level; a walk that
// would take a group into itself is refused.
#include "model/effective_values.hpp"

#include "model/graph_export_order_preservation.hpp"
#include "model/graph_structure_traverser.hpp"
#include "model/zgraph.hpp"

#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

// A second text definition aimed at nodes, kept in a function-local static so the pointers that
// randomGraph stores in its definitions list stay valid across every seed.
const AttributeDefinition& nodeB() {
    static const AttributeDefinition d = textDefinition("node.b", AttributeTarget::node);
    return d;
}
const AttributeDefinition& edgeB() {
    static const AttributeDefinition d = textDefinition("edge.b", AttributeTarget::edge);
    return d;
}

// Builds the same graph for the same seed. It does so in a fixed order: definitions, node types,
// edge types, root values, groups, nodes, then edges, so each step finds the types, groups and
// nodes it refers to.
ZGraph randomGraph(unsigned seed) {
    std::mt19937 random(seed);
    // Gives an index from 0 to count - 1. Every caller passes a size already known to be at least
    // one.
    const auto pick = [&](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    // True for draws 0 to percent - 1 out of 0 to 99, so chance(30) holds for 30 draws in 100.
    const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    const std::vector<const AttributeDefinition*> definitions{&nodeA(), &nodeB(), &edgeA(), &edgeB(), &graphA()};
    // Nodes and edges take values of their own target only; types and groups of any.
    const auto valued = [&](ZGraph graph, const std::string& where, auto set, std::optional<AttributeTarget> only = std::nullopt) {
        // The target check runs first, so a definition of another target draws no number and
        // shifts the random stream. Each value names its element and its definition, so a value
        // found at the wrong level shows in the comparisons.
        for (const AttributeDefinition* d : definitions)
            if ((!only || d->target == *only) && chance(30)) graph = set(std::move(graph), Attribute(*d, where + " " + d->id.id.str()));
        return graph;
    };
    ZGraph g;
    // Every definition is registered before any value is set with it.
    for (const AttributeDefinition* d : definitions) g = std::move(g).define(*d);
    std::vector<std::string> nodeTypes;
    // One to three node types, so nodeTypes is never empty when an index is picked from it.
    for (std::size_t k = 0, count = 1 + pick(3); k < count; ++k) {
        nodeTypes.push_back("T" + std::to_string(k));
        g = std::move(g).add(NT(nodeTypes.back().c_str()));
        g = valued(std::move(g), nodeTypes.back(), [&](ZGraph graph, const Attribute& a) {
            // This reads nodeTypes.back() when the lambda is called. valued calls it before the
            // next type is pushed, so it is the type just added.
            return std::move(graph).set(NT(nodeTypes.back().c_str()), a);
        });
    }
    // Some pairs of node types get two edge types.
    std::vector<EdgeType> edgeTypes;
    // One to four edge types. Both ends are drawn on their own, so a type may join a node type to
    // itself, and two edge types may join the same pair.
    for (std::size_t k = 0, count = 1 + pick(4); k < count; ++k) {
        const std::string id = "R" + std::to_string(k);
        edgeTypes.push_back(edgeType(id.c_str(), nodeTypes[pick(nodeTypes.size())].c_str(), nodeTypes[pick(nodeTypes.size())].c_str()));
        g = std::move(g).add(edgeTypes.back());
        g = valued(std::move(g), id, [&](ZGraph graph, const Attribute& a) { return std::move(graph).set(edgeTypes.back().id, a); });
    }
    // The root group takes values of any target through the graph attribute setter.
    g = valued(std::move(g), "root", [](ZGraph graph, const Attribute& a) { return std::move(graph).setGraphAttribute(a); });
    // Each group under the root or under an earlier one.
    std::vector<Group> groups;
    // Zero to five groups. The first always goes under the root. A later one goes under the root
    // in 30 draws of 100, else under an earlier group, so every parent exists and no group can
    // hold itself.
    for (std::size_t k = 0, count = pick(6); k < count; ++k) {
        const Group group(("G" + std::to_string(k)).c_str());
        g = groups.empty() || chance(30) ? std::move(g).add(group, Group::root()) : std::move(g).add(group, groups[pick(groups.size())]);
        groups.push_back(group);
        g = valued(std::move(g), group.id.id.str(), [&](ZGraph graph, const Attribute& a) { return std::move(graph).set(group, a); });
    }
    std::vector<std::pair<NodeId, std::string>> nodes;
    // One to twelve nodes. Each keeps its type name so that edges can find nodes of a given type.
    for (std::size_t k = 0, count = 1 + pick(12); k < count; ++k) {
        const NodeId node(("n" + std::to_string(k)).c_str());
        nodes.emplace_back(node, nodeTypes[pick(nodeTypes.size())]);
        g = std::move(g).add(node, NT(nodes.back().second.c_str()));
        // With no groups every node goes to the root. Otherwise a node goes there in 20 draws of
        // 100.
        g = std::move(g).addTo(groups.empty() || chance(20) ? Group::root() : groups[pick(groups.size())], node);
        g = valued(std::move(g), node.id.str(), [&](ZGraph graph, const Attribute& a) { return std::move(graph).set(node, a); }, AttributeTarget::node);
    }
    // Zero to nineteen attempts. An attempt whose type has no node at one end is skipped, so edge
    // ids can have gaps, such as e0 followed by e2.
    for (std::size_t k = 0, count = pick(20); k < count; ++k) {
        const EdgeType& type = edgeTypes[pick(edgeTypes.size())];
        std::vector<const NodeId*> from, to;
        for (const auto& [node, nodeType] : nodes) {
            if (NT(nodeType.c_str()) == type.from) from.push_back(&node);
            if (NT(nodeType.c_str()) == type.to) to.push_back(&node);
        }
        if (from.empty() || to.empty()) continue;
        // An edge may start and end on one node when both ends have the same type.
        const Edge made(EdgeId(("e" + std::to_string(k)).c_str()), *from[pick(from.size())], *to[pick(to.size())]);
        g = std::move(g).add(made, type);
        g = valued(std::move(g), made.id.id.str(), [&](ZGraph graph, const Attribute& a) { return std::move(graph).set(made.id, a); }, AttributeTarget::edge);
    }
    return g;
}

// The entries as a table, each checked against what the type and the element hold themselves.
ValueTable checkedTable(const std::vector<EffectiveValues::Entry>& entries, const ValueTable& type, const ValueTable& own) {
    // Maps each entry's id to its value. A false emplace result reports an id listed twice.
    ValueTable table;
    for (const EffectiveValues::Entry& entry : entries) {
        EXPECT_TRUE(table.emplace(*entry.id, std::string(entry.value)).second) << entry.id->id;
        // typeValue must be present exactly when the type's table holds that id, and then it must
        // be equal to it.
        EXPECT_EQ(entry.typeValue.has_value(), type.contains(*entry.id)) << entry.id->id;
        if (entry.typeValue) {
            EXPECT_EQ(*entry.typeValue, type.at(*entry.id));
        }
        // own must be set exactly when the element's own table holds the id.
        EXPECT_EQ(entry.own, own.contains(*entry.id)) << entry.id->id;
    }
    return table;
}

TEST(EffectiveValues, AnswersAsTheGraphOnRandomGraphs) {
    // Runs 200 seeds, and SCOPED_TRACE names the failing one.
    for (unsigned seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        const ZGraph g = randomGraph(seed);
        // One service per graph answers every question, so whatever it keeps between node and edge
        // questions is exercised.
        EffectiveValues values(g);
        const auto askNode = [&](const NodeId& node, const Group& group) {
            const NodeTypeId type = g.nodeType(node);
            const EffectiveValues::NodeValues answer = values.of(node, group);
            EXPECT_EQ(answer.type.id.str(), type.id.str());
            EXPECT_EQ(checkedTable(answer.entries, g.getAllAttributes(type), g.getOwnAttributes(node)), g.getAttributes(node))
                << node.id;
        };
        // Every other time as the writer asks: walking the groups, each node in the group walked.
        const auto askNodes = [&] {
            // Seeds 0 and 1 mod 4 ask each node directly with its group. Seeds 2 and 3 ask during
            // a walk. Combined with seed % 2 below, all four pairings of asking style and order
            // occur.
            if (seed % 4 < 2) {
                for (const NodeId& node : g.nodes()) askNode(node, *g.group(node));
                return;
            }
            // open starts at the root, so open.back() is always the group the walk is in.
            std::vector<Group> open{Group::root()};
            const auto walk = GraphStructureTraverser<std::monostate>::forSideEffects(
                [&](const Group& group, const ZGraph&, int) {
                    // enter answers with the group's own values, checked against the graph's item
                    // values for that group.
                    const ItemValues& own = values.enter(group);
                    open.push_back(group);
                    for (const AttributeDefinition* d : {&graphA(), &nodeA()}) {
                        EXPECT_EQ(value(own, d->id), g.ads().getAttribute(group.id.id, d->id)) << group.id.id;
                        EXPECT_EQ(values.walked(*d), g.get(group, *d)) << group.id.id;
                        // With more than two open entries, the entered group's parent, open[size -
                        // 2], is a group other than the root. walked with true must answer as that
                        // parent does.
                        if (open.size() > 2) {
                            EXPECT_EQ(values.walked(*d, true), g.get(open[open.size() - 2], *d)) << group.id.id;
                        }
                    }
                    // Invariants are checked after every enter, not only at the end.
                    EXPECT_NO_THROW(values.checkInvariants()) << group.id.id;
                },
                [&](const Group&, const ZGraph&, int) {
                    // Popped before leave, which mirrors the push after enter.
                    open.pop_back();
                    values.leave();
                },
                [&](const NodeId& node, const ZGraph&, int) { askNode(node, open.back()); }, [](const auto&, const ZGraph&) {},
                TraversalOrder::nodesFirst);
            (void)walk.traverse(g);
        };
        const auto askEdges = [&] {
            GraphExportOrderPreservation::visitEdgesByItemOrder(g, [&](const GraphExportOrderPreservation::HeldEdge& held) {
                const EdgeType type = g.edgeType(held.edge);
                // The edge type answer is passed back into of and exactlyOneEdgeType.
                const EffectiveValues::EdgeTypeOf answer = values.edgeType(held);
                EXPECT_EQ(answer.id.id.str(), type.id.id.str());
                EXPECT_EQ(checkedTable(values.of(held, answer), g.getAllAttributes(type.id), g.getOwnAttributes(held.edge.id)),
                          g.getAttributes(held.edge.id))
                    << held.edge.id.id;
                // This must be true exactly when the graph holds a single edge type between the
                // edge's ends.
                EXPECT_EQ(values.exactlyOneEdgeType(held, answer), g.getAllEdgeTypes(held.edge.from, held.edge.to).size() == 1)
                    << held.edge.id.id;
            });
        };
        // Edges are asked before the nodes too: what the service keeps of an end is then found by the edge.
        if (seed % 2 == 0) {
            askNodes();
            askEdges();
        } else {
            askEdges();
            askNodes();
        }
        for (const AttributeDefinition* d : {&nodeA(), &edgeB()}) {
            // Compares addresses, so facts must point at the definition the graph itself holds.
            EXPECT_EQ(values.facts(d->id).definition, &g.attributeDefinitions().at(d->id));
            EXPECT_EQ(values.facts(d->id).key, d->zglKey());
        }
        // An id with no definition gives a null definition.
        EXPECT_EQ(values.facts(AttributeId("undefined")).definition, nullptr);
        // Different attributes get different numbers.
        EXPECT_NE(values.facts(nodeA().id).number, values.facts(nodeB().id).number);
        // An id rebuilt from the same string gets the same number, so numbering follows the id's
        // value.
        EXPECT_EQ(values.facts(nodeA().id).number, values.facts(AttributeId(nodeA().id.id.str())).number);
        EXPECT_NO_THROW(values.checkInvariants());
    }
}

// A walk that would enter a group it is in (the root group, where it starts, among them), or leave
// or ask above the root group, is refused and left where it was: it goes on and answers as the graph.
TEST(EffectiveValues, RefusesAWalkThatWouldEnterAGroupItIsIn) {
    // The root holds G, G holds H, and H holds node h. Values are set only on G, so H and h
    // inherit them.
    ZGraph g = ZGraph().add(NT("T")).define(graphA()).define(nodeA());
    g = std::move(g).add(G("G"), Group::root()).add(G("H"), G("G")).add(N("h"), NT("T")).addTo(G("H"), N("h"));
    g = std::move(g).set(G("G"), Attribute(graphA(), "on G")).set(G("G"), Attribute(nodeA(), "G node"));
    // The path from the root down to H.
    const std::vector<const char*> down{"G", "H"};
    struct Case {
        const char* refused;
        std::size_t entered; // of `down`, before the refused step
        std::function<void(EffectiveValues&)> step;
    };
    // Wraps enter as a step and drops the values it returns.
    const auto enter = [](const Group& group) { return [group](EffectiveValues& values) { (void)values.enter(group); }; };
    // The cases are as follows. Root is entered at the start and again two levels down. G is
    // entered while in G and again while in H. The root is left with nothing entered. Values are
    // asked at the root. Values around G are asked, where only the root lies above.
    const std::vector<Case> cases{
        {"the root group at the start", 0, enter(Group::root())},
        {"the root group further down", 2, enter(Group::root())},
        {"the group it is in", 1, enter(G("G"))},
        {"a group around the one it is in", 2, enter(G("G"))},
        {"leaving the root group", 0, [](EffectiveValues& values) { values.leave(); }},
        {"the root group's values", 0, [](EffectiveValues& values) { (void)values.walked(graphA()); }},
        {"the values around a top group", 1, [](EffectiveValues& values) { (void)values.walked(graphA(), true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        EffectiveValues values(g);
        // Enters the first c.entered groups of down before the refused step.
        for (std::size_t k = 0; k < c.entered; ++k) (void)values.enter(G(down[k]));
        // Each refused step must throw invalid_argument.
        EXPECT_THROW(c.step(values), std::invalid_argument);
        EXPECT_NO_THROW(values.checkInvariants());
        // Goes on from where the walk stood before the refusal, so a refusal that changed the
        // state would make these enters or the answers below fail.
        for (std::size_t k = c.entered; k < down.size(); ++k) (void)values.enter(G(down[k]));
        // H has no value of its own, so the walked value is the one set on G.
        EXPECT_EQ(values.walked(graphA()), g.get(G("H"), graphA()));
        EXPECT_EQ(values.walked(graphA(), true), g.get(G("G"), graphA()));
        const EffectiveValues::NodeValues answer = values.of(N("h"), G("H"));
        EXPECT_EQ(checkedTable(answer.entries, g.getAllAttributes(NT("T")), g.getOwnAttributes(N("h"))), g.getAttributes(N("h")));
        // A group left may be entered again.
        values.leave();
        values.leave();
        // Entering G again must show its own graphA value.
        EXPECT_TRUE(values.enter(G("G")).contains(graphA().id));
    }
}

} // namespace
