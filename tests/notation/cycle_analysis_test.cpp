/*
 * Checks CycleAnalysis::analyze, which returns a graph's cycles as lists of edges and a flag
 * telling whether every cycle was listed. An optional limit caps how many cycles are collected.
 */
#include "notation/cycle_analysis.hpp"

#include "notation_test_graphs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::notation_test;

namespace {

// Every ordered pair of four nodes joined: 20 cycles.
ZGraph completeGraphOfFour() {
    // An edge each way between every pair of four nodes gives 20 cycles: 6 of two edges, 8 of
    // three (4 triples, two directions each) and 6 of four (3! orderings from a fixed start).
    const char* names[] = {"a", "b", "c", "d"};
    ZGraph g = linkGraph({"a", "b", "c", "d"}, {});
    const EdgeType link = *g.getEdgeType("link");
    for (const char* from : names)
        for (const char* to : names)
            if (std::string(from) != to)
                g = std::move(g).add(Edge(EdgeId(std::string(from) + to), NodeId(from), NodeId(to)), link);
    return g;
}

} // namespace

TEST(CycleAnalysis, ListsTheGraphsCycles) {
    const Edge ab = edge("ab", "a", "b"), bc = edge("bc", "b", "c"), ca = edge("ca", "c", "a"),
               ac = edge("ac", "a", "c");
    const CycleAnalysis analysis = CycleAnalysis::analyze(linkGraph({"a", "b", "c"}, {ab, bc, ca, ac}));
    EXPECT_EQ(analysis.cycles, (std::vector<std::vector<Edge>>{{ac, ca}, {ab, bc, ca}}));
    EXPECT_TRUE(analysis.complete);
    EXPECT_EQ(CycleAnalysis::analyze(ZGraph()), (CycleAnalysis{.cycles = {}, .complete = true}));
}

TEST(CycleAnalysis, StopsAtItsLimit) {
    const ZGraph g = completeGraphOfFour();
    const CycleAnalysis all = CycleAnalysis::analyze(g);
    ASSERT_EQ(all.cycles.size(), 20u);
    EXPECT_TRUE(all.complete);
    // A limit equal to the number of cycles still gives the complete result.
    EXPECT_EQ(CycleAnalysis::analyze(g, 20), all);

    const CycleAnalysis five = CycleAnalysis::analyze(g, 5);
    EXPECT_FALSE(five.complete);
    ASSERT_EQ(five.cycles.size(), 5u);
    // Cycles of the graph, in the order of the full list.
    auto next = all.cycles.begin();
    for (const auto& cycle : five.cycles) {
        next = std::find(next, all.cycles.end(), cycle);
        ASSERT_NE(next, all.cycles.end());
        ++next;
    }

    // With a limit of 0, a graph that holds cycles is reported incomplete. A single node without
    // edges has no cycle to miss, so it stays complete.
    EXPECT_FALSE(CycleAnalysis::analyze(g, 0).complete);
    EXPECT_TRUE(CycleAnalysis::analyze(linkGraph({"a"}, {}), 0).complete);
}
