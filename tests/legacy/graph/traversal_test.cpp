#include "legacy/graph/traversal.hpp"

#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/in_memory_document.hpp"
#include "part_of_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <ranges>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

using namespace ZembrelDataModel;

static_assert(std::ranges::input_range<GraphTransversalSequence>);

namespace {

constexpr auto bfs = TransversalOrder::breadthFirstSearch;
constexpr auto dfs = TransversalOrder::depthFirstSearch;
constexpr auto out = DirectedGraphDirection::outgoing;
constexpr auto in = DirectedGraphDirection::incoming;

// A document whose nodes are named by their labels; nodes are made in the order of their names'
// first mention, so that is the order in which they joined the context.
struct Walks : zgtest::InMemoryDocument {
    std::map<std::string, Node*> byName;

    Node& node(const std::string& name, std::int64_t drawingOrder = 0) {
        if (auto found = byName.find(name); found != byName.end()) return *found->second;
        Node& n = insertObject<Node>(context());
        n.setLabel(name);
        n.setDrawingOrder(drawingOrder);
        n.setDatabase(&database());
        byName[name] = &n;
        return n;
    }
    Edge& edge(const std::string& from, const std::string& to) {
        Edge& e = insertObject<Edge>(context());
        e.setDatabase(&database());
        e.setNodeFrom(&node(from));
        e.setNodeTo(&node(to));
        return e;
    }
    /// Edges written "A>B" apart by blanks.
    void edges(const std::string& list) {
        std::istringstream words(list);
        for (std::string text; words >> text;) {
            if (const auto arrow = text.find('>'); arrow != std::string::npos)
                (void)edge(text.substr(0, arrow), text.substr(arrow + 1));
        }
    }
    std::vector<Node*> nodes(const std::string& names) {
        std::vector<Node*> list;
        for (const char name : names) list.push_back(&node(std::string(1, name)));
        return list;
    }
};

// The labels handed out, joined.
std::string walked(const GraphTransversalSequence& sequence) {
    std::string names;
    for (const Node* node : sequence) names += node->label().value_or("?");
    return names;
}

} // namespace

// A→B, A→C, B→D, B→E, D→C with drawing orders B 1, C 2, D 1, E 2: C keeps the queue place it got
// from A in the depth-first walk, although D also points at it. The drawing order decides, not the
// order in which the nodes were made.
TEST(Transversal, WorkedExample) {
    for (const std::string made : {"ABCDE", "EDCBA"}) {
        SCOPED_TRACE("made " + made);
        Walks doc;
        const std::map<char, std::int64_t> drawingOrder{{'A', 0}, {'B', 1}, {'C', 2}, {'D', 1}, {'E', 2}};
        for (const char name : made) doc.node(std::string(1, name), drawingOrder.at(name));
        doc.edges("A>B A>C B>D B>E D>C");
        EXPECT_EQ(walked(transversal(doc.database(), doc.node("A"), bfs, out)), "ABCDE");
        EXPECT_EQ(walked(transversal(doc.database(), doc.node("A"), dfs, out)), "ABDEC");
        // Backwards from C, its sources A (0) and D (1) by drawing order.
        EXPECT_EQ(walked(transversal(doc.database(), doc.node("C"), bfs, in)), "CADB");
    }
}

// Small documents, every node of drawing order 0, walked over the whole document.
TEST(Transversal, StartsCyclesAndChains) {
    struct Case {
        const char* edges;
        const char* starts;
        TransversalOrder order;
        DirectedGraphDirection direction;
        const char* expected;
    };
    const Case cases[] = {
        {"A>B", "", bfs, out, ""},                  // no starting node
        {"A>B", "AA", bfs, out, "AB"},              // a repeated start, handed out once
        {"A>B X>Y", "X", dfs, in, "X"},             // a start without edges that way
        {"A>B B>A", "A", bfs, out, "AB"},           // a cycle ends
        {"A>B B>A", "A", dfs, in, "AB"},
        {"A>A", "A", dfs, out, "A"},                // a self-loop
        {"A>B B>C C>D", "A", bfs, out, "ABCD"},     // a chain, both orders alike
        {"A>B B>C C>D", "A", dfs, out, "ABCD"},
        {"A>B B>C C>D", "D", dfs, in, "DCBA"},
        {"C>D A>B", "AC", bfs, out, "CADB"},        // several starts in the order they joined
        {"B>D A>C A>B C>E", "A", dfs, out, "ABDCE"}, // equal drawing order: B joined before C
        {"B>D A>C A>B C>E", "A", bfs, out, "ABCDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edges) + " from " + c.starts);
        Walks doc;
        doc.edges(c.edges);
        EXPECT_EQ(walked(transversal(doc.database(), doc.nodes(c.starts), c.order, c.direction)), c.expected);
    }
}

// The walk stays inside its graph: a neighbour outside it is not handed out, and nothing behind it
// is reached; a starting node outside it is handed out all the same.
TEST(Transversal, StaysInsideItsGraph) {
    Walks doc;
    doc.edges("A>B B>C A>D D>E X>A");
    const zgtest::PartOfDocument part(doc.nodes("ACDE"));
    EXPECT_EQ(walked(transversal(part, doc.node("A"), bfs, out)), "ADE");
    EXPECT_EQ(walked(transversal(part, doc.node("B"), bfs, out)), "BC");
    EXPECT_EQ(walked(transversal(part, doc.node("E"), dfs, in)), "EDA");
    EXPECT_EQ(walked(transversal(doc.database(), doc.node("E"), dfs, in)), "EDAX");
}

// Asking for the walk reads nothing; each walk starts over and reads a node's edges only when it
// hands the node out.
TEST(Transversal, IsLazyAndCanBeWalkedAgain) {
    Walks doc;
    doc.edges("A>B");
    const auto sequence = transversal(doc.database(), doc.node("A"), bfs, out);
    (void)doc.edge("B", "C"); // after asking, before walking
    EXPECT_EQ(walked(sequence), "ABC");
    EXPECT_EQ(walked(sequence), "ABC");

    auto it = sequence.begin();
    ASSERT_EQ(*it, &doc.node("A"));
    (void)doc.edge("A", "X"); // A is handed out already: does not count
    (void)doc.edge("B", "Y"); // B is not yet: counts
    std::string rest;
    for (++it; it != sequence.end(); ++it) rest += (*it)->label().value_or("?");
    EXPECT_EQ(rest, "BCY");
    EXPECT_EQ(walked(sequence), "ABXCY");
}

// An edge lacking the end the walk follows leads nowhere.
TEST(Transversal, NextNodesSkipEdgesWithoutThatEnd) {
    Walks doc;
    doc.edges("A>B A>B C>A");
    Edge& dangling = insertObject<Edge>(doc.context());
    dangling.setNodeFrom(&doc.node("A"));
    const auto names = [](const std::vector<Node*>& nodes) {
        std::string text;
        for (const Node* node : nodes) text += node->label().value_or("?");
        return text;
    };
    EXPECT_EQ(names(nextNodes(doc.node("A"), out)), "BB");
    EXPECT_EQ(names(nextNodes(doc.node("A"), in)), "C");
    EXPECT_EQ(names(nextNodes(doc.node("B"), out)), "");
    EXPECT_EQ(walked(transversal(doc.database(), doc.node("A"), bfs, out)), "AB");
}

// The walk's record of found nodes keys them by their place in their context; nodes of two
// documents share places, nodes whose deletion was saved have no context, and a few thousand
// random additions and lookups must answer as a plain set of addresses does.
TEST(Transversal, FoundNodesAnswerAsASetOfAddresses) {
    zgtest::InMemoryDocument first;
    zgtest::InMemoryDocument second;
    std::vector<Node*> nodes;
    for (int i = 0; i < 3000; ++i) {
        // Now and then a run of other objects, so that places spread over several pages.
        if (i % 500 == 250)
            for (int gap = 0; gap < 12000; ++gap) insertObject<Edge>(first.context());
        nodes.push_back(&insertObject<Node>(first.context()));
        if (i % 3 == 0) nodes.push_back(&insertObject<Node>(second.context()));
    }
    zgtest::InMemoryDocument third;
    std::vector<Node*> gone;
    for (int i = 0; i < 20; ++i) {
        gone.push_back(&insertObject<Node>(third.context()));
        gone.back()->setDatabase(&third.database());
    }
    third.context().save();
    for (Node* node : gone) third.context().deleteObject(*node);
    third.context().save();
    ASSERT_EQ(gone.front()->managedObjectContext(), nullptr);
    nodes.insert(nodes.end(), gone.begin(), gone.end());
    detail::FoundNodes found;
    std::unordered_set<const Node*> plain;
    std::mt19937 random(57);
    for (int step = 0; step < 6000; ++step) {
        const Node* node = nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random)];
        if (step % 2 == 0)
            ASSERT_EQ(found.insert(node), plain.insert(node).second) << "step " << step;
        else
            ASSERT_EQ(found.contains(node), plain.contains(node)) << "step " << step;
    }
    for (const Node* node : nodes) ASSERT_EQ(found.contains(node), plain.contains(node));
}

// Large random documents, walked breadth first in both directions while edges come and go between
// steps, must come out as a plain walk over the same document does: a queue, a set of addresses,
// neighbours read when their node is handed out. Edges lacking an end, self-loops, parallel edges,
// ties of drawing order and nodes outside the graph all occur.
TEST(Transversal, LargeWalksWithEditsAnswerAsAPlainWalk) {
    std::mt19937 random(57);
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (const DirectedGraphDirection direction : {out, in}) {
        Walks document;
        std::vector<Node*> nodes;
        for (int i = 0; i < 400; ++i) nodes.push_back(&document.node(std::to_string(i), static_cast<std::int64_t>(below(5))));
        for (int i = 0; i < 20; ++i) {
            Node& outside = insertObject<Node>(document.context());
            outside.setLabel("outside");
            nodes.push_back(&outside);
        }
        std::vector<Edge*> edges;
        auto addEdge = [&] {
            Edge& edge = insertObject<Edge>(document.context());
            edge.setDatabase(&document.database());
            if (below(20) != 0) edge.setNodeFrom(nodes[below(nodes.size())]);
            if (below(20) != 0) edge.setNodeTo(nodes[below(nodes.size())]);
            edges.push_back(&edge);
        };
        for (int i = 0; i < 1200; ++i) addEdge();

        std::deque<Node*> queue{nodes.front()};
        std::set<const Node*> found{nodes.front()};
        const EntitySet<Node> members = document.database().nodes();
        auto plainNext = [&]() -> Node* {
            if (queue.empty()) return nullptr;
            Node* current = queue.front();
            queue.pop_front();
            std::vector<Node*> fresh;
            for (Node* next : nextNodes(*current, direction))
                if (!found.contains(next) && members.contains(next) &&
                    std::ranges::find(fresh, next) == fresh.end())
                    fresh.push_back(next);
            std::ranges::sort(fresh, {}, [](const Node* node) { return node->joinOrder(); });
            std::ranges::stable_sort(fresh, {}, [](const Node* node) { return node->drawingOrder(); });
            for (Node* node : fresh) found.insert(node);
            queue.insert(queue.end(), fresh.begin(), fresh.end());
            return current;
        };

        const GraphTransversalSequence walk = transversal(document.database(), *nodes.front(), bfs, direction);
        std::size_t steps = 0;
        for (GraphTransversalIterator it = walk.begin();; ++it) {
            Node* expected = plainNext();
            ASSERT_EQ(*it, expected) << "step " << steps;
            if (!expected) break;
            ++steps;
            // Between steps, an edge added or one losing an end.
            if (below(3) == 0) addEdge();
            if (below(3) == 0) {
                Edge& edge = *edges[below(edges.size())];
                if (below(2) == 0)
                    edge.setNodeTo(nullptr);
                else
                    edge.setNodeFrom(nullptr);
            }
        }
        EXPECT_GT(steps, 100u);
    }
}
