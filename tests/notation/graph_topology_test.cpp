#include "notation/graph_topology.hpp"

#include "notation_test_graphs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace zgraph;
using namespace zgraph::notation_test;

namespace {

using Nodes = std::set<NodeId>;
using Components = std::vector<Nodes>;

} // namespace

TEST(GraphTopology, NoEdges) {
    const GraphTopology topology(std::vector<Edge>{});
    EXPECT_EQ(topology, GraphTopology());
    EXPECT_TRUE(topology.outgoingTargets.empty() && topology.incomingSources.empty());
    EXPECT_TRUE(topology.connectedNodes.empty());
    EXPECT_EQ(topology.connectedComponents(std::vector<NodeId>{"a", "b", "c"}), (Components{{"a"}, {"b"}, {"c"}}));
    EXPECT_TRUE(topology.connectedComponents(std::vector<NodeId>{}).empty());
}

TEST(GraphTopology, MapsAndSetsFollowTheEdges) {
    // Edges listed out of id order; maps and sets come out in id order all the same.
    const GraphTopology topology(
        std::vector<Edge>{edge("1", "c", "b"), edge("2", "a", "b"), edge("3", "a", "c"), edge("4", "a", "b")});
    EXPECT_EQ(topology.outgoingTargets, (std::map<NodeId, Nodes>{{"a", {"b", "c"}}, {"c", {"b"}}}));
    EXPECT_EQ(topology.incomingSources, (std::map<NodeId, Nodes>{{"b", {"a", "c"}}, {"c", {"a"}}}));
    EXPECT_EQ(topology.connectedNodes, (Nodes{"a", "b", "c"}));
    EXPECT_EQ(topology.outgoingTargets.begin()->first, NodeId("a"));

    // A self-loop puts its node among its own targets and sources.
    const GraphTopology loop(std::vector<Edge>{edge("s", "x", "x")});
    EXPECT_EQ(loop.outgoingTargets, (std::map<NodeId, Nodes>{{"x", {"x"}}}));
    EXPECT_EQ(loop.incomingSources, (std::map<NodeId, Nodes>{{"x", {"x"}}}));
    EXPECT_EQ(loop.connectedNodes, (Nodes{"x"}));
    EXPECT_EQ(loop.connectedComponents(std::vector<NodeId>{"x"}), (Components{{"x"}}));
}

TEST(GraphTopology, ComponentsIgnoreDirectionAndListingOrder) {
    // a -> b <- c is one component whichever of its nodes comes first.
    const GraphTopology topology(std::vector<Edge>{edge("1", "a", "b"), edge("2", "c", "b")});
    std::vector<NodeId> nodes{"a", "b", "c"};
    do {
        EXPECT_EQ(topology.connectedComponents(nodes), (Components{{"a", "b", "c"}})) << nodes[0].id;
    } while (std::next_permutation(nodes.begin(), nodes.end()));

    // A node listed twice gives its component once; nodes reached but not listed still join;
    // components come in the order of their first listed node.
    EXPECT_EQ(topology.connectedComponents(std::vector<NodeId>{"z", "c", "z", "a"}), (Components{{"z"}, {"a", "b", "c"}}));
}

TEST(GraphTopology, OfAGraphsEdges) {
    const ZGraph g = linkGraph({"d", "c", "b", "a"}, {edge("e1", "d", "c"), edge("e2", "b", "a")});
    const GraphTopology topology = GraphTopology::analyze(g);
    EXPECT_EQ(topology, GraphTopology(g.edges()));
    EXPECT_EQ(topology.connectedComponents(g.nodes()), (Components{{"c", "d"}, {"a", "b"}}));

    // A long chain walks without recursion.
    std::vector<Edge> chain;
    std::vector<NodeId> nodes;
    for (int k = 0; k < 30'000; ++k) {
        nodes.emplace_back("n" + std::to_string(k));
        chain.emplace_back(EdgeId("e" + std::to_string(k)), NodeId("n" + std::to_string(k)),
                           NodeId("n" + std::to_string(k + 1)));
    }
    EXPECT_EQ(GraphTopology(chain).connectedComponents(nodes).at(0).size(), 30'001u);
}
