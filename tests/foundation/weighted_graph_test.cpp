#include "foundation/weighted_graph.hpp"
#include "support/failing_allocations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <unordered_set>

using namespace zgraph;

namespace {

using Store = WeightedGraph<Node_>;
using Record = Store::Record;

Edge edge(const char* id, const char* from, const char* to) {
    return Edge(EdgeId(id), NodeId(from), NodeId(to));
}

Store withVertices(std::initializer_list<const char*> ids) {
    Store store;
    for (const char* id : ids)
        store = std::move(store).addVertex(NodeId(id));
    return store;
}

// Adds a record between two named vertices, carrying an edge of the given id.
Store line(Store store, const char* id, const char* from, const char* to) {
    return std::move(store).addLine(NodeId(from), NodeId(to), edge(id, from, to));
}

std::vector<std::string> ids(const std::vector<NodeId>& vertices) {
    std::vector<std::string> out;
    for (const auto& v : vertices)
        out.push_back(v.id);
    return out;
}

} // namespace

TEST(WeightedEdge, RecordBasics) {
    const Record r(0, 2, edge("e1", "a", "c"));
    EXPECT_EQ(r.description(), "0 e1> 2");
    const Record back = r.reversed();
    EXPECT_EQ(back.u, 2);
    EXPECT_EQ(back.v, 0);
    EXPECT_EQ(back.weight, r.weight);
    EXPECT_NE(back, r);
    EXPECT_EQ(r, Record(0, 2, edge("e1", "a", "c")));
    EXPECT_NE(std::hash<Record>{}(r), std::hash<Record>{}(back));
    // An end that no vertex index can be stays one, rather than wrapping onto a vertex.
    const Record far(std::int64_t{1} << 32, -7, edge("e2", "a", "c"));
    EXPECT_EQ(far.u, -1);
    EXPECT_EQ(far.v, -1);
    EXPECT_EQ(Store().addVertex(NodeId("a")).addLine(Record(0, std::int64_t{1} << 32, edge("e3", "a", "a"))).edgeCount(), 0);
    static_assert(WeightedEdgeProtocol<Record>);
    static_assert(!std::totally_ordered<Record>, "BaseEdge has no order, so neither have its records");

    // With an ordered weight, records order by weight alone.
    using Numbered = WeightedEdge<int>;
    EXPECT_LT(Numbered(9, 9, 1), Numbered(0, 0, 2));
    EXPECT_FALSE(Numbered(0, 1, 5) < Numbered(3, 4, 5));
    EXPECT_LE(Numbered(0, 1, 5), Numbered(3, 4, 5));
    EXPECT_GE(Numbered(0, 1, 5), Numbered(3, 4, 5));
    EXPECT_GT(Numbered(0, 0, 3), Numbered(9, 9, 2));
    EXPECT_NE(Numbered(0, 1, 5), Numbered(3, 4, 5));
    EXPECT_EQ(Numbered(0, 1, 5).description(), "0 5> 1");
}

TEST(WeightedGraph, EmptyStore) {
    const Store store;
    EXPECT_EQ(store.vertexCount(), 0);
    EXPECT_EQ(store.edgeCount(), 0);
    EXPECT_TRUE(store.edgeList().empty());
    EXPECT_FALSE(store.indexOfVertex(NodeId("a")));
    EXPECT_FALSE(store.get(EdgeId("e")));
    EXPECT_EQ(store.description(), "");
    EXPECT_EQ(store.begin(), store.end());
}

TEST(WeightedGraph, RemovingAVertexRenumbersTheRest) {
    Store store = withVertices({"a", "b", "c"});
    store = line(store, "ac", "a", "c");
    store = line(store, "bc", "b", "c");
    store = line(store, "ca", "c", "a");
    store = line(store, "cb", "c", "b");

    const Store removed = store.removeVertexAtIndex(1);
    EXPECT_EQ(ids(removed.vertices()), (std::vector<std::string>{"a", "c"}));
    ASSERT_EQ(removed.edgesForIndex(0).size(), 1u);
    EXPECT_EQ(removed.edgesForIndex(0)[0], Record(0, 1, edge("ac", "a", "c")));
    ASSERT_EQ(removed.edgesForIndex(1).size(), 1u);
    EXPECT_EQ(removed.edgesForIndex(1)[0], Record(1, 0, edge("ca", "c", "a")));
    EXPECT_EQ(removed.edgeCount(), 2);
    EXPECT_FALSE(removed.get(EdgeId("bc")));
    EXPECT_FALSE(removed.get(EdgeId("cb")));
    EXPECT_EQ(removed.get(EdgeId("ca")), edge("ca", "c", "a"));
    EXPECT_EQ(removed.indexOfVertex(NodeId("c")), 1);
    EXPECT_FALSE(removed.has(NodeId("b")));

    // The receiver of a `const&` edit is untouched.
    EXPECT_EQ(store.vertexCount(), 3);
    EXPECT_EQ(store.edgeCount(), 4);

    // Removing the last vertex renumbers nothing; removing vertex 0 lowers everything.
    const Store withoutLast = store.removeVertex(NodeId("c"));
    EXPECT_EQ(ids(withoutLast.vertices()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(withoutLast.edgeCount(), 0);
    const Store withoutFirst = store.removeVertexAtIndex(0);
    EXPECT_EQ(withoutFirst.edgesForIndex(0), (std::vector<Record>{Record(0, 1, edge("bc", "b", "c"))}));
    EXPECT_EQ(withoutFirst.edgesForIndex(1), (std::vector<Record>{Record(1, 0, edge("cb", "c", "b"))}));
    // An unknown vertex or index leaves the store as it was.
    EXPECT_EQ(store.removeVertex(NodeId("zz")), store);
    EXPECT_EQ(store.removeVertexAtIndex(7), store);
    EXPECT_EQ(store.removeVertexAtIndex(-1), store);
}

TEST(WeightedGraph, DuplicateVerticesAnswerWithTheFirst) {
    Store store = withVertices({"a", "x", "a"});
    EXPECT_EQ(store.vertexCount(), 3);
    EXPECT_EQ(store.indexOfVertex(NodeId("a")), 0);
    store = line(store, "xa", "x", "a"); // the first "a"
    EXPECT_EQ(store.edgesForIndex(1)[0].v, 0);
    store = std::move(store).removeVertex(NodeId("a"));
    EXPECT_EQ(ids(store.vertices()), (std::vector<std::string>{"x", "a"}));
    EXPECT_EQ(store.indexOfVertex(NodeId("a")), 1);
    EXPECT_EQ(store.edgeCount(), 0);
    store = std::move(store).removeVertex(NodeId("a"));
    EXPECT_FALSE(store.has(NodeId("a")));
}

// The in-place appends copy their argument into the list it may come from: while the list grows
// and moves, the new entry and the index must still hold the right text (the sanitizers catch a
// read of the old storage). Texts longer than a short string keeps inline.
TEST(WeightedGraph, AppendingAnEntryOfTheStoreItselfCopiesItBeforeTheListMoves) {
    Store store = withVertices({"a-vertex-with-a-long-name"});
    for (int k = 0; k < 40; ++k)
        store.appendVertex(store.vertices().front()); // duplicates answer with the first
    EXPECT_EQ(store.vertexCount(), 41);
    EXPECT_EQ(store.vertices().back().id, "a-vertex-with-a-long-name");
    EXPECT_EQ(store.indexOfVertex(NodeId("a-vertex-with-a-long-name")), 0);

    store.appendLine(0, 1, edge("an-edge-with-a-long-enough-id", "a-vertex-with-a-long-name", "a-vertex-with-a-long-name"));
    for (int k = 0; k < 40; ++k)
        store.appendLine(0, 1, store.edges()[0].front().weight);
    EXPECT_EQ(store.edgeCount(), 41);
    EXPECT_EQ(store.edges()[0].back().weight.id.id, "an-edge-with-a-long-enough-id");
    ASSERT_TRUE(store.get(EdgeId("an-edge-with-a-long-enough-id")));
    EXPECT_EQ(store.get(EdgeId("an-edge-with-a-long-enough-id"))->from.id, "a-vertex-with-a-long-name");
}

TEST(WeightedGraph, ParallelRecordsAndSelfLoops) {
    Store store = withVertices({"a", "b"});
    const Edge e = edge("e", "a", "b");
    store = std::move(store).addLine(0, 1, e).addLine(0, 1, e);
    EXPECT_EQ(store.edgeCount(), 2);
    EXPECT_EQ(ids(store.neighborsForIndex(0)), (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(store.weights(0, 1).size(), 2u);
    EXPECT_EQ(store.removeLine(Record(0, 1, e)).edgeCount(), 1);
    EXPECT_EQ(store.removeAllLines(0, 1, false).edgeCount(), 0);
    // A record that is not there, or whose ends are no vertices, changes nothing.
    EXPECT_EQ(store.removeLine(Record(1, 0, e)), store);
    EXPECT_EQ(store.addLine(0, 5, e), store);
    EXPECT_EQ(store.addLine(-1, 0, e), store);
    EXPECT_EQ(store.addLine(NodeId("a"), NodeId("zz"), e), store);

    Store loops = withVertices({"a", "b"});
    loops = line(loops, "aa", "a", "a");
    loops = line(loops, "ab", "a", "b");
    EXPECT_EQ(loops.outdegreeOfVertex(0), 2);
    EXPECT_EQ(loops.indegreeOfVertex(0), 1);
    EXPECT_EQ(loops.indegreeOfVertex(1), 1);
    EXPECT_EQ(loops.outdegreeOfVertex(9), 0);
    loops = std::move(loops).removeVertex(NodeId("a"));
    EXPECT_EQ(loops.edgeCount(), 0);
    EXPECT_FALSE(loops.get(EdgeId("aa")));
}

TEST(WeightedGraph, RemovingAllLinesOneWayOrBoth) {
    Store store = withVertices({"a", "b", "c"});
    store = line(store, "ab1", "a", "b");
    store = line(store, "ac", "a", "c");
    store = line(store, "ab2", "a", "b");
    store = line(store, "ba", "b", "a");
    const Store oneWay = store.removeAllLines(NodeId("a"), NodeId("b"), false);
    EXPECT_EQ(oneWay.getEdges(), (std::vector<Edge>{edge("ac", "a", "c"), edge("ba", "b", "a")}));
    EXPECT_EQ(oneWay.get(EdgeId("ac")), edge("ac", "a", "c"));
    const Store bothWays = store.removeAllLines(NodeId("a"), NodeId("b"), true);
    EXPECT_EQ(bothWays.getEdges(), (std::vector<Edge>{edge("ac", "a", "c")}));
    EXPECT_EQ(store.removeAllLines(NodeId("a"), NodeId("zz"), true), store);
}

TEST(WeightedGraph, LookupsBetweenVertices) {
    Store store = withVertices({"a", "b", "c"});
    store = line(store, "ab", "a", "b");
    // Absent vertex: absent; two vertices without records: an empty list.
    EXPECT_FALSE(store.getEdges(NodeId("a"), NodeId("zz")));
    ASSERT_TRUE(store.getEdges(NodeId("a"), NodeId("c")));
    EXPECT_TRUE(store.getEdges(NodeId("a"), NodeId("c"))->empty());
    EXPECT_TRUE(store.weights(NodeId("a"), NodeId("zz")).empty());
    EXPECT_EQ(store.weights(NodeId("a"), NodeId("b")), (std::vector<Edge>{edge("ab", "a", "b")}));

    EXPECT_TRUE(store.edgeExists(NodeId("a"), NodeId("b")));
    EXPECT_FALSE(store.edgeExists(NodeId("b"), NodeId("a")));
    EXPECT_FALSE(store.edgeExists(NodeId("a"), NodeId("zz")));
    EXPECT_TRUE(store.edgeExists(0, 1));
    EXPECT_TRUE(store.edgeExists(0, 1, edge("ab", "a", "b")));
    EXPECT_FALSE(store.edgeExists(0, 1, edge("ab", "a", "c")));
    EXPECT_TRUE(store.edgeExists(NodeId("a"), NodeId("b"), edge("ab", "a", "b")));
    EXPECT_FALSE(store.edgeExists(5, 1));

    EXPECT_FALSE(store.edgesForVertex(NodeId("zz")));
    EXPECT_EQ(store.edgesForVertex(NodeId("a"))->size(), 1u);
    EXPECT_FALSE(store.neighborsForVertex(NodeId("zz")));
    EXPECT_EQ(ids(*store.neighborsForVertex(NodeId("a"))), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(store.edgesForIndex(-3).empty());
    EXPECT_EQ(store[2].id, "c");
    EXPECT_THROW((void)store.vertexAtIndex(3), std::out_of_range);
    EXPECT_THROW((void)store.vertexAtIndex(-1), std::out_of_range);

    std::vector<std::string> iterated;
    for (const auto& v : store)
        iterated.push_back(v.id);
    EXPECT_EQ(iterated, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(store.size(), 3u);
    EXPECT_EQ(store.description(), "a -> [(b, ab)]\nb -> []\nc -> []\n");
}

TEST(WeightedGraph, EdgeIdLookupFindsTheFirstInListOrder) {
    Store store = withVertices({"a", "b", "c"});
    store = line(store, "same", "b", "c");
    store = line(store, "same", "a", "b"); // earlier in list order, though added later
    EXPECT_EQ(store.get(EdgeId("same")), edge("same", "a", "b"));
    store = std::move(store).removeEdge(EdgeId("same"));
    EXPECT_EQ(store.get(EdgeId("same")), edge("same", "b", "c"));
    store = std::move(store).removeEdge(EdgeId("same"));
    EXPECT_FALSE(store.get(EdgeId("same")));
    EXPECT_EQ(store.edgeCount(), 0);
    EXPECT_EQ(store.removeEdge(EdgeId("same")), store);
}

TEST(WeightedGraph, EqualityAndHashFollowTheLists) {
    Store a = line(withVertices({"a", "b"}), "e", "a", "b");
    Store b = line(withVertices({"a", "b"}), "e", "a", "b");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Store>{}(a), std::hash<Store>{}(b));
    EXPECT_NE(a, line(withVertices({"b", "a"}), "e", "a", "b"));
    // The same content reached by different edits is the same value.
    Store c = line(line(withVertices({"a", "b"}), "x", "b", "a"), "e", "a", "b");
    c = std::move(c).removeEdge(EdgeId("x"));
    EXPECT_EQ(a, c);
    EXPECT_EQ(std::hash<Store>{}(a), std::hash<Store>{}(c));
}

// Random edits against a plain model of the lists: the id indexes must answer exactly what a
// linear search of the lists answers, duplicates and renumbering included.
TEST(WeightedGraph, IndexesAgreeWithLinearSearchUnderRandomEdits) {
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> names{"a", "b", "c", "d", "e", "f"};
    const std::vector<std::string> edgeNames{"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7"};

    for (int round = 0; round < 30; ++round) {
        Store store;
        for (int step = 0; step < 200; ++step) {
            int what = pick(11);
            if (what < 3 || store.vertexCount() == 0) {
                store = std::move(store).addVertex(NodeId(names[static_cast<std::size_t>(pick(6))]));
            } else if (what < 7) {
                auto u = pick(static_cast<int>(store.vertexCount()));
                auto v = pick(static_cast<int>(store.vertexCount()));
                const Edge e{EdgeId(edgeNames[static_cast<std::size_t>(pick(8))]), store[u], store[v]};
                store = std::move(store).addLine(u, v, e);
            } else if (what == 7) {
                store = std::move(store).removeEdge(EdgeId(edgeNames[static_cast<std::size_t>(pick(8))]));
            } else if (what == 8) {
                auto u = pick(static_cast<int>(store.vertexCount()));
                auto v = pick(static_cast<int>(store.vertexCount()));
                store = std::move(store).removeAllLines(u, v, pick(2) == 1);
            } else if (what == 9) {
                store = std::move(store).removeVertexAtIndex(pick(static_cast<int>(store.vertexCount())));
            } else {
                // Several at once is the same as one by one; an unknown vertex is passed over.
                std::vector<NodeId> gone{NodeId("unknown")};
                for (const auto& name : names)
                    if (pick(3) == 0)
                        gone.push_back(NodeId(name));
                Store oneByOne = store;
                for (const auto& vertex : gone)
                    oneByOne = std::move(oneByOne).removeVertex(vertex);
                // By indices, shuffled and one listed twice, the removal also names the records
                // that went, as edgeIdsAt named them before.
                Store byIndices = store;
                std::vector<std::int64_t> at = store.indexOfEach(gone);
                for (std::size_t k = 0; k < gone.size(); ++k)
                    ASSERT_EQ(at[k], store.indexOfVertex(gone[k]).value_or(-1)) << gone[k].id;
                at.push_back(at[static_cast<std::size_t>(pick(static_cast<int>(at.size())))]);
                std::shuffle(at.begin(), at.end(), random);
                const std::vector<EdgeId> records = store.edgeIdsAt(gone);
                ASSERT_EQ(byIndices.removeVerticesAt(at), records);
                Store byIds = std::move(store).removeVertices(gone);
                ASSERT_EQ(byIds, oneByOne);
                ASSERT_EQ(byIndices, oneByOne);
                // Either goes on, so the checks below see the indexes both leave.
                store = pick(2) == 0 ? std::move(byIds) : std::move(byIndices);
            }

            std::int64_t records = 0;
            for (std::size_t u = 0; u < store.edges().size(); ++u)
                for (const auto& r : store.edges()[u]) {
                    ++records;
                    ASSERT_EQ(r.u, static_cast<std::int64_t>(u));
                    ASSERT_TRUE(r.v >= 0 && r.v < store.vertexCount());
                    // Records keep pointing at the vertices their edge names.
                    ASSERT_EQ(store[r.u], r.weight.from);
                    ASSERT_EQ(store[r.v], r.weight.to);
                }
            ASSERT_EQ(store.edgeCount(), records);
            for (const auto& name : names) {
                std::optional<std::int64_t> first;
                for (std::int64_t i = 0; i < store.vertexCount() && !first; ++i)
                    if (store[i].id == name)
                        first = i;
                ASSERT_EQ(store.indexOfVertex(NodeId(name)), first) << name;
                ASSERT_EQ(store.has(NodeId(name)), first.has_value()) << name;
            }
            for (std::int64_t i = 0; i < store.vertexCount(); ++i)
                ASSERT_TRUE(store.has(store[i])) << i;
            for (const auto& name : edgeNames) {
                std::optional<Edge> first;
                for (const auto& r : store.edgeList())
                    if (r.weight.id.id == name) {
                        first = r.weight;
                        break;
                    }
                ASSERT_EQ(store.get(EdgeId(name)), first) << name;
                ASSERT_EQ(store.findRecord(EdgeId(name)) != nullptr, first.has_value()) << name;
            }
            // Every id once, at its first record.
            std::size_t visited = 0;
            store.forEachEdgeId([&](const EdgeId& id, std::int64_t u, std::int64_t pos) {
                ++visited;
                const auto& list = store.edges()[static_cast<std::size_t>(u)];
                ASSERT_LT(static_cast<std::size_t>(pos), list.size());
                ASSERT_EQ(list[static_cast<std::size_t>(pos)].weight, store.get(id)) << id.id;
                ASSERT_NE(store.findRecord(id), nullptr) << id.id;
            });
            std::unordered_set<std::string> distinct;
            for (const auto& r : store.edgeList())
                distinct.insert(r.weight.id.id);
            ASSERT_EQ(visited, distinct.size());
        }
    }
}

TEST(WeightedGraph, VertexLookupsFindCanonicallyEqualIdsOnly) {
    // The decomposed spelling is canonically the composed vertex; a vertex the store lacks is not
    // found, however close its text.
    const Store store = withVertices({"x", "caf\u00e9", "y"});
    auto found = [&](const char* id) { return store.has(NodeId(id)); };
    EXPECT_TRUE(found("x"));
    EXPECT_TRUE(found("cafe\u0301"));
    EXPECT_TRUE(found("x"));
    EXPECT_FALSE(found("z"));
    EXPECT_TRUE(found("caf\u00e9"));
    EXPECT_TRUE(found("y"));
    EXPECT_FALSE(found("x "));
}

// Moving many edges at once must leave the lists and the id index as removing each edge by id and
// adding its new record one after the other does: with distinct ids (the one-pass form) and with
// an id listed twice, an id the store holds twice or lacks, or an end outside the store.
TEST(WeightedGraph, MovingEdgesAtOnceEqualsOneByOne) {
    std::mt19937 random(20261213);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> edgeNames{"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"};
    const int vertices = 5;

    for (int round = 0; round < 300; ++round) {
        Store store = withVertices({"a", "b", "c", "d", "e"});
        const bool duplicates = round % 4 == 0;
        std::vector<std::string> placed;
        for (const auto& name : edgeNames) {
            if (pick(4) == 0)
                continue;
            for (int copies = duplicates && pick(3) == 0 ? 2 : 1; copies > 0; --copies) {
                const auto u = pick(vertices);
                const auto v = pick(vertices);
                store = std::move(store).addLine(u, v, Edge(EdgeId(name), store[u], store[v]));
            }
            placed.push_back(name);
        }
        if (placed.empty())
            continue;
        std::vector<Record> moves;
        for (int k = pick(static_cast<int>(placed.size())) + 1; k > 0; --k) {
            const auto& name = pick(8) == 0
                                   ? edgeNames[static_cast<std::size_t>(pick(10))]
                                   : placed[static_cast<std::size_t>(pick(static_cast<int>(placed.size())))];
            const auto u = pick(vertices);
            const auto v = round % 10 == 1 && k == 1 ? vertices : pick(vertices);
            moves.emplace_back(u, v, Edge(EdgeId(name), store[u], v < vertices ? store[v] : NodeId("out")));
        }
        if (round % 3 != 0) { // distinct ids, for the one-pass form
            std::unordered_set<std::string> seen;
            std::erase_if(moves, [&](const Record& r) { return !seen.insert(r.weight.id.id).second; });
        }

        Store oneByOne = store;
        for (const auto& move : moves)
            oneByOne = std::move(oneByOne).removeEdge(move.weight.id).addLine(move);
        Store atOnce = std::move(store).moveEdges(moves);
        ASSERT_EQ(atOnce, oneByOne) << "round " << round;
        ASSERT_EQ(atOnce.edgeCount(), oneByOne.edgeCount());
        // The index: the first record of each id, and how many there are (removing them all).
        for (const auto& name : edgeNames) {
            const EdgeId id(name);
            for (int left = 3; left > 0; --left) {
                ASSERT_EQ(atOnce.get(id), oneByOne.get(id)) << "round " << round << ", " << name;
                atOnce = std::move(atOnce).removeEdge(id);
                oneByOne = std::move(oneByOne).removeEdge(id);
                ASSERT_EQ(atOnce, oneByOne);
            }
        }
    }
}

// ---- Failing allocations ----

namespace {

// Long ids, so that copying one allocates.
std::string vertexName(int k) { return "a-vertex-of-a-long-name-" + std::to_string(k); }
std::string edgeName(int k) { return "an-edge-of-a-long-name-" + std::to_string(k); }

// 24 vertex ids and 24 edge ids, as many as the id tables take before they grow; a vertex and an
// edge id twice.
Store crowded() {
    Store store;
    for (int k = 0; k < 24; ++k)
        store.appendVertex(NodeId(vertexName(k)));
    store.appendVertex(NodeId(vertexName(0)));
    for (int k = 0; k < 24; ++k) {
        const int from = (k * 7) % 24;
        const int to = (k * 5 + 3) % 24;
        store.appendLine(from, to, Edge(EdgeId(edgeName(k)), store[from], store[to]));
    }
    store.appendLine(20, 1, Edge(EdgeId(edgeName(3)), store[20], store[1]));
    return store;
}

// Everything the store answers: its lists, the first vertex and record of each id, and the ids in
// forEachEdgeId's order.
std::string answers(const Store& store) {
    std::string out = store.description() + std::to_string(store.edgeCount()) + "\n";
    for (int k = 0; k < 26; ++k) {
        out += std::to_string(store.indexOfVertex(NodeId(vertexName(k))).value_or(-1)) + " ";
        const Record* record = store.findRecord(EdgeId(edgeName(k)));
        out += record ? record->description() + "\n" : "none\n";
    }
    store.forEachEdgeId([&](const EdgeId& id, std::int64_t u, std::int64_t pos) {
        out += std::string(id.id) + "@" + std::to_string(u) + "." + std::to_string(pos) + " ";
    });
    return out;
}

Edge crowdedEdge(const Store& store, int k, std::int64_t from, std::int64_t to) {
    return Edge(EdgeId(edgeName(k)), store[from], store[to]);
}

} // namespace

// Each change, with the allocation it makes failing at each point in turn, either completes or
// leaves the store answering as before.
TEST(WeightedGraph, ChangesThatFailToAllocateLeaveTheStoreAsItWas) {
    // Edge 1 and another re-ended at once: the same edge twice takes the one-by-one way.
    const auto movingEdge1And = [](int other) {
        return [other](Store& s) {
            std::vector<Record> moves{Record(1, 2, crowdedEdge(s, 1, 1, 2)),
                                      Record(5, 0, crowdedEdge(s, other, 5, 0))};
            s = std::move(s).moveEdges(std::move(moves));
        };
    };
    const std::vector<std::pair<const char*, std::function<void(Store&)>>> changes{
        {"appendVertex, new", [](Store& s) { s.appendVertex(NodeId(vertexName(24))); }},
        {"appendVertex, again", [](Store& s) { s.appendVertex(s.vertices()[5]); }},
        {"addVertex", [](Store& s) { s = std::move(s).addVertex(NodeId(vertexName(25))); }},
        {"appendLine, new id", [](Store& s) { s.appendLine(2, 3, crowdedEdge(s, 24, 2, 3)); }},
        {"appendLine, id again", [](Store& s) { s.appendLine(0, 9, crowdedEdge(s, 9, 0, 9)); }},
        {"addLine", [](Store& s) { s = std::move(s).addLine(s[4], s[4], crowdedEdge(s, 25, 4, 4)); }},
        {"removeLine", [](Store& s) { s = std::move(s).removeLine(s.edges()[7].front()); }},
        {"removeEdge, once", [](Store& s) { s = std::move(s).removeEdge(EdgeId(edgeName(10))); }},
        {"removeEdge, twice", [](Store& s) { s = std::move(s).removeEdge(EdgeId(edgeName(3))); }},
        {"removeAllLines", [](Store& s) { s = std::move(s).removeAllLines(7, 8, true); }},
        {"moveEdges, distinct", movingEdge1And(11)},
        {"moveEdges, one by one", movingEdge1And(1)},
        {"removeVertexAtIndex", [](Store& s) { s = std::move(s).removeVertexAtIndex(3); }},
        {"removeVertex, first of two",
         [](Store& s) { s = std::move(s).removeVertex(NodeId(vertexName(0))); }},
        {"removeVertices",
         [](Store& s) { s = std::move(s).removeVertices({NodeId(vertexName(20)), NodeId(vertexName(1))}); }},
        {"removeVerticesAt", [](Store& s) { (void)s.removeVerticesAt({9, 2, 24}); }},
        {"copy assignment",
         [](Store& s) {
             static const Store other = withVertices({"a", "b"});
             s = other;
         }},
    };
    for (const auto& [name, change] : changes) {
        Store expected = crowded();
        change(expected);
        const std::string before = answers(crowded());
        const std::string after = answers(expected);
        ASSERT_NE(before, after) << name;
        for (long k = 0;; ++k) {
            Store store = crowded();
            bool failed = false;
            try {
                const test_support::FailingAllocations failing(k);
                change(store);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            ASSERT_EQ(answers(store), failed ? before : after) << name << ", allocation " << k;
            if (!failed)
                break;
        }
    }
}

// What the graph document undoes when a later part of an edit fails: each append, undone without
// an allocation, leaves the store answering as before.
TEST(WeightedGraph, UndoingAnAppendAllocatesNothing) {
    const auto undoLine = [](std::int64_t from) { return [from](Store& s) { s.eraseLastLine(from); }; };
    const auto undoVertex = [](Store& s) { s.eraseLastVertex(); };
    struct Case {
        const char* name;
        std::function<void(Store&)> append;
        std::function<void(Store&)> undo;
    };
    const std::vector<Case> cases{
        {"new vertex", [](Store& s) { s.appendVertex(NodeId(vertexName(24))); }, undoVertex},
        {"vertex again", [](Store& s) { s.appendVertex(s.vertices()[3]); }, undoVertex},
        {"new edge id", [](Store& s) { s.appendLine(6, 1, crowdedEdge(s, 24, 6, 1)); }, undoLine(6)},
        {"new edge id, first of its list", [](Store& s) { s.appendLine(24, 1, crowdedEdge(s, 24, 24, 1)); },
         undoLine(24)},
        {"edge id again, after its first", [](Store& s) { s.appendLine(23, 2, crowdedEdge(s, 4, 23, 2)); },
         undoLine(23)},
        {"edge id again, before its first", [](Store& s) { s.appendLine(0, 2, crowdedEdge(s, 23, 0, 2)); },
         undoLine(0)},
    };
    for (const auto& [name, append, undo] : cases) {
        Store store = crowded();
        const std::string before = answers(store);
        append(store);
        ASSERT_NE(answers(store), before) << name;
        {
            const test_support::FailingAllocations failing(0);
            undo(store);
        }
        EXPECT_EQ(answers(store), before) << name;
    }
}
