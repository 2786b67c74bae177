/*
 * Tests ManagedObjectContext and ManagedObject against the kitchen-sink test model. They cover
 * model defaults on insert, type and range checks on attribute writes, and reads through an
 * AttributeDescription. They also cover inverse upkeep for to-one, to-many and one-to-one links,
 * deferred delete rules, fetch filtering and sorting, undo grouping depth, saving, entity-class
 * hooks and the archive codec. The ContextTest fixture owns a context with no store, so most tests
 * never touch disk. item() inserts an Item with its large attribute set, and larges() maps objects
 * back to those values so orderings compare as plain integer lists.
 */
#include "objectstore/managed_object_context.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/store_test_support.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/test_model.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>

using namespace objectstore;

namespace {

struct ContextTest : ::testing::Test {
    ManagedObjectContext context{fixtures::kitchenSinkModel()};
    ManagedObject& item(std::int64_t large = 0) {
        ManagedObject& o = context.insertNewObject("Item");
        o.setValue("large", large);
        return o;
    }
};

std::vector<std::int64_t> larges(const std::vector<ManagedObject*>& objects) {
    std::vector<std::int64_t> out;
    // An unset large shows as -1, so a missing value still appears in the compared list instead of
    // shifting it.
    for (const auto* o : objects) out.push_back(o->int64Value("large").value_or(-1));
    return out;
}

} // namespace

TEST_F(ContextTest, NewObjectsStartWithTheModelDefaults) {
    ManagedObject& o = context.insertNewObject("Item");
    EXPECT_TRUE(o.isInserted());
    EXPECT_TRUE(o.hasTemporaryID());
    // The model gives counter a default of 42, while text has no default and reads back as
    // nullopt.
    EXPECT_EQ(o.int64Value("counter"), 42);
    EXPECT_EQ(o.stringValue("text"), std::nullopt);
    EXPECT_EQ(o.toOne("owner"), nullptr);
    EXPECT_TRUE(o.toMany("tags").empty());
    EXPECT_THROW(context.insertNewObject("Nothing"), ObjectStoreError);
}

TEST_F(ContextTest, AttributeValuesAreCheckedAgainstTheirType) {
    ManagedObject& o = item();
    o.setValue("fraction", 0.1);
    // fraction is stored in single precision, so 0.1 comes back as 0.1 rounded to float and
    // widened, not as the double 0.1.
    EXPECT_EQ(o.doubleValue("fraction"), static_cast<double>(0.1f));
    o.setValue("ratio", std::int64_t{3});
    // An integer written to a double attribute is accepted and read back widened.
    EXPECT_EQ(o.doubleValue("ratio"), 3.0);
    // -32768 is the lowest value small accepts; the case list below shows 32768 is rejected.
    o.setValue("small", std::int64_t{-32768});
    o.setValue("text", std::string("ok"));
    // Writing monostate clears the attribute, as the next check confirms.
    o.setValue("text", std::monostate{});
    EXPECT_EQ(o.stringValue("text"), std::nullopt);

    struct Case {
        const char* key;
        AttributeValue value;
    } bad[] = {
        {"small", std::int64_t{32768}},  {"medium", std::int64_t{1} << 31}, {"fraction", 1e300},
        {"text", std::int64_t{1}},       {"text", std::string("\xC3")},    {"flag", std::int64_t{1}},
        {"when", 1.0},                   {"blob", std::string("x")},       {"large", 1.5},
    };
    // Each case is an out-of-range number, a value of the wrong kind, or a string the text
    // attribute refuses. Each must throw invalidValue, and ADD_FAILURE flags any write that gets
    // through.
    for (const auto& c : bad) {
        try {
            o.setValue(c.key, c.value);
            ADD_FAILURE() << c.key;
        } catch (const ObjectStoreError& e) {
            EXPECT_EQ(e.case_(), ObjectStoreError::Case::invalidValue) << c.key;
        }
    }
    // Reading with the wrong typed accessor, writing an unknown key, and treating a to-many as a
    // to-one each throw.
    EXPECT_THROW(o.stringValue("large"), ObjectStoreError);
    EXPECT_THROW(o.setValue("nothing", std::int64_t{1}), ObjectStoreError);
    EXPECT_THROW(o.toOne("tags"), ObjectStoreError);
}

TEST_F(ContextTest, ReadsByDescriptionGiveWhatReadsByNameGive) {
    ManagedObject& o = item(7);
    o.setValue("ratio", 2.5);
    o.setValue("text", std::string("in place"));
    const EntityDescription& entity = o.entity();
    // Looks the attribute up by name once so each described overload can be compared with its
    // by-name twin.
    auto described = [&](const char* key) -> const AttributeDescription& { return *entity.attribute(key); };
    EXPECT_EQ(o.int64Value(described("large")), o.int64Value("large"));
    // small and fraction were never set, so the described reads give nullopt, as the named reads
    // would.
    EXPECT_EQ(o.int64Value(described("small")), std::nullopt);
    EXPECT_EQ(o.doubleValue(described("ratio")), 2.5);
    EXPECT_EQ(o.doubleValue(described("fraction")), std::nullopt);
    EXPECT_EQ(o.textValue(described("text")), std::optional<std::string_view>("in place"));
    o.setValue("text", std::monostate{});
    EXPECT_EQ(o.textValue(described("text")), std::nullopt);

    // A read of another type fails as the read by name does.
    const struct {
        const char* key;
        std::function<void(const AttributeDescription&)> read;
    } mismatched[] = {
        {"text", [&](const AttributeDescription& a) { (void)o.int64Value(a); }},
        {"large", [&](const AttributeDescription& a) { (void)o.doubleValue(a); }},
        {"ratio", [&](const AttributeDescription& a) { (void)o.textValue(a); }},
    };
    // Each mismatched read must throw invalidValue, just as the matching read by name does.
    for (const auto& c : mismatched) {
        try {
            c.read(described(c.key));
            ADD_FAILURE() << c.key;
        } catch (const ObjectStoreError& e) {
            EXPECT_EQ(e.case_(), ObjectStoreError::Case::invalidValue) << c.key;
        }
    }
}

TEST_F(ContextTest, SettingOneSideKeepsTheInverseUpToDate) {
    ManagedObject& owner = context.insertNewObject("Owner");
    ManagedObject& other = context.insertNewObject("Owner");
    ManagedObject& a = item(1);
    ManagedObject& b = item(2);

    a.setToOne("owner", &owner);
    owner.addToMany("items", b);
    // owner's items keep insertion order: a joined from the to-one side, then b from the to-many
    // side.
    EXPECT_EQ(larges(owner.toMany("items").objects()), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(b.toOne("owner"), &owner);
    other.addToMany("items", a); // moves a
    // Adding a to other's items removed it from owner's list and repointed a's owner.
    EXPECT_EQ(larges(owner.toMany("items").objects()), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(a.toOne("owner"), &other);
    // Clearing b's to-one also takes b out of owner's items, leaving the list empty.
    b.setToOne("owner", nullptr);
    EXPECT_TRUE(owner.toMany("items").empty());

    // Many-to-many.
    ManagedObject& tag = context.insertNewObject("Tag");
    a.addToMany("tags", tag);
    b.addToMany("tags", tag);
    EXPECT_EQ(larges(tag.toMany("items").objects()), (std::vector<std::int64_t>{1, 2}));
    // Removing a from the tag side also empties a's tags, so many-to-many inverses are kept in
    // both directions.
    tag.removeFromMany("items", a);
    EXPECT_TRUE(a.toMany("tags").empty());

    // One-to-one: taking a partner away from another object.
    ManagedObject& c = item(3);
    a.setToOne("next", &b);
    // b can have only one previous, so c taking b as its next clears a's next.
    c.setToOne("next", &b);
    EXPECT_EQ(a.toOne("next"), nullptr);
    EXPECT_EQ(b.toOne("previous"), &c);

    // Linking to an object of the wrong entity, or to an object of another context, throws.
    EXPECT_THROW(a.setToOne("owner", &tag), ObjectStoreError);
    ManagedObjectContext elsewhere{fixtures::kitchenSinkModel()};
    EXPECT_THROW(a.addToMany("related", elsewhere.insertNewObject("Item")), ObjectStoreError);
}

TEST_F(ContextTest, DeletionIsImmediateAndItsRulesApplyWhenPendingChangesAreProcessed) {
    ManagedObject& owner = context.insertNewObject("Owner");
    ManagedObject& kept = context.insertNewObject("Tag");
    ManagedObject& a = item(1);
    ManagedObject& b = item(2);
    ManagedObject& c = item(3);
    owner.addToMany("items", a);
    owner.addToMany("items", b);
    c.addToMany("tags", kept);
    c.addToMany("related", a);
    c.setToOne("parent", &b);

    // Deleting owner marks it at once. The cascade to its items and the nullification of links to
    // deleted objects wait for processPendingChanges.
    context.deleteObject(owner);
    EXPECT_TRUE(owner.isDeleted());
    EXPECT_FALSE(a.isDeleted()); // the cascade waits for processPendingChanges
    context.processPendingChanges();
    EXPECT_TRUE(a.isDeleted());
    EXPECT_TRUE(b.isDeleted());
    // c was never in owner's items, so it survives, but its links to a and b are dropped.
    EXPECT_FALSE(c.isDeleted());
    EXPECT_EQ(c.toOne("parent"), nullptr);    // nullified through the inverse
    EXPECT_TRUE(c.toMany("related").empty()); // no inverse: cleaned up as well
    EXPECT_EQ(larges(context.fetch({.entityName = "Item"})), (std::vector<std::int64_t>{3}));
    // The three deleted objects are owner and the cascaded a and b.
    EXPECT_EQ(context.deletedObjects().size(), 3u);
    // Deleting an object that belongs to another context throws.
    EXPECT_THROW(context.deleteObject(ManagedObjectContext(fixtures::kitchenSinkModel()).insertNewObject("Tag")),
                 ObjectStoreError);
}

TEST_F(ContextTest, FetchFiltersSortsAndLimits) {
    // Inserts items 5, 1, 4, 2 and 3 and labels each odd or even by parity.
    for (std::int64_t v : {5, 1, 4, 2, 3}) item(v).setValue("text", std::string(v % 2 ? "odd" : "even"));
    FetchRequest request{.entityName = "Item",
                         .predicate = [](const ManagedObject& o) { return o.int64Value("large") != 4; },
                         .sortDescriptors = {{.key = "text"}, {.key = "large", .ascending = false}}};
    // The predicate drops 4. Text sorts even (2) before odd, and within odd large descends to 5,
    // 3, 1.
    EXPECT_EQ(larges(context.fetch(request)), (std::vector<std::int64_t>{2, 5, 3, 1}));
    request.fetchLimit = 2;
    EXPECT_EQ(larges(context.fetch(request)), (std::vector<std::int64_t>{2, 5}));
    // count applies the fetch limit as well, so it reports 2, not 4.
    EXPECT_EQ(context.count(request), 2u);
    // With no predicate or sort, the first inserted item, 5, is the one a limit of 1 returns.
    EXPECT_EQ(larges(context.fetch({.entityName = "Item", .fetchLimit = 1})), (std::vector<std::int64_t>{5}));
    // Sorting on a key the entity lacks throws.
    EXPECT_THROW(context.fetch({.entityName = "Item", .sortDescriptors = {{.key = "nothing"}}}), ObjectStoreError);
}

TEST_F(ContextTest, UndoGroupsNest) {
    // A context has no undo manager until one is set.
    EXPECT_EQ(context.undoManager(), nullptr);
    context.setUndoManager(std::make_unique<UndoManager>());
    UndoManager& undo = *context.undoManager();
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 2);
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);
    // Ending more groups than were begun is a logic_error.
    EXPECT_THROW(undo.endUndoGrouping(), std::logic_error);
}

TEST_F(ContextTest, SavingNeedsAStoreAndWritesNothingWithoutChanges) {
    item();
    // Saving pending changes with no store attached throws.
    EXPECT_THROW(context.save(), ObjectStoreError);

    TemporaryDirectory dir;
    auto store = fixtures::load(dir.path() / "new.sqlite", fixtures::kitchenSinkModel());
    ASSERT_FALSE(store.error);
    store.context().save();
    // A save with nothing changed never creates the store file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.sqlite"));
}

namespace {

// An entity class that counts its hooks.
struct Hooked : ManagedObject {
    // These counters are static and shared by all Hooked objects, so they add up over the whole
    // test.
    static inline int inserts = 0;
    static inline int fetches = 0;
    void awakeFromInsert() override {
        ++inserts;
        // A value set in awakeFromInsert becomes part of the new object's starting state.
        setValue("name", std::string("fresh"));
    }
    void awakeFromFetch() override {
        ++fetches;
        setValue("name", std::string("loaded")); // not a change of the context
    }
};

} // namespace

TEST(ManagedObjectClasses, BoundClassesAreMadeAndTheirHooksRun) {
    // Binds Tag to Hooked for later inserts and fetches; the last statement of the test clears the
    // binding so other tests get plain objects.
    registerManagedObjectClass<Hooked>("Tag");
    TemporaryDirectory dir;
    const auto url = dir.path() / "hooks.sqlite";
    {
        auto store = fixtures::load(url, fixtures::kitchenSinkModel());
        ManagedObject& tag = store.context().insertNewObject("Tag");
        EXPECT_NE(dynamic_cast<Hooked*>(&tag), nullptr);
        EXPECT_EQ(tag.stringValue("name"), "fresh");
        store.context().save();
    }
    auto loaded = fixtures::load(url, fixtures::kitchenSinkModel());
    const auto tags = loaded.all("Tag");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]->stringValue("name"), "loaded");
    // The value written by awakeFromFetch leaves the reloaded context without changes.
    EXPECT_FALSE(loaded.context().hasChanges());
    EXPECT_EQ(Hooked::inserts, 1);
    // One insert before saving and one fetch after reloading; the counts assume nothing else made
    // Hooked objects first.
    EXPECT_EQ(Hooked::fetches, 1);
    registerManagedObjectClass("Tag", {});
}

TEST_F(ContextTest, ArchivedColoursAndFontsGoThroughTheArchiveCodec) {
    ManagedObject& o = item();
    // An unset archived attribute decodes to no colour rather than an error.
    EXPECT_EQ(o.colorValue("archived").value(), std::nullopt);
    o.setColorValue("archived", ArchivedColor::calibratedRGB(1, 0.5, 0));
    EXPECT_EQ(o.colorValue("archived").value(), ArchivedColor::calibratedRGB(1, 0.5, 0));
    EXPECT_TRUE(decodeArchivedColor(*o.dataValue("archived")).ok()); // stored as the archive's bytes
    // Colour bytes read as a font are refused by class, returned as an error rather than thrown.
    EXPECT_EQ(o.fontValue("archived").error().case_(), ArchiveError::Case::classRefused);

    // A value without archived form changes nothing.
    EXPECT_THROW(o.setColorValue("archived", ArchivedColor::pattern()), ObjectStoreError);
    EXPECT_EQ(o.colorValue("archived").value(), ArchivedColor::calibratedRGB(1, 0.5, 0));

    o.setFontValue("archived", ArchivedFont{.name = "Helvetica", .size = 11});
    EXPECT_EQ(o.fontValue("archived").value(), (ArchivedFont{.name = "Helvetica", .size = 11}));
    o.setFontValue("archived", std::nullopt);
    // Setting nullopt clears the attribute rather than storing an empty archive.
    EXPECT_FALSE(hasValue(o.value("archived")));

    o.setValue("archived", Bytes{'n', 'o'});
    // Arbitrary bytes fail to decode as malformed, again as a returned error.
    EXPECT_EQ(o.colorValue("archived").error().case_(), ArchiveError::Case::malformed);
    // blob and text are not archive attributes, so both the colour read and the font write throw
    // for them.
    for (const char* key : {"blob", "text"}) {
        EXPECT_THROW(o.colorValue(key), ObjectStoreError) << key;
        EXPECT_THROW(o.setFontValue(key, std::nullopt), ObjectStoreError) << key;
    }
}
