#include "foundation/weighted_graph.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace zgraph;

namespace {

using Store = WeightedGraph<Node_>;
using Cycles = std::vector<std::vector<std::string>>;

struct Line {
    const char* id;
    const char* from;
    const char* to;
};

Store build(std::initializer_list<const char*> vertices, std::initializer_list<Line> lines) {
    Store store;
    for (const char* v : vertices)
        store = std::move(store).addVertex(NodeId(v));
    for (const auto& l : lines)
        store = std::move(store).addLine(NodeId(l.from), NodeId(l.to),
                                         Edge(EdgeId(l.id), NodeId(l.from), NodeId(l.to)));
    return store;
}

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

Cycles byRecords(const Store& store, std::int64_t bound) {
    Cycles out;
    for (const auto& cycle : store.detectCyclesAsEdges(bound)) {
        std::vector<std::string> texts;
        for (const auto& r : cycle)
            texts.push_back(r.weight.id.id);
        out.push_back(texts);
    }
    return out;
}

constexpr std::int64_t unbounded = std::numeric_limits<std::int64_t>::max();

} // namespace

TEST(CycleSearch, BoundsCountVerticesInOneFormAndRecordsInTheOther) {
    // A self-loop on b, a two-cycle a<->b and a three-cycle a->b->c->a.
    const Store store =
        build({"a", "b", "c"},
              {{"bb", "b", "b"}, {"ab", "a", "b"}, {"ba", "b", "a"}, {"bc", "b", "c"}, {"ca", "c", "a"}});
    EXPECT_EQ(byVertices(store, 0), Cycles{});
    EXPECT_EQ(byRecords(store, 0), (Cycles{{"bb"}}));
    EXPECT_EQ(byVertices(store, 1), (Cycles{{"b", "b"}}));
    EXPECT_EQ(byRecords(store, 1), (Cycles{{"bb"}, {"ab", "ba"}}));
    EXPECT_EQ(byVertices(store, 2), (Cycles{{"b", "b"}, {"a", "b", "a"}}));
    EXPECT_EQ(byRecords(store, 2), (Cycles{{"bb"}, {"ab", "ba"}, {"ab", "bc", "ca"}}));
    EXPECT_EQ(byVertices(store, 3), (Cycles{{"b", "b"}, {"a", "b", "a"}, {"a", "b", "c", "a"}}));
    EXPECT_EQ(byVertices(store, unbounded), byVertices(store, 3));
    EXPECT_EQ(byRecords(store, unbounded), byRecords(store, 2));
    EXPECT_EQ(byVertices(store, -1), Cycles{});
    EXPECT_EQ(byRecords(store, -1), Cycles{});
    EXPECT_TRUE(Store().detectCycles(unbounded).empty());
    EXPECT_TRUE(Store().detectCyclesAsEdges(unbounded).empty());
}

TEST(CycleSearch, EachCycleStartsAtItsLeastIndexShortestFirst) {
    const Store store =
        build({"a", "b", "c"}, {{"ab", "a", "b"}, {"bc", "b", "c"}, {"ca", "c", "a"}, {"ac", "a", "c"}});
    EXPECT_EQ(byVertices(store, unbounded), (Cycles{{"a", "c", "a"}, {"a", "b", "c", "a"}}));
    EXPECT_EQ(byRecords(store, unbounded), (Cycles{{"ac", "ca"}, {"ab", "bc", "ca"}}));

    // A cycle through vertices 1 and 2 only is reported from 1.
    const Store late = build({"x", "p", "q"}, {{"pq", "p", "q"}, {"qp", "q", "p"}, {"xp", "x", "p"}});
    EXPECT_EQ(byVertices(late, unbounded), (Cycles{{"p", "q", "p"}}));
    EXPECT_EQ(byRecords(late, unbounded), (Cycles{{"pq", "qp"}}));
}

TEST(CycleSearch, ParallelRecordsAreWalkedSeparately) {
    const Store store = build({"a", "b"}, {{"ab1", "a", "b"}, {"ab2", "a", "b"}, {"ba", "b", "a"}});
    EXPECT_EQ(byVertices(store, unbounded), (Cycles{{"a", "b", "a"}, {"a", "b", "a"}}));
    EXPECT_EQ(byRecords(store, unbounded), (Cycles{{"ab1", "ba"}, {"ab2", "ba"}}));
    // Records come back whole, in walking order.
    const auto cycles = store.detectCyclesAsEdges(unbounded);
    EXPECT_EQ(cycles[0][0], Store::Record(0, 1, Edge(EdgeId("ab1"), NodeId("a"), NodeId("b"))));
    EXPECT_EQ(cycles[0][1].u, 1);
    EXPECT_EQ(cycles[0][1].v, 0);
}
