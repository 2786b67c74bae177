/*
 * Tests how notifications are registered, delivered and posted. A NotificationCenter is tested
 * directly first, then through contexts: objects-did-change on processPendingChanges and rollback,
 * and will-save and did-save around save. The file also tests a context's queued work, store
 * metadata that survives reopening, and merging one context's saved changes into a second context
 * on the same store. Recorder registers in its constructor and removes its registration in its
 * destructor, so it collects notifications of one name from one sender for exactly its own
 * lifetime.
 */
#include "objectstore/managed_object_context.hpp"
#include "objectstore/notification_center.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/temporary_directory.hpp"
#include "objectstore/test_model.hpp"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

using namespace objectstore;

namespace {

// Records every notification of one name from one context while it lives.
struct Recorder {
    // The handler captures this, so a Recorder must stay at its address while registered. Each
    // delivered notification is copied into notes.
    Recorder(std::string_view name, const void* object)
        : token(NotificationCenter::defaultCenter().addObserver(
              std::string(name), object, [this](const Notification& n) { notes.push_back(n); })) {}
    // Removing the token here means the center never calls the handler of a destroyed Recorder.
    ~Recorder() { NotificationCenter::defaultCenter().removeObserver(token); }
    NotificationCenter::Token token;
    std::vector<Notification> notes;
};

} // namespace

// A registration with a sender hears only posts from that sender. A registration with nullptr
// hears posts from any sender.
TEST(NotificationCenter, DeliversInRegistrationOrderToMatchingRegistrations) {
    NotificationCenter center;
    int poster = 0, other = 0;
    std::vector<std::string> calls;
    const auto a = center.addObserver("x", &poster, [&](const Notification&) { calls.push_back("a"); });
    // With no sender given, this registration matches all three posts below.
    const auto b = center.addObserver("x", nullptr, [&](const Notification&) { calls.push_back("b"); });
    const auto c = center.addObserver("y", nullptr, [&](const Notification&) { calls.push_back("c"); });
    center.post(Notification("x", &poster));
    center.post(Notification("x", &other));
    // A post with no sender reaches b only; a asked for &poster. Traced: a and b, then b, then b,
    // which gives a, b, b, b.
    center.post(Notification("x", nullptr));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b", "b"}));
    // hasObservers matches name and sender the way delivery does; after the removals below, the
    // same query is false.
    EXPECT_TRUE(center.hasObservers("x", &poster));
    EXPECT_FALSE(center.hasObservers("z", &poster));
    for (auto token : {a, b, c}) center.removeObserver(token);
    EXPECT_FALSE(center.hasObservers("x", &poster));
}

// A handler that removes registrations, its own or a later one, ends them at once; one that adds
// a registration is heard from the next notification on.
TEST(NotificationCenter, RegistrationsMayChangeDuringDelivery) {
    NotificationCenter center;
    std::vector<std::string> calls;
    NotificationCenter::Token second = 0, added = 0;
    // first removes second during the first delivery, so second never runs. The !added guard makes
    // first register added only once, so added is heard only from the second post on.
    const auto first = center.addObserver("x", nullptr, [&](const Notification&) {
        calls.push_back("first");
        center.removeObserver(second);
        if (!added) added = center.addObserver("x", nullptr, [&](const Notification&) { calls.push_back("added"); });
    });
    second = center.addObserver("x", nullptr, [&](const Notification&) { calls.push_back("second"); });
    NotificationCenter::Token self = 0;
    // self is assigned before any post, so the handler removes its own registration on the first
    // delivery.
    self = center.addObserver("x", nullptr, [&](const Notification&) {
        calls.push_back("self");
        center.removeObserver(self);
    });
    center.post(Notification("x", nullptr));
    center.post(Notification("x", nullptr));
    // First post: first runs (dropping second, adding added), second is skipped, self runs and
    // leaves, added is not yet heard. Second post: first, then added.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first", "added"}));
    center.removeObserver(first);
    center.removeObserver(added);
}

namespace {

// Members initialise in declaration order: the context, then the coordinator, then the Recorder
// filtering on &context. The constructor links them and adds an in-memory store.
struct ChangesTest : ::testing::Test {
    ManagedObjectContext context{fixtures::kitchenSinkModel()};
    PersistentStoreCoordinator coordinator{fixtures::kitchenSinkModel()};
    Recorder changes{ManagedObjectContextObjectsDidChangeNotification, &context};

    ChangesTest() {
        context.setPersistentStoreCoordinator(&coordinator);
        coordinator.addPersistentStore(makePersistentStore({.type = std::string(InMemoryStoreType)}));
    }
};

} // namespace

TEST_F(ChangesTest, ProcessingPendingChangesTellsWhatChangedSinceTheLastTime) {
    ManagedObject& owner = context.insertNewObject("Owner");
    ManagedObject& item = context.insertNewObject("Item");
    item.setToOne("owner", &owner);
    ManagedObject& shortLived = context.insertNewObject("Item");
    // shortLived is inserted and deleted before any processing, so it appears in no list.
    context.deleteObject(shortLived);
    context.processPendingChanges();
    ASSERT_EQ(changes.notes.size(), 1u);
    // Inserted objects are listed in the order they were inserted.
    EXPECT_EQ(notifiedObjects(changes.notes[0], InsertedObjectsKey), (std::vector<ManagedObject*>{&owner, &item}));
    EXPECT_TRUE(notifiedObjects(changes.notes[0], DeletedObjectsKey).empty()) << "inserted and deleted: nothing to tell";
    EXPECT_TRUE(notifiedObjects(changes.notes[0], UpdatedObjectsKey).empty());

    // Nothing changed since the last call, so no notification is posted.
    context.processPendingChanges();
    EXPECT_EQ(changes.notes.size(), 1u) << "no change, no notification";

    // Saving first makes the owner's deletion below a deletion of stored objects rather than an
    // insert undone.
    context.save();
    item.setValue("text", std::string("changed"));
    context.deleteObject(owner); // cascades to its items
    context.processPendingChanges();
    ASSERT_EQ(changes.notes.size(), 2u);
    // The deletion list holds the cascaded item as well as the owner that was deleted explicitly.
    EXPECT_EQ(notifiedObjects(changes.notes[1], DeletedObjectsKey), (std::vector<ManagedObject*>{&item, &owner}));

    // rollback posts its own notification at once, with no processPendingChanges call.
    context.rollback();
    ASSERT_EQ(changes.notes.size(), 3u);
    EXPECT_EQ(notifiedObjects(changes.notes[2], InsertedObjectsKey), (std::vector<ManagedObject*>{&owner, &item}))
        << "deleted objects are back";
    // item, whose text edit the rollback discards, is also listed as refreshed; owner had no edit
    // and is not.
    EXPECT_EQ(notifiedObjects(changes.notes[2], RefreshedObjectsKey), std::vector<ManagedObject*>{&item});
}

// x goes first and clears links of c and kept; the owner, deleted after x, takes e and c with it.
// What a deletion takes with it is told, and undone, as if taken before any link was cleared.
TEST_F(ChangesTest, CascadesOfADeletionComeBeforeTheLinksItClears) {
    // undo below needs an undo manager on the context.
    context.setUndoManager(std::make_unique<UndoManager>());
    ManagedObject& x = context.insertNewObject("Item");
    ManagedObject& owner = context.insertNewObject("Owner");
    ManagedObject& e = context.insertNewObject("Item");
    ManagedObject& c = context.insertNewObject("Item");
    ManagedObject& kept = context.insertNewObject("Item");
    e.setToOne("owner", &owner);
    c.setToOne("owner", &owner);
    x.setToOne("next", &c);
    kept.setToOne("parent", &x);
    context.save();
    const std::size_t before = changes.notes.size();
    using Objects = std::vector<ManagedObject*>;

    context.deleteObject(x);
    context.deleteObject(owner);
    context.processPendingChanges();
    ASSERT_EQ(changes.notes.size(), before + 1);
    // x and owner are listed in deletion order, then the cascaded e and c.
    EXPECT_EQ(notifiedObjects(changes.notes.back(), DeletedObjectsKey), (Objects{&x, &owner, &e, &c}));
    // kept is updated because its parent link to x is cleared. c also loses its previous link, but
    // counts only as deleted.
    EXPECT_EQ(notifiedObjects(changes.notes.back(), UpdatedObjectsKey), Objects{&kept});
    EXPECT_EQ(context.updatedObjects(), Objects{&kept});
    EXPECT_EQ(c.toOne("previous"), nullptr);
    EXPECT_EQ(kept.toOne("parent"), nullptr);

    context.undo();
    context.processPendingChanges();
    ASSERT_EQ(changes.notes.size(), before + 2);
    // Undo reinserts in reverse order of deletion: the cascades first, then owner, then x.
    EXPECT_EQ(notifiedObjects(changes.notes.back(), InsertedObjectsKey), (Objects{&c, &e, &owner, &x}));
    EXPECT_EQ(notifiedObjects(changes.notes.back(), UpdatedObjectsKey), Objects{&kept});
    EXPECT_EQ(context.updatedObjects(), Objects{&kept}) << "c was deleted while its link came back";
    EXPECT_EQ(c.toOne("previous"), &x);
    EXPECT_EQ(c.toOne("owner"), &owner);
    EXPECT_EQ(kept.toOne("parent"), &x);
    EXPECT_TRUE(context.deletedObjects().empty());
}

// will-save and did-save are each posted once per save that has something to write.
TEST_F(ChangesTest, SavesAnnounceThemselvesBeforeAndAfterWriting) {
    Recorder willSave(ManagedObjectContextWillSaveNotification, &context);
    Recorder didSave(ManagedObjectContextDidSaveNotification, &context);
    ManagedObject& a = context.insertNewObject("Item");
    ManagedObject& b = context.insertNewObject("Item");
    context.save();
    ASSERT_EQ(willSave.notes.size(), 1u);
    ASSERT_EQ(didSave.notes.size(), 1u);
    EXPECT_EQ(notifiedObjects(didSave.notes[0], InsertedObjectsKey), (std::vector<ManagedObject*>{&a, &b}));
    // The notification's object is a std::any holding the posting context's pointer.
    EXPECT_EQ(std::any_cast<ManagedObjectContext*>(didSave.notes[0].object), &context);

    // With no changes pending, save posts neither notification.
    context.save();
    EXPECT_EQ(willSave.notes.size(), 1u) << "nothing to write";

    a.setValue("text", std::string("x"));
    context.deleteObject(b);
    context.insertNewObject("Owner"); // fails validation: nothing is written
    context.insertNewObject("Item").setValue("small", std::int64_t{1});
    // No save has run since the first, so only the first did-save is recorded.
    ASSERT_EQ(didSave.notes.size(), 1u);
    // rollback drops all four edits; the two valid edits are then made again and saved.
    context.rollback();
    a.setValue("text", std::string("x"));
    context.deleteObject(b);
    context.save();
    ASSERT_EQ(didSave.notes.size(), 2u);
    // The second did-save lists only what changed since the first save: a as updated and b as
    // deleted.
    EXPECT_EQ(notifiedObjects(didSave.notes[1], UpdatedObjectsKey), (std::vector<ManagedObject*>{&a}));
    EXPECT_EQ(notifiedObjects(didSave.notes[1], DeletedObjectsKey), (std::vector<ManagedObject*>{&b}));
}

// perform only queues work. runPendingWork runs it in queue order, including work queued while it
// runs, which lands after what was queued earlier: 1, 2, then 3.
TEST(ContextQueue, RunsQueuedWorkInOrderIncludingWorkQueuedMeanwhile) {
    ManagedObjectContext context{fixtures::kitchenSinkModel()};
    std::vector<int> ran;
    context.perform([&] {
        ran.push_back(1);
        context.perform([&] { ran.push_back(3); });
    });
    context.perform([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    context.runPendingWork();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(StoreMetadata, ASaveWithOnlyNewMetadataWritesIt) {
    TemporaryDirectory dir("metadata");
    const auto url = dir.path() / "doc.sqlite";
    // Each call builds a fresh container on the same file. An ASSERT in the load callback returns
    // only from that callback.
    auto open = [&] {
        auto container = std::make_unique<PersistentContainer>("doc", fixtures::kitchenSinkModel());
        container->setPersistentStoreDescriptions({{.url = url}});
        container->loadPersistentStores([](const auto&, const ObjectStoreError* e) { ASSERT_EQ(e, nullptr); });
        return container;
    };
    {
        auto container = open();
        container->viewContext().insertNewObject("Item");
        container->viewContext().save();
        auto& coordinator = container->persistentStoreCoordinator();
        PersistentStore& store = *coordinator.persistentStores().front();
        PropertyList metadata = coordinator.metadata(store);
        metadata.set("note", std::string("kept"));
        coordinator.setMetadata(metadata, store);
        // This save has no object changes, only the new metadata.
        container->viewContext().save();
    }
    // The reopened store must read back the metadata written by the save above.
    auto container = open();
    const auto* note = container->persistentStoreCoordinator().persistentStores().front()->metadata().find("note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(*note->as<std::string>(), "kept");
}

namespace {

// Two contexts on one store, as an editor and a background writer would have them.
struct TwoContexts : ::testing::Test {
    TemporaryDirectory dir{"merge"};
    PersistentContainer container{"doc", fixtures::kitchenSinkModel()};
    // a is the container's view context. b is a separate context, attached to the same coordinator
    // in the constructor.
    ManagedObjectContext& a = container.viewContext();
    ManagedObjectContext b{fixtures::kitchenSinkModel()};

    TwoContexts() {
        container.setPersistentStoreDescriptions({{.url = dir.path() / "doc.sqlite"}});
        container.loadPersistentStores([](const auto&, const ObjectStoreError* e) { ASSERT_EQ(e, nullptr); });
        ManagedObject& owner = a.insertNewObject("Owner");
        owner.setValue("name", std::string("first"));
        for (const char* name : {"one", "two"}) {
            ManagedObject& tag = a.insertNewObject("Tag");
            tag.setValue("name", std::string(name));
        }
        a.save();
        // b is attached only after a's save, then loads everything read from the store: the owner
        // and both tags.
        b.setPersistentStoreCoordinator(&container.persistentStoreCoordinator());
        PersistentStore& store = *container.persistentStoreCoordinator().persistentStores().front();
        b.loadObjects(store, store.readAll(b.model()));
    }
    // Returns the first object of that entity whose name matches, or nullptr if none does.
    static ManagedObject* named(ManagedObjectContext& c, const char* entity, const char* name) {
        const auto found =
            c.fetch({.entityName = entity, .predicate = Predicate::format("name == %@", {std::string(name)})});
        return found.empty() ? nullptr : found.front();
    }
    // The Recorder lives only for this call, so it captures only this save's did-save. at(0)
    // throws if the save posted nothing.
    SavedChanges saveA() {
        Recorder didSave(ManagedObjectContextDidSaveNotification, &a);
        a.save();
        return SavedChanges::fromContextDidSave(didSave.notes.at(0));
    }
};

} // namespace

// This context's unsaved side of a link wins over what the other saved for the other side.
TEST_F(TwoContexts, UnsavedLinksHereWinAndStayConsistent) {
    ManagedObject& item = a.insertNewObject("Item");
    item.setValue("text", std::string("item"));
    item.addToMany("tags", *named(a, "Tag", "one"));
    SavedChanges first = saveA();
    b.mergeChanges(first);
    ManagedObject* itemB = b.fetch({.entityName = "Item"}).at(0);
    ManagedObject* oneB = named(b, "Tag", "one");
    ManagedObject* twoB = named(b, "Tag", "two");
    // Merging a's saved changes leaves b with nothing unsaved.
    EXPECT_FALSE(b.hasChanges());
    EXPECT_TRUE(itemB->toMany("tags").contains(oneB));
    EXPECT_TRUE(oneB->toMany("items").contains(itemB));

    // b moves the item from tag one to tag two (unsaved); a gives tag one a name and the item an owner.
    itemB->removeFromMany("tags", *oneB);
    itemB->addToMany("tags", *twoB);
    ManagedObject* itemA = a.fetch({.entityName = "Item"}).at(0);
    itemA->setToOne("owner", named(a, "Owner", "first"));
    named(a, "Tag", "one")->setValue("name", std::string("uno"));
    // a's second save carries the owner link and the new tag name; b still holds its unsaved tag
    // move.
    b.mergeChanges(saveA());

    EXPECT_EQ(oneB->stringValue("name"), "uno");
    EXPECT_EQ(itemB->toOne("owner"), named(b, "Owner", "first"));
    EXPECT_TRUE(named(b, "Owner", "first")->toMany("items").contains(itemB));
    EXPECT_FALSE(itemB->toMany("tags").contains(oneB));
    EXPECT_FALSE(oneB->toMany("items").contains(itemB)) << "b's side of the link wins";
    EXPECT_TRUE(twoB->toMany("items").contains(itemB));
    // b's move touched its item and both tags, and merging a's changes adds nothing to that set.
    EXPECT_EQ(b.updatedObjects().size(), 3u) << "b's own edit stays unsaved, the merge adds nothing";
    b.rollback();
    // rollback returns b to the merged state: tag one again, and a's owner kept.
    EXPECT_TRUE(itemB->toMany("tags").contains(oneB)) << "rolled back to the merged state";
    EXPECT_EQ(itemB->toOne("owner"), named(b, "Owner", "first"));
}
