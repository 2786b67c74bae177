/*
 * Tests CoreDataStack, which builds a context, a container and a Database root and runs an
 * optional filler on the new document. The tests cover an empty in-memory stack, refresh refilling
 * the document, a filler that throws, prepareDeinit and an unknown store type.
 */
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/core_data_stack.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/model_version.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/version.hpp"
#include "captured_log.hpp"
#include "objectstore/persistent_store.hpp"
#include "objectstore/undo_manager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ZembrelDataModel;

namespace {

// Collects node uids in the order that db.nodes() yields them.
std::vector<std::int64_t> nodeUids(const Database& db) {
    std::vector<std::int64_t> uids;
    for (const Node* node : db.nodes()) uids.push_back(node->uid());
    return uids;
}

// Filler used by several tests: two nodes of the generic node type.
void twoNodes(Database& db) {
    NodeType& type = db.getGenericNodeType();
    (void)db.createNewNode(type);
    (void)db.createNewNode(type);
}

} // namespace

TEST(CoreDataStack, EmptyStackHasADocumentRoot) {
    CoreDataStack stack(managedObjectModel(Version::version_18), nullptr, std::string(objectstore::InMemoryStoreType));
    ASSERT_NE(stack.db, nullptr);
    const Database& db = *stack.db;
    EXPECT_EQ(db.managedObjectContext(), &stack.ctx());
    ASSERT_EQ(db.canvas().size(), 1u);
    EXPECT_EQ(db.canvas().first()->edgeStyle(), EdgeStyle::splines);
    EXPECT_EQ(db.countDomains(), 0);
    EXPECT_EQ(db.countNodes(), Database::firstCountNodes);
    EXPECT_EQ(db.countEdges(), Database::firstCountEdges);
    EXPECT_EQ(db.countClusters(), Database::firstCountCluster);
    EXPECT_EQ(db.countNodeTypes(), Database::firstCountNodeTypes);
    EXPECT_NE(stack.ctx().undoManager(), nullptr);
    EXPECT_TRUE(stack.ctx().retainsRegisteredObjects());
    EXPECT_EQ(stack.container->name(), "temp");
    // With a null filler, refresh returns false and leaves the single canvas in place.
    EXPECT_FALSE(stack.refresh()); // no filler
    EXPECT_EQ(db.canvas().size(), 1u);
}

// Refilling empties the document but keeps its counters, so new objects continue the numbering.
TEST(CoreDataStack, RefreshRefillsWithContinuedUids) {
    CoreDataStack stack(twoNodes);
    Database& db = *stack.db;
    EXPECT_EQ(nodeUids(db), (std::vector<std::int64_t>{2'222'200'001, 2'222'200'002}));
    const std::vector<Node*> old = db.nodes().asArray();
    Cluster& cluster = db.createNewCluster(nullptr);
    // Traced: the filler's first nodes get 2'222'200'001 and 2'222'200'002; refresh deletes them
    // and the cluster, runs twoNodes again, and the counter goes on to 2'222'200'003 and
    // 2'222'200'004.
    EXPECT_TRUE(stack.refresh());
    EXPECT_TRUE(old[0]->isDeleted() && old[1]->isDeleted() && cluster.isDeleted());
    EXPECT_EQ(nodeUids(db), (std::vector<std::int64_t>{2'222'200'003, 2'222'200'004}));
    EXPECT_EQ(db.nodeTypes().size(), 1u);
}

TEST(CoreDataStack, AFailingFillerIsLoggedAndRefreshFails) {
    zgtest::CapturedLog log(CoreDataStack::logger());
    int calls = 0;
    // The constructor catches the filler's exception, logs its message once and keeps the document
    // with the domain made before the throw; refresh calls the filler again and returns false
    // without logging.
    CoreDataStack stack([&](Database& db) {
        ++calls;
        (void)db.createNewDomain();
        throw std::runtime_error("filler broke");
    });
    EXPECT_EQ(log.text(), "error filler broke\n");
    ASSERT_NE(stack.db, nullptr);
    EXPECT_EQ(stack.db->domains().size(), 1u); // left as the filler left it
    EXPECT_FALSE(stack.refresh());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.text(), "error filler broke\n"); // refresh drops the error
}

TEST(CoreDataStack, PrepareDeinitLetsGo) {
    CoreDataStack stack(twoNodes);
    const std::vector<Node*> nodes = stack.db->nodes().asArray();
    // prepareDeinit drops db and filler and deletes the document's objects; afterwards refresh
    // returns false, and a second call leaves db null.
    stack.prepareDeinit();
    EXPECT_EQ(stack.db, nullptr);
    EXPECT_FALSE(stack.filler);
    EXPECT_TRUE(nodes[0]->isDeleted());
    EXPECT_FALSE(stack.refresh());
    stack.prepareDeinit();
    EXPECT_EQ(stack.db, nullptr);
}

TEST(CoreDataStackDeathTest, AnUnknownStoreTypeStops) {
    // An unknown store type ends the process with this message prefix.
    EXPECT_DEATH(CoreDataStack(managedObjectModel(Version::version_18), nullptr, "Imaginary"),
                 "Failed to load Core Data stack: ");
}
