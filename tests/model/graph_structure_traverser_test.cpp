// The structure walk and the document order it follows.
#include "model/graph_structure_traverser.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/graph_export_order_preservation.hpp"
#include "model/zgraph.hpp"

#include "support/expect_error.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

const EdgeType& tt() {
    static const EdgeType type = edgeType("tt", "T", "T");
    return type;
}

// The root holds node p and group G (in this order); G holds node q and group H; H holds node r.
// Edges: r -> p, then p -> q.
ZGraph nested() {
    return ZGraph()
        .add(NT("T"))
        .add(tt())
        .add(N("p"), NT("T"), Group::root())
        .add(G("G"), Group::root())
        .add(N("q"), NT("T"), G("G"))
        .add(G("H"), G("G"))
        .add(N("r"), NT("T"), G("H"))
        .add(edge("rp", "r", "p"), tt())
        .add(edge("pq", "p", "q"), tt());
}

// A walk that records every visit as "enter G 0", "exit G 0", "node p 0" or "edge rp".
struct Recorder {
    std::vector<std::string> visits;

    GraphStructureTraverser<std::monostate> traverser(TraversalOrder order) {
        auto group = [this](const char* what) {
            return [this, what](const Group& g, const ZGraph&, int depth) {
                visits.push_back(std::string(what) + " " + g.id.id + " " + std::to_string(depth));
            };
        };
        return GraphStructureTraverser<std::monostate>::forSideEffects(
            group("enter"), group("exit"),
            [this](const NodeId& n, const ZGraph&, int depth) {
                visits.push_back("node " + n.id + " " + std::to_string(depth));
            },
            [this](const Edge& e, const ZGraph&) { visits.push_back("edge " + e.id.id); }, order);
    }

    std::vector<std::string> walk(const ZGraph& graph, TraversalOrder order) {
        visits.clear();
        traverser(order).traverse(graph);
        return visits;
    }
};

using Visits = std::vector<std::string>;

const AttributeDefinition& nodeOrder() {
    return untypedDefinition<&Attributes::Node::itemOrder>();
}

} // namespace

TEST(StructureTraversal, VisitOrderAndDepths) {
    Recorder recorder;
    EXPECT_EQ(recorder.walk(nested(), TraversalOrder::nodesFirst),
              (Visits{"node p 0", "enter G 0", "node q 1", "enter H 1", "node r 2", "exit H 1", "exit G 0", "edge rp",
                      "edge pq"}));
    EXPECT_EQ(recorder.walk(nested(), TraversalOrder::groupsFirst),
              (Visits{"enter G 0", "enter H 1", "node r 2", "exit H 1", "node q 1", "exit G 0", "node p 0", "edge rp",
                      "edge pq"}));

    // Item order decides each level, not the ids; equal item orders keep the ids' order.
    const ZGraph swapped = nested()
                               .add(N("a"), NT("T"), G("H"))
                               .set(N("r"), nodeOrder().attributeFromString("5"))
                               .set(N("a"), nodeOrder().attributeFromString("3"));
    EXPECT_EQ(recorder.walk(swapped, TraversalOrder::nodesFirst)[4], "node a 2");
    const ZGraph tied = swapped.set(N("r"), nodeOrder().attributeFromString("3"))
                            .add(N("b"), NT("T"), G("H"))
                            .set(N("b"), nodeOrder().attributeFromString("3"));
    const Visits tiedVisits = recorder.walk(tied, TraversalOrder::nodesFirst);
    EXPECT_EQ(Visits(tiedVisits.begin() + 4, tiedVisits.begin() + 7), (Visits{"node a 2", "node b 2", "node r 2"}));
    // Groups out of order beside nodes in order, either kind first.
    const AttributeDefinition& groupOrder = untypedDefinition<&Attributes::Group::itemOrder>();
    const ZGraph early = nested().add(G("F"), Group::root()).set(G("F"), groupOrder.attributeFromString("-5"));
    EXPECT_EQ(recorder.walk(early, TraversalOrder::nodesFirst).at(1), "enter F 0");
    const Visits groupsFirst = recorder.walk(early, TraversalOrder::groupsFirst);
    EXPECT_EQ(Visits(groupsFirst.begin(), groupsFirst.begin() + 3),
              (Visits{"enter F 0", "exit F 0", "enter G 0"}));
    EXPECT_EQ(groupsFirst.at(groupsFirst.size() - 3), "node p 0");
}

TEST(StructureTraversal, StringOutputAndCombine) {
    auto text = [](const char* t) { return [t](auto&&...) { return std::string(t); }; };
    auto traverser = GraphStructureTraverser<std::string>::forStringOutput(text("<"), text(">"), text("n"), text("e"),
                                                                           TraversalOrder::nodesFirst);
    EXPECT_EQ(traverser.traverse(nested()), "n<n<n>>ee");
    EXPECT_EQ(traverser.traverse(ZGraph()), "");

    // combine runs once, with every result in call order; for an empty graph with none.
    std::vector<std::vector<int>> combined;
    const GraphStructureTraverser<int> counting(
        [](const Group&, const ZGraph&, int) { return 1; }, [](const Group&, const ZGraph&, int) { return 2; },
        [](const NodeId&, const ZGraph&, int depth) { return 10 + depth; }, [](const Edge&, const ZGraph&) { return 3; },
        [&combined](std::vector<int> results) {
            combined.push_back(results);
            return static_cast<int>(results.size());
        },
        TraversalOrder::nodesFirst);
    EXPECT_EQ(counting.traverse(ZGraph()), 0);
    EXPECT_EQ(counting.traverse(nested()), 9);
    EXPECT_EQ(combined, (std::vector<std::vector<int>>{{}, {10, 1, 11, 1, 12, 2, 2, 3, 3}}));

    // Without combine every callback still runs, no result is kept and the walk gives R().
    std::vector<int> calls;
    const GraphStructureTraverser<int> uncombined(
        [&calls](const Group&, const ZGraph&, int) { return calls.emplace_back(1); },
        [&calls](const Group&, const ZGraph&, int) { return calls.emplace_back(2); },
        [&calls](const NodeId&, const ZGraph&, int depth) { return calls.emplace_back(10 + depth); },
        [&calls](const Edge&, const ZGraph&) { return calls.emplace_back(3); }, nullptr,
        TraversalOrder::nodesFirst);
    EXPECT_EQ(uncombined.traverse(nested()), 0);
    EXPECT_EQ(calls, combined.back());
}

TEST(StructureTraversal, ElementsOutsideTheRootGroupAreLeftOutButTheirEdgesNot) {
    Recorder recorder;
    // Nodes and groups without a parent: only the edges, in item order.
    const ZGraph loose = ZGraph()
                             .add(NT("T"))
                             .add(tt())
                             .add(G("A"))
                             .add(N("x"), NT("T"), G("A"))
                             .add(N("y"), NT("T"))
                             .add(edge("second", "y", "x"), tt())
                             .add(edge("first", "x", "y"), tt())
                             .set(E("first"), untypedDefinition<&Attributes::Edge::itemOrder>().attributeFromString("1"));
    EXPECT_EQ(recorder.walk(loose, TraversalOrder::nodesFirst), (Visits{"edge first", "edge second"}));
    // An empty group gives its enter and exit side by side.
    const ZGraph empty = loose.add(G("E"), Group::root());
    EXPECT_EQ(recorder.walk(empty, TraversalOrder::nodesFirst),
              (Visits{"enter E 0", "exit E 0", "edge first", "edge second"}));
}

TEST(StructureTraversal, TheFirstFailureEndsTheWalk) {
    Recorder recorder;
    // An item order that is no whole number fails its level before any visit of that level.
    const ZGraph unreadable = nested().set(N("r"), nodeOrder().attributeFromString("third"));
    auto walker = recorder.traverser(TraversalOrder::nodesFirst);
    expectError([&] { walker.traverse(unreadable); }, ZError::conversionError("third", "Int"));
    EXPECT_EQ(recorder.visits, (Visits{"node p 0", "enter G 0", "node q 1", "enter H 1"}));

    // A callback failing on the third node: no edge is visited and combine does not run.
    int nodes = 0;
    bool combined = false;
    std::vector<std::string> edges;
    const GraphStructureTraverser<std::string> failing(
        [](const Group&, const ZGraph&, int) { return std::string(); },
        [](const Group&, const ZGraph&, int) { return std::string(); },
        [&nodes](const NodeId& n, const ZGraph&, int) {
            if (++nodes == 3)
                throw ZError::other("third node " + n.id);
            return n.id;
        },
        [&edges](const Edge& e, const ZGraph&) {
            edges.push_back(e.id.id);
            return e.id.id;
        },
        [&combined](std::vector<std::string>) {
            combined = true;
            return std::string();
        },
        TraversalOrder::nodesFirst);
    expectError([&] { failing.traverse(nested()); }, ZError::other("third node r"));
    EXPECT_TRUE(edges.empty());
    EXPECT_FALSE(combined);

    // The root group's content needs the root group registered.
    const ZGraph noRoot = nested().updatedSelfWith({.groupStructure = nested().groupStructure().remove(Group::root())});
    expectError([&] { walker.traverse(noRoot); }, ZError::groupNotFound(Group::root()));
}

TEST(ExportOrder, SortByItemOrder) {
    using GraphExportOrderPreservation::sortByItemOrder;
    const ZGraph g = nested();
    EXPECT_EQ(sortByItemOrder(std::vector<NodeId>{N("r"), N("p"), N("q")}, g), (std::vector<NodeId>{N("p"), N("q"), N("r")}));
    EXPECT_EQ(sortByItemOrder(std::vector<Group>{G("H"), G("G")}, g), (std::vector<Group>{G("G"), G("H")}));
    EXPECT_EQ(sortByItemOrder(std::vector<Edge>{edge("pq", "p", "q"), edge("rp", "r", "p")}, g),
              (std::vector<Edge>{edge("rp", "r", "p"), edge("pq", "p", "q")}));

    // Without a stored item order an element sorts first (-1); equal orders keep the input order.
    const ZGraph unstamped = g.delete_(N("r"), nodeOrder().id).delete_(N("q"), nodeOrder().id);
    EXPECT_EQ(sortByItemOrder(std::vector<NodeId>{N("p"), N("r"), N("q")}, unstamped),
              (std::vector<NodeId>{N("r"), N("q"), N("p")}));
    EXPECT_EQ(sortByItemOrder(std::vector<NodeId>{N("p"), N("q"), N("r")}, unstamped),
              (std::vector<NodeId>{N("q"), N("r"), N("p")}));
    // An item order inherited from a group counts like an own one.
    const ZGraph inherited = unstamped.set(G("H"), nodeOrder().attributeFromString("100"));
    EXPECT_EQ(sortByItemOrder(std::vector<NodeId>{N("r"), N("p"), N("q")}, inherited),
              (std::vector<NodeId>{N("q"), N("p"), N("r")}));

    expectError([&] { (void)sortByItemOrder(std::vector<NodeId>{N("p"), N("none")}, g); }, ZError::nodeNotFound(N("none")));
    expectError([&] { (void)sortByItemOrder(std::vector<Edge>{edge("none", "p", "q")}, g); }, ZError::edgeNotFound(E("none")));
    expectError([&] { (void)sortByItemOrder(std::vector<Group>{G("none")}, g); }, ZError::unknownItem("none"));
    expectError([&] { (void)sortByItemOrder(std::vector<NodeId>{N("p")}, g.set(N("p"), nodeOrder().attributeFromString("1.5"))); },
                ZError::conversionError("1.5", "Int"));
}

TEST(ExportOrder, TiesByIdAndEdgesHeldElsewhere) {
    using namespace GraphExportOrderPreservation;
    const ZGraph g = nested();
    // Equal orders go by id, so every input order gives one result.
    const ZGraph unstamped = g.delete_(N("r"), nodeOrder().id).delete_(N("q"), nodeOrder().id);
    for (const auto& input : {std::vector<NodeId>{N("p"), N("r"), N("q")}, std::vector<NodeId>{N("r"), N("q"), N("p")}})
        EXPECT_EQ(sortByItemOrderThenId(input, unstamped), (std::vector<NodeId>{N("q"), N("r"), N("p")}));
    EXPECT_EQ(sortByItemOrderThenId(std::vector<Group>{G("H"), G("G")}, g), (std::vector<Group>{G("G"), G("H")}));
    expectError([&] { (void)sortByItemOrderThenId(std::vector<NodeId>{N("p"), N("none")}, g); },
                ZError::nodeNotFound(N("none")));

    // Elements held elsewhere come in that order as pointers to them; none while they are in order.
    const std::vector<NodeId> held[] = {
        {N("q"), N("r"), N("p")},
        {N("p"), N("r"), N("q")},
        {N("r"), N("q"), N("p")}, // equal numbers out of id order
        {N("q"), N("p"), N("r")},
        {},
    };
    for (const std::vector<NodeId>& input : held) {
        const std::vector<NodeId> expected = sortByItemOrderThenId(input, unstamped);
        const auto places = heldByItemOrderThenId(input, unstamped);
        // None exactly when the input is in that order already.
        EXPECT_EQ(!places, expected == input) << input.size();
        if (!places) continue;
        std::vector<NodeId> ordered;
        for (const NodeId* place : *places) {
            EXPECT_TRUE(place >= input.data() && place < input.data() + input.size());
            ordered.push_back(*place);
        }
        EXPECT_EQ(ordered, expected) << input.size();
    }
    expectError([&] { (void)heldByItemOrderThenId(std::vector<NodeId>{N("q"), N("none")}, unstamped); },
                ZError::nodeNotFound(N("none")));
    EXPECT_EQ(itemOrderNumber(N("r"), unstamped), -1);
    EXPECT_LT(itemOrderNumber(G("G"), g), itemOrderNumber(G("H"), g));
    // A group's number is its own, else what it inherits, with the lookup's failures.
    const AttributeDefinition& groupOrder = untypedDefinition<&Attributes::Group::itemOrder>();
    const ZGraph inheriting = g.delete_(G("H"), groupOrder.id).set(G("G"), groupOrder.attributeFromString("9"));
    EXPECT_EQ(itemOrderNumber(G("G"), inheriting), 9);
    EXPECT_EQ(itemOrderNumber(G("H"), inheriting), 9);
    expectError([&] { (void)itemOrderNumber(G("none"), g); }, ZError::unknownItem("none"));
    expectError([&] { (void)itemOrderNumber(G("G"), g.set(G("G"), groupOrder.attributeFromString("1.5"))); },
                ZError::conversionError("1.5", "Int"));

    // Edges held elsewhere sort as copies do, equal orders in input order.
    const std::vector<Edge> edges{edge("pq", "p", "q"), edge("rp", "r", "p")};
    const std::vector<const Edge*> pointers{&edges[0], &edges[1]};
    EXPECT_EQ(sortByItemOrder(pointers, g), (std::vector<const Edge*>{&edges[1], &edges[0]}));
    const ZGraph same = g.set(E("pq"), untypedDefinition<&Attributes::Edge::itemOrder>().attributeFromString("7"))
                            .set(E("rp"), untypedDefinition<&Attributes::Edge::itemOrder>().attributeFromString("7"));
    EXPECT_EQ(sortByItemOrder(pointers, same), pointers);
    const Edge none = edge("none", "p", "q");
    expectError([&] { (void)sortByItemOrder(std::vector<const Edge*>{&none}, g); }, ZError::edgeNotFound(E("none")));
}

TEST(ExportOrder, VisitEdgesByItemOrder) {
    using GraphExportOrderPreservation::visitEdgesByItemOrder;
    const AttributeDefinition& order = untypedDefinition<&Attributes::Edge::itemOrder>();
    const ZGraph g = nested();
    auto visited = [](const ZGraph& graph) {
        std::vector<std::string> ids;
        visitEdgesByItemOrder(graph, [&](const Edge& edge) { ids.push_back(edge.id.id); });
        return ids;
    };
    // Numbered against the order the graph holds its edges in.
    const std::vector<Edge> held = g.edges();
    ASSERT_EQ(held.size(), 2u);
    const std::string first = held[0].id.id;
    const std::string second = held[1].id.id;
    const struct {
        const char* first;
        const char* second;
        std::vector<std::string> expected;
    } cases[] = {
        {"1", "2", {first, second}}, // in order where they are held
        {"5", "2", {second, first}},
        {"7", "7", {first, second}}, // equal numbers as held
        {"-3", "-3", {first, second}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visited(g.set(E(first.c_str()), order.attributeFromString(c.first))
                              .set(E(second.c_str()), order.attributeFromString(c.second))),
                  c.expected)
            << c.first << " " << c.second;
    // As sortByItemOrder gives them.
    std::vector<std::string> sorted;
    for (const Edge& edge : GraphExportOrderPreservation::sortByItemOrder(held, g))
        sorted.push_back(edge.id.id);
    EXPECT_EQ(visited(g), sorted);
    // Each edge comes with its own values and its ends' places among the graph's nodes.
    const auto& vertices = g.typedGraph().graph().vertices();
    visitEdgesByItemOrder(g, [&](const GraphExportOrderPreservation::HeldEdge& held) {
        EXPECT_EQ(&held.values, &g.ads().itemValues(held.edge.id.id)) << held.edge.id.id;
        EXPECT_EQ(vertices.at(static_cast<std::size_t>(held.from)), held.edge.from) << held.edge.id.id;
        EXPECT_EQ(vertices.at(static_cast<std::size_t>(held.to)), held.edge.to) << held.edge.id.id;
    });

    // A number that does not read fails before any visit, wherever it stands; of two, the first
    // as the graph holds them (rp was added first, pq is held first).
    for (const char* bad : {"pq", "rp"}) {
        std::vector<std::string> seen;
        const ZGraph broken = g.set(E(bad), order.attributeFromString("x"));
        expectError([&] { visitEdgesByItemOrder(broken, [&](const Edge& edge) { seen.push_back(edge.id.id); }); },
                    ZError::conversionError("x", "Int"));
        EXPECT_TRUE(seen.empty()) << bad;
    }
    ASSERT_EQ(first, "pq");
    expectError([&] { (void)visited(g.set(E("rp"), order.attributeFromString("y")).set(E("pq"), order.attributeFromString("x"))); },
                ZError::conversionError("x", "Int"));

    // Every record is visited, also where two carry one id, as sortByItemOrder orders them.
    WeightedGraph<Node_> twice = g.typedGraph().graph();
    const Edge rp = edge("rp", "q", "p");
    twice.appendLine(*twice.indexOfVertex(N("q")), *twice.indexOfVertex(N("p")), rp, IdKey(rp.id));
    const ZGraph doubled(TypedGraph(g.typedGraph(), {.graph = std::move(twice)}), g.ads(), g.groupStructure(),
                         g.nextItemOrder());
    std::vector<std::string> expected;
    for (const Edge& edge : GraphExportOrderPreservation::sortByItemOrder(doubled.edges(), doubled))
        expected.push_back(edge.id.id + " " + edge.from.id);
    std::vector<std::string> seen;
    visitEdgesByItemOrder(doubled, [&](const Edge& edge) { seen.push_back(edge.id.id + " " + edge.from.id); });
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(StructureTraversal, DeepNestingNeedsNoRecursion) {
    // Nested bottom-up, so that building stays linear: each group goes into a parent that has no
    // parent yet.
    constexpr int depth = 50000;
    auto name = [](int i) { return Group("g" + std::to_string(i)); };
    ZGraph g = ZGraph().add(NT("T"));
    for (int i = 0; i < depth; ++i)
        g = std::move(g).add(name(i));
    g = std::move(g).add(N("deep"), NT("T"), name(depth - 1));
    for (int i = depth - 1; i > 0; --i)
        g = std::move(g).addTo(name(i - 1), name(i));
    g = std::move(g).addTo(Group::root(), name(0));
    g = std::move(g).set(name(0), Attributes::Group::isFolded().attribute(true));
    g = std::move(g).setGraphAttribute(Attributes::Node::label().attribute("root"));

    int deepest = -1;
    std::size_t visits = 0;
    GraphStructureTraverser<std::monostate>::forSideEffects(
        [&](const Group&, const ZGraph&, int) { ++visits; }, [&](const Group&, const ZGraph&, int) { ++visits; },
        [&](const NodeId&, const ZGraph&, int d) { deepest = d; }, [](const Edge&, const ZGraph&) {},
        TraversalOrder::nodesFirst)
        .traverse(g);
    EXPECT_EQ(deepest, depth);
    EXPECT_EQ(visits, 2u * depth);

    EXPECT_EQ(g.get(N("deep"), Attributes::Node::label().asDefinition()), "root");
    EXPECT_EQ(g.getAttributes(N("deep")).at(Attributes::Node::label().id), "root");
    EXPECT_EQ(g.foldingState(name(depth - 1)), FoldingState::hidden);
    EXPECT_EQ(g.getVisibleNode(N("deep")), N("g0"));
    EXPECT_EQ(g.groupsOrderedByOwnership().size(), static_cast<std::size_t>(depth));
}
