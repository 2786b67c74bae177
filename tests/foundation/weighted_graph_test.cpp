#include "foundation/weighted_graph.hpp"
#include "support/failing_allocations.hpp"
#include "support/invariants.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <unordered_set>

using namespace zgraph;
using zgraph::test_support::invariantsHold;

namespace {

// Appends the edge's record, with the key of its id as the graph document makes it.
template <typename Graph, typename Weight>
void appendEdge(Graph& graph, std::int64_t from, std::int64_t to, const Weight& edge) {
    graph.appendLine(from, to, edge, IdKey(edge.id));
}

using Store = WeightedGraph<Node_>;
using Record = Store::Record;
using Line = Store::Line;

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
    const Line r(0, 2, edge("e1", "a", "c"));
    EXPECT_EQ(r.description(), "0 e1> 2");
    const Line back = r.reversed();
    EXPECT_EQ(back.u, 2);
    EXPECT_EQ(back.v, 0);
    EXPECT_EQ(back.weight, r.weight);
    EXPECT_NE(back, r);
    EXPECT_EQ(r, Line(0, 2, edge("e1", "a", "c")));
    EXPECT_NE(std::hash<Line>{}(r), std::hash<Line>{}(back));
    // An end that no vertex index can be stays one, rather than wrapping onto a vertex.
    const Line far(std::int64_t{1} << 32, -7, edge("e2", "a", "c"));
    EXPECT_EQ(far.u, -1);
    EXPECT_EQ(far.v, -1);
    EXPECT_EQ(Store().addVertex(NodeId("a")).addLine(Line(0, std::int64_t{1} << 32, edge("e3", "a", "a"))).edgeCount(), 0);
    static_assert(WeightedEdgeProtocol<Line>);
    static_assert(!std::totally_ordered<Line>, "BaseEdge has no order, so neither have its lines");
    // The store's record of an edge is its ends' indices and its id.
    static_assert(WeightedEdgeProtocol<Record>);
    EXPECT_EQ(Record(0, 2, EdgeId("e1")).description(), "0 e1> 2");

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
    EXPECT_EQ(removed.edgesForIndex(0)[0], Record(0, 1, EdgeId("ac")));
    EXPECT_EQ(removed.edgeOf(removed.edgesForIndex(0)[0]), edge("ac", "a", "c"));
    ASSERT_EQ(removed.edgesForIndex(1).size(), 1u);
    EXPECT_EQ(removed.edgesForIndex(1)[0], Record(1, 0, EdgeId("ca")));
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
    EXPECT_EQ(withoutFirst.edgesForIndex(0), (std::vector<Record>{Record(0, 1, EdgeId("bc"))}));
    EXPECT_EQ(withoutFirst.edgesForIndex(1), (std::vector<Record>{Record(1, 0, EdgeId("cb"))}));
    EXPECT_EQ(withoutFirst.getEdges(), (std::vector<Edge>{edge("bc", "b", "c"), edge("cb", "c", "b")}));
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
        store.appendVertex(IdKey(store.vertices().front())); // duplicates answer with the first
    EXPECT_EQ(store.vertexCount(), 41);
    EXPECT_EQ(store.vertices().back().id, "a-vertex-with-a-long-name");
    EXPECT_EQ(store.indexOfVertex(NodeId("a-vertex-with-a-long-name")), 0);

    appendEdge(store, 0, 1, edge("an-edge-with-a-long-enough-id", "a-vertex-with-a-long-name", "a-vertex-with-a-long-name"));
    for (int k = 0; k < 40; ++k)
        appendEdge(store, 0, 1, store.edgeOf(store.edges()[0].front()));
    EXPECT_EQ(store.edgeCount(), 41);
    EXPECT_EQ(store.edges()[0].back().weight.id, "an-edge-with-a-long-enough-id");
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
    EXPECT_EQ(store.removeLine(Line(0, 1, e)).edgeCount(), 1);
    EXPECT_EQ(store.removeAllLines(0, 1, false).edgeCount(), 0);
    // A record that is not there, or whose ends are no vertices, changes nothing.
    EXPECT_EQ(store.removeLine(Line(1, 0, e)), store);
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
                ASSERT_TRUE(invariantsHold(byIds)) << "round " << round << ", step " << step;
                ASSERT_TRUE(invariantsHold(byIndices)) << "round " << round << ", step " << step;
                // Either goes on, so the checks below see the indexes both leave.
                store = pick(2) == 0 ? std::move(byIds) : std::move(byIndices);
            }

            ASSERT_TRUE(invariantsHold(store)) << "round " << round << ", step " << step;
            std::int64_t records = 0;
            for (std::size_t u = 0; u < store.edges().size(); ++u)
                for (const auto& r : store.edges()[u]) {
                    ++records;
                    ASSERT_EQ(r.u, static_cast<std::int64_t>(u));
                    ASSERT_TRUE(r.v >= 0 && r.v < store.vertexCount());
                    // Records keep pointing at the vertices their edge names.
                    ASSERT_EQ(store[r.u], store.fromOf(r));
                    ASSERT_EQ(store[r.v], store.toOf(r));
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
                    if (r.weight.id == name) {
                        first = store.edgeOf(r);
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
                ASSERT_EQ(store.edgeOf(list[static_cast<std::size_t>(pos)]), store.get(id)) << id.id;
                ASSERT_NE(store.findRecord(id), nullptr) << id.id;
            });
            std::unordered_set<std::string> distinct;
            for (const auto& r : store.edgeList())
                distinct.insert(r.weight.id);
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

// An edge keeps its ends as it gave them, in whatever spelling of its vertices' ids, through the
// edits that keep it; a move takes the ends the move gives.
TEST(WeightedGraph, EdgesKeepTheSpellingOfTheirEnds) {
    const char* nfc = "caf\u00e9";
    const char* nfd = "cafe\u0301";
    auto bytesOf = [](const std::optional<Edge>& e) {
        return e ? std::string(e->from.id) + ">" + std::string(e->to.id) : std::string("none");
    };
    Store store = withVertices({"x", nfc, "y"});
    store = std::move(store).addLine(1, 2, edge("spelled", nfd, "y")).addLine(2, 1, edge("plain", "y", nfc));
    EXPECT_EQ(bytesOf(store.get(EdgeId("spelled"))), std::string(nfd) + ">y");
    EXPECT_EQ(bytesOf(store.get(EdgeId("plain"))), std::string("y>") + nfc);
    EXPECT_EQ(std::string(store.getEdges()[0].from.id), nfd);
    EXPECT_EQ(std::string(store.weights(1, 2).front().from.id), nfd);
    // Equal ids are equal edges, so the store equals one whose edge names the vertex as it is.
    EXPECT_EQ(store, line(line(withVertices({"x", nfc, "y"}), "spelled", nfc, "y"), "plain", "y", nfc));
    EXPECT_TRUE(store.edgeExists(1, 2, edge("spelled", nfc, "y")));
    EXPECT_FALSE(store.edgeExists(1, 2, edge("spelled", "x", "y")));

    struct Case {
        const char* name;
        std::function<Store(Store)> change;
        std::string spelled; // the ends of "spelled" after the change
    };
    const std::vector<Case> cases{
        {"a vertex before it goes", [](Store s) { return std::move(s).removeVertex(NodeId("x")); }, std::string(nfd) + ">y"},
        {"an end goes", [](Store s) { return std::move(s).removeVertex(NodeId("y")); }, "none"},
        {"another edge goes", [](Store s) { return std::move(s).removeEdge(EdgeId("plain")); }, std::string(nfd) + ">y"},
        {"it goes", [](Store s) { return std::move(s).removeEdge(EdgeId("spelled")); }, "none"},
        {"it goes by its line", [&](Store s) { return std::move(s).removeLine(Line(1, 2, edge("spelled", nfc, "y"))); },
         "none"},
        {"moved to the same ends, spelled as the vertex",
         [&](Store s) {
             EXPECT_TRUE(s.moveRecord(Line(1, 2, edge("spelled", nfc, "y"))));
             return s;
         },
         std::string(nfc) + ">y"},
        {"moved to the same ends twice, spelled as the vertex, then otherwise",
         [&](Store s) {
             EXPECT_TRUE(s.moveRecord(Line(1, 2, edge("spelled", nfc, "y"))));
             EXPECT_TRUE(s.moveRecord(Line(1, 2, edge("spelled", nfd, "y"))));
             return s;
         },
         std::string(nfd) + ">y"},
        {"moved to other ends, spelled otherwise",
         [&](Store s) {
             EXPECT_TRUE(s.moveRecord(Line(0, 1, edge("spelled", "x", nfd))));
             return s;
         },
         std::string("x>") + nfd},
        {"moved with another",
         [&](Store s) {
             return std::move(s).moveEdges({Line(1, 1, edge("spelled", nfc, nfd)), Line(0, 0, edge("plain", "x", "x"))});
         },
         std::string(nfc) + ">" + nfd},
    };
    for (const auto& [name, change, spelled] : cases) {
        const Store changed = change(store);
        EXPECT_TRUE(invariantsHold(changed)) << name;
        EXPECT_EQ(bytesOf(changed.get(EdgeId("spelled"))), spelled) << name;
        // What it is, a fresh store built from its edges is too.
        Store rebuilt = withVertices({});
        for (const NodeId& vertex : changed.vertices())
            rebuilt = std::move(rebuilt).addVertex(vertex);
        for (const Record& record : changed.edgeList())
            rebuilt = std::move(rebuilt).addLine(record.u, record.v, changed.edgeOf(record));
        EXPECT_EQ(bytesOf(rebuilt.get(EdgeId("spelled"))), spelled) << name;
    }
    // The store it was changed from still answers as before.
    EXPECT_EQ(bytesOf(store.get(EdgeId("spelled"))), std::string(nfd) + ">y");
}

// Records between the same vertices under the same id keep their own ends, as given, whichever is
// spelled apart; removing one leaves the other's ends as they were.
TEST(WeightedGraph, RecordsOfOneIdBetweenTheSameVerticesKeepTheirOwnEnds) {
    auto ends = [](const std::vector<Edge>& edges) {
        std::vector<std::string> out;
        for (const Edge& e : edges)
            out.push_back(std::string(e.id.id) + ": " + std::string(e.from.id) + "->" + std::string(e.to.id));
        return out;
    };
    using Texts = std::vector<std::string>;
    for (const bool spelledFirst : {false, true}) {
        SCOPED_TRACE(spelledFirst ? "spelled first" : "spelled second");
        const Edge plain = edge("x", "a", "b");
        const Edge spelled = edge("x", "q", "r");
        const Edge& first = spelledFirst ? spelled : plain;
        const Edge& second = spelledFirst ? plain : spelled;
        const Store store = withVertices({"a", "b"}).addLine(0, 1, first).addLine(0, 1, second);
        ASSERT_TRUE(invariantsHold(store));
        const Texts both = spelledFirst ? Texts{"x: q->r", "x: a->b"} : Texts{"x: a->b", "x: q->r"};
        EXPECT_EQ(ends(store.getEdges()), both);
        EXPECT_EQ(ends(store.weights(0, 1)), both);
        EXPECT_TRUE(store.edgeExists(Line(0, 1, plain)));
        EXPECT_TRUE(store.edgeExists(Line(0, 1, spelled)));
        // Either goes by its line, the other stays with its own ends.
        const Store withoutPlain = store.removeLine(Line(0, 1, plain));
        EXPECT_TRUE(invariantsHold(withoutPlain));
        EXPECT_EQ(ends(withoutPlain.getEdges()), Texts{"x: q->r"});
        const Store withoutSpelled = store.removeLine(Line(0, 1, spelled));
        EXPECT_TRUE(invariantsHold(withoutSpelled));
        EXPECT_EQ(ends(withoutSpelled.getEdges()), Texts{"x: a->b"});
        // A vertex before them goes: both move, each with its own ends.
        const Store moved = withVertices({"z", "a", "b"}).addLine(1, 2, first).addLine(1, 2, second).removeVertex(NodeId("z"));
        EXPECT_TRUE(invariantsHold(moved));
        EXPECT_EQ(ends(moved.getEdges()), both);
    }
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
        std::vector<Line> moves;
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
            std::erase_if(moves, [&](const Line& r) { return !seen.insert(r.weight.id.id).second; });
        }

        Store oneByOne = store;
        for (const auto& move : moves)
            oneByOne = std::move(oneByOne).removeEdge(move.weight.id).addLine(move);
        Store atOnce = std::move(store).moveEdges(moves);
        ASSERT_TRUE(invariantsHold(atOnce)) << "round " << round;
        ASSERT_TRUE(invariantsHold(oneByOne)) << "round " << round;
        ASSERT_EQ(atOnce, oneByOne) << "round " << round;
        ASSERT_EQ(atOnce.edgeCount(), oneByOne.edgeCount());
        // The index: the first record of each id, and how many there are (removing them all).
        for (const auto& name : edgeNames) {
            const EdgeId id(name);
            for (int left = 3; left > 0; --left) {
                ASSERT_EQ(atOnce.get(id), oneByOne.get(id)) << "round " << round << ", " << name;
                atOnce = std::move(atOnce).removeEdge(id);
                oneByOne = std::move(oneByOne).removeEdge(id);
                ASSERT_TRUE(invariantsHold(atOnce)) << "round " << round << ", " << name;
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

// A vertex id in two spellings, long enough that copying either allocates.
const std::string composed = "caf\u00e9-a-vertex-of-a-long-name";
const std::string decomposed = "cafe\u0301-a-vertex-of-a-long-name";

// 24 vertex ids and 24 edge ids, as many as the id tables take before they grow; a vertex and an
// edge id twice; a vertex that two edges name in another spelling.
Store crowded() {
    Store store;
    for (int k = 0; k < 24; ++k)
        store.appendVertex(IdKey(NodeId(vertexName(k))));
    store.appendVertex(IdKey(NodeId(vertexName(0))));
    for (int k = 0; k < 24; ++k) {
        const int from = (k * 7) % 24;
        const int to = (k * 5 + 3) % 24;
        appendEdge(store, from, to, Edge(EdgeId(edgeName(k)), store[from], store[to]));
    }
    appendEdge(store, 20, 1, Edge(EdgeId(edgeName(3)), store[20], store[1]));
    // Vertex 25, and two edges that name it in another spelling, which the store keeps aside.
    store.appendVertex(IdKey(NodeId(composed)));
    appendEdge(store, 25, 3, Edge(EdgeId(edgeName(26)), NodeId(decomposed), store[3]));
    appendEdge(store, 2, 25, Edge(EdgeId(edgeName(27)), store[2], NodeId(decomposed)));
    return store;
}

// Everything the store answers: its lists, the edges' ends as given, the first vertex and record
// of each id, and the ids in forEachEdgeId's order.
std::string answers(const Store& store) {
    std::string out = store.description() + std::to_string(store.edgeCount()) + "\n";
    for (const Edge& e : store.getEdges())
        out += std::string(e.from.id) + " > " + std::string(e.to.id) + "\n";
    for (int k = 0; k < 28; ++k) {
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
            const std::vector<Line> moves{Line(1, 2, crowdedEdge(s, 1, 1, 2)), Line(5, 0, crowdedEdge(s, other, 5, 0))};
            s = std::move(s).moveEdges(moves);
        };
    };
    const std::vector<std::pair<const char*, std::function<void(Store&)>>> changes{
        {"appendVertex, new", [](Store& s) { s.appendVertex(IdKey(NodeId(vertexName(24)))); }},
        {"appendVertex, again", [](Store& s) { s.appendVertex(IdKey(s.vertices()[5])); }},
        {"addVertex", [](Store& s) { s = std::move(s).addVertex(NodeId(vertexName(25))); }},
        {"appendLine, new id", [](Store& s) { appendEdge(s, 2, 3, crowdedEdge(s, 24, 2, 3)); }},
        {"appendLine, id again", [](Store& s) { appendEdge(s, 0, 9, crowdedEdge(s, 9, 0, 9)); }},
        {"appendLine, another spelling",
         [](Store& s) { appendEdge(s, 25, 25, Edge(EdgeId(edgeName(24)), NodeId(decomposed), s[25])); }},
        {"addLine", [](Store& s) { s = std::move(s).addLine(s[4], s[4], crowdedEdge(s, 25, 4, 4)); }},
        {"removeLine",
         [](Store& s) {
             const Record& r = s.edges()[7].front();
             s = std::move(s).removeLine(Line(r.u, r.v, s.edgeOf(r)));
         }},
        {"removeEdge, once", [](Store& s) { s = std::move(s).removeEdge(EdgeId(edgeName(10))); }},
        {"removeEdge, twice", [](Store& s) { s = std::move(s).removeEdge(EdgeId(edgeName(3))); }},
        {"removeEdge, another spelling", [](Store& s) { s = std::move(s).removeEdge(EdgeId(edgeName(26))); }},
        {"moveRecord, spelled as its vertex",
         [](Store& s) { (void)s.moveRecord(Line(25, 3, Edge(EdgeId(edgeName(26)), s[25], s[3]))); }},
        {"moveRecord, spelled otherwise",
         [](Store& s) { (void)s.moveRecord(Line(6, 25, Edge(EdgeId(edgeName(5)), s[6], NodeId(decomposed)))); }},
        {"moveEdges, another spelling",
         [](Store& s) {
             s = std::move(s).moveEdges({Line(25, 3, Edge(EdgeId(edgeName(26)), s[25], s[3])),
                                         Line(4, 25, Edge(EdgeId(edgeName(8)), s[4], NodeId(decomposed)))});
         }},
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
            ASSERT_TRUE(invariantsHold(store)) << name << ", allocation " << k;
            ASSERT_EQ(answers(store), failed ? before : after) << name << ", allocation " << k;
            if (!failed)
                break;
        }
    }
}

// An append in two steps, as the graph document makes one beside its other stores: prepared and
// dropped, it leaves the store answering as before; prepared, its commit allocates nothing and
// gives what the append gives.
TEST(WeightedGraph, APreparedAppendCommitsWithoutAllocating) {
    const auto line = [](std::int64_t from, std::int64_t to, auto edge) {
        return [=](Store& s) {
            const Edge e = edge(s);
            return [prepared = std::make_shared<Store::PreparedLine>(s.prepareLine(from, to, e, IdKey(e.id)))](
                       Store& t) { t.commit(std::move(*prepared)); };
        };
    };
    const auto vertex = [](auto id) {
        return [=](Store& s) {
            return [prepared = std::make_shared<Store::PreparedVertex>(s.prepareVertex(IdKey(id(s))))](Store& t) {
                (void)t.commit(std::move(*prepared));
            };
        };
    };
    struct Case {
        const char* name;
        std::function<void(Store&)> append;
        std::function<std::function<void(Store&)>(Store&)> prepare; // gives the commit
    };
    const auto named = [](int k) { return [k](const Store&) { return NodeId(vertexName(k)); }; };
    const std::vector<Case> cases{
        {"new vertex", [](Store& s) { s.appendVertex(IdKey(NodeId(vertexName(24)))); }, vertex(named(24))},
        {"vertex again", [](Store& s) { s.appendVertex(IdKey(s.vertices()[3])); },
         vertex([](const Store& s) { return s.vertices()[3]; })},
        {"new edge id", [](Store& s) { appendEdge(s, 6, 1, crowdedEdge(s, 24, 6, 1)); },
         line(6, 1, [](const Store& s) { return crowdedEdge(s, 24, 6, 1); })},
        {"new edge id, first of its list", [](Store& s) { appendEdge(s, 24, 1, crowdedEdge(s, 24, 24, 1)); },
         line(24, 1, [](const Store& s) { return crowdedEdge(s, 24, 24, 1); })},
        {"edge id again, after its first", [](Store& s) { appendEdge(s, 23, 2, crowdedEdge(s, 4, 23, 2)); },
         line(23, 2, [](const Store& s) { return crowdedEdge(s, 4, 23, 2); })},
        {"edge id again, before its first", [](Store& s) { appendEdge(s, 0, 2, crowdedEdge(s, 23, 0, 2)); },
         line(0, 2, [](const Store& s) { return crowdedEdge(s, 23, 0, 2); })},
        {"new edge id, another spelling",
         [](Store& s) { appendEdge(s, 25, 25, Edge(EdgeId(edgeName(24)), s[25], NodeId(decomposed))); },
         line(25, 25, [](const Store& s) { return Edge(EdgeId(edgeName(24)), s[25], NodeId(decomposed)); })},
    };
    for (const auto& [name, append, prepare] : cases) {
        Store expected = crowded();
        append(expected);
        Store store = crowded();
        const std::string before = answers(store);
        (void)prepare(store); // dropped
        EXPECT_TRUE(invariantsHold(store)) << name;
        ASSERT_EQ(answers(store), before) << name;
        const std::function<void(Store&)> commit = prepare(store);
        {
            const test_support::FailingAllocations failing(0);
            commit(store);
        }
        EXPECT_TRUE(invariantsHold(store)) << name;
        EXPECT_EQ(answers(store), answers(expected)) << name;
        EXPECT_NE(answers(store), before) << name;
    }
}

// The store takes one prepared change at a time: a prepare reserves room for its own change only,
// so a second one, committed after the first, would write past that room or through moved
// positions. It stops the program instead, in every build.
TEST(WeightedGraphDeathTest, RefusesAPreparedChangeCommittedAfterAnother) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Store store = Store().addVertex(NodeId("a")).addVertex(NodeId("b"));
    Store::PreparedVertex first = store.prepareVertex(IdKey(NodeId("c")));
    Store::PreparedVertex second = store.prepareVertex(IdKey(NodeId("d")));
    (void)store.commit(std::move(first));
    EXPECT_DEATH((void)store.commit(std::move(second)), "WeightedGraph: a prepared change was committed after another");
    const Edge e(EdgeId("e"), NodeId("a"), NodeId("b"));
    Store::PreparedLine line = store.prepareLine(0, 1, e, IdKey(e.id));
    Store::PreparedRemoval removal = store.prepareRemoveVerticesAt({2});
    store.commit(std::move(line));
    EXPECT_DEATH(store.commit(std::move(removal)), "WeightedGraph: a prepared change was committed after another");
    EXPECT_TRUE(invariantsHold(store));
}
