/*
 * Tests the typed wrappers over raw context notifications, the helpers that register handlers for
 * them, ManagedObjectObserver, and the save, rollback and merge helpers. Most tests build an Items
 * fixture: a context over an in-memory store whose single entity has a default filter and a
 * required attribute. They insert objects through it and then drive the context with
 * processPendingChanges, save or runPendingWork so that notifications get posted. The observer
 * tests record the reported change kinds in a Reports and compare the whole sequence, so the order
 * of edits in those tests matters. The last test uses a loaded document and a second context
 * sharing its coordinator.
 */
#include "legacy/model/context_helpers.hpp"
#include "legacy/model/context_notifications.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/managed_object_observer.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "captured_log.hpp"
#include "loaded_document.hpp"
#include "objectstore/persistent_store_coordinator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace ZembrelDataModel;
using objectstore::ManagedObject;
using objectstore::ManagedObjectContext;
using objectstore::Notification;
using objectstore::Predicate;
using objectstore::UserInfo;
using zgtest::LegacyDocumentWriter;
using zgtest::LoadedDocument;
using Change = ManagedObjectObserver::ChangeType;

namespace {

// An entity whose default filter hides items labelled "hidden", and that must have a "required" text.
struct FilteredItem : XQManagedObject {
    static constexpr std::string_view entityName = "Item";
    // The observer tests rely on this filter: setting the label to "hidden" is reported as a
    // deletion, and an observer made on an item already labelled so starts out deleted.
    static Predicate defaultPredicate() { return Predicate::format("label != %@", {std::string("hidden")}); }
    std::optional<std::string> label() const { return optionalText("label"); }
    void setLabel(std::optional<std::string> value) { setText("label", std::move(value)); }
};

std::shared_ptr<const objectstore::ManagedObjectModel> itemModel() {
    // The lambda runs once per process, so the class is registered under "Item" a single time and
    // the context and coordinator of every Items get this same model pointer.
    static const auto model = [] {
        objectstore::registerManagedObjectClass<FilteredItem>("Item");
        using T = objectstore::AttributeType;
        std::vector<objectstore::EntityDescription> entities;
        entities.emplace_back("Item",
                              std::vector<objectstore::AttributeDescription>{
                                  {.name = "label", .attributeType = T::stringAttributeType},
                                  {.name = "required", .attributeType = T::stringAttributeType, .isOptional = false},
                              },
                              std::vector<objectstore::RelationshipDescription>{});
        return objectstore::ManagedObjectModel::make(std::move(entities), {"Items 1"});
    }();
    return model;
}

// Fixture: a context wired to its own coordinator with one in-memory store, so save has somewhere
// to write and two Items never see each other's saves.
struct Items {
    ManagedObjectContext context{itemModel()};
    objectstore::PersistentStoreCoordinator coordinator{itemModel()};
    Items() {
        context.setPersistentStoreCoordinator(&coordinator);
        coordinator.addPersistentStore(
            objectstore::makePersistentStore({.type = std::string(objectstore::InMemoryStoreType)}));
    }
    // Inserts an Item and sets both attributes, so it passes validation when the context saves.
    FilteredItem& item(const std::string& label) {
        auto& item = insertObject<FilteredItem>(context);
        item.setLabel(label);
        item.setValue("required", std::string("here"));
        return item;
    }
};

// Records what an observer reports.
struct Reports {
    std::vector<Change> changes;
    // The handler captures this, so a Reports must outlive any observer it feeds; the tests
    // declare it before the observer, so it is destroyed after it.
    ManagedObjectObserver::ChangeHandler handler() {
        return [this](Change c) { changes.push_back(c); };
    }
};

// Builds a raw notification under the did-save name so ContextDidSaveNotification accepts it; info
// may be nullopt for a notification without user info.
Notification didSave(ManagedObjectContext* context, std::optional<UserInfo> info) {
    return Notification(std::string(objectstore::ManagedObjectContextDidSaveNotification), context, std::move(info));
}

} // namespace

TEST(ContextNotifications, DidSaveListsItsObjects) {
    Items f;
    std::vector<ManagedObject*> three{&f.item("a"), &f.item("b"), &f.item("c")};
    // Only "inserted" is given; the keys that are absent read as empty lists.
    const ContextDidSaveNotification full(didSave(&f.context, UserInfo{{"inserted", three}}));
    EXPECT_EQ(full.insertedObjects(), three);
    EXPECT_TRUE(full.updatedObjects().empty());
    EXPECT_EQ(&full.managedObjectContext(), &f.context);

    // Traced: "deleted" holds {a, null, c}, which reads as {a}; "updated" holds the integer 42,
    // which reads as an empty list.
    std::vector<ManagedObject*> broken{three[0], nullptr, three[2]};
    const ContextDidSaveNotification cut(didSave(&f.context, UserInfo{{"deleted", broken}, {"updated", 42}}));
    EXPECT_EQ(cut.deletedObjects(), std::vector<ManagedObject*>{three[0]}) << "a sequence ends at a null";
    EXPECT_TRUE(cut.updatedObjects().empty()) << "no list of objects";

    const ContextDidSaveNotification empty(didSave(&f.context, std::nullopt));
    EXPECT_TRUE(empty.insertedObjects().empty() && empty.updatedObjects().empty() && empty.deletedObjects().empty());
    // The description starts with the notification name and the context, then shows the three sets
    // in braces, all empty here.
    const std::string text = empty.debugDescription();
    EXPECT_EQ(text.rfind("NSManagedObjectContextDidSaveNotification <ManagedObjectContext: ", 0), 0u) << text;
    EXPECT_NE(text.find("> inserted: {}) updated: {}) deleted: {})"), std::string::npos) << text;
    // With three inserted objects the listing holds three temporary object URIs, and a comma count
    // of two means only the separators between them contain commas.
    const std::string listed = full.debugDescription();
    EXPECT_NE(listed.find("inserted: {x-coredata:///Item/t"), std::string::npos) << listed;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ','), 2) << listed;
}

TEST(ContextNotifications, ObjectsDidChangeListsSetsAndTheInvalidateAllMarker) {
    Items f;
    ManagedObject& a = f.item("a");
    // "refreshed" holds a list, "invalidated" is absent, and "invalidatedAll" is a boolean marker
    // read on its own.
    const ObjectsDidChangeNotification note(
        Notification(std::string(objectstore::ManagedObjectContextObjectsDidChangeNotification), &f.context,
                     UserInfo{{"refreshed", std::vector<ManagedObject*>{&a}}, {"invalidatedAll", true}}));
    EXPECT_EQ(note.refreshedObjects(), std::vector<ManagedObject*>{&a});
    EXPECT_TRUE(note.invalidatedObjects().empty());
    EXPECT_TRUE(note.invalidatedAllObjects());
    // This wrapper accepts any name, here "x", and with no user info the marker reads false.
    EXPECT_FALSE(ObjectsDidChangeNotification(Notification("x", &f.context)).invalidatedAllObjects());
}

TEST(ContextNotificationsDeathTest, WrappersCheckWhatTheyWrap) {
    Items f;
    // The did-save wrapper checks the notification name when it is built; the accessors below
    // check at call time that the notification's object is a context, so a null pointer or an int
    // both stop the process.
    EXPECT_DEATH(ContextDidSaveNotification(Notification("other", &f.context)), "Fatal error");
    int notAContext = 0;
    EXPECT_DEATH((void)ContextDidSaveNotification(didSave(nullptr, std::nullopt)).managedObjectContext(),
                 "Invalid notification object");
    EXPECT_DEATH((void)ContextWillSaveNotification(Notification("x", &notAContext)).managedObjectContext(),
                 "Invalid notification object");
    EXPECT_DEATH((void)ObjectsDidChangeNotification(Notification("x", &notAContext)).managedObjectContext(),
                 "Invalid notification object");
}

TEST(ContextNotifications, HandlersHearTheirOwnContextOnly) {
    Items f, other;
    int saved = 0, willSave = 0, changed = 0;
    // One handler of each kind on f's context; the did-save handler also checks that it sees
    // exactly the one item inserted into f.
    const auto tokens = {
        addContextDidSaveNotificationObserver(f.context, [&](const ContextDidSaveNotification& n) {
            EXPECT_EQ(n.insertedObjects().size(), 1u);
            ++saved;
        }),
        addContextWillSaveNotificationObserver(f.context, [&](const ContextWillSaveNotification&) { ++willSave; }),
        addObjectsDidChangeNotificationObserver(f.context, [&](const ObjectsDidChangeNotification&) { ++changed; })};
    f.item("a");
    // Saving other's context reaches none of f's handlers, so every count is exactly one after f
    // saves.
    other.item("b");
    other.context.save();
    f.context.save();
    EXPECT_EQ((std::vector<int>{saved, willSave, changed}), (std::vector<int>{1, 1, 1}));
    // After the three tokens are removed from the default center, a further save of f no longer
    // reaches the did-save handler.
    for (auto token : tokens) objectstore::NotificationCenter::defaultCenter().removeObserver(token);
    f.item("c");
    f.context.save();
    EXPECT_EQ(saved, 1);
}

TEST(ManagedObjectObserver, ReportsDeletionOnceAndUpdatesWhileInsideTheFilter) {
    Items f;
    FilteredItem& watched = f.item("watched");
    FilteredItem& other = f.item("other");
    // Flushes the two inserts before the observer exists.
    f.context.processPendingChanges();
    Reports reports;
    auto observer = ManagedObjectObserver::make(watched, reports.handler());
    ASSERT_NE(observer, nullptr);

    other.setLabel("changed");
    f.context.processPendingChanges();
    EXPECT_TRUE(reports.changes.empty()) << "another object";
    // Expected sequence: renaming reports update; "hidden" leaves the filter and reports delete_;
    // a change while hidden reports nothing; "back" reports update again; deleteObject reports
    // delete_.
    watched.setLabel("renamed");
    f.context.processPendingChanges();
    watched.setLabel("hidden"); // falls out of the filter: deleted, once
    f.context.processPendingChanges();
    watched.setValue("required", std::string("still hidden"));
    f.context.processPendingChanges();
    watched.setLabel("back");
    f.context.processPendingChanges();
    f.context.deleteObject(watched);
    f.context.processPendingChanges();
    EXPECT_EQ(reports.changes, (std::vector<Change>{Change::update, Change::delete_, Change::update, Change::delete_}));

    // Once the observer is destroyed, the changes undone by rollback add nothing to the four
    // reports.
    observer.reset();
    other.setLabel("after");
    f.context.rollback();
    EXPECT_EQ(reports.changes.size(), 4u) << "a released observer hears nothing";
}

TEST(ManagedObjectObserver, MayBeReleasedByItsOwnHandler) {
    Items f;
    FilteredItem& watched = f.item("watched");
    f.context.processPendingChanges();
    std::unique_ptr<ManagedObjectObserver> observer;
    int calls = 0;
    // The handler destroys its own observer on the first change; the second label change then
    // calls nothing, so calls stays at 1 and observer ends null.
    observer = ManagedObjectObserver::make(watched, [&](Change) {
        ++calls;
        observer.reset();
    });
    for (const char* label : {"one", "two"}) {
        watched.setLabel(label);
        f.context.processPendingChanges();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(observer, nullptr);
}

TEST(ManagedObjectObserver, StartsDeletedOutsideTheFilterAndNeedsAContext) {
    Items f;
    FilteredItem& hidden = f.item("hidden");
    f.context.processPendingChanges();
    Reports reports;
    // An observer made on an item already outside the filter starts as deleted and reports no
    // later change to it.
    auto observer = ManagedObjectObserver::make(hidden, reports.handler());
    hidden.setValue("required", std::string("changed"));
    f.context.processPendingChanges();
    EXPECT_TRUE(reports.changes.empty());

    // A FilteredItem that was never inserted has no context, and make then returns nullptr.
    FilteredItem loose;
    EXPECT_EQ(ManagedObjectObserver::make(loose, reports.handler()), nullptr);
}

TEST(ManagedObjectObserver, InvalidatingAllIsADeletionForEveryObserver) {
    Items f;
    Reports a, b;
    auto first = ManagedObjectObserver::make(f.item("a"), a.handler());
    auto second = ManagedObjectObserver::make(f.item("b"), b.handler());
    // Posting invalidatedAll straight through the default center, with no save or pending changes,
    // reports delete_ to both observers of that context.
    objectstore::NotificationCenter::defaultCenter().post(
        Notification(std::string(objectstore::ManagedObjectContextObjectsDidChangeNotification), &f.context,
                     UserInfo{{"invalidatedAll", true}}));
    EXPECT_EQ(a.changes, std::vector<Change>{Change::delete_});
    EXPECT_EQ(b.changes, std::vector<Change>{Change::delete_});
}

TEST(ContextHelpers, ARefusedSaveRollsBackReturnsFalseAndLogs) {
    Items f;
    FilteredItem& kept = f.item("kept");
    // A save that succeeds returns true and leaves nothing to roll back.
    ASSERT_TRUE(saveOrRollback(f.context));
    kept.setLabel("edited");
    // The edit plus an Item lacking "required" make the next save fail; saveOrRollback then
    // discards both, so kept reads "kept" again, and logs one error line with this prefix.
    insertObject<FilteredItem>(f.context); // without its required text
    zgtest::CapturedLog log(XQManagedObject::logger());
    EXPECT_FALSE(saveOrRollback(f.context));
    EXPECT_FALSE(f.context.hasChanges());
    EXPECT_EQ(kept.label(), "kept");
    EXPECT_EQ(log.text().rfind("error Save failed, changes rolled back: ", 0), 0u) << log.text();

    // performChanges only queues the block: nothing is inserted until runPendingWork runs it, and
    // afterwards the context still has no changes, which the message attributes to a rollback on
    // the queue.
    performChanges(f.context, [&] { insertObject<FilteredItem>(f.context); });
    EXPECT_TRUE(f.context.hasChanges() == false);
    f.context.runPendingWork();
    EXPECT_FALSE(f.context.hasChanges()) << "rolled back on the queue";
}

// An editor's context and a second one on the same store: what one saves, the other merges.
TEST(ContextHelpers, MergingAnotherContextsSaveKeepsOwnUnsavedEdits) {
    LegacyDocumentWriter writer;
    auto& type = writer.nodeType(writer.domain("IBIS"), "Question");
    for (const char* label : {"kept", "renamed", "deleted", "edited here"}) writer.node(type, label);
    LoadedDocument doc(writer);
    ManagedObjectContext& a = doc.context();
    // A second context on a's coordinator, filled from the same store, so both contexts start with
    // the four nodes.
    ManagedObjectContext b(ZPersistentContainer::managedObjectModel());
    b.setPersistentStoreCoordinator(a.persistentStoreCoordinator());
    auto& store = *a.persistentStoreCoordinator()->persistentStores().front();
    b.loadObjects(store, store.readAll(b.model()));
    // Looks up a node by label in the given context and yields null when none matches, which the
    // checks on b rely on.
    auto nodeIn = [](ManagedObjectContext& c, const std::string& label) {
        return findOrFetch<Node>(c, Predicate::format("label == %@", {label}));
    };

    // The handler passes b and the note to performMergeChanges; b only sees the merge after
    // b.runPendingWork.
    const auto token = addContextDidSaveNotificationObserver(a, [&](const ContextDidSaveNotification& note) {
        performMergeChanges(b, note);
    });
    // An unsaved edit in b to a node that a also edits, to see which value survives the merge.
    Node* editedInB = nodeIn(b, "edited here");
    editedInB->setAnnotation("b's note");
    Node& added = insertObject<Node>(a);
    added.setLabel("added");
    added.setNodeType(nodeIn(a, "kept")->nodeType());
    nodeIn(a, "renamed")->setLabel("new name");
    nodeIn(a, "edited here")->setAnnotation("a's note");
    nodeIn(a, "edited here")->setUrl("https://example.org");
    a.deleteObject(*nodeIn(a, "deleted"));
    // Taken before a's save, so the test can check that the merge detaches this object from b.
    Node* deletedInB = nodeIn(b, "deleted");
    a.save();
    objectstore::NotificationCenter::defaultCenter().removeObserver(token);
    // Changed after the observer is removed, so b still finds the node under the label "added".
    added.setLabel("changed after the save");
    EXPECT_EQ(nodeIn(b, "added"), nullptr) << "merged on b's queue only";
    b.runPendingWork();

    // After the merge, b holds four nodes: the four original nodes, minus the deleted one, plus
    // the added one. The added node is linked to its type in both directions; b keeps its own
    // annotation but takes a's url; and the merge leaves only b's own edit pending.
    Node* addedInB = nodeIn(b, "added");
    ASSERT_NE(addedInB, nullptr);
    EXPECT_EQ(addedInB->nodeType(), nodeIn(b, "kept")->nodeType());
    EXPECT_TRUE(addedInB->nodeType()->nodes().contains(addedInB));
    EXPECT_NE(nodeIn(b, "new name"), nullptr);
    EXPECT_EQ(nodeIn(b, "deleted"), nullptr);
    EXPECT_EQ(deletedInB->managedObjectContext(), nullptr);
    EXPECT_EQ(editedInB->annotation(), "b's note") << "b's unsaved edit wins";
    EXPECT_EQ(editedInB->url(), "https://example.org");
    EXPECT_EQ(b.updatedObjects(), std::vector<ManagedObject*>{editedInB}) << "the merge is no unsaved change";
    EXPECT_TRUE(b.insertedObjects().empty());
    EXPECT_TRUE(b.deletedObjects().empty());
    EXPECT_EQ(count<Node>(b), 4u);

    b.save(); // b's whole view of the store: a's saved changes and its own edit
    // A fresh context reading the store shows that b's save wrote both a's merged changes and b's
    // note.
    ManagedObjectContext reread(ZPersistentContainer::managedObjectModel());
    reread.loadObjects(store, store.readAll(reread.model()));
    EXPECT_EQ(count<Node>(reread), 4u);
    ASSERT_NE(nodeIn(reread, "added"), nullptr);
    EXPECT_EQ(nodeIn(reread, "edited here")->annotation(), "b's note");
    EXPECT_EQ(nodeIn(reread, "edited here")->url(), "https://example.org");
}
