// Threads reading one graph while others copy it and edit their copies. Every reading and every
// edited copy is compared, after the threads are joined, with one made from a graph built afresh
// on the main thread. Run under ThreadSanitizer (scripts/check.sh), this is also the race check of
// the graph's `const` reads and of its copy-on-write collections.
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"
#include "model/zgraph_checks.hpp"
#include "notations/registry/notation_registry.hpp"
#include "zgl/zgl_exporter.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace zgraph;

namespace {

const NodeTypeId question("Question");
const NodeTypeId answer("Answer");

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// An IBIS document: groups g1 > g2 with a node font size on g1 that the nodes inside inherit, twelve
// labelled nodes spread over the root, g1 and g2, and an edge from each question to its answer.
ZGraph sample() {
    ZGraph g = Notations::NotationRegistry::builtIn()
                   .entry("IBIS")
                   ->install(ZGraph().defineStandardAttributes())
                   .setGraphAttribute(Attributes::Group::Id().attribute(std::string("shared")))
                   .add(Group("g1"), Group::root())
                   .add(Group("g2"), Group("g1"))
                   .set(Group("g1"), Attributes::Node::fontsize().attribute(20.0));
    const Group homes[] = {Group::root(), Group("g1"), Group("g2")};
    for (int i = 0; i < 12; ++i)
        g = std::move(g)
                .add(NodeId(numbered("n", i)), i % 2 ? answer : question, homes[i % 3])
                .set(NodeId(numbered("n", i)), Attributes::Node::label().attribute(numbered("Node ", i)));
    for (int i = 0; i < 12; i += 2)
        g = std::move(g).add(Edge(EdgeId(numbered("e", i)), NodeId(numbered("n", i)), NodeId(numbered("n", i + 1))),
                             EdgeType(EdgeTypeId("answered_by"), question, answer));
    return g;
}

// Writer `w`'s edits: a group of its own with a question in it, an answer, an edge between them,
// and values on its own elements and on one of the shared nodes.
ZGraph edited(ZGraph g, int w) {
    const std::string me = numbered("w", w);
    return std::move(g)
        .add(Group(me + "g"), Group("g1"))
        .add(NodeId(me + "q"), question, Group(me + "g"))
        .add(NodeId(me + "a"), answer, Group::root())
        .add(Edge(EdgeId(me + "e"), NodeId(me + "q"), NodeId(me + "a")), EdgeType(EdgeTypeId("answered_by"), question, answer))
        .set(NodeId(me + "q"), Attributes::Node::label().attribute(me))
        .set(Group(me + "g"), Attributes::Node::fontsize().attribute(30.0))
        .set(NodeId("n1"), Attributes::Node::label().attribute(me));
}

// What a reader asks of a graph: lookups, inherited values and, when asked, the whole document;
// also about the elements the writers add.
struct Reading {
    std::vector<bool> has;
    std::vector<NodeTypeId> nodeTypes;
    std::vector<EdgeType> edgeTypes;
    std::vector<std::optional<Group>> groups;
    std::vector<GroupStructure::Content> contents;
    std::vector<ValueTable> attributes;
    std::string document;
    std::string failure;
    friend bool operator==(const Reading&, const Reading&) = default;
};

// A failed comparison shows the document and the failure; the lookups end up in the document too.
void PrintTo(const Reading& r, std::ostream* os) { *os << r.failure << "\n" << r.document; }

Reading read(const ZGraph& g, int writers, bool document) {
    Reading r;
    try {
        for (int i = 0; i < 12; ++i) {
            const NodeId node(numbered("n", i));
            r.has.push_back(g.has(node));
            r.nodeTypes.push_back(g.nodeType(node));
            r.groups.push_back(g.group(node));
            r.attributes.push_back(g.getAttributes(node));
        }
        for (int i = 0; i < 12; i += 2)
            r.edgeTypes.push_back(g.edgeType(EdgeId(numbered("e", i))));
        for (const Group& group : {Group::root(), Group("g1"), Group("g2")}) {
            r.has.push_back(g.has(group));
            r.contents.push_back(g.getDirectContent(group));
        }
        for (int w = 0; w < writers; ++w) {
            const std::string me = numbered("w", w);
            r.has.insert(r.has.end(), {g.has(NodeId(me + "q")), g.has(EdgeId(me + "e")), g.has(Group(me + "g"))});
        }
        if (document)
            r.document = ZGLExporter().export_(g);
    } catch (const std::exception& e) {
        r.failure = e.what();
    }
    return r;
}

// Runs `task(thread, k)` for k < tasks on each of `threads` threads and joins them.
void runThreads(int threads, int tasks, const std::function<void(int, int)>& task) {
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&task, tasks, t] {
            for (int k = 0; k < tasks; ++k)
                task(t, k);
        });
    for (std::thread& thread : running)
        thread.join();
}

TEST(SharedGraph, ReadersSeeTheOriginalAndEachWriterOnlyItsOwnEdits) {
    constexpr int readers = 3;
    constexpr int writers = 3;
    constexpr int tasks = 40;
    auto document = [](int k) { return k % 8 == 0; }; // exports are slow under the sanitizer
    const ZGraph shared = sample();
    std::vector<std::vector<Reading>> readings(readers, std::vector<Reading>(tasks));
    std::vector<std::vector<Reading>> written(writers, std::vector<Reading>(tasks));
    runThreads(readers + writers, tasks, [&](int t, int k) {
        if (t < readers)
            readings[t][k] = read(shared, writers, document(k));
        else
            written[t - readers][k] = read(edited(shared, t - readers), writers, document(k));
    });

    const ZGraph fresh = sample();
    const Reading original[] = {read(fresh, writers, false), read(fresh, writers, true)};
    ASSERT_EQ(original[1].failure, "");
    for (const auto& thread : readings)
        for (int k = 0; k < tasks; ++k)
            ASSERT_EQ(thread[k], original[document(k)]);
    for (int w = 0; w < writers; ++w) {
        const ZGraph mine = edited(fresh, w);
        const Reading expected[] = {read(mine, writers, false), read(mine, writers, true)};
        ASSERT_NE(expected[1], original[1]);
        for (int k = 0; k < tasks; ++k)
            ASSERT_EQ(written[w][k], expected[document(k)]) << "writer " << w;
    }
}

// A copy left alone when the other holder, in another thread, lets go is edited in place; only the
// holders' count orders that thread's reads before this one's writes (the flag is relaxed).
TEST(SharedGraph, TheLastHolderEditsWhatAnotherThreadLetGo) {
    const ZGraph fresh = sample();
    const Reading original = read(fresh, 1, false);
    const Reading expected = read(edited(fresh, 0), 1, false);
    for (int round = 0; round < 8; ++round) {
        std::optional<ZGraph> readerCopy = zgraph::testing::independentCopy(fresh); // shares with nothing else
        ZGraph writerCopy = *readerCopy;
        std::atomic<bool> letGo{false};
        Reading seen;
        Reading changed;
        runThreads(2, 1, [&](int t, int) {
            if (t == 0) {
                seen = read(*readerCopy, 1, false);
                readerCopy.reset();
                letGo.store(true, std::memory_order_relaxed);
            } else {
                while (!letGo.load(std::memory_order_relaxed))
                    std::this_thread::yield();
                changed = read(edited(std::move(writerCopy), 0), 1, false);
            }
        });
        ASSERT_EQ(seen, original);
        ASSERT_EQ(changed, expected);
    }
}

} // namespace
