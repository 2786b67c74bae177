// Undo steps, rollback and object ids over the store tests' model.
#include "objectstore/managed_object_context.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/store_test_support.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/test_model.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <sstream>

using namespace objectstore;

namespace {

// Renders one attribute value for dump. No value prints "-", a Date prints "@" and its interval,
// Bytes prints a byte count, and anything else is streamed as is. This keeps an unset value apart
// from text.
std::string text(const AttributeValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            std::ostringstream out;
            if constexpr (std::is_same_v<T, std::monostate>) out << "-";
            else if constexpr (std::is_same_v<T, Date>) out << "@" << x.timeIntervalSinceReferenceDate;
            else if constexpr (std::is_same_v<T, Bytes>) out << "<" << x.size() << " bytes>";
            else out << x;
            return out.str();
        },
        v);
}

// Labels an object by entity name and primary key, such as Item3, or "-" for null.
std::string name(const ManagedObject* o) { return o ? o->entity().name() + std::to_string(o->primaryKey()) : "-"; }

// Every live object with every value and both sides of every link, in registration order.
std::string dump(ManagedObjectContext& context) {
    std::string out;
    for (const ManagedObject* o : context.registeredObjects()) {
        // Deleted objects are skipped, so the dump shows only live state.
        if (o->isDeleted()) continue;
        out += name(o) + " {";
        // Attributes are listed in model order, so two dumps of the same state match line for
        // line.
        for (const auto& a : o->entity().attributes()) out += " " + a.name + "=" + text(o->value(a.name));
        for (const auto& r : o->entity().relationships()) {
            out += " " + r.name + "=";
            // A to-one prints its partner's label; a to-many prints each member followed by a
            // space inside brackets, in the order toMany yields them.
            if (!r.isToMany()) {
                out += name(o->toOne(r.name));
                continue;
            }
            out += "[";
            for (const ManagedObject* t : o->toMany(r.name)) out += name(t) + " ";
            out += "]";
        }
        out += " }\n";
    }
    return out;
}

// A saved document: two owners, two tags, three items with values and links of every shape.
struct Document {
    // An in-memory store with an empty URL, so each Document gets its own store and shares nothing
    // with other cases.
    fixtures::Loaded store = fixtures::load("", fixtures::kitchenSinkModel(), std::string(InMemoryStoreType));
    // Declared after store so that, by member initialisation order, the reference binds to an
    // already-built store.
    ManagedObjectContext& context = store.context();
    ManagedObject *o1, *o2, *t1, *t2, *a, *b, *c;

    Document() {
        o1 = &context.insertNewObject("Owner");
        o2 = &context.insertNewObject("Owner");
        t1 = &context.insertNewObject("Tag");
        t2 = &context.insertNewObject("Tag");
        a = &context.insertNewObject("Item");
        b = &context.insertNewObject("Item");
        c = &context.insertNewObject("Item");
        o1->setValue("name", std::string("first"));
        a->setValue("text", std::string("a"));
        a->setValue("ratio", 0.5);
        b->setValue("blob", Bytes{1, 2});
        a->setToOne("owner", o1);
        b->setToOne("owner", o1);
        c->setToOne("owner", o2);
        a->addToMany("tags", *t1);
        b->addToMany("tags", *t1);
        a->setToOne("next", b);
        a->addToMany("related", *c);
        c->setToOne("parent", a);
        o2->setToOne("partner", t2);
        // Saving makes this the baseline that rollback returns to, and gives each object a
        // permanent key.
        context.save();
    }
};

using Change = std::function<void(Document&)>;

struct ChangeCase {
    const char* name;
    Change change;
};

// The cases are built once and reused; each one edits the Document it is given, and the tests
// build a new Document for every case.
const std::vector<ChangeCase>& changes() {
    static const std::vector<ChangeCase> cases = {
        {"insert and link",
         [](Document& d) {
             // The new item gets a link on every kind of relationship, including related, which
             // has no inverse and is set from c's side.
             ManagedObject& n = d.context.insertNewObject("Item");
             n.setValue("text", std::string("new"));
             n.setToOne("owner", d.o2);
             n.addToMany("tags", *d.t1);
             n.setToOne("previous", d.b);
             d.c->addToMany("related", n);
         }},
        {"every attribute type",
         [](Document& d) {
             // Writes every attribute type; text is cleared and counter leaves its default, so
             // undo must restore both set and default values.
             d.a->setValue("small", std::int64_t{7});
             d.a->setValue("medium", std::int64_t{-8});
             d.a->setValue("large", std::int64_t{1} << 40);
             d.a->setValue("ratio", 2.5);
             d.a->setValue("fraction", 0.25);
             d.a->setValue("text", std::monostate{});
             d.a->setValue("flag", true);
             d.a->setValue("when", Date{12.5});
             d.b->setValue("blob", Bytes{9});
             // The colour goes in through the archive codec as bytes.
             d.b->setColorValue("archived", ArchivedColor::calibratedRGB(1, 0, 0));
             d.c->setValue("counter", std::int64_t{0});
         }},
        {"to-one moved between owners", [](Document& d) { d.a->setToOne("owner", d.o2); }},
        {"to-one cleared from the to-many side", [](Document& d) { d.o1->removeFromMany("items", *d.b); }},
        {"many-to-many",
         [](Document& d) {
             // a gains t2 from its own side, while b leaves t1 from the tag side.
             d.a->addToMany("tags", *d.t2);
             d.t1->removeFromMany("items", *d.b);
         }},
        {"one-to-one taken from another object", [](Document& d) { d.c->setToOne("next", d.b); }},
        {"one-to-one across entities", [](Document& d) { d.o1->setToOne("partner", d.t2); }},
        {"without inverse", [](Document& d) { d.a->removeFromMany("related", *d.c); }},
        {"delete with nullify",
         [](Document& d) {
             // Deleting b should nullify a's next, o1's items and t1's items once pending changes
             // are processed.
             d.context.deleteObject(*d.b);
             d.context.processPendingChanges();
         }},
        {"delete with cascade",
         [](Document& d) {
             d.context.deleteObject(*d.o1); // takes a and b, which c and the tags refer to
             d.context.processPendingChanges();
         }},
        {"delete without processing", [](Document& d) { d.context.deleteObject(*d.t1); }},
        {"delete an inserted object",
         [](Document& d) {
             // A new tag is linked to c and then deleted; c's text change must outlast the
             // deletion, and undo or rollback must remove both.
             ManagedObject& n = d.context.insertNewObject("Tag");
             n.addToMany("items", *d.c);
             d.c->setValue("text", std::string("tagged"));
             d.context.deleteObject(n);
             d.context.processPendingChanges();
         }},
        {"mix",
         [](Document& d) {
             // Interleaves edits with two rounds of processing: a new item links to objects, some
             // of them deleted later, and a is deleted after n was made its grandchild through c.
             d.a->setValue("text", std::string("x"));
             ManagedObject& n = d.context.insertNewObject("Item");
             n.setToOne("parent", d.c);
             d.a->setValue("text", std::string("y"));
             d.context.deleteObject(*d.o2);
             d.context.processPendingChanges();
             n.setToOne("owner", d.o1);
             d.context.deleteObject(*d.a);
             d.context.processPendingChanges();
             d.t2->addToMany("items", n);
         }},
    };
    return cases;
}

} // namespace

TEST(Undo, EachKindOfChangeIsUndoneInOneStep) {
    for (const auto& c : changes()) {
        Document d;
        // The undo manager is set after the Document's save, so setup records no step.
        d.context.setUndoManager(std::make_unique<UndoManager>());
        const std::string saved = dump(d.context);
        UndoManager& undo = *d.context.undoManager();
        undo.beginUndoGrouping();
        undo.beginUndoGrouping(); // nested groups make one step
        c.change(d);
        undo.endUndoGrouping();
        undo.endUndoGrouping();
        d.context.processPendingChanges(); // belongs to the edit just closed
        // The change must show in the dump, or the undo check below would pass without testing
        // anything.
        ASSERT_NE(dump(d.context), saved) << c.name;
        ASSERT_TRUE(d.context.canUndo()) << c.name;
        d.context.undo();
        // One undo restores every value and link, since the nested groups made a single step.
        EXPECT_EQ(dump(d.context), saved) << c.name;
        EXPECT_FALSE(d.context.canUndo()) << c.name;
        d.context.processPendingChanges(); // an undone deletion stays undone
        EXPECT_EQ(dump(d.context), saved) << c.name;
    }
}

TEST(Undo, RollbackRestoresTheSavedStateAfterEachKindOfChange) {
    for (const auto& c : changes()) {
        // Each case runs with and without an undo manager; rollback must restore the saved state
        // either way and leave nothing to undo.
        for (bool withUndo : {false, true}) {
            Document d;
            if (withUndo) d.context.setUndoManager(std::make_unique<UndoManager>());
            const std::string saved = dump(d.context);
            c.change(d);
            d.context.rollback();
            EXPECT_EQ(dump(d.context), saved) << c.name;
            EXPECT_FALSE(d.context.hasChanges()) << c.name;
            EXPECT_FALSE(d.context.canUndo()) << c.name;
            // After a save there is nothing to discard.
            c.change(d);
            d.context.save();
            const std::string changed = dump(d.context);
            // With nothing unsaved, rollback leaves the saved changes as they are.
            d.context.rollback();
            EXPECT_EQ(dump(d.context), changed) << c.name;
        }
    }
}

TEST(Undo, StepsFollowTopLevelGroupsAndUngroupedChanges) {
    Document d;
    d.context.setUndoManager(std::make_unique<UndoManager>());
    UndoManager& undo = *d.context.undoManager();
    auto text = [&] { return d.a->stringValue("text").value_or("-"); };

    // Ungrouped changes form one step until a group begins.
    d.a->setValue("text", std::string("1"));
    d.a->setValue("text", std::string("2"));
    undo.beginUndoGrouping();
    d.a->setValue("text", std::string("3"));
    undo.endUndoGrouping();
    d.a->setValue("text", std::string("4")); // still the group's step
    undo.beginUndoGrouping();                 // a group without changes is no step
    undo.endUndoGrouping();
    undo.beginUndoGrouping();
    // Undoing while a group is still open is a logic_error.
    EXPECT_THROW(d.context.undo(), std::logic_error);
    undo.endUndoGrouping();
    // The first undo reverts the group's step, "3" and the later "4" together, back to "2".
    d.context.undo();
    EXPECT_EQ(text(), "2");
    // The second undo reverts the ungrouped step back to "a", the saved text.
    d.context.undo();
    EXPECT_EQ(text(), "a");
    EXPECT_FALSE(d.context.canUndo());
    d.context.undo(); // nothing left: no effect
    EXPECT_EQ(text(), "a");

    // A change after undo() starts a new step; saving and rolling back empty the history.
    d.a->setValue("text", std::string("5"));
    // "5" is its own step after the undos, so one undo removes it alone.
    d.context.undo();
    EXPECT_EQ(text(), "a");
    d.a->setValue("text", std::string("6"));
    d.context.save();
    // Saving empties the undo history.
    EXPECT_FALSE(d.context.canUndo());
    d.a->setValue("text", std::string("7"));
    // Rollback discards "7", returns to the saved "6" and leaves no history.
    d.context.rollback();
    EXPECT_FALSE(d.context.canUndo());
    EXPECT_EQ(text(), "6");
}

TEST(Undo, AnUndoneInsertionLeavesFetchesLinksAndSaves) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "undo.sqlite";
    {
        auto store = fixtures::load(url, fixtures::kitchenSinkModel());
        auto& context = store.context();
        context.setUndoManager(std::make_unique<UndoManager>());
        ManagedObject& owner = context.insertNewObject("Owner");
        // owner's ungrouped insertion forms its own step before this group, which holds the item
        // and its link.
        context.undoManager()->beginUndoGrouping();
        ManagedObject& item = context.insertNewObject("Item");
        item.setToOne("owner", &owner);
        context.undoManager()->endUndoGrouping();
        // Undoing the group takes item out of the context altogether, unlinks it from owner, and
        // leaves only owner pending insertion.
        context.undo();
        EXPECT_EQ(item.managedObjectContext(), nullptr);
        EXPECT_TRUE(item.isDeleted());
        EXPECT_TRUE(context.fetch({.entityName = "Item"}).empty());
        EXPECT_TRUE(owner.toMany("items").empty());
        EXPECT_EQ(context.insertedObjects(), std::vector<ManagedObject*>{&owner});

        // An object inserted in an earlier step keeps what that step left when a later step is undone.
        context.undoManager()->beginUndoGrouping();
        ManagedObject& kept = context.insertNewObject("Item");
        kept.setValue("text", std::string("first"));
        // An empty inner group adds no step of its own.
        context.undoManager()->beginUndoGrouping();
        context.undoManager()->endUndoGrouping();
        context.undoManager()->endUndoGrouping();
        context.undoManager()->beginUndoGrouping();
        kept.setValue("text", std::string("second"));
        kept.setToOne("owner", &owner);
        context.undoManager()->endUndoGrouping();
        // Undoing the second group restores "first" and clears the link on both sides, but kept
        // stays inserted.
        context.undo();
        EXPECT_EQ(kept.stringValue("text"), "first");
        EXPECT_EQ(kept.toOne("owner"), nullptr);
        EXPECT_TRUE(owner.toMany("items").empty());
        // The next undo removes the step that inserted kept, so it leaves the context too.
        context.undo();
        EXPECT_EQ(kept.managedObjectContext(), nullptr);
        // Only owner reaches the store; the undone items are never written.
        context.save();
    }
    auto loaded = fixtures::load(url, fixtures::kitchenSinkModel());
    EXPECT_EQ(loaded.all("Item").size(), 0u);
    EXPECT_EQ(loaded.all("Owner").size(), 1u);
}

namespace {

struct Awake : ManagedObject {
    void awakeFromFetch() override { setValue("name", std::string("awake")); }
};

} // namespace

TEST(Undo, LoadingAndContextsWithoutUndoManagerRecordNothing) {
    TemporaryDirectory dir;
    const auto url = dir.path() / "load.sqlite";
    {
        auto store = fixtures::load(url, fixtures::kitchenSinkModel());
        store.context().insertNewObject("Tag").addToMany("items", store.context().insertNewObject("Item"));
        store.context().undo(); // no undo manager: nothing recorded, nothing undone
        EXPECT_FALSE(store.context().canUndo());
        store.context().save();
    }
    // Awake is bound to Tag only across loadPersistentStores; the check at the end still expects
    // the fetched tag to carry its hook's value.
    registerManagedObjectClass<Awake>("Tag");
    PersistentContainer container("load", fixtures::kitchenSinkModel());
    // The undo manager is set before loading, so the checks below show that loading and
    // awakeFromFetch record no step and no change.
    container.viewContext().setUndoManager(std::make_unique<UndoManager>());
    container.setPersistentStoreDescriptions({{.url = url}});
    container.loadPersistentStores([](const auto&, const ObjectStoreError* e) { ASSERT_EQ(e, nullptr); });
    registerManagedObjectClass("Tag", {});
    EXPECT_FALSE(container.viewContext().canUndo());
    EXPECT_FALSE(container.viewContext().hasChanges());
    EXPECT_EQ(container.viewContext().fetch({.entityName = "Tag"})[0]->stringValue("name"), "awake");
}

TEST(ObjectIDs, TemporaryUntilTheFirstSave) {
    auto store = fixtures::load("", fixtures::kitchenSinkModel(), std::string(InMemoryStoreType));
    ManagedObject& item = store.context().insertNewObject("Item");
    ManagedObject& other = store.context().insertNewObject("Item");
    // ids compare by value: the same object's id is equal to itself, and another object's is not.
    const ManagedObjectID temporary = item.objectID();
    EXPECT_TRUE(temporary.isTemporaryID());
    const std::string uri = temporary.uriRepresentation();
    // The test only checks that a temporary URI is this entity prefix followed by one or more
    // decimal digits.
    const std::string prefix = "x-coredata:///Item/t";
    ASSERT_TRUE(uri.starts_with(prefix) && uri.size() > prefix.size()) << uri;
    EXPECT_TRUE(std::all_of(uri.begin() + static_cast<std::ptrdiff_t>(prefix.size()), uri.end(),
                            [](char c) { return c >= '0' && c <= '9'; }))
        << uri;
    EXPECT_FALSE(temporary == other.objectID());
    EXPECT_TRUE(temporary == item.objectID());

    // Saving assigns permanent ids built from the store identifier; the two items get keys 1 and 2
    // in insertion order.
    store.context().save();
    const ManagedObjectID saved = item.objectID();
    EXPECT_FALSE(saved.isTemporaryID());
    const std::string storeID = store.container->persistentStoreCoordinator().persistentStores()[0]->identifier();
    ASSERT_FALSE(storeID.empty());
    EXPECT_EQ(saved.uriRepresentation(), "x-coredata://" + storeID + "/Item/p1");
    EXPECT_EQ(other.objectID().uriRepresentation(), "x-coredata://" + storeID + "/Item/p2");
    // description wraps the entity name and URI in angle brackets.
    EXPECT_EQ(item.description(), "<Item: x-coredata://" + storeID + "/Item/p1>");
}
