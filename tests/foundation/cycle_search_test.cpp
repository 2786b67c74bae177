/*
 * Checks the cycle search of a weighted graph store. detectCycles reports each cycle as its
 * vertices, with the start repeated at the end, and detectCyclesAsEdges reports it as its records;
 * each takes a length bound that counts differently in the two forms. Small hand-built stores fix
 * the order of the results, the start vertex, and how self-loops and parallel records are handled.
 * Random stores check that listCycles without a limit answers exactly as the unbounded record
 * search does, and with a limit returns a subsequence of it in the same order. A 100,000-vertex
 * ring checks a single very long cycle.
 */
#include "foundation/weighted_graph.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>

using namespace zgraph;

namespace {

using Store = WeightedGraph<Node_>;
using Cycles = std::vector<std::vector<std::string>>;

// One record to add: its edge identifier and the identifiers of the two vertices it joins.
struct Line {
    const char* id;
    const char* from;
    const char* to;
};

// Adds all vertices first, then the lines in list order, which is the order in which the searches
// walk a vertex's records.
Store build(std::initializer_list<const char*> vertices, std::initializer_list<Line> lines) {
    Store store;
    for (const char* v : vertices)
        store = std::move(store).addVertex(NodeId(v));
    for (const auto& l : lines)
        store = std::move(store).addLine(NodeId(l.from), NodeId(l.to),
                                         Edge(EdgeId(l.id), NodeId(l.from), NodeId(l.to)));
    return store;
}

// Reduces each vertex cycle to its identifier texts, so that whole results compare against literal
// lists.
Cycles byVertices(const Store& store, std::int64_t bound) {
    Cycles out;
    for (const auto& cycle : store.detectCycles(bound)) {
        std::vector<std::string> texts;
        for (const auto& v : cycle)
            texts.push_back(v.id);
        out.push_back(texts);
    }
    return out;
}

// Reduces record cycles to their edge identifiers, so parallel records stay distinct, unlike in
// the vertex form.
Cycles recordIds(const std::vector<std::vector<Store::Record>>& cycles) {
    Cycles out;
    for (const auto& cycle : cycles) {
        std::vector<std::string> texts;
        for (const auto& r : cycle)
            texts.push_back(r.weight.id);
        out.push_back(texts);
    }
    return out;
}

Cycles byRecords(const Store& store, std::int64_t bound) {
    return recordIds(store.detectCyclesAsEdges(bound));
}

// The largest bound, standing for no limit; the tests show it answers as the bound just above the
// longest cycle does.
constexpr std::int64_t unbounded = std::numeric_limits<std::int64_t>::max();

} // namespace

TEST(CycleSearch, BoundsCountVerticesInOneFormAndRecordsInTheOther) {
    // A self-loop on b, a two-cycle a<->b and a three-cycle a->b->c->a.
    const Store store =
        build({"a", "b", "c"},
              {{"bb", "b", "b"}, {"ab", "a", "b"}, {"ba", "b", "a"}, {"bc", "b", "c"}, {"ca", "c", "a"}});
    // The self-loop bb has one record and one distinct vertex. The record form reports it from
    // bound 0, and the vertex form only from bound 1, as {b, b}. In general a cycle of n records
    // appears in the vertex form from bound n and in the record form from bound n - 1.
    EXPECT_EQ(byVertices(store, 0), Cycles{});
    EXPECT_EQ(byRecords(store, 0), (Cycles{{"bb"}}));
    EXPECT_EQ(byVertices(store, 1), (Cycles{{"b", "b"}}));
    EXPECT_EQ(byRecords(store, 1), (Cycles{{"bb"}, {"ab", "ba"}}));
    EXPECT_EQ(byVertices(store, 2), (Cycles{{"b", "b"}, {"a", "b", "a"}}));
    EXPECT_EQ(byRecords(store, 2), (Cycles{{"bb"}, {"ab", "ba"}, {"ab", "bc", "ca"}}));
    EXPECT_EQ(byVertices(store, 3), (Cycles{{"b", "b"}, {"a", "b", "a"}, {"a", "b", "c", "a"}}));
    EXPECT_EQ(byVertices(store, unbounded), byVertices(store, 3));
    EXPECT_EQ(byRecords(store, unbounded), byRecords(store, 2));
    // A negative bound yields nothing in either form, as does an empty store with no bound.
    EXPECT_EQ(byVertices(store, -1), Cycles{});
    EXPECT_EQ(byRecords(store, -1), Cycles{});
    EXPECT_TRUE(Store().detectCycles(unbounded).empty());
    EXPECT_TRUE(Store().detectCyclesAsEdges(unbounded).empty());
}

TEST(CycleSearch, EachCycleStartsAtItsLeastIndexShortestFirst) {
    const Store store =
        build({"a", "b", "c"}, {{"ab", "a", "b"}, {"bc", "b", "c"}, {"ca", "c", "a"}, {"ac", "a", "c"}});
    // Both cycles start at a, index 0, and the two-record a-c-a comes first, although ab was added
    // before ac.
    EXPECT_EQ(byVertices(store, unbounded), (Cycles{{"a", "c", "a"}, {"a", "b", "c", "a"}}));
    EXPECT_EQ(byRecords(store, unbounded), (Cycles{{"ac", "ca"}, {"ab", "bc", "ca"}}));

    // A cycle through vertices 1 and 2 only is reported from 1.
    const Store late = build({"x", "p", "q"}, {{"pq", "p", "q"}, {"qp", "q", "p"}, {"xp", "x", "p"}});
    // x, index 0, only leads into the p-q cycle, so the cycle is reported from p, index 1, its
    // least index.
    EXPECT_EQ(byVertices(late, unbounded), (Cycles{{"p", "q", "p"}}));
    EXPECT_EQ(byRecords(late, unbounded), (Cycles{{"pq", "qp"}}));
}

TEST(CycleSearch, ParallelRecordsAreWalkedSeparately) {
    const Store store = build({"a", "b"}, {{"ab1", "a", "b"}, {"ab2", "a", "b"}, {"ba", "b", "a"}});
    // ab1 and ab2 make two cycles; in the vertex form they cannot be told apart, both reading {a,
    // b, a}.
    EXPECT_EQ(byVertices(store, unbounded), (Cycles{{"a", "b", "a"}, {"a", "b", "a"}}));
    EXPECT_EQ(byRecords(store, unbounded), (Cycles{{"ab1", "ba"}, {"ab2", "ba"}}));
    // Records come back whole, in walking order.
    const auto cycles = store.detectCyclesAsEdges(unbounded);
    // A Record holds vertex indices u and v, with the edge identifier as weight; edgeOf recovers
    // the full Edge. The second record, ba, runs from index 1 back to 0.
    EXPECT_EQ(cycles[0][0], Store::Record(0, 1, EdgeId("ab1")));
    EXPECT_EQ(store.edgeOf(cycles[0][0]), Edge(EdgeId("ab1"), NodeId("a"), NodeId("b")));
    EXPECT_EQ(cycles[0][1].u, 1);
    EXPECT_EQ(cycles[0][1].v, 0);
}

namespace {

// A random store of up to 8 vertices (now and then two with the same identifier) and records
// between any two of them, self-loops and parallel records included.
Store randomStore(std::mt19937& random) {
    // below(n) draws an integer in [0, n), so 1 + below(8) gives 1 to 8 vertices.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Store store;
    const int vertices = 1 + below(8);
    for (int k = 0; k < vertices; ++k)
        store = std::move(store).addVertex(NodeId(std::string(1, static_cast<char>('a' + (below(10) == 0 ? 0 : k)))));
    // Between zero and three times the vertex count records, joining vertices chosen by index, so
    // self-loops and parallel records occur.
    const int records = below(vertices * 3 + 1);
    for (int k = 0; k < records; ++k) {
        const int u = below(vertices);
        const int v = below(vertices);
        store = std::move(store).addLine(u, v, Edge(EdgeId("e" + std::to_string(k)), store[u], store[v]));
    }
    return store;
}

} // namespace

TEST(CycleSearch, ListingMatchesTheUnboundedBreadthFirstSearch) {
    // A fixed seed keeps the 3000 random stores the same on every run.
    std::mt19937 random(20261212);
    std::size_t withCycles = 0;
    for (int round = 0; round < 3000; ++round) {
        const Store store = randomStore(random);
        const auto expected = store.detectCyclesAsEdges(unbounded);
        const auto listing = store.listCycles();
        ASSERT_TRUE(listing.complete);
        ASSERT_EQ(listing.cycles, expected) << store.description();
        withCycles += expected.empty() ? 0 : 1;

        // Cut short, the listing holds that many of the cycles, in the same relative order.
        for (std::size_t limit : {std::size_t{0}, std::size_t{1}, expected.size() / 2, expected.size()}) {
            const auto part = store.listCycles(limit);
            ASSERT_EQ(part.cycles.size(), std::min(limit, expected.size()));
            EXPECT_EQ(part.complete, limit >= expected.size());
            auto next = expected.begin();
            for (const auto& cycle : part.cycles) {
                // Searching on from just past the previous match checks that the partial listing
                // is a subsequence of the full one, in its order.
                next = std::find(next, expected.end(), cycle);
                ASSERT_NE(next, expected.end()) << store.description();
                ++next;
            }
        }
    }
    EXPECT_GT(withCycles, 1000u); // the sample is not dominated by acyclic stores
}

TEST(CycleSearch, ListingStopsAtItsLimit) {
    // Every ordered pair of four vertices joined: 20 cycles, the 2-cycles first.
    Store store = build({"a", "b", "c", "d"}, {});
    // Every ordered pair of distinct vertices gives 6 two-cycles, 8 three-cycles and 6
    // four-cycles, 20 in all. Each edge id joins the two vertex ids, as in ab.
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            if (u != v)
                store = std::move(store).addLine(u, v, Edge(EdgeId(store[u].id + store[v].id), store[u], store[v]));
    EXPECT_EQ(store.listCycles().cycles.size(), 20u);
    // The first five met from a, walking records in list order, then shortest first.
    const auto five = store.listCycles(5);
    // From a, the walk meets {ab,ba}, {ab,bc,ca}, {ab,bc,cd,da}, {ab,bd,da} and {ab,bd,dc,ca} in
    // that order. Sorted shortest first, these give the list below, so the limit cuts the walk
    // before the sort.
    EXPECT_FALSE(five.complete);
    EXPECT_EQ(recordIds(five.cycles), (Cycles{{"ab", "ba"},
                             {"ab", "bc", "ca"},
                             {"ab", "bd", "da"},
                             {"ab", "bc", "cd", "da"},
                             {"ab", "bd", "dc", "ca"}}));
    EXPECT_TRUE(store.listCycles(20).complete);
    // An empty store has no cycles, so a limit of 0 already covers them all.
    EXPECT_TRUE(Store().listCycles(0).complete);
}

TEST(CycleSearch, ListingWalksDeepRingsWithoutRecursion) {
    // A ring of 100,000 records is one cycle as long as the store, so the listing must follow a
    // path of that depth.
    constexpr int n = 100'000;
    Store ring;
    for (int k = 0; k < n; ++k)
        ring = std::move(ring).addVertex(NodeId("n" + std::to_string(k)));
    for (int k = 0; k < n; ++k)
        ring = std::move(ring).addLine(k, (k + 1) % n, Edge(EdgeId("e" + std::to_string(k)), ring[k], ring[(k + 1) % n]));
    const auto listing = ring.listCycles();
    ASSERT_EQ(listing.cycles.size(), 1u);
    EXPECT_EQ(listing.cycles[0].size(), static_cast<std::size_t>(n));
    // The cycle starts at n0, the least index, so e99999, which closes n99999 back to n0, comes
    // last.
    EXPECT_EQ(listing.cycles[0].back().weight, EdgeId("e99999"));
}
