#pragma once
// ManagedObjectContext: owns the objects of a document. It inserts, deletes (an object counts as
// deleted at once; its relationships are cleaned up when pending changes are processed), fetches
// by entity with a predicate, sort order and limit, counts, and saves to the stores of its
// coordinator. Objects loaded from a store are registered all at once when the store is added,
// and every registered object stays alive as long as the context.
//
// Editing services:
// - Undo: while the context has an undo manager, every change it makes is recorded (insertions,
//   deletions, attribute values, each side of a link, and what processing pending changes
//   nullifies or cascades); loading and awakeFromFetch record nothing. A step begins with a
//   top-level undo group, or with a change outside any group, and lasts until the next top-level
//   group begins, undo() runs, or the context saves or rolls back; so the pending changes processed
//   just after an edit's outermost group closes belong to that edit. undo() reverts the newest step,
//   newest change first: an undone insertion leaves fetches, links and saves (the object stays
//   valid, without a context); a deleted object returns with its values and links.
// - rollback() discards every unsaved change; objects regain their state as last saved. The
//   context keeps a copy of an object's state when the object first changes after a save.
// - save() validates inserted, updated and deleted objects before anything is written and throws
//   ObjectStoreError::validationFailed with the framework's error object; the context keeps its
//   changes. A save that finds no object changed but store metadata set through the coordinator
//   writes that metadata.
// - Notifications on the default centre, each with this context as its object: objects-did-change
//   when processPendingChanges (or a rollback or a merge) finds changes since the last one,
//   will-save before a save writes, did-save after a successful write. Their user information
//   holds std::vector<ManagedObject*> under the framework's keys. Changes are noted as they happen
//   at the cost of a flag; nothing is built while no handler listens.
// - perform() queues work on the context's queue; runPendingWork() runs it, in order.
// - mergeChanges() takes in what another context on the same store saved.
#include "objectstore/framework_error.hpp"
#include "objectstore/managed_object.hpp"
#include "objectstore/model.hpp"
#include "objectstore/notification_center.hpp"
#include "objectstore/object_arena.hpp"
#include "objectstore/predicate.hpp"
#include "objectstore/store_contents.hpp"
#include "objectstore/undo_manager.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace objectstore {

class PersistentStore;
class PersistentStoreCoordinator;

struct SortDescriptor {
    /// An attribute of the fetched entity.
    std::string key{};
    bool ascending = true;
};

struct FetchRequest {
    std::string entityName{};
    /// TRUEPREDICATE: every object.
    Predicate predicate{};
    /// Applied in order; objects that compare equal keep the order they joined the context.
    std::vector<SortDescriptor> sortDescriptors{};
    /// 0: no limit.
    std::size_t fetchLimit = 0;
    /// Every object is loaded with its store, so these two change no result; kept for callers
    /// that state them.
    std::size_t fetchBatchSize = 0;
    bool returnsObjectsAsFaults = true;
};

// Notification names and user information keys, as the framework spells them.
inline constexpr std::string_view ManagedObjectContextObjectsDidChangeNotification =
    "NSManagedObjectContextObjectsDidChangeNotification";
inline constexpr std::string_view ManagedObjectContextWillSaveNotification =
    "NSManagedObjectContextWillSaveNotification";
inline constexpr std::string_view ManagedObjectContextDidSaveNotification = "NSManagedObjectContextDidSaveNotification";
inline constexpr std::string_view InsertedObjectsKey = "inserted";
inline constexpr std::string_view UpdatedObjectsKey = "updated";
inline constexpr std::string_view DeletedObjectsKey = "deleted";
inline constexpr std::string_view RefreshedObjectsKey = "refreshed";
inline constexpr std::string_view InvalidatedObjectsKey = "invalidated";
inline constexpr std::string_view InvalidatedAllObjectsKey = "invalidatedAll";

/// The objects a context's notification lists under the key; none without user information, without
/// the key, or with something else than a list of objects there. A list ends at its first null.
[[nodiscard]] std::vector<ManagedObject*> notifiedObjects(const Notification& note, std::string_view key);

/// What a save wrote for the objects its did-save notification names, read from the saving context
/// (as last saved, whatever it changed since) so that it can be merged later, even after that
/// context is gone. Objects are named by store identifier, entity and primary key.
struct SavedChanges {
    struct Key {
        std::string storeIdentifier;
        std::string entityName;
        std::int64_t primaryKey = 0;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    struct Object {
        Key key;
        std::int64_t version = 0;
        /// In the entity's attribute order.
        std::vector<AttributeValue> values;
        /// In the entity's relationship order: the related objects (at most one for a to-one).
        std::vector<std::vector<Key>> relationships;
    };
    std::vector<Object> inserted;
    std::vector<Object> updated;
    std::vector<Key> deleted;

    /// Throws ObjectStoreError::invalidOperation for a notification that is no context's did-save.
    [[nodiscard]] static SavedChanges fromContextDidSave(const Notification& didSave);
};

class ManagedObjectContext {
public:
    explicit ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model);
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    const ManagedObjectModel& model() const { return *model_; }
    PersistentStoreCoordinator* persistentStoreCoordinator() const { return coordinator_; }
    void setPersistentStoreCoordinator(PersistentStoreCoordinator* coordinator) { coordinator_ = coordinator; }

    /// A new object of the entity, with the model's default values, registered as inserted; its
    /// awakeFromInsert has run. Throws ObjectStoreError::unknownEntity.
    ManagedObject& insertNewObject(std::string_view entityName);
    /// Marks the object deleted at once. Throws ObjectStoreError::invalidOperation for an object of
    /// another context.
    void deleteObject(ManagedObject& object);

    /// Registered objects that are not deleted. Throws ObjectStoreError (unknown entity or sort key).
    std::vector<ManagedObject*> fetch(const FetchRequest& request) const;
    std::size_t count(const FetchRequest& request) const;

    /// Every registered object, deleted ones included until their deletion is saved, in the order
    /// they joined the context.
    std::vector<ManagedObject*> registeredObjects() const;
    std::vector<ManagedObject*> insertedObjects() const;
    std::vector<ManagedObject*> updatedObjects() const;
    std::vector<ManagedObject*> deletedObjects() const;
    bool hasChanges() const { return !inserted_.empty() || !updated_.empty() || !deleted_.empty(); }

    /// Applies the delete rules of the objects deleted since the last call: cascades, and removes
    /// deleted objects from the relationships of the others.
    void processPendingChanges();
    /// Processes pending changes and, when there are changes, validates and writes every store of
    /// the coordinator (new objects go to the first). Nothing is written when nothing changed.
    /// Throws ObjectStoreError (noPersistentStore, validationFailed, a store's write error); the
    /// context keeps its changes when the save fails. A successful save empties the undo history.
    void save();
    /// Discards every change since the last save: inserted objects leave the context, deleted ones
    /// return, changed ones regain their values and links; the undo history is emptied.
    void rollback();
    /// The error validation would report for saving now, or none. Pending changes are not
    /// processed first.
    [[nodiscard]] std::optional<FrameworkError> validationErrorForSave() const;

    /// Takes in another context's save on a store of this one: counterparts of updated objects
    /// take the saved values and links, except the properties this context changed and has not
    /// saved; counterparts of deleted objects go; inserted objects join. None of it is an unsaved
    /// change. Posts objects-did-change (updated counterparts as refreshed).
    void mergeChanges(const SavedChanges& changes);
    void mergeChangesFromContextDidSave(const Notification& didSave) {
        mergeChanges(SavedChanges::fromContextDidSave(didSave));
    }

    /// Queues work on the context's queue and returns at once.
    void perform(std::function<void()> work) { pendingWork_.push_back(std::move(work)); }
    /// Runs the queued work in order, work queued meanwhile included. Work that throws leaves the
    /// rest queued.
    void runPendingWork();

    /// The context's own information for its users.
    UserInfo& userInfo() { return userInfo_; }

    /// Reverts the newest undo step (see above); nothing without an undo manager.
    void undo();
    [[nodiscard]] bool canUndo() const { return undoManager_ && undoManager_->canUndo(); }

    /// Registered objects are always kept alive; the setting is kept for callers that state it.
    bool retainsRegisteredObjects() const { return retainsRegisteredObjects_; }
    void setRetainsRegisteredObjects(bool retains) { retainsRegisteredObjects_ = retains; }

    /// None unless one was given.
    UndoManager* undoManager() const { return undoManager_.get(); }
    void setUndoManager(std::unique_ptr<UndoManager> undoManager) {
        undoManager_ = std::move(undoManager);
        if (undoManager_) undoManager_->context_ = this;
    }

    /// Registers the objects of a store that was just read. The contents are validated first
    /// (validateStoreContents); when they are damaged nothing changes and the error is thrown.
    /// awakeFromFetch runs on every new object once all are linked.
    void loadObjects(PersistentStore& store, StoreContents contents);

private:
    friend class ManagedObject;
    friend class UndoManager;
    friend struct SavedChanges;

    struct Snapshot {
        ManagedObject* object;
        std::vector<AttributeValue> values;
        std::vector<ManagedObject*> toOne;
        std::vector<ObjectSet> toMany;
    };

    /// A new object of the entity, with no values or with `readValues` (one per attribute, in an
    /// arena the context holds), which it takes over.
    ManagedObject& registerNew(const EntityDescription& entity, StoredValue* readValues = nullptr);
    /// The same with the factory of the entity's class, for callers that found it once.
    ManagedObject& registerNew(const EntityDescription& entity, const ManagedObjectFactory& factory,
                               StoredValue* readValues);
    /// The object's values, copied.
    [[nodiscard]] static std::vector<AttributeValue> valuesOf(const ManagedObject& object);
    /// Before an object's state changes: marks it updated and keeps its snapshot.
    void willChange(ManagedObject& object);
    [[nodiscard]] bool recordsUndo() const {
        return undoManager_ && trackingChanges_ && !undoManager_->isUndoing();
    }
    /// Whether a change of the object's own state is recorded. An object inserted in the open step
    /// leaves the context when the step is undone, so what it holds meanwhile needs no record.
    [[nodiscard]] bool recordsUndo(const ManagedObject& object) const {
        return recordsUndo() && (object.insertionStep_ == 0 || object.insertionStep_ != undoManager_->openStep());
    }
    /// Records a change of the object's own state while the context records undo.
    void recordUndo(UndoManager::Change::Kind kind, ManagedObject& object, ManagedObject* other = nullptr,
                    std::size_t slot = 0) {
        if (recordsUndo(object)) undoManager_->record({&object, other, static_cast<std::uint32_t>(slot), kind});
    }
    /// Reverts one recorded change (for the undo manager).
    void revert(const UndoManager::Change& change, AttributeValue old);
    /// Start loading what reverting the change reads: first its objects, a few changes later the
    /// link storage of the changed one. Records follow no memory order, so each one would otherwise
    /// wait for memory in turn.
    static void prefetchObjectOf(const UndoManager::Change& change) {
        __builtin_prefetch(change.object);
        if (change.other) __builtin_prefetch(change.other); // a set finds its place by the other's serial
    }
    static void prefetchLinksOf(const UndoManager::Change& change);
    void markDeleted(ManagedObject& object);
    /// How many deleted objects ahead their partners are fetched: a large deletion visits them in
    /// no memory order, and fetching ahead lets the waits for memory overlap.
    static constexpr std::size_t prefetchDistance = 8;
    /// Starts loading the partners of `d` over the wanted relationships.
    static void prefetchPartners(const ManagedObject& d, bool (*wanted)(const RelationshipDescription&));
    /// A mark for the objects of one round of deletions, kept in their scratch_ while they are
    /// cleaned up; never a position that saving leaves there, and never repeated.
    std::size_t nextDeletionMark() { return std::numeric_limits<std::size_t>::max() - ++deletionRounds_; }
    /// Removes deleted objects from the other side of their relationships (without cascading).
    /// Every one of them carries `mark` in its scratch_.
    void nullifyLinksTo(std::span<ManagedObject* const> deleted, std::size_t mark);
    /// What cleaning up one round of deletions gathers until its end.
    struct DeletionRound {
        std::size_t mark;
        /// A few partner sets recently listed for purging, to list each once in a long run.
        std::array<std::pair<ManagedObject*, std::size_t>, 16> recentPurges;
        std::vector<bool> entityHasDeletions;
    };
    DeletionRound beginDeletionRound(std::size_t mark);
    DeletionRound beginDeletionRound() { return beginDeletionRound(nextDeletionMark()); }
    /// Clears the partners' to-one sides that lead to `d` and lists its partners' sets for purging.
    void unlinkFromPartners(ManagedObject& d, DeletionRound& round);
    /// storeToOne(slot, nullptr) within a round, its notes and undo record held back until the end.
    void clearLinkInRound(ManagedObject& t, std::size_t slot);
    /// Takes in what the round held back, then purges the listed sets and the relationships
    /// without inverse.
    void endDeletionRound(DeletionRound& round);
    /// Keeps the object's state as last saved, before its first change since.
    void takeSnapshot(ManagedObject& object);
    enum Note : std::uint8_t { noteInserted = 1, noteUpdated = 2, noteDeleted = 4, noteRefreshed = 8 };
    /// Notes a change for the next objects-did-change.
    void note(ManagedObject& object, Note kind);
    /// Posts objects-did-change for what was noted since the last one, if anything.
    void postObjectsDidChange();
    /// The state last saved of an object of this context.
    const Snapshot* snapshotOf(const ManagedObject& object) const;
    void undelete(ManagedObject& object);
    /// The object leaves the context (an undone or rolled-back insertion).
    void forget(ManagedObject& object);
    /// Forgets the snapshots and the undo history once the state is the saved one.
    void endOfChanges();
    /// The objects of one store for writing, with their new primary keys (not yet committed).
    StoreContents contentsForSaving(PersistentStore& store, bool isFirstStore, std::vector<ManagedObject*>& saved,
                                    std::vector<std::int64_t>& maxima) const;

    std::shared_ptr<const ManagedObjectModel> model_;
    PersistentStoreCoordinator* coordinator_ = nullptr;
    ObjectArena arena_;
    /// What only saving reads of the objects, and the attribute values of those made here.
    ObjectArena valueArena_;
    /// The attribute values of loaded objects, in the arenas their store's reader placed them in.
    std::vector<ValueArena> readValueArenas_;
    /// Every object the context made, in the arena; destroyed with the context.
    std::vector<ManagedObject*> owned_;
    std::vector<std::vector<ManagedObject*>> byEntity_;
    std::vector<ManagedObject*> inserted_;
    std::vector<ManagedObject*> updated_;
    std::vector<ManagedObject*> deleted_;
    /// Where the deletions not yet processed begin in deleted_ (each object is listed once, in the
    /// order it was deleted; cascades add theirs behind).
    std::size_t pendingFrom_ = 0;
    std::vector<Snapshot> snapshots_;
    std::vector<ManagedObject*> noted_;
    // Of the round of deletions being cleaned up; they keep their room for the next round. The
    // undo records grow in blocks, as the history does, so that a large round copies none of them.
    std::vector<std::pair<ManagedObject*, std::size_t>> purges_;
    std::deque<UndoManager::Change> unlinkRecords_;
    std::vector<ManagedObject*> unlinkedLate_;
    std::deque<std::function<void()>> pendingWork_;
    UserInfo userInfo_;
    std::uint64_t nextSerial_ = 1;
    std::size_t deletionRounds_ = 0;
    /// The mark of the round of deletions being cleaned up.
    std::size_t deletionMark_ = 0;
    bool trackingChanges_ = true;
    bool retainsRegisteredObjects_ = false;
    std::unique_ptr<UndoManager> undoManager_;
};

} // namespace objectstore
