/*
 * Tests the undo grouping and deletion behaviour of the legacy managed objects, and the membership
 * lookup of an entity set. `CapturedLog` temporarily adds a sink to the shared logger so that
 * tests can compare the exact error lines. `TwoNodes` builds and loads a document with two nodes
 * joined by one edge. The grouping tests install an undo manager on the context part way through
 * and observe how grouping, deferred deletion and pending-change processing interact. The final
 * test runs a seeded random sequence of edits, undos and saves, checking set membership after
 * every step.
 */
#include "in_memory_document.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "loaded_document.hpp"
#include "objectstore/managed_object_context.hpp"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

using namespace ZembrelDataModel;
using zgtest::LegacyDocumentWriter;
using zgtest::LoadedDocument;

namespace {

// Captures what the shared logger writes while it lives.
class CapturedLog {
public:
    // The sink writes into `out_`, so `out_` must already exist; it is declared before `sink_`,
    // and members are built in declaration order. The "%l %v" pattern produces lines such as
    // "error no undoMgr".
    CapturedLog() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        sink_->set_pattern("%l %v");
        XQManagedObject::logger().sinks().push_back(sink_);
    }
    // Removes only this sink, so the shared logger never writes into the stream after it is
    // destroyed and other sinks stay attached.
    ~CapturedLog() {
        auto& sinks = XQManagedObject::logger().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

struct TwoNodes {
    LegacyDocumentWriter writer;
    std::unique_ptr<LoadedDocument> doc;
    Node* from = nullptr;
    Edge* edge = nullptr;

    // `from` is the first loaded node and `edge` the only edge; the tests rely on that node being
    // the edge's source.
    TwoNodes() {
        auto& type = writer.nodeType(writer.domain("IBIS"), "Question");
        auto& a = writer.node(type, "a");
        writer.edge(a, writer.node(type, "b"));
        doc = std::make_unique<LoadedDocument>(writer);
        from = doc->all<Node>().at(0);
        edge = doc->all<Edge>().at(0);
    }
};

} // namespace

TEST(XQManagedObject, UndoGroupingNeedsAnUndoManager) {
    TwoNodes f;
    CapturedLog log;
    // With no undo manager, the group state is unknown (nullopt), and both begin and end log an
    // error instead of counting.
    EXPECT_EQ(f.from->withinUndoGroup(), std::nullopt);
    f.from->beginUndoGrouping();
    f.from->endUndoGrouping();
    EXPECT_EQ(log.text(), "error no undoMgr\nerror no undoMgr\n");

    // Grouping goes through the context's single manager, so a group opened through one object is
    // visible from the edge as level 1.
    f.doc->context().setUndoManager(std::make_unique<objectstore::UndoManager>());
    EXPECT_EQ(f.from->withinUndoGroup(), false);
    f.from->beginUndoGrouping();
    EXPECT_EQ(f.from->withinUndoGroup(), true);
    EXPECT_EQ(f.edge->undoGroupLevel(), 1);
    f.from->endUndoGrouping();
    EXPECT_EQ(f.from->withinUndoGroup(), false);
}

// Pending changes are processed once the level is back at 1, not 0.
TEST(XQManagedObject, ClosingAGroupProcessesPendingChangesAtLevelOneOrLess) {
    for (int open : {1, 2, 3}) {
        TwoNodes f;
        f.doc->context().setUndoManager(std::make_unique<objectstore::UndoManager>());
        // The deletion of the edge's source is deferred while any group is open, so the edge still
        // points at it.
        for (int i = 0; i < open; ++i) f.edge->beginUndoGrouping();
        f.from->deleteYourself();
        EXPECT_TRUE(f.from->isReallyDeleted());
        EXPECT_EQ(f.edge->nodeFrom(), f.from) << "not processed before the group closes";
        f.edge->endUndoGrouping();
        // After one group closes, the level is open - 1: with 1 or 2 groups open the level falls
        // to 0 or 1 and the edge's link is cleared; with 3 it stays at 2 and the change remains
        // pending.
        EXPECT_EQ(f.edge->nodeFrom() == nullptr, open <= 2) << open << " groups open";
    }
}

TEST(XQManagedObject, AnObjectWithoutContextIsReallyDeletedAndCannotGroup) {
    TwoNodes f;
    EXPECT_FALSE(f.from->isReallyDeleted());
    // The qualified call skips any override and gets the base description, which is the entity
    // name.
    EXPECT_EQ(f.from->XQManagedObject::debugDescription(), "Node") << "the base names the entity";
    f.from->deleteYourself();
    // Saving a deleted object detaches it from its context, which leaves it deleted with no
    // context and no group state.
    f.doc->context().save();
    ASSERT_EQ(f.from->managedObjectContext(), nullptr);
    EXPECT_TRUE(f.from->isReallyDeleted());
    EXPECT_EQ(f.from->withinUndoGroup(), std::nullopt);

    CapturedLog log;
    f.from->beginUndoGrouping();
    f.from->endUndoGrouping();
    f.from->deleteYourself();
    f.from->processPendingChanges();
    // The four calls produce exactly these two error lines, in this order; the other calls log
    // nothing.
    EXPECT_EQ(log.text(), "error no managedObjectContext\nerror no undoMgr\n");
}

// A graph's node set finds a live member through the member's own link to the graph; a few thousand
// random edits, deletions (before and after they are processed), undos and saves must leave every
// answer equal to a plain search of the set, also for nodes of another document.
TEST(EntitySet, MembershipThroughTheInverseMatchesAPlainSearch) {
    zgtest::InMemoryDocument doc;
    zgtest::InMemoryDocument elsewhere;
    auto& context = doc.context();
    auto& undo = *context.undoManager();
    Database& other = insertObject<Database>(context);
    std::vector<Database*> databases{&doc.database(), &other};
    std::vector<Cluster*> clusters;
    // Starts with a node from another document, so every check also covers an object whose answer
    // must be "not contained".
    std::vector<Node*> nodes{&insertObject<Node>(elsewhere.context())};
    nodes.front()->setDatabase(&elsewhere.database());

    // A fixed seed makes every run replay the same 3000 steps, so a failing step number can be
    // reproduced.
    std::mt19937 random(57);
    auto here = [&](const objectstore::ManagedObject* object) { return object && object->managedObjectContext() == &context; };
    // One of the items, or none one time in four; only objects still in the document are linked.
    auto pick = [&](auto& items) -> std::remove_cvref_t<decltype(items.front())> {
        auto* item = items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
        return here(item) ? item : nullptr;
    };
    // Returns nullptr when the list is empty or for one pick in four, which also exercises
    // unlinking.
    auto maybe = [&](auto& items) { return items.empty() || random() % 4 == 0 ? nullptr : pick(items); };
    auto check = [&](int step) {
        // Checks every node ever created, including deleted and foreign ones, comparing the fast
        // `contains` against a linear search of the set.
        auto agree = [&](const EntitySet<Node>& set, const char* what) {
            for (const Node* node : nodes)
                ASSERT_EQ(set.contains(node), std::ranges::find(set, node) != set.end())
                    << what << " at step " << step << ", node deleted " << node->isDeleted();
        };
        for (const Database* database : databases) agree(database->nodes(), "database");
        for (const Cluster* cluster : clusters) agree(cluster->nodes(), "cluster");
    };

    for (int step = 0; step < 3000; ++step) {
        // About half the steps run inside their own undo group, so undo sometimes removes a
        // grouped step and sometimes a single change.
        const bool grouped = random() % 2 == 0;
        if (grouped) undo.beginUndoGrouping();
        switch (random() % 9) {
        case 0:
        case 1: {
            // Cases 0 and 1 both insert, so insertion is the most frequent action, at two chances
            // in nine.
            Node& node = insertObject<Node>(context);
            node.setDatabase(maybe(databases));
            nodes.push_back(&node);
            break;
        }
        case 2:
            // The cluster count is capped at 8 so that reassignments keep hitting the same
            // clusters.
            if (Database* database = pick(databases); database && clusters.size() < 8)
                clusters.push_back(&Cluster::insertIntoContext(context, *database));
            break;
        case 3:
            if (Node* node = pick(nodes)) node->setCluster(maybe(clusters));
            break;
        case 4:
            if (Node* node = pick(nodes)) node->setDatabase(maybe(databases));
            break;
        case 5:
            if (Node* node = pick(nodes)) context.deleteObject(*node);
            // A chosen cluster is deleted only one time in three, so clusters usually outlive the
            // nodes assigned to them.
            if (Cluster* cluster = maybe(clusters); cluster && random() % 3 == 0) context.deleteObject(*cluster);
            // The second database is deleted once, at step 2000, if it is still in the document;
            // its nodes must then drop out of its set.
            if (step == 2000 && here(&other)) context.deleteObject(other);
            break;
        case 6: context.processPendingChanges(); break;
        case 7:
            // The step's own group is closed before undoing so that undo acts on a whole earlier
            // group; it is reopened so that the end below stays balanced.
            if (grouped) undo.endUndoGrouping();
            if (undo.canUndo()) undo.undo();
            if (grouped) undo.beginUndoGrouping();
            break;
        case 8:
            // Saving happens only outside a group, keeping a save from cutting through an open
            // undo group.
            if (!grouped) context.save();
            break;
        }
        if (grouped) undo.endUndoGrouping();
        check(step);
        // An ASSERT inside `check` only leaves the lambda, so the loop stops here at the first
        // fatal failure instead of piling up errors.
        if (HasFatalFailure()) return;
    }
}
