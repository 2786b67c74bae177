// What every kind of store keeps: the same documents round-trip through the SQLite and the binary
// store.
#include "support/files.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/store_test_support.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/test_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace objectstore;
using objectstore::fixtures::documentModel;
using objectstore::fixtures::load;
using objectstore::fixtures::writeSmallDocument;

namespace {

// Returns the first object whose integer attribute key equals value, or nullptr when none does.
ManagedObject* byInt(const std::vector<ManagedObject*>& objects, const char* key, std::int64_t value) {
    for (auto* o : objects)
        if (o->int64Value(key) == value) return o;
    return nullptr;
}

// Lists the labels in the set's order, with "?" for an object that has no label.
std::vector<std::string> labels(const ObjectSet& set) {
    std::vector<std::string> out;
    for (const auto* o : set) out.push_back(o->stringValue("label").value_or("?"));
    return out;
}

// Parameterized by the store type name, so every test below runs once per kind of store.
struct StoreKinds : ::testing::TestWithParam<std::string> {};

} // namespace

// The instantiation name suffix is the store type string itself.
INSTANTIATE_TEST_SUITE_P(Both, StoreKinds, ::testing::Values(std::string(SQLiteStoreType), std::string(BinaryStoreType)),
                         [](const auto& info) { return info.param; });

// Writes every attribute type and relationship shape of the kitchen-sink model, then reloads them
// into a fresh container.
TEST_P(StoreKinds, RoundTripKeepsEveryAttributeTypeAndRelationshipShape) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "sink.store";
    {
        // The file does not exist yet, so the store loads empty.
        auto store = load(url, fixtures::kitchenSinkModel(), GetParam());
        auto& ctx = store.context();
        auto& owner = ctx.insertNewObject("Owner");
        auto& tag = ctx.insertNewObject("Tag");
        auto& other = ctx.insertNewObject("Tag");
        owner.setValue("name", std::string("owner"));
        tag.setValue("name", std::string("t1"));
        // An empty string is set on purpose, as a value distinct from an absent one.
        other.setValue("name", std::string(""));
        // Only owner.partner is set; the reload checks that the inverse owner of the tag points
        // back.
        owner.setToOne("partner", &tag);
        auto& a = ctx.insertNewObject("Item");
        auto& b = ctx.insertNewObject("Item");
        a.setValue("small", std::int64_t{-5});
        a.setValue("medium", std::int64_t{70000});
        // This value does not fit in 32 bits, so it checks the 64-bit path.
        a.setValue("large", std::int64_t{7777700000});
        a.setValue("ratio", 0.1);
        a.setValue("fraction", 0.25);
        a.setValue("text", std::string("Zürich ✓"));
        a.setValue("flag", true);
        // A negative, fractional date checks that dates round-trip as plain seconds.
        a.setValue("when", Date{-1.5});
        a.setValue("blob", Bytes{0, 1, 2});
        // An empty blob, which must read back as empty rather than absent.
        a.setValue("archived", Bytes{});
        b.setValue("large", std::int64_t{2});
        b.setValue("flag", false);
        a.setToOne("owner", &owner);
        b.setToOne("owner", &owner);
        a.addToMany("tags", tag);
        a.addToMany("tags", other);
        b.addToMany("tags", tag);
        a.setToOne("next", &b);
        // Here a relates to itself; related has no inverse, so b gets nothing back.
        a.addToMany("related", b);
        a.addToMany("related", a);
        // Setting b's parent to a has to show up on reload as a's children.
        b.setToOne("parent", &a);
        ctx.save();
    }

    // The bytes are captured after the first container is gone, so that loading can be checked not
    // to change the file.
    const std::string written = zgtest::fileBytes(url);
    auto loaded = load(url, fixtures::kitchenSinkModel(), GetParam());
    ASSERT_FALSE(loaded.error) << loaded.error->description();
    EXPECT_EQ(zgtest::fileBytes(url), written); // reading never writes
    const auto items = loaded.all("Item");
    ASSERT_EQ(items.size(), 2u);
    // The two items are told apart by their large value, not by the order in which they are
    // fetched.
    ManagedObject& a = *byInt(items, "large", 7777700000);
    ManagedObject& b = *byInt(items, "large", 2);
    EXPECT_EQ(a.int64Value("small"), -5);
    EXPECT_EQ(a.int64Value("medium"), 70000);
    EXPECT_EQ(a.doubleValue("ratio"), 0.1);
    EXPECT_EQ(a.doubleValue("fraction"), 0.25);
    EXPECT_EQ(a.stringValue("text"), "Zürich ✓");
    EXPECT_EQ(a.boolValue("flag"), true);
    EXPECT_EQ(b.boolValue("flag"), false);
    EXPECT_EQ(a.dateValue("when"), Date{-1.5});
    EXPECT_EQ(a.dataValue("blob"), (Bytes{0, 1, 2}));
    EXPECT_EQ(a.dataValue("archived"), Bytes{}); // empty, not absent
    EXPECT_EQ(b.dataValue("archived"), std::nullopt);
    // counter was never set, so the 42 comes from the model's default.
    EXPECT_EQ(a.int64Value("counter"), 42);

    const auto owners = loaded.all("Owner");
    ASSERT_EQ(owners.size(), 1u);
    // Both items set owner, so the inverse items holds both of them.
    EXPECT_EQ(owners[0]->toMany("items").size(), 2u);
    EXPECT_EQ(a.toOne("owner"), owners[0]);
    EXPECT_EQ(owners[0]->toOne("partner")->stringValue("name"), "t1");
    EXPECT_EQ(owners[0]->toOne("partner")->toOne("owner"), owners[0]);
    EXPECT_EQ(a.toMany("tags").size(), 2u);
    // Both items added tag, so tag's inverse items holds two objects.
    EXPECT_EQ(owners[0]->toOne("partner")->toMany("items").size(), 2u);
    EXPECT_EQ(a.toOne("next"), &b);
    EXPECT_EQ(b.toOne("previous"), &a);
    EXPECT_EQ(a.toMany("related").objects(), (std::vector<ManagedObject*>{&a, &b}));
    // related has no inverse, so b's list stays empty even though a lists b.
    EXPECT_TRUE(b.toMany("related").empty());
    EXPECT_EQ(b.toOne("parent"), &a);
    EXPECT_EQ(a.toMany("children").objects(), std::vector<ManagedObject*>{&b});
    // Loading alone leaves the context without pending changes.
    EXPECT_FALSE(loaded.context().hasChanges());
}

TEST_P(StoreKinds, LaterSavesKeepKeysBumpVersionsAndNeverReuseKeys) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "doc.zembrel";
    writeSmallDocument(url, GetParam());
    // Keys are recorded inside the first scope so they can be compared after a fresh reload.
    std::int64_t whyKey = 0, maxNodeKey = 0;
    {
        auto loaded = load(url, documentModel(), GetParam());
        ASSERT_FALSE(loaded.error);
        auto nodes = loaded.all("Node");
        // The highest node key before the insert, against which the new node's key is checked.
        for (auto* n : nodes) maxNodeKey = std::max(maxNodeKey, n->primaryKey());
        ManagedObject* why = nullptr;
        for (auto* n : nodes) {
            if (n->stringValue("label") == "Why?") why = n;
            if (n->stringValue("label") == "What?") loaded.context().deleteObject(*n);
        }
        ASSERT_NE(why, nullptr);
        whyKey = why->primaryKey();
        // The first write gives every object version 1.
        EXPECT_EQ(why->version(), 1);
        why->setValue("label", std::string("Why not?"));
        loaded.context().insertNewObject("Node").setValue("label", std::string("New"));
        // A single save updates Why?, deletes What? and inserts New.
        loaded.context().save();
    }
    auto loaded = load(url, documentModel(), GetParam());
    ASSERT_FALSE(loaded.error);
    std::map<std::string, ManagedObject*> nodes;
    for (auto* n : loaded.all("Node")) nodes[n->stringValue("label").value_or("")] = n;
    // Why not?, How? and New are left; What? is gone.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes["Why not?"]->primaryKey(), whyKey);
    EXPECT_EQ(nodes["Why not?"]->version(), 2);
    EXPECT_EQ(nodes["How?"]->version(), 2); // lost its outgoing edge to the deleted node
    // Only Question keeps version 1; Idea, the type of the deleted What?, is at 2.
    for (auto* t : loaded.all("NodeType")) EXPECT_EQ(t->version(), t->stringValue("label") == "Question" ? 1 : 2);
    // The new node gets one past the old highest key and does not reuse the deleted node's key.
    EXPECT_EQ(nodes["New"]->primaryKey(), maxNodeKey + 1);
    EXPECT_EQ(loaded.all("Edge").size(), 1u); // the deleted node's edge went with it (cascade)
}

// Reads back every part of the small document, including values it never set.
TEST_P(StoreKinds, LegacyDocumentReadsBack) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "doc.zembrel";
    writeSmallDocument(url, GetParam());
    auto loaded = load(url, documentModel(), GetParam());
    ASSERT_FALSE(loaded.error) << loaded.error->description();
    // fetchLimit caps the result at one Database object.
    const auto databases = loaded.context().fetch({.entityName = "Database", .fetchLimit = 1});
    ASSERT_EQ(databases.size(), 1u);
    ManagedObject& db = *databases[0];
    EXPECT_EQ(db.stringValue("docName"), "Plan");
    // The expected count is beyond 32 bits, so it checks a 64-bit value read back from the
    // document.
    EXPECT_EQ(db.int64Value("countNodes"), 2222200003);
    EXPECT_EQ(db.toMany("nodes").size(), 3u);
    EXPECT_EQ(db.toMany("edges").size(), 2u);
    EXPECT_EQ(db.toMany("canvas")[0]->int64Value("edgeStyle"), 4);
    // direction is never written, so the model's default of 3 comes back.
    EXPECT_EQ(db.toMany("canvas")[0]->int64Value("direction"), 3); // model default

    const auto types = loaded.all("NodeType");
    std::map<std::string, ManagedObject*> byLabel;
    for (auto* t : types) byLabel[*t->stringValue("label")] = t;
    // Question lists Idea as suggested outgoing and is suggested by no type.
    EXPECT_EQ(labels(byLabel["Question"]->toMany("suggestedOutgoing")), std::vector<std::string>{"Idea"});
    EXPECT_TRUE(byLabel["Question"]->toMany("suggestedIncoming").empty());
    // Idea is suggested both by Question and by itself, so its suggestedIncoming holds both.
    EXPECT_EQ(labels(byLabel["Idea"]->toMany("suggestedIncoming")), (std::vector<std::string>{"Question", "Idea"}));
    EXPECT_EQ(labels(byLabel["Idea"]->toMany("suggestedOutgoing")), std::vector<std::string>{"Idea"});
    EXPECT_EQ(byLabel["Question"]->toMany("attributes").size(), 1u);
    EXPECT_EQ(byLabel["Idea"]->int64Value("outgoingMultiplicityLower"), -1);
    EXPECT_EQ(byLabel["Idea"]->toOne("domain")->stringValue("domainID"), "com.zembrel.domains.ibis");

    ManagedObject* what = nullptr;
    for (auto* n : loaded.all("Node"))
        if (n->stringValue("label") == "What?") what = n;
    ASSERT_NE(what, nullptr);
    // completeness and created were set on What? alone.
    EXPECT_EQ(what->doubleValue("completeness"), 1.0);
    EXPECT_EQ(what->dateValue("created"), Date{700000000.25});
    EXPECT_EQ(what->toMany("incoming")[0]->doubleValue("probability"), 0.5);
    // What? was written without a cluster, so its to-one reads back as nullptr.
    EXPECT_EQ(what->toOne("cluster"), nullptr);
    for (auto* c : loaded.all("Cluster")) {
        if (c->stringValue("label") == "Inner") {
            // Inner was written nested in Outer, so its parent is Outer.
            EXPECT_EQ(c->toOne("parent")->stringValue("label"), "Outer");
        }
    }
}
