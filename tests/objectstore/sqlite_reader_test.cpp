// Reading stores this layer did not write: the framework's layout written with plain SQL, older
// and newer schemas, and damaged files of every kind.
#include "objectstore/object_store_error.hpp"
#include "objectstore/store_test_support.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/test_model.hpp"
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>

using namespace objectstore;
using objectstore::fixtures::documentModel;
using objectstore::fixtures::load;
using objectstore::fixtures::sql;
using zgtest::directorySnapshot;
using zgtest::fileBytes;
using zgtest::writeFileBytes;

namespace {

// Opens the file read-write, binds blob as parameter 1 of statement and steps once. The connection
// closes on return, so the write is finished before any load.
void bindBlob(const std::filesystem::path& url, const std::string& statement, const Bytes& blob) {
    sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE);
    auto st = db.prepare(statement);
    st.bindBlob(1, blob);
    st.step();
}

// Writes a small document: domain IBIS with node types Question and Idea, Question suggesting
// Idea, cluster Inner inside Outer, node Why? in Outer, and an edge from it to node How?.
void writeDocument(const std::filesystem::path& url) {
    fixtures::DocumentWriter doc;
    auto& ibis = doc.domain("IBIS");
    auto& question = doc.nodeType(ibis, "Question");
    auto& idea = doc.nodeType(ibis, "Idea");
    question.addToMany("suggestedOutgoing", idea);
    auto& outer = doc.cluster("Outer");
    doc.cluster("Inner", &outer);
    auto& why = doc.node(question, "Why?", &outer);
    doc.edge(why, doc.node(idea, "How?"));
    doc.write(url);
}

} // namespace

TEST(SQLiteReader, ReadsAPlainSqlStoreInTheFrameworkLayoutWithItsLatestRows) {
    TemporaryDirectory dir;
    // Traced from the rows: the join row (2, 1) puts NodeType 2 (Idea) into the suggestedOutgoing
    // set of NodeType 1 (Question). The Z_7ATTRIBUTES row gives owner 2 (Idea) attribute 1. Node
    // Why? has type 1 and created 0.5.
    const auto url = dir.path() / "old.dravik";
    // Entity numbers unlike ours, entity columns beside foreign keys, a model cache, a table and
    // an entity this model does not know, no Cluster table (an older version), and columns missing.
    sql(url, R"(
        PRAGMA journal_mode=WAL;
        CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);
        INSERT INTO Z_PRIMARYKEY VALUES (1,'Canvas',0,1),(2,'Database',0,1),(3,'Attribute',0,0),(4,'Domain',0,1),
            (5,'Edge',0,0),(6,'Node',0,1),(7,'NodeType',0,2),(8,'Retired',0,0);
        CREATE TABLE Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB);
        INSERT INTO Z_METADATA VALUES (1, '0C6B4C8E-3F3A-4E0F-9D8B-7F2E5E8B1A11', NULL);
        CREATE TABLE Z_MODELCACHE (Z_CONTENT BLOB);
        INSERT INTO Z_MODELCACHE VALUES (X'ED9D07785445');
        CREATE TABLE ZRETIRED (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZWHATEVER VARCHAR);
        CREATE TABLE ZDATABASE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZCOUNTNODES INTEGER,
            ZDOCNAME VARCHAR, ZCAREABOUTMULTIPLICITY INTEGER);
        INSERT INTO ZDATABASE VALUES (1, 2, 3, 2222200012, 'Old plan', 1);
        CREATE TABLE ZCANVAS (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZDATABASE INTEGER, ZDIRECTION INTEGER);
        INSERT INTO ZCANVAS VALUES (1, 1, 1, 1, 1);
        CREATE TABLE ZDOMAIN (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZDATABASE INTEGER,
            ZLABEL VARCHAR, ZUID INTEGER);
        INSERT INTO ZDOMAIN VALUES (1, 4, 1, 1, 'IBIS', 1);
        CREATE TABLE ZNODETYPE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZDOMAIN INTEGER,
            Z4_DOMAIN INTEGER, ZLABEL VARCHAR, ZUID INTEGER, ZCOLOR BLOB);
        INSERT INTO ZNODETYPE VALUES (1, 7, 1, 1, 4, 'Question', 7777700001, X'62706C6973743030'),
            (2, 7, 1, 1, 4, 'Idea', 7777700002, NULL);
        CREATE TABLE Z_7SUGGESTEDINCOMING (Z_7SUGGESTEDOUTGOING INTEGER, Z_7SUGGESTEDINCOMING INTEGER,
            PRIMARY KEY (Z_7SUGGESTEDOUTGOING, Z_7SUGGESTEDINCOMING));
        INSERT INTO Z_7SUGGESTEDINCOMING VALUES (2, 1);
        CREATE TABLE ZNODE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZDATABASE INTEGER,
            ZNODETYPE INTEGER, Z7_NODETYPE INTEGER, ZLABEL VARCHAR, ZUID INTEGER, ZCREATED TIMESTAMP, ZRETIRED VARCHAR);
        INSERT INTO ZNODE VALUES (1, 6, 1, 1, 1, 7, 'Why?', 5, 0.5, 'gone');
        CREATE TABLE ZEDGE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZDATABASE INTEGER,
            ZNODEFROM INTEGER, Z6_NODEFROM INTEGER, ZNODETO INTEGER, Z6_NODETO INTEGER, ZWEIGHT INTEGER);
        CREATE INDEX ZEDGE_ZNODEFROM_INDEX ON ZEDGE (ZNODEFROM);
        CREATE TABLE ZATTRIBUTE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZNAME VARCHAR);
        INSERT INTO ZATTRIBUTE VALUES (1, 3, 1, 'image.content');
        CREATE TABLE Z_7ATTRIBUTES (Z_7OWNERS INTEGER, Z_3ATTRIBUTES INTEGER, PRIMARY KEY (Z_7OWNERS, Z_3ATTRIBUTES));
        INSERT INTO Z_7ATTRIBUTES VALUES (2, 1);
    )");
    // The metadata dictionary is stored as a binary property list in Z_PLIST. The store exposes
    // its framework version 977 below.
    PropertyList metadata;
    metadata.set("NSStoreType", "SQLite");
    metadata.set("NSStoreModelVersionIdentifiers", PropertyList::Array{PropertyList("")});
    metadata.set("NSPersistenceFrameworkVersion", std::int64_t{977});
    bindBlob(url, "UPDATE Z_METADATA SET Z_PLIST = ?1", metadata.toBinary());
    {
        // The latest rows stay in the WAL, as when the application was not closed cleanly.
        sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE);
        // Keeps SQLite from checkpointing on close, so these rows stay only in the WAL file.
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // These rows (node How?, the edge, raised Z_MAX counts and the new title) go only to the
        // WAL.
        db.execute(R"(
            INSERT INTO ZNODE VALUES (2, 6, 1, 1, 2, 7, 'How?', 6, NULL, NULL);
            INSERT INTO ZEDGE VALUES (1, 5, 1, 1, 1, 6, 2, 6, 3);
            UPDATE Z_PRIMARYKEY SET Z_MAX = 2 WHERE Z_NAME = 'Node';
            UPDATE Z_PRIMARYKEY SET Z_MAX = 1 WHERE Z_NAME = 'Edge';
            UPDATE ZDATABASE SET ZDOCNAME = 'Latest plan';
        )");
    }
    // Without the WAL file, the test would not show that the reader sees uncheckpointed rows.
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "old.dravik-wal"));
    const auto before = directorySnapshot(dir.path());

    // The load must read the WAL rows without checkpointing them into the main file.
    auto loaded = load(url, documentModel());
    ASSERT_FALSE(loaded.error) << loaded.error->description();
    EXPECT_EQ(directorySnapshot(dir.path()), before); // nothing written, nothing added

    const auto databases = loaded.all("Database");
    ASSERT_EQ(databases.size(), 1u);
    ManagedObject& db = *databases[0];
    EXPECT_EQ(db.stringValue("docName"), "Latest plan");
    // 2,222,200,012 exceeds the 32-bit maximum of 2,147,483,647, so the value must be read as
    // 64-bit.
    EXPECT_EQ(db.int64Value("countNodes"), 2'222'200'012);
    EXPECT_EQ(db.boolValue("careAboutMultiplicity"), true);
    EXPECT_EQ(db.int64Value("logic"), 0);  // missing column: the model default
    // The canvas comes through its ZDATABASE foreign key. ZCANVAS has no node-separation column,
    // so nodeSep falls back to 10.0.
    EXPECT_EQ(db.toMany("canvas")[0]->int64Value("direction"), 1);
    EXPECT_EQ(db.toMany("canvas")[0]->doubleValue("nodeSep"), 10.0);
    // There is no ZCLUSTER table, so the entity loads with no objects rather than failing.
    EXPECT_TRUE(loaded.all("Cluster").empty());

    const auto nodes = loaded.all("Node");
    ASSERT_EQ(nodes.size(), 2u);
    // Timestamps map to dates as the stored seconds, 0.5 here.
    EXPECT_EQ(nodes[0]->dateValue("created"), Date{0.5});
    // How? exists only in the WAL rows.
    EXPECT_EQ(nodes[1]->stringValue("label"), "How?");
    const auto edges = loaded.all("Edge");
    ASSERT_EQ(edges.size(), 1u);
    // nodeFrom and nodeTo resolve from ZNODEFROM and ZNODETO. The Z6_ entity columns beside them
    // name Node.
    EXPECT_EQ(edges[0]->toOne("nodeFrom"), nodes[0]);
    EXPECT_EQ(edges[0]->toOne("nodeTo"), nodes[1]);
    EXPECT_EQ(edges[0]->int64Value("weight"), 3);
    // The inverse to-many is rebuilt from the edge's foreign key, since no column holds it.
    EXPECT_EQ(nodes[0]->toMany("outgoing").objects(), edges);
    const auto types = loaded.all("NodeType");
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0]->toMany("suggestedOutgoing").objects(), std::vector<ManagedObject*>{types[1]});
    // The blob reads back as its raw bytes and is not decoded as a property list.
    EXPECT_EQ(types[0]->dataValue("color"), (Bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'}));
    // Idea's nodes hold only How?, whose ZNODETYPE is 2 in the WAL row.
    EXPECT_EQ(types[1]->toMany("nodes").objects(), std::vector<ManagedObject*>{nodes[1]});
    ASSERT_EQ(types[1]->toMany("attributes").size(), 1u); // a join table of a relationship without inverse
    EXPECT_EQ(types[1]->toMany("attributes")[0]->stringValue("name"), "image.content");

    // The store the load attached, first in the coordinator.
    const PersistentStore& store = *loaded.container->persistentStoreCoordinator().persistentStores().at(0);
    // The identifier is the Z_UUID stored in Z_METADATA.
    EXPECT_EQ(store.identifier(), "0C6B4C8E-3F3A-4E0F-9D8B-7F2E5E8B1A11");
    EXPECT_EQ(*store.metadata().find("NSPersistenceFrameworkVersion")->as<std::int64_t>(), 977);

    // Saving rewrites it in this layer's numbering; it reads back the same.
    nodes[0]->setValue("label", std::string("Why now?"));
    loaded.context().save();
    auto again = load(url, documentModel());
    ASSERT_FALSE(again.error) << again.error->description();
    // The edit survives the rewrite, together with the edge, the suggestion link and the attribute
    // join.
    EXPECT_EQ(again.all("Node")[0]->stringValue("label"), "Why now?");
    EXPECT_EQ(again.all("Edge").size(), 1u);
    EXPECT_EQ(again.all("NodeType")[0]->toMany("suggestedOutgoing").size(), 1u);
    EXPECT_EQ(again.all("NodeType")[1]->toMany("attributes").size(), 1u);
    EXPECT_EQ(objectstore::fixtures::query(url, "SELECT Z_ENT FROM Z_PRIMARYKEY WHERE Z_NAME = 'NodeType'"), "8");
    EXPECT_EQ(objectstore::fixtures::query(url, "SELECT count(*) FROM Z_MODELCACHE"), "0");
}

TEST(SQLiteReader, OpensWithoutWritingAnythingBesideTheFile) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "doc.zembrel";
    writeDocument(url);
    ASSERT_FALSE(std::filesystem::exists(dir.path() / "doc.zembrel-wal"));
    // With read-only permissions, the load must succeed without creating a WAL, a journal or any
    // other file.
    std::filesystem::permissions(url, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const auto before = directorySnapshot(dir.path());
    auto loaded = load(url, documentModel());
    ASSERT_FALSE(loaded.error) << loaded.error->description();
    // Both nodes of writeDocument, Why? and How?, load.
    EXPECT_EQ(loaded.all("Node").size(), 2u);
    EXPECT_EQ(directorySnapshot(dir.path()), before);
}

TEST(SQLiteReader, ToleratesMissingAndUnknownColumnsAndTables) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "doc.zembrel";
    writeDocument(url);
    // Z_8SUGGESTEDINCOMING is this layer's name for the join table, with NodeType as entity 8.
    sql(url, R"(
        ALTER TABLE ZNODE DROP COLUMN ZLABEL;
        ALTER TABLE ZEDGE DROP COLUMN ZWEIGHT;
        ALTER TABLE ZNODE ADD COLUMN ZFUTURE VARCHAR;
        UPDATE ZNODE SET ZFUTURE = 'from a newer version';
        CREATE TABLE ZFUTURETHING (Z_PK INTEGER PRIMARY KEY, ZX BLOB);
        DROP TABLE Z_8SUGGESTEDINCOMING;
    )");
    // Unknown columns and tables are ignored. A dropped column reads as absent, or as 1 for
    // weight, and the dropped join table leaves every suggestion set empty.
    auto loaded = load(url, documentModel());
    ASSERT_FALSE(loaded.error) << loaded.error->description();
    for (auto* n : loaded.all("Node")) EXPECT_EQ(n->stringValue("label"), std::nullopt);
    EXPECT_EQ(loaded.all("Edge").at(0)->int64Value("weight"), 1);
    for (auto* t : loaded.all("NodeType")) EXPECT_TRUE(t->toMany("suggestedOutgoing").empty());
}

// Clusters whose parents form a cycle load with their links as stored; the legacy model walks
// them boundedly and the converter breaks the cycle.
TEST(SQLiteReader, ClusterCyclesLoadAsStored) {
    TemporaryDirectory dir;
    // Each case rewires ZPARENT after writeDocument and names the label expected as Outer's
    // parent.
    const struct {
        const char* name;
        const char* statements;
        const char* outerParent;
    } cases[] = {
        {"cluster cycle",
         "UPDATE ZCLUSTER SET ZPARENT = (SELECT Z_PK FROM ZCLUSTER WHERE ZLABEL = 'Inner') WHERE ZLABEL = 'Outer'", "Inner"},
        {"cluster is its own parent", "UPDATE ZCLUSTER SET ZPARENT = Z_PK WHERE ZLABEL = 'Outer'", "Outer"},
        // References found among keys with a gap, not by their places.
        {"cluster cycle across a gap in the keys",
         "UPDATE ZCLUSTER SET Z_PK = 7 WHERE ZLABEL = 'Inner'; UPDATE ZCLUSTER SET ZPARENT = 7 WHERE ZLABEL = 'Outer'",
         "Inner"},
    };
    for (const auto& c : cases) {
        // Each case uses its own file, since the mutations are not undone.
        const auto url = dir.path() / (std::string(c.name) + ".zembrel");
        writeDocument(url);
        sql(url, c.statements);
        auto loaded = load(url, documentModel());
        ASSERT_FALSE(loaded.error) << c.name << ": " << loaded.error->description();
        // Only Outer's parent is checked. Inner keeps Outer as its parent, so the first and third
        // cases form a two-cluster cycle.
        for (ManagedObject* cluster : loaded.all("Cluster")) {
            if (cluster->stringValue("label") == "Outer") {
                // In the self-parent case, Outer is its own parent, so the label read back is
                // Outer.
                EXPECT_EQ(cluster->toOne("parent")->stringValue("label"), c.outerParent) << c.name;
            }
        }
    }
}

TEST(SQLiteReader, DamagedInputFailsThatLoadWithAnError) {
    TemporaryDirectory dir;
    const auto valid = dir.path() / "valid.zembrel";
    writeDocument(valid);
    const std::string validBytes = fileBytes(valid);
    // The unmutated file must load, so each failure below is due to its mutation.
    ASSERT_FALSE(load(valid, documentModel()).error);

    using Mutation = std::function<void(const std::filesystem::path&)>;
    // Each helper turns a change into a Mutation of the file at url: SQL statements, a rewrite of
    // the raw bytes, or a new metadata blob.
    auto bySql = [](std::string statements) -> Mutation {
        return [statements](const std::filesystem::path& url) { sql(url, statements); };
    };
    auto byBytes = [](std::function<std::string(std::string)> change) -> Mutation {
        return [change](const std::filesystem::path& url) { writeFileBytes(url, change(fileBytes(url))); };
    };
    auto metadataBlob = [](Bytes blob) -> Mutation {
        return [blob](const std::filesystem::path& url) { bindBlob(url, "UPDATE Z_METADATA SET Z_PLIST = ?1", blob); };
    };
    Bytes deepList = PropertyList(PropertyList::Array{}).toBinary();
    {
        // 101 nested arrays, an empty array wrapped 100 times, for the too-deep metadata case.
        PropertyList deep{PropertyList::Array{}};
        for (int i = 0; i < 100; ++i) deep = PropertyList(PropertyList::Array{deep});
        deepList = deep.toBinary();
    }
    using C = ObjectStoreError::Case;
    // Files that are not stores at all give notAStore. Stores with bad content give damagedStore.
    struct Case {
        const char* name;
        // Rewrites the file in place. expected is the error case the load must report.
        Mutation mutate;
        C expected;
    } cases[] = {
        {"truncated file", byBytes([](std::string b) { return b.substr(0, b.size() / 2); }), C::damagedStore},
        {"bad header", byBytes([](std::string b) { return b.replace(16, 8, 8, '\xFF'); }), C::notAStore},
        {"text file", byBytes([](std::string) { return std::string("just some text\n"); }), C::notAStore},
        {"garbage after the magic",
         byBytes([](std::string) { return std::string("SQLite format 3", 16) + std::string(5000, '\x5A'); }),
         C::notAStore},
        {"empty file", byBytes([](std::string) { return std::string(); }), C::notAStore},
        {"no Z_PRIMARYKEY", bySql("DROP TABLE Z_PRIMARYKEY"), C::notAStore},
        {"entity named twice", bySql("INSERT INTO Z_PRIMARYKEY VALUES (99, 'Node', 0, 0)"), C::damagedStore},
        {"text in an integer column", bySql("UPDATE ZNODE SET ZUID = 'abc'"), C::damagedStore},
        {"BLOB in a text column", bySql("UPDATE ZNODE SET ZLABEL = X'00'"), C::damagedStore},
        {"text that is not UTF-8", bySql("UPDATE ZNODE SET ZLABEL = CAST(X'C328' AS TEXT)"), C::damagedStore},
        {"number too large for an integer", bySql("UPDATE ZNODE SET ZUID = 1e300"), C::damagedStore},
        {"number too large for a float", bySql("UPDATE ZNODE SET ZCOMPLETENESS = 1e300"), C::damagedStore},
        {"text in a date column", bySql("UPDATE ZNODE SET ZCREATED = 'yesterday'"), C::damagedStore},
        {"dangling foreign key", bySql("UPDATE ZNODE SET ZNODETYPE = 999"), C::damagedStore},
        {"foreign key into a gap in the keys",
         bySql("UPDATE ZCLUSTER SET Z_PK = 7 WHERE ZLABEL = 'Inner'; UPDATE ZNODE SET ZCLUSTER = 3"), C::damagedStore},
        {"foreign key that is no key", bySql("UPDATE ZEDGE SET ZNODEFROM = 'x'"), C::damagedStore},
        {"dangling join row", bySql("INSERT INTO Z_8SUGGESTEDINCOMING VALUES (1, 999)"), C::damagedStore},
        {"join row without keys", bySql("INSERT INTO Z_8SUGGESTEDINCOMING VALUES (NULL, 1)"), C::damagedStore},
        {"entity column naming another entity",
         bySql("ALTER TABLE ZNODE ADD COLUMN Z8_NODETYPE INTEGER; UPDATE ZNODE SET Z8_NODETYPE = 3"), C::damagedStore},
        {"row of another entity", bySql("UPDATE ZNODE SET Z_ENT = 3"), C::damagedStore},
        {"primary key not positive", bySql("UPDATE ZDOMAIN SET Z_PK = -1"), C::damagedStore},
        {"metadata that is no property list", metadataBlob({1, 2, 3}), C::damagedStore},
        {"metadata that is no dictionary", metadataBlob(PropertyList(PropertyList::Array{}).toBinary()), C::damagedStore},
        {"metadata nested too deeply", metadataBlob(deepList), C::damagedStore},
    };
    for (const auto& c : cases) {
        const auto url = dir.path() / (std::string(c.name) + ".zembrel");
        // Each case starts from a fresh copy of the valid bytes.
        writeFileBytes(url, validBytes);
        c.mutate(url);
        const auto loaded = load(url, documentModel());
        // ASSERT stops the test at the first case that loads despite its damage.
        ASSERT_TRUE(loaded.error) << c.name;
        EXPECT_EQ(loaded.error->case_(), c.expected) << c.name << ": " << loaded.error->description();
        // A failed load registers no store and leaves no objects in the view context.
        EXPECT_TRUE(loaded.container->persistentStoreCoordinator().persistentStores().empty()) << c.name;
        EXPECT_TRUE(loaded.container->viewContext().registeredObjects().empty()) << c.name;
    }
}

TEST(SQLiteReader, OneToOnePartnersAreUnique) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "sink.sqlite";
    {
        auto store = load(url, fixtures::kitchenSinkModel());
        auto& a = store.context().insertNewObject("Item");
        auto& b = store.context().insertNewObject("Item");
        store.context().insertNewObject("Item");
        // a.next is b, and next is one-to-one, so no other item may also name b.
        a.setToOne("next", &b);
        store.context().save();
    }
    // Control: the saved file loads without error.
    EXPECT_FALSE(load(url, fixtures::kitchenSinkModel()).error);
    // A second row now names row 2, the partner already taken, as its next.
    sql(url, "UPDATE ZITEM SET ZNEXT = 2 WHERE Z_PK = 3");
    const auto loaded = load(url, fixtures::kitchenSinkModel());
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->case_(), ObjectStoreError::Case::damagedStore);
}
