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
//   changes.
#include "objectstore/framework_error.hpp"
#include "objectstore/managed_object.hpp"
#include "objectstore/model.hpp"
#include "objectstore/predicate.hpp"
#include "objectstore/store_contents.hpp"
#include "objectstore/undo_manager.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

    ManagedObject& registerNew(const EntityDescription& entity);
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
    void markDeleted(ManagedObject& object);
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
    std::vector<std::unique_ptr<ManagedObject>> owned_;
    std::vector<std::vector<ManagedObject*>> byEntity_;
    std::vector<ManagedObject*> inserted_;
    std::vector<ManagedObject*> updated_;
    std::vector<ManagedObject*> deleted_;
    std::vector<ManagedObject*> pendingDeletes_;
    struct Snapshot {
        ManagedObject* object;
        std::vector<AttributeValue> values;
        std::vector<ManagedObject*> toOne;
        std::vector<ObjectSet> toMany;
    };
    std::vector<Snapshot> snapshots_;
    std::uint64_t nextSerial_ = 1;
    bool trackingChanges_ = true;
    bool retainsRegisteredObjects_ = false;
    std::unique_ptr<UndoManager> undoManager_;
};

} // namespace objectstore
