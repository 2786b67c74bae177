/*
 * Checks the on-disk layout of the SQLite store by running raw SQL against a freshly written small
 * document. It covers the journal mode, the entity numbering in Z_PRIMARYKEY, the row columns and
 * value types, the join tables of many-to-many and inverse-less relationships, and the Z_METADATA
 * row with its UUID and binary property list.
 */
#include "objectstore/store_test_support.hpp"
#include "objectstore/temporary_directory.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace objectstore;
using objectstore::fixtures::query;
using objectstore::fixtures::writeSmallDocument;

TEST(SQLiteStore, WritesTheFrameworkLayout) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "doc.zembrel";
    writeSmallDocument(url);
    // The written store is left in write-ahead-log mode, not rolled back into a plain journal.
    EXPECT_EQ(query(url, "PRAGMA journal_mode"), "wal");
    // Entities are numbered from 1 in alphabetical order with no superentity (0), which is where
    // the 1 of Attribute and the 8 of NodeType in the join table names below come from.
    EXPECT_EQ(query(url, "SELECT group_concat(Z_ENT || ':' || Z_NAME || ':' || Z_SUPER, ' ') FROM "
                         "(SELECT * FROM Z_PRIMARYKEY ORDER BY Z_ENT)"),
              "1:Attribute:0 2:Canvas:0 3:Cluster:0 4:Database:0 5:Domain:0 6:Edge:0 7:Node:0 8:NodeType:0");
    // Z_MAX is the highest key handed out so far: the small document has three nodes, so 3.
    EXPECT_EQ(query(url, "SELECT Z_MAX FROM Z_PRIMARYKEY WHERE Z_NAME = 'Node'"), "3");
    // Every node row carries the Node entity number 7, and after the first save every version
    // (Z_OPT) is 1.
    EXPECT_EQ(query(url, "SELECT count(*) FROM ZNODE WHERE Z_ENT = 7 AND Z_OPT = 1"), "3");
    // Dates and doubles are both stored with SQLite REAL affinity.
    EXPECT_EQ(query(url, "SELECT typeof(ZCREATED) || ' ' || typeof(ZCOMPLETENESS) FROM ZNODE WHERE ZLABEL = 'What?'"),
              "real real");
    // The date is stored as its raw seconds value, 700000000.25, unchanged.
    EXPECT_EQ(query(url, "SELECT ZCREATED FROM ZNODE WHERE ZLABEL = 'What?'"), "700000000.25");
    EXPECT_EQ(query(url, "SELECT group_concat(ZUSEDFORRANKING) FROM ZEDGE"), "1,1");
    EXPECT_EQ(query(url, "SELECT count(*) FROM ZNODE n JOIN ZNODETYPE t ON n.ZNODETYPE = t.Z_PK"), "3");
    EXPECT_EQ(query(url, "SELECT count(*) FROM ZNODE n JOIN ZCLUSTER c ON n.ZCLUSTER = c.Z_PK"), "2");
    // Many-to-many of node types with themselves, and a to-many relationship without inverse.
    EXPECT_EQ(query(url, "SELECT count(*) FROM Z_8SUGGESTEDINCOMING"), "2");
    EXPECT_EQ(query(url, "SELECT count(*) FROM Z_8SUGGESTEDINCOMING j JOIN ZNODETYPE f ON "
                         "j.Z_8SUGGESTEDOUTGOING = f.Z_PK JOIN ZNODETYPE t ON j.Z_8SUGGESTEDINCOMING = t.Z_PK "
                         "WHERE f.ZLABEL = 'Question' AND t.ZLABEL = 'Idea'"),
              "0"); // the row's first column holds the type whose suggestedIncoming lists the second
    // Question lists Idea in suggestedOutgoing, so Idea's suggestedIncoming holds Question: the
    // row has Idea first and Question second, never the reverse.
    EXPECT_EQ(query(url, "SELECT count(*) FROM Z_8SUGGESTEDINCOMING j JOIN ZNODETYPE f ON "
                         "j.Z_8SUGGESTEDOUTGOING = f.Z_PK JOIN ZNODETYPE t ON j.Z_8SUGGESTEDINCOMING = t.Z_PK "
                         "WHERE f.ZLABEL = 'Idea' AND t.ZLABEL = 'Question'"),
              "1");
    // Only the attribute row written for the Question type is linked through this
    // NodeType-to-Attribute join table.
    EXPECT_EQ(query(url, "SELECT count(*) FROM Z_8ATTRIBUTES j JOIN ZATTRIBUTE a ON j.Z_1ATTRIBUTES = a.Z_PK"), "1");

    sqlite::Database db(url.string(), SQLITE_OPEN_READONLY);
    auto st = db.prepare("SELECT Z_UUID, Z_PLIST FROM Z_METADATA WHERE Z_VERSION = 1");
    ASSERT_TRUE(st.step());
    const std::string uuid(st.columnText(0));
    EXPECT_EQ(uuid.size(), 36u);
    // The UUID is compared against an upper-cased copy of itself, so it must already be all upper
    // case.
    EXPECT_EQ(uuid, [&] { std::string u = uuid; std::transform(u.begin(), u.end(), u.begin(), ::toupper); return u; }());
    // Z_PLIST holds the store metadata as a binary property list.
    const PropertyList metadata = PropertyList::fromBinary(st.columnBlob(1));
    EXPECT_EQ(*metadata.find("NSStoreType")->as<std::string>(), "SQLite");
    EXPECT_EQ(metadata.find("NSStoreUUID"), nullptr); // kept in Z_UUID
    EXPECT_EQ(*metadata.find("NSStoreModelVersionIdentifiers"), PropertyList(PropertyList::Array{PropertyList("Document 18")}));
}
