/*
 * Checks the uid counters kept on Database, one per object kind, each with its own base. A new
 * database starts every counter at its base, and nextXID adds one to the counter and returns the
 * new value. Loading a legacy document lifts counters and uids that are below their base by adding
 * the base, only in memory, so nothing is marked changed and an unedited save writes identical
 * bytes.
 */
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "loaded_document.hpp"
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace ZembrelDataModel;
using zgtest::LegacyDocumentWriter;
using zgtest::LoadedDocument;
using zgtest::fileBytes;

TEST(UidScheme, ANewDocumentStartsItsCountersAtTheBases) {
    ZPersistentContainer container("new");
    auto* db = dynamic_cast<Database*>(&container.viewContext().insertNewObject("Database"));
    ASSERT_NE(db, nullptr);
    // The bases are clusters 1'111'100'000, nodes 2'222'200'000, edges 4'444'400'000, domains
    // 6'666'600'000 and node types 7'777'700'000.
    EXPECT_EQ(db->countClusters(), 1'111'100'000);
    EXPECT_EQ(db->countNodes(), 2'222'200'000);
    EXPECT_EQ(db->countEdges(), 4'444'400'000);
    EXPECT_EQ(db->countDomains(), 6'666'600'000);
    EXPECT_EQ(db->countNodeTypes(), 7'777'700'000);

    // The counter is incremented before it is returned and keeps the new value. After two
    // nextEdgeID calls, countEdges reads 4'444'400'002.
    EXPECT_EQ(db->nextNodeID(), 2'222'200'001);
    EXPECT_EQ(db->nextEdgeID(), 4'444'400'001);
    EXPECT_EQ(db->nextEdgeID(), 4'444'400'002);
    EXPECT_EQ(db->countEdges(), 4'444'400'002);
    EXPECT_EQ(db->nextClusterID(), 1'111'100'001);
    EXPECT_EQ(db->nextNodeTypeID(), 7'777'700'001);
    // Incrementing does not restore the base: a counter set to 0 hands out 1.
    db->setCountDomains(0);
    EXPECT_EQ(db->nextDomainID(), 1);
}

TEST(UidScheme, AnExhaustedCounterThrowsInsteadOfOverflowing) {
    ZPersistentContainer container("new");
    auto& db = dynamic_cast<Database&>(container.viewContext().insertNewObject("Database"));
    // At the largest int64, nextNodeID throws overflow_error and leaves the counter as it was.
    db.setCountNodes(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(db.nextNodeID(), std::overflow_error);
    EXPECT_EQ(db.countNodes(), std::numeric_limits<std::int64_t>::max());
}

// A document written before the ranges existed, next to one written after: loading lifts every
// counter and uid below its base by the base, and leaves the others alone.
TEST(UidScheme, LoadingLiftsCountersAndUidsBelowTheirBases) {
    LegacyDocumentWriter doc;
    auto& domain = doc.domain("IBIS");
    auto& oldType = doc.nodeType(domain, "Question");
    auto& newType = doc.nodeType(domain, "Idea");
    auto& oldNode = doc.node(oldType, "old");
    auto& newNode = doc.node(oldType, "new");
    auto& negativeNode = doc.node(oldType, "negative");
    auto& edge = doc.edge(oldNode, newNode);
    auto& cluster = doc.cluster("Group");
    // countNodes 12 lifts to 2'222'200'012. countClusters is already base + 3 and stays.
    // countDomains 0 becomes the base, and countEdges −5 becomes 4'444'399'995.
    doc.database().setValue("countNodes", std::int64_t{12});
    doc.database().setValue("countClusters", std::int64_t{1'111'100'003});
    doc.database().setValue("countDomains", std::int64_t{0});
    doc.database().setValue("countEdges", std::int64_t{-5});
    // Domain uid 1 becomes 6'666'600'001. The type uid one below its base lifts to 15'555'399'999,
    // while the one exactly at the base stays.
    domain.setValue("uid", std::int64_t{1});
    oldType.setValue("uid", std::int64_t{7'777'699'999});
    newType.setValue("uid", std::int64_t{7'777'700'000});
    oldNode.setValue("uid", std::int64_t{5});
    newNode.setValue("uid", std::int64_t{2'222'200'012});
    // Negative uids are lifted as well: −1 becomes 2'222'199'999. Edge uid 0 becomes the edge base
    // itself.
    negativeNode.setValue("uid", std::int64_t{-1});
    edge.setValue("uid", std::int64_t{0});
    cluster.setValue("uid", std::int64_t{3});

    LoadedDocument loaded(doc);
    const Database& db = loaded.database();
    EXPECT_EQ(db.countNodes(), 2'222'200'012);
    EXPECT_EQ(db.countClusters(), 1'111'100'003);
    EXPECT_EQ(db.countDomains(), 6'666'600'000);
    EXPECT_EQ(db.countEdges(), 4'444'399'995);
    EXPECT_EQ(db.countNodeTypes(), 7'777'700'002);

    EXPECT_EQ(loaded.all<Domain>().at(0)->uid(), 6'666'600'001);
    const auto types = loaded.all<NodeType>();
    EXPECT_EQ(types.at(0)->uid(), 15'555'399'999);
    EXPECT_EQ(types.at(1)->uid(), 7'777'700'000);
    const auto nodes = loaded.all<Node>();
    EXPECT_EQ(nodes.at(0)->uid(), 2'222'200'005);
    EXPECT_EQ(nodes.at(1)->uid(), 2'222'200'012);
    EXPECT_EQ(nodes.at(2)->uid(), 2'222'199'999);
    EXPECT_EQ(nodes.at(0)->drawingOrder(), 2'222'200'001); // only uids are lifted
    EXPECT_EQ(loaded.all<Edge>().at(0)->uid(), 4'444'400'000);
    EXPECT_EQ(loaded.all<Cluster>().at(0)->uid(), 1'111'100'003);
}

// Lifting happens in memory only: a document opened and saved without edits stays as it was.
TEST(UidScheme, LiftingDoesNotMakeTheDocumentDirty) {
    LegacyDocumentWriter doc;
    doc.node(doc.nodeType(doc.domain("IBIS"), "Question"), "old").setValue("uid", std::int64_t{5});
    doc.database().setValue("countNodes", std::int64_t{5});

    LoadedDocument loaded(doc);
    ASSERT_EQ(loaded.all<Node>().at(0)->uid(), 2'222'200'005);
    // Lifted values must not register as changes. Otherwise the save below would rewrite the file.
    EXPECT_FALSE(loaded.context().hasChanges());
    EXPECT_TRUE(loaded.context().updatedObjects().empty());
    EXPECT_FALSE(loaded.database().isUpdated());

    // Comparing raw file bytes shows the save wrote nothing new.
    const std::string before = fileBytes(loaded.url());
    loaded.context().save();
    EXPECT_EQ(fileBytes(loaded.url()), before);
}
