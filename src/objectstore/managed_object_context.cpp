/*
 * Keeps a graph of managed objects in memory, tracks which ones were inserted, updated and
 * deleted, and turns those changes into store writes, change notifications and merges from other
 * contexts. Each object lives in arena blocks the context owns: its to-one links, the object
 * itself and its sets share one block, and its attribute values sit in a separate arena. Deletions
 * only mark objects; processPendingChanges later cascades them and unlinks partners in rounds that
 * collect undo records and set purges until the round ends. save runs those pending deletions,
 * validates, and writes one StoreContents per store. loadObjects and mergeChanges bring objects in
 * with change tracking switched off. The per-object scratch_ field is shared: deletion rounds
 * store a mark in it, contentsForSaving a position, and mergeChanges a temporary flag.
 */
#include "objectstore/managed_object_context.hpp"

#include "objectstore/object_store_error.hpp"
#include "objectstore/persistent_store.hpp"
#include "objectstore/persistent_store_coordinator.hpp"
#include "objectstore/save_validation.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace objectstore {
namespace {

// Value of scratch_ during contentsForSaving for an object that is not written to the current
// store; a link to such an object makes the save throw.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// Changes made while it lives are no changes of the context: loading, and taking in a merge.
class Untracked {
public:
    // Saves the flag's current value and then clears it; the destructor puts the saved value back,
    // so nested guards restore the outer state rather than turning tracking back on.
    explicit Untracked(bool& tracking) : tracking_(tracking), was_(tracking) { tracking_ = false; }
    ~Untracked() { tracking_ = was_; }
    Untracked(const Untracked&) = delete;
    Untracked& operator=(const Untracked&) = delete;

private:
    // Refers to the context's own flag, so the guard must not outlive that context.
    bool& tracking_;
    bool was_;
};

} // namespace

// The model is dereferenced here, so it must not be null; byEntity_ gets one list per entity,
// indexed by EntityDescription::index().
ManagedObjectContext::ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model)
    : model_(std::move(model)), byEntity_(model_->entities().size()) {}

// Two passes: every object still attached to this context hears willTurnIntoFault while all
// objects are still alive, and only then is any object destroyed. Objects detached by a save, a
// merge or an undone insertion have a null context_ and skip the first pass.
ManagedObjectContext::~ManagedObjectContext() {
    for (ManagedObject* object : owned_)
        if (object->context_ == this) object->willTurnIntoFault();
    for (ManagedObject* object : owned_) std::destroy_at(object);
}

namespace {

// Rounds offset up to the next multiple of alignment, which must not be zero: offset 20 with
// alignment 8 gives 27 / 8 = 3, times 8 = 24, and offset 16 stays 16.
constexpr std::size_t alignedUp(std::size_t offset, std::size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

} // namespace

// Looks up the factory for the entity's class on every call; loadObjects uses the other overload
// so it can look each class up only once.
ManagedObject& ManagedObjectContext::registerNew(const EntityDescription& entity, StoredValue* readValues) {
    return registerNew(entity, managedObjectFactory(entity.managedObjectClassName()), readValues);
}

ManagedObject& ManagedObjectContext::registerNew(const EntityDescription& entity, const ManagedObjectFactory& factory,
                                                 StoredValue* readValues) {
    // The to-one links, the object, then its sets, in one block; its values lie in an arena of
    // their own, behind what only saving reads, so that walks and deletions, which read links,
    // find many objects in few lines.
    static_assert(alignof(ObjectSet) == alignof(ManagedObject*), "the sets follow the object unpadded");
    // Bytes for the to-one links placed in front of the object, for example 3 links of 8 bytes
    // give 24.
    const std::size_t toOneSize = entity.toOneCount() * sizeof(ManagedObject*);
    // Start of the object inside the block, aligned for both the class and a link pointer: with 24
    // bytes of links and an alignment of 16, the object starts at 32.
    const std::size_t objectAt = alignedUp(toOneSize, std::max(factory.alignment, alignof(ManagedObject*)));
    // Offset from the object's start to its first set; a class of 100 bytes with sets aligned to 8
    // puts the sets at 104.
    const std::size_t setsAt = alignedUp(factory.size, alignof(ObjectSet));
    // In the example, 32 + 104 + the to-many count times sizeof(ObjectSet).
    const std::size_t size = objectAt + setsAt + entity.toManyCount() * sizeof(ObjectSet);
    // The distance to the sets is kept in the 16-bit setsAt_, so a class whose sets would begin
    // further away is rejected before anything is allocated.
    if (setsAt > std::numeric_limits<std::uint16_t>::max())
        throw ObjectStoreError::invalidOperation("the class of " + entity.name() + " is too large");
    // On a cache line of its own, so that the line the links begin on holds what a partner reads
    // first.
    auto* block = static_cast<std::byte*>(arena_.allocate(
        size, std::max({factory.alignment, alignof(ObjectSet), ObjectArena::maximumAlignment})));
    // Lets the values that follow the Stored header start aligned, with no padding between them.
    static_assert(sizeof(ManagedObject::Stored) % alignof(StoredValue) == 0);
    // With readValues the object takes the values already read by a store reader, so only the
    // Stored header is allocated here.
    const bool takesValues = readValues != nullptr;
    auto* cold = static_cast<std::byte*>(valueArena_.allocate(
        sizeof(ManagedObject::Stored) + (takesValues ? 0 : entity.attributes().size() * sizeof(StoredValue)),
        std::max(alignof(ManagedObject::Stored), alignof(StoredValue))));
    // Room first, so that an object once made is always owned and listed.
    for (auto* list : {&owned_, &byEntity_[entity.index()]})
        if (list->size() == list->capacity()) list->reserve(2 * list->size() + 16);
    // The returned pointer may lie past the start of the storage it was built in, for example when
    // the ManagedObject part is not first in the class; that distance is measured next.
    ManagedObject* object = factory.construct(block + objectAt);
    const auto classOffset =
        static_cast<std::size_t>(reinterpret_cast<std::byte*>(object) - (block + objectAt));
    // The distance is kept as a count of alignof(ManagedObject) units in one byte, so at most 255
    // units fit. A larger class is destroyed before the throw, which leaves no object half
    // registered.
    if (classOffset / alignof(ManagedObject) > std::numeric_limits<std::uint8_t>::max()) {
        std::destroy_at(object);
        throw ObjectStoreError::invalidOperation("the class of " + entity.name() + " is too large");
    }
    // Stored in units: with an alignment of 8, a distance of 16 bytes is stored as 2.
    object->classOffset_ = static_cast<std::uint8_t>(classOffset / alignof(ManagedObject));
    object->entity_ = &entity;
    object->context_ = this;
    // Serials only increase, so sorting by serial_ gives registration order; registeredObjects,
    // updatedObjects, deletedObjects, validation and merged sets all rely on this.
    object->serial_ = nextSerial_++;
    // Measured from the object itself rather than from objectAt, so that it equals setsAt minus
    // the class offset, which is never more than setsAt and so fits after the check above.
    object->setsAt_ =
        static_cast<std::uint16_t>(block + objectAt + setsAt - reinterpret_cast<std::byte*>(object));
    // Every to-one link starts out empty, and every set is value-constructed to empty on the next
    // line.
    std::uninitialized_fill_n(object->toOneLinks(), entity.toOneCount(), nullptr);
    std::uninitialized_value_construct_n(reinterpret_cast<ObjectSet*>(block + objectAt + setsAt),
                                         entity.toManyCount());
    // The Stored header sits at the start of the cold allocation, and any values this call
    // allocates follow it directly.
    object->stored_ = ::new (cold) ManagedObject::Stored();
    if (takesValues) {
        // Taken over where the store's reader put them, in the arena the context holds: a large
        // document's values are never held twice.
        object->values_ = readValues;
    } else {
        // The values that sit right after the Stored header, value-initialized; insertNewObject
        // later overwrites them with defaults.
        auto* values = reinterpret_cast<StoredValue*>(cold + sizeof(ManagedObject::Stored));
        std::uninitialized_value_construct_n(values, entity.attributes().size());
        object->values_ = values;
    }
    // These pushes cannot reallocate, because room was reserved before the object was built, so
    // once construct has run nothing here can throw.
    owned_.push_back(object);
    byEntity_[entity.index()].push_back(object);
    return *object;
}

// Registers the object, fills in defaults, marks it inserted and notes it. The undo step for the
// insertion is recorded and its step kept in insertionStep_ before awakeFromInsert runs, so the
// hook sees a fully registered object.
ManagedObject& ManagedObjectContext::insertNewObject(std::string_view entityName) {
    const EntityDescription& entity = model_->entityNamed(entityName);
    ManagedObject& object = registerNew(entity);
    // Defaults come from the model and replace the value-initialized slots that registerNew left.
    for (const auto& a : entity.attributes()) object.values_[a.index] = StoredValue(a.defaultValue);
    // An inserted object gets no snapshot and no entry in updated_ from willChange, because before
    // insertion it had no state to return to.
    object.inserted_ = true;
    inserted_.push_back(&object);
    note(object, noteInserted);
    if (recordsUndo()) {
        undoManager_->record({&object, nullptr, 0, UndoManager::Change::Kind::insertion});
        object.insertionStep_ = undoManager_->openStep();
    }
    object.awakeFromInsert();
    return object;
}

// Only marks the object; cascades and unlinking happen in processPendingChanges. Objects detached
// by a save, merge or undone insertion have a null context_ and are rejected here as well.
void ManagedObjectContext::deleteObject(ManagedObject& object) {
    if (object.context_ != this) throw ObjectStoreError::invalidOperation("deleting an object of another context");
    // Deleting the same object twice does nothing, so deleted_ never lists it twice through this
    // path.
    if (object.deleted_) return;
    markDeleted(object);
}

namespace {

// Lists of objects change at their end when changes are undone newest first, so they are searched
// from there.
void eraseLast(std::vector<ManagedObject*>& list, const ManagedObject* object) {
    // Only the last occurrence is removed. std::next(it).base() turns the reverse iterator into a
    // forward iterator at the same element.
    const auto it = std::find(list.rbegin(), list.rend(), object);
    if (it != list.rend()) list.erase(std::next(it).base());
}

} // namespace

// The object is added after pendingFrom_, so the next processPendingChanges cascades from it; this
// also adds cascaded objects to the list while that list is being walked.
void ManagedObjectContext::markDeleted(ManagedObject& object) {
    object.deleted_ = true;
    deleted_.push_back(&object);
    note(object, noteDeleted);
    // Recorded for every object: undoing it takes the object out of the lists of deletions.
    if (recordsUndo()) undoManager_->record({&object, nullptr, 0, UndoManager::Change::Kind::deletion});
}

// Takes back one deletion, which is the undo of markDeleted.
void ManagedObjectContext::undelete(ManagedObject& object) {
    object.deleted_ = false;
    // Searched from the end, as undo takes deletions back newest first.
    if (const auto at = std::find(deleted_.rbegin(), deleted_.rend(), &object); at != deleted_.rend()) {
        // Turns the reverse position into an index from the front: with five deletions and the
        // object found last, rend - at is 5 and the index is 4.
        const auto position = static_cast<std::size_t>(deleted_.rend() - at) - 1;
        deleted_.erase(std::next(at).base());
        // When the removed entry had already been processed, the boundary moves back one so it
        // still points at the first unprocessed deletion.
        if (position < pendingFrom_) --pendingFrom_;
    }
    // A noteDeleted bit on an object that is not deleted makes postObjectsDidChange report it as
    // inserted again.
    note(object, noteDeleted);
}

// Undoes an insertion. The object leaves its entity list and inserted_, but owned_ keeps it so the
// destructor still destroys it. A null context_ makes deleteObject, cascades and merges skip it.
void ManagedObjectContext::forget(ManagedObject& object) {
    eraseLast(byEntity_[object.entity_->index()], &object);
    eraseLast(inserted_, &object);
    object.inserted_ = false;
    object.deleted_ = true;
    object.context_ = nullptr;
    // Together with the noteInserted bit from its insertion, this lets postObjectsDidChange leave
    // an object that came and went before a notification out of the report.
    note(object, noteDeleted);
}

// Called around a change to an object. While tracking is off, as during loading and merging,
// nothing is recorded.
void ManagedObjectContext::willChange(ManagedObject& object) {
    if (!trackingChanges_) return;
    note(object, noteUpdated);
    if (object.inserted_) return;
    // Runs before the change itself is applied, so the snapshot holds the state from before the
    // first change since the last save or rollback.
    takeSnapshot(object);
    // Keeps updated_ free of repeats and of deleted objects; deleted objects still get their
    // snapshot so a rollback can restore them.
    if (object.deleted_ || object.updated_) return;
    object.updated_ = true;
    updated_.push_back(&object);
}

// Copies each stored value out as an AttributeValue, in attribute order.
std::vector<AttributeValue> ManagedObjectContext::valuesOf(const ManagedObject& object) {
    std::vector<AttributeValue> values;
    values.reserve(object.allValues().size());
    for (const StoredValue& v : object.allValues()) values.push_back(v.value());
    return values;
}

// Takes at most one snapshot per object until endOfChanges clears the flags; inserted objects have
// no earlier state and get none.
void ManagedObjectContext::takeSnapshot(ManagedObject& object) {
    if (object.inserted_ || object.snapshotted_) return;
    const auto toOne = object.allToOne();
    const auto toMany = object.allToMany();
    snapshots_.push_back({&object, valuesOf(object), {toOne.begin(), toOne.end()}, {toMany.begin(), toMany.end()}});
    object.snapshotted_ = true;
}

// Applies the opposite of one recorded change. old holds the previous value for value changes, and
// for a to-one change change.other is the earlier target.
void ManagedObjectContext::revert(const UndoManager::Change& change, AttributeValue old) {
    using Kind = UndoManager::Change::Kind;
    ManagedObject& o = *change.object;
    switch (change.kind) {
    // Undoing an insertion detaches the object; undoing a deletion takes it back out of deleted_.
    case Kind::insertion: return forget(o);
    case Kind::deletion: return undelete(o);
    case Kind::value: return o.storeValue(change.slot, std::move(old));
    case Kind::toOne: return o.storeToOne(change.slot, change.other);
    case Kind::setInsertion: return o.eraseFromSet(change.slot, change.other);
    case Kind::setRemoval: return o.insertIntoSet(change.slot, change.other);
    }
}

// Only a cache hint for the link that an upcoming revert will touch; it has no effect on any
// value.
void ManagedObjectContext::prefetchLinksOf(const UndoManager::Change& change) {
    using Kind = UndoManager::Change::Kind;
    const ManagedObject& o = *change.object;
    if (change.kind == Kind::toOne)
        __builtin_prefetch(o.toOneLinks() + change.slot);
    else if (change.kind == Kind::setInsertion || change.kind == Kind::setRemoval)
        __builtin_prefetch(o.toManyLinks() + change.slot);
}

// Does nothing when the context has no undo manager.
void ManagedObjectContext::undo() {
    if (undoManager_) undoManager_->undo();
}

// Ends a change period. Snapshot flags are cleared so the next change takes a new snapshot, and
// the undo history is dropped because it refers to states before this point.
void ManagedObjectContext::endOfChanges() {
    for (auto& snapshot : snapshots_) snapshot.object->snapshotted_ = false;
    snapshots_.clear();
    if (undoManager_) undoManager_->removeAllActions();
}

void ManagedObjectContext::rollback() {
    // deleted_ is emptied below, so no deletion remains to be processed.
    pendingFrom_ = 0;
    // Each deleted object is noted noteDeleted while its flag is now clear, so it is reported as
    // back.
    for (ManagedObject* o : deleted_) {
        o->deleted_ = false;
        note(*o, noteDeleted);
    }
    for (ManagedObject* o : updated_) o->updated_ = false;
    // Each object that was changed since the last save gets its values, to-one links and sets back
    // from its snapshot; the sets are moved out, since the snapshots are cleared by endOfChanges
    // right after.
    for (auto& snapshot : snapshots_) {
        ManagedObject& o = *snapshot.object;
        note(o, noteRefreshed);
        std::ranges::transform(snapshot.values, o.values_, [](const AttributeValue& v) { return StoredValue(v); });
        std::ranges::copy(snapshot.toOne, o.toOneLinks());
        std::ranges::move(snapshot.toMany, o.toManyLinks());
    }
    // forget removes objects from inserted_, so the objects are walked in a separate vector;
    // inserted_ is cleared because a moved-from vector has no guaranteed contents.
    const std::vector<ManagedObject*> inserted = std::move(inserted_);
    inserted_.clear();
    // Newest first: forget searches the entity lists from the end, so the objects it removes are
    // found right away.
    for (auto it = inserted.rbegin(); it != inserted.rend(); ++it) forget(**it);
    deleted_.clear();
    updated_.clear();
    endOfChanges();
    postObjectsDidChange();
}

// Walks only the requested entity's list, in registration order. Deleted objects are skipped even
// before their deletion is saved.
std::vector<ManagedObject*> ManagedObjectContext::fetch(const FetchRequest& request) const {
    const EntityDescription& entity = model_->entityNamed(request.entityName);
    std::vector<std::size_t> sortIndices;
    for (const auto& d : request.sortDescriptors) {
        // Each sort key must name an attribute of the entity; anything else throws
        // unknownProperty.
        const auto* a = entity.attribute(d.key);
        if (!a) throw ObjectStoreError::unknownProperty(entity.name(), d.key);
        sortIndices.push_back(a->index);
    }
    std::vector<ManagedObject*> result;
    // A true predicate would accept every object, so the evaluation is skipped.
    const bool everything = request.predicate.isTruePredicate();
    for (ManagedObject* o : byEntity_[entity.index()]) {
        if (o->deleted_ || (!everything && !request.predicate.evaluate(*o))) continue;
        result.push_back(o);
        // Without sorting the first matches are the result, so the walk stops as soon as the limit
        // is reached; a limit of 0 means no limit.
        if (sortIndices.empty() && request.fetchLimit != 0 && result.size() == request.fetchLimit) return result;
    }
    if (!sortIndices.empty()) {
        // Stable, so objects whose keys compare equal keep registration order. The first key that
        // differs decides: ascending when c < 0 puts a first, descending when c > 0.
        std::stable_sort(result.begin(), result.end(), [&](const ManagedObject* a, const ManagedObject* b) {
            for (std::size_t i = 0; i < sortIndices.size(); ++i) {
                const int c = compareValues(a->values_[sortIndices[i]], b->values_[sortIndices[i]]);
                if (c != 0) return request.sortDescriptors[i].ascending ? c < 0 : c > 0;
            }
            return false;
        });
        // With sorting, the limit can only be applied after all matches are sorted.
        if (request.fetchLimit != 0 && result.size() > request.fetchLimit) result.resize(request.fetchLimit);
    }
    return result;
}

// Builds the whole result just to count it, so the cost equals that of a fetch.
std::size_t ManagedObjectContext::count(const FetchRequest& request) const { return fetch(request).size(); }

// Includes deleted objects whose deletion is not yet saved, because their entity lists still hold
// them; the result is in registration order across all entities.
std::vector<ManagedObject*> ManagedObjectContext::registeredObjects() const {
    std::vector<ManagedObject*> all;
    for (const auto& list : byEntity_) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end(), [](const ManagedObject* a, const ManagedObject* b) { return a->serial_ < b->serial_; });
    return all;
}

// Objects inserted and then deleted are left out, and the rest keep the order in which they were
// inserted.
std::vector<ManagedObject*> ManagedObjectContext::insertedObjects() const {
    std::vector<ManagedObject*> out;
    for (ManagedObject* o : inserted_)
        if (!o->deleted_) out.push_back(o);
    return out;
}

std::vector<ManagedObject*> ManagedObjectContext::updatedObjects() const {
    std::vector<ManagedObject*> out;
    for (ManagedObject* o : updated_)
        if (!o->deleted_) out.push_back(o);
    std::sort(out.begin(), out.end(), [](const ManagedObject* a, const ManagedObject* b) { return a->serial_ < b->serial_; });
    return out;
}

// Unlike insertedObjects, this also lists objects that were inserted and then deleted; save's
// did-save information filters those out itself.
std::vector<ManagedObject*> ManagedObjectContext::deletedObjects() const {
    std::vector<ManagedObject*> out = deleted_;
    std::sort(out.begin(), out.end(), [](const ManagedObject* a, const ManagedObject* b) { return a->serial_ < b->serial_; });
    return out;
}

namespace {

// True only for the cascade rule: the partner on that side is deleted along with the object.
bool cascades(const RelationshipDescription& rel) { return rel.deleteRule == DeleteRule::cascadeDeleteRule; }
// The partners whose to-one side a deletion clears.
bool unlinks(const RelationshipDescription& rel) {
    // That is a to-one inverse with a rule other than no action; a to-many inverse is purged in
    // endDeletionRound instead.
    return rel.inverseRelationship && !rel.inverseRelationship->isToMany() &&
           rel.deleteRule != DeleteRule::noActionDeleteRule;
}
// Used for prefetching in processPendingChanges, because one visit there both cascades and
// unlinks.
bool cascadesOrUnlinks(const RelationshipDescription& rel) { return cascades(rel) || unlinks(rel); }

} // namespace

// Touches in advance the partners reached through the relationships that wanted selects, so that a
// later visit finds them in cache.
void ManagedObjectContext::prefetchPartners(const ManagedObject& d,
                                            bool (*wanted)(const RelationshipDescription&)) {
    // An object's first line holds its links and flags; whether its change is recorded for undo
    // is read further on, which may be the next line.
    auto fetch = [](const ManagedObject* t) {
        __builtin_prefetch(t);
        // insertionStep_ may lie on a second cache line, and clearLinkInRound reads it through
        // recordsUndo.
        __builtin_prefetch(&t->insertionStep_);
    };
    for (const auto& rel : d.entity_->relationships()) {
        if (!wanted(rel)) continue;
        if (rel.isToMany()) {
            for (const ManagedObject* t : d.toManyLinks()[rel.slot]) fetch(t);
        } else if (const ManagedObject* t = d.toOneLinks()[rel.slot]) {
            fetch(t);
        }
    }
}

// Handles the deletions made since the last call, then reports all noted changes. Deleting a chain
// of cascade objects becomes one walk over a growing list.
void ManagedObjectContext::processPendingChanges() {
    // pendingFrom_ is the first entry in deleted_ that has not been processed; entries before it
    // were cascaded in an earlier call.
    if (pendingFrom_ < deleted_.size()) {
        // The objects deleted since the last call end the list of deletions, and cascades add
        // theirs behind them; the list is walked by position as it grows. Each object is cascaded
        // and unlinked from its partners in one visit, so that a partner far off in memory is
        // fetched once, not once per pass.
        const std::size_t first = pendingFrom_;
        // Each round has its own mark; endDeletionRound uses it to tell objects deleted in this
        // round from those deleted earlier.
        DeletionRound round = beginDeletionRound();
        // Uses indexes rather than iterators: markDeleted appends to deleted_ during the walk,
        // which can reallocate, and the loop reads the size again each time so it reaches the
        // cascaded objects too.
        for (std::size_t i = first; i < deleted_.size(); ++i) {
            // Partners are fetched prefetchDistance objects ahead, so they have usually arrived by
            // the time that object is visited.
            if (i + prefetchDistance < deleted_.size())
                prefetchPartners(*deleted_[i + prefetchDistance], cascadesOrUnlinks);
            ManagedObject* d = deleted_[i];
            d->scratch_ = round.mark; // here, while the object is at hand
            auto cascade = [&](ManagedObject* t) {
                // Already deleted or detached targets are skipped, so cycles of cascade rules end
                // and no object enters deleted_ twice.
                if (t->deleted_ || t->context_ != this) return;
                markDeleted(*t);
            };
            for (const auto& rel : d->entity_->relationships()) {
                if (!cascades(rel)) continue;
                if (rel.isToMany()) {
                    for (ManagedObject* t : d->toManySlot(rel)) cascade(t);
                } else if (ManagedObject* t = d->toOneSlot(rel)) {
                    cascade(t);
                }
            }
            // Runs after this object's cascades, so the cascaded objects are already queued behind
            // it.
            unlinkFromPartners(*d, round);
        }
        // Set only after the loop, so objects deleted by cascades in this call count as processed
        // too.
        pendingFrom_ = deleted_.size();
        endDeletionRound(round);
    }
    // Runs even without new deletions, so notes from plain value changes are reported as well.
    postObjectsDidChange();
}

// Removes the links to objects deleted elsewhere without cascading. The caller must have set each
// object's scratch_ to mark beforehand, because deletedNow checks it.
void ManagedObjectContext::nullifyLinksTo(std::span<ManagedObject* const> work, std::size_t mark) {
    DeletionRound round = beginDeletionRound(mark);
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (i + prefetchDistance < work.size()) prefetchPartners(*work[i + prefetchDistance], unlinks);
        unlinkFromPartners(*work[i], round);
    }
    endDeletionRound(round);
}

// Clears the buffers of the previous round and stores the mark where deletedNow can reach it
// through each object's context. It also starts one flag per entity for whether that entity had
// deletions.
ManagedObjectContext::DeletionRound ManagedObjectContext::beginDeletionRound(std::size_t mark) {
    deletionMark_ = mark;
    purges_.clear();
    unlinkRecords_.clear();
    unlinkedLate_.clear();
    return DeletionRound{mark, {}, std::vector<bool>(model_->entities().size(), false)};
}

// Clears or queues every partner link that refers back to d, following each relationship that has
// an inverse and whose rule is not no action. It also marks d's entity as having deletions this
// round.
void ManagedObjectContext::unlinkFromPartners(ManagedObject& d, DeletionRound& round) {
    round.entityHasDeletions[d.entity_->index()] = true;
    for (const auto& rel : d.entity_->relationships()) {
        const RelationshipDescription* inverse = rel.inverseRelationship;
        if (!inverse || rel.deleteRule == DeleteRule::noActionDeleteRule) continue;
        auto visit = [&](ManagedObject* t) {
            if (inverse->isToMany()) {
                // Deleted objects mostly share these partners (the document, a cluster, a type):
                // a few recent ones kept here leave their repeats out of the sort at the end.
                const auto line = reinterpret_cast<std::uintptr_t>(t) / ObjectArena::maximumAlignment;
                auto& seen = round.recentPurges[(line ^ inverse->slot) % round.recentPurges.size()];
                // The same partner and slot as the last entry in this bucket is a duplicate, so it
                // is not queued again.
                if (seen.first == t && seen.second == inverse->slot) return;
                seen = {t, inverse->slot};
                purges_.emplace_back(t, inverse->slot);
            } else if (t->toOneSlot(*inverse) == &d) {
                clearLinkInRound(*t, inverse->slot);
            }
        };
        if (rel.isToMany()) {
            for (ManagedObject* t : d.toManySlot(rel)) visit(t);
        } else if (ManagedObject* t = d.toOneSlot(rel)) {
            visit(t);
        }
    }
}

// Clears one to-one link of t during a round. The snapshot is taken now, before the link changes,
// but willChange and the undo record wait for the end of the round.
void ManagedObjectContext::clearLinkInRound(ManagedObject& t, std::size_t slot) {
    ManagedObject*& link = t.toOneLinks()[slot];
    // Links of objects outside this context are stored right away, without the bookkeeping that
    // follows.
    if (t.context_ != this) {
        t.storeToOne(slot, nullptr);
        return;
    }
    // As storeToOne, except that what depends on the order of changes waits for the end of the
    // round: the cascades of the round come first in the notes and in the undo history.
    if (trackingChanges_) {
        takeSnapshot(t);
        // Already noted and already in a change list: only the updated bit is added, since
        // willChange would find nothing more to record. Any other object is queued so that its
        // note and its updated_ entry come after the round's cascades.
        const bool settled = t.noted_ != 0 && (t.inserted_ || t.deleted_ || t.updated_);
        if (settled)
            t.noted_ |= noteUpdated;
        else
            unlinkedLate_.push_back(&t);
    }
    // The old target is kept in the record, and revert restores it through storeToOne.
    if (recordsUndo(t))
        unlinkRecords_.push_back({&t, link, static_cast<std::uint32_t>(slot), UndoManager::Change::Kind::toOne});
    // Cleared right away, so a later visit in the same round sees null and skips the link through
    // the check against &d.
    link = nullptr;
}

// Finishes the round in a fixed order: late willChange calls, undo records for the cleared links,
// set purges, and then relationships without inverse.
void ManagedObjectContext::endDeletionRound(DeletionRound& round) {
    // The snapshot was taken in clearLinkInRound, so it already holds the link before it was
    // cleared; willChange only notes the object and adds it to updated_.
    for (ManagedObject* t : unlinkedLate_) willChange(*t);
    // Recorded after the cascades' deletion records, which were made as the round went on.
    for (const auto& change : unlinkRecords_) undoManager_->record(change);
    auto& purge = purges_;
    // Sorting brings equal partner and slot pairs together, so unique leaves each set purged once.
    std::sort(purge.begin(), purge.end());
    purge.erase(std::unique(purge.begin(), purge.end()), purge.end());
    // Marks stay behind: the next round has a mark of its own.
    auto deletedNow = [](const ManagedObject* o) {
        // True only for objects deleted in the current round, because earlier rounds left other
        // marks in scratch_; objects deleted earlier were already taken out of sets in their own
        // round.
        return o->deleted_ && o->context_ && o->scratch_ == o->context_->deletionMark_;
    };
    for (auto [t, slot] : purge) t->eraseFromSetIf(slot, deletedNow);
    // Relationships without inverse that lead to a deleted object lose it as well.
    for (const auto& entity : model_->entities()) {
        for (const auto& rel : entity.relationships()) {
            if (rel.inverseRelationship || !round.entityHasDeletions[rel.destinationEntity->index()]) continue;
            for (ManagedObject* o : byEntity_[entity.index()]) {
                if (rel.isToMany())
                    o->eraseFromSetIf(rel.slot, deletedNow);
                else if (ManagedObject* t = o->toOneSlot(rel); t && deletedNow(t))
                    o->storeToOne(rel.slot, nullptr);
            }
        }
    }
}

// Chooses the objects written to store and gives each its position there in scratch_. It then
// builds their records with primary keys, versions and links given as positions. maxima is
// advanced for new keys; save installs it in the store only after the write succeeds.
StoreContents ManagedObjectContext::contentsForSaving(PersistentStore& store, bool isFirstStore,
                                                      std::vector<ManagedObject*>& saved,
                                                      std::vector<std::int64_t>& maxima) const {
    StoreContents contents;
    // Keys given out before are continued from the store's own maxima; entities the store knows
    // nothing of start at 0.
    maxima = store.primaryKeyMaxima();
    maxima.resize(model_->entities().size(), 0);
    // scratch_ is reset for every object first, so a position left over from another store cannot
    // be mistaken for one in this save.
    for (const auto& list : byEntity_)
        for (ManagedObject* o : list) o->scratch_ = none;
    // Objects that are not deleted and already belong to this store are written, together with
    // objects never stored when this is the first store, so new objects always go to the first
    // store. An object's position in saved becomes its scratch_.
    for (const auto& list : byEntity_)
        for (ManagedObject* o : list)
            if (!o->deleted_ && (o->stored().store == &store || (!o->stored().store && isFirstStore))) {
                o->scratch_ = saved.size();
                saved.push_back(o);
            }

    contents.objects.reserve(saved.size());
    for (ManagedObject* o : saved) {
        ObjectRecord r{.entity = o->entity_,
                       .primaryKey = o->stored().primaryKey,
                       // Writers only read them.
                       .attributeValues = o->allValues(),
                       .relationshipValues = contents.references.makeReferences(o->entity_->relationships().size())};
        // Key 0 means no key was ever given; the next one follows the entity's maximum, so a
        // maximum of 41 gives key 42 and the maximum becomes 42.
        if (r.primaryKey == 0) {
            std::int64_t& max = maxima[o->entity_->index()];
            // Checked before incrementing, so the key never overflows; the save then fails for
            // this store.
            if (max == std::numeric_limits<std::int64_t>::max())
                throw ObjectStoreError::storeWriteFailed(store.url(), "no primary key left for " + o->entity_->name());
            r.primaryKey = ++max;
        }
        // Inserted objects start at version 1, and updated ones go up by one, wrapping from the
        // largest value back to 1; objects that did not change keep their version.
        r.version = o->inserted_ ? 1
                    : o->updated_ ? (o->version() == std::numeric_limits<std::int64_t>::max() ? 1 : o->version() + 1)
                                  : o->version();
        for (const auto& rel : o->entity_->relationships()) {
            auto& targets = r.relationshipValues[rel.index];
            auto add = [&](ManagedObject* t) {
                if (t->deleted_) return; // a relationship without inverse (or without delete rule) may still name it
                // The target is neither deleted nor written to this store, so the link could not
                // be written as a position.
                if (t->scratch_ == none)
                    throw ObjectStoreError::invalidOperation("a relationship between objects of different stores");
                // Links are stored as positions in contents.objects, which match the indexes in
                // saved.
                targets.push_back(t->scratch_);
            };
            if (rel.isToMany()) {
                for (ManagedObject* t : o->toManySlot(rel)) add(t);
            } else if (ManagedObject* t = o->toOneSlot(rel)) {
                add(t);
            }
        }
        contents.objects.push_back(std::move(r));
    }
    // A copy: the caller's maxima goes to the store only after writeAll succeeds.
    contents.primaryKeyMaxima = maxima;
    contents.metadata = store.metadataForWriting(*model_);
    return contents;
}

// Processes deletions, validates, writes every store that has something to write, then clears the
// change state and posts the did-save notification.
void ManagedObjectContext::save() {
    // Cascades run first, so hasChanges, validation and the written contents all include them.
    processPendingChanges();
    const auto stores = coordinator_ ? coordinator_->persistentStores() : std::vector<PersistentStore*>{};
    auto metadataChanged = [](const PersistentStore* store) { return store->hasChangedMetadata(); };
    // Returns without error when nothing changed and no store's metadata changed, even when there
    // is no store at all.
    if (!hasChanges() && std::none_of(stores.begin(), stores.end(), metadataChanged)) return;
    if (stores.empty()) throw ObjectStoreError::noPersistentStore();
    auto& center = NotificationCenter::defaultCenter();
    if (center.hasObservers(ManagedObjectContextWillSaveNotification, this)) {
        center.post(Notification(std::string(ManagedObjectContextWillSaveNotification), this));
        // Observers of will-save may have deleted objects, so their cascades are processed before
        // validation.
        processPendingChanges(); // what the handlers changed
    }
    // Validation runs before any store is written, so an invalid graph leaves every store as it
    // was.
    if (auto error = validationErrorForSave()) throw ObjectStoreError::validationFailed(std::move(*error));

    // Read once: later stores are written when objects changed, even though the flags are only
    // cleared after all stores are written.
    const bool objectsChanged = hasChanges();
    for (std::size_t s = 0; s < stores.size(); ++s) {
        PersistentStore& store = *stores[s];
        // A store is skipped only when no objects changed and its own metadata is unchanged.
        if (!objectsChanged && !store.hasChangedMetadata()) continue;
        std::vector<ManagedObject*> saved;
        std::vector<std::int64_t> maxima;
        // s == 0 makes the first store the home of objects that have never been stored.
        StoreContents contents = contentsForSaving(store, s == 0, saved, maxima);
        store.writeAll(*model_, contents);
        // Only after a successful write do the objects take their store, key and version; if
        // writeAll throws, they keep what they had.
        for (std::size_t i = 0; i < saved.size(); ++i) {
            saved[i]->stored().store = &store;
            saved[i]->stored().primaryKey = contents.objects[i].primaryKey;
            saved[i]->stored().version = contents.objects[i].version;
        }
        // The store's maxima now include the keys given in this save.
        store.primaryKeyMaxima() = std::move(maxima);
        store.setMetadata(std::move(contents.metadata));
    }

    // Built before the change lists are cleared below, because insertedObjects, updatedObjects and
    // deletedObjects read them.
    std::optional<UserInfo> didSave;
    if (center.hasObservers(ManagedObjectContextDidSaveNotification, this)) {
        std::vector<ManagedObject*> deleted;
        // An object inserted and deleted again before the save was never stored.
        for (ManagedObject* o : deletedObjects())
            if (!o->inserted_) deleted.push_back(o);
        didSave.emplace();
        for (auto [key, objects] :
             {std::pair{InsertedObjectsKey, insertedObjects()}, std::pair{UpdatedObjectsKey, updatedObjects()},
              std::pair{DeletedObjectsKey, deleted}})
            if (!objects.empty()) didSave->emplace(std::string(key), std::move(objects));
    }
    // Clears the flags the lists refer to, so the next change period starts with no object marked.
    for (ManagedObject* o : inserted_) o->inserted_ = false;
    for (ManagedObject* o : updated_) o->updated_ = false;
    // Saved deletions are detached from the context; owned_ still holds them, so their memory
    // stays until the context is destroyed.
    for (ManagedObject* o : deleted_) {
        o->inserted_ = o->updated_ = false;
        o->context_ = nullptr;
    }
    // Entity lists drop deleted objects only when there were deletions, which avoids a pass over
    // every list on saves that delete nothing.
    if (!deleted_.empty())
        for (auto& list : byEntity_) std::erase_if(list, [](const ManagedObject* o) { return o->deleted_; });
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    // deleted_ is now empty, so processing starts again from its beginning.
    pendingFrom_ = 0;
    endOfChanges();
    // Posted after the context's state is reset, so observers see a context with no changes.
    if (didSave)
        center.post(Notification(std::string(ManagedObjectContextDidSaveNotification), this, std::move(didSave)));
}

// noted_ lists each object once, at its first note; later notes only set more bits in the object's
// own noted_.
void ManagedObjectContext::note(ManagedObject& object, Note kind) {
    if (object.noted_ == 0) noted_.push_back(&object);
    object.noted_ |= kind;
}

// Sorts the noted objects into inserted, updated, deleted and refreshed lists and posts them,
// clearing the per-object bits even when no one is listening.
void ManagedObjectContext::postObjectsDidChange() {
    if (noted_.empty()) return;
    auto& center = NotificationCenter::defaultCenter();
    const bool heard = center.hasObservers(ManagedObjectContextObjectsDidChangeNotification, this);
    std::vector<ManagedObject*> inserted, updated, deleted, refreshed;
    // Taken out first, so notes added during the walk start a new list rather than extending the
    // one being walked.
    std::vector<ManagedObject*> noted = std::exchange(noted_, {});
    for (ManagedObject* o : noted) {
        // The bits are cleared even without observers, so the next notification starts empty for
        // every object.
        const auto kinds = std::exchange(o->noted_, 0);
        if (!heard) continue;
        // A deleted object is reported as deleted unless it was also inserted since the last
        // notification.
        if (o->deleted_) {
            // Inserted and gone again since the last notification: nothing to tell.
            if (!(kinds & noteInserted)) deleted.push_back(o);
            continue;
        }
        // A deletion noted for an object that is not deleted was undone: it is back.
        if (kinds & (noteInserted | noteDeleted))
            inserted.push_back(o);
        else if (kinds & noteUpdated)
            updated.push_back(o);
        // Refreshed is reported on top of any of the other kinds.
        if (kinds & noteRefreshed) refreshed.push_back(o);
    }
    // The list keeps its room for the next changes: a large edit after a large load (or the other
    // way round) then writes to memory the process already has instead of faulting in fresh pages.
    if (noted_.empty()) {
        // Reuses the walked list's capacity when no notes arrived in the meantime.
        noted.clear();
        noted_.swap(noted);
    }
    if (!heard) return;
    UserInfo info;
    for (auto [key, objects] : {std::pair{InsertedObjectsKey, &inserted}, std::pair{UpdatedObjectsKey, &updated},
                                std::pair{DeletedObjectsKey, &deleted}, std::pair{RefreshedObjectsKey, &refreshed}})
        if (!objects->empty()) info.emplace(std::string(key), std::move(*objects));
    // Nothing is posted when every list is empty, for example when only objects inserted and
    // deleted again were noted.
    if (info.empty()) return;
    center.post(Notification(std::string(ManagedObjectContextObjectsDidChangeNotification), this, std::move(info)));
}

// Runs queued work in order until the queue is empty, including work that the running work adds,
// since the queue is checked again after each item.
void ManagedObjectContext::runPendingWork() {
    while (!pendingWork_.empty()) {
        auto work = std::move(pendingWork_.front());
        pendingWork_.pop_front();
        work();
    }
}

// Finds the object's snapshot with a linear scan; returns null when there is none or the object is
// not attached to this context.
const ManagedObjectContext::Snapshot* ManagedObjectContext::snapshotOf(const ManagedObject& object) const {
    if (!object.snapshotted_ || object.context_ != this) return nullptr;
    for (const auto& snapshot : snapshots_)
        if (snapshot.object == &object) return &snapshot;
    return nullptr;
}

// Gathers every inserted, updated or deleted object once, in registration order, and collects
// every rule error before combining them into one error.
std::optional<FrameworkError> ManagedObjectContext::validationErrorForSave() const {
    std::vector<ManagedObject*> objects;
    for (const auto* list : {&inserted_, &updated_, &deleted_}) objects.insert(objects.end(), list->begin(), list->end());
    std::sort(objects.begin(), objects.end(),
              [](const ManagedObject* a, const ManagedObject* b) { return a->serial_ < b->serial_; });
    // An object can be in more than one list, for example updated and then deleted; after sorting
    // its entries are adjacent, so unique keeps one.
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());

    std::vector<FrameworkError> errors;
    for (ManagedObject* o : objects) {
        // A deleted object is checked only against deny rules: it fails when such a relationship
        // still names an object that is not deleted.
        if (o->deleted_) {
            for (const auto& rel : o->entity_->relationships()) {
                if (rel.deleteRule != DeleteRule::denyDeleteRule) continue;
                const bool related = rel.isToMany()
                                         ? std::any_of(o->toManySlot(rel).begin(), o->toManySlot(rel).end(),
                                                       [](const ManagedObject* t) { return !t->deleted_; })
                                         : o->toOneSlot(rel) && !o->toOneSlot(rel)->deleted_;
                if (related)
                    errors.push_back(validationError(NSValidationRelationshipDeniedDeleteError, o, rel.name,
                                                     "The " + o->entity_->name() + " cannot be deleted while its " +
                                                         rel.name + " relationship holds objects."));
            }
            continue;
        }
        // Every other object is checked by the shared save rules, through callbacks that report
        // whether an attribute has a value and how many objects a relationship holds.
        appendSaveRuleErrors(
            *o->entity_, [o](std::size_t index) { return o->values_[index].hasValue(); },
            [o](const RelationshipDescription& rel) -> std::size_t {
                return rel.isToMany() ? o->toManySlot(rel).size() : (o->toOneSlot(rel) ? 1 : 0);
            },
            o, errors);
    }
    return combinedValidationError(std::move(errors));
}

// Turns a store's records into registered objects and links them in both directions, then calls
// awakeFromFetch on each while tracking is off. Objects loaded this way are neither inserted nor
// updated.
void ManagedObjectContext::loadObjects(PersistentStore& store, StoreContents contents) {
    // Checked before anything is registered, so records that fail validation leave the context
    // unchanged.
    validateStoreContents(*model_, contents, store.url());
    // Before any object takes its values from it.
    readValueArenas_.push_back(std::move(contents.values));

    // The records go before the objects are made, so that a large store is not held twice: what
    // making and linking the objects needs of them is kept in a compact form first. Per object, its
    // values in the arena, and for each persisted relationship: a to-one's target position plus one
    // (0 for none); a to-many's number of targets followed by their positions.
    struct Loaded {
        const EntityDescription* entity;
        std::int64_t primaryKey;
        std::int64_t version;
        StoredValue* values;
    };
    const std::size_t count = contents.objects.size();
    // Positions are packed into 32 bits in links below, so a larger store is rejected before
    // anything is made.
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw ObjectStoreError::invalidOperation("a store of more than 4294967295 objects");
    std::vector<Loaded> loaded;
    loaded.reserve(count);
    offerLargePages(loaded.data(), count * sizeof(Loaded));
    // For example, an object with a to-one to position 5 and a to-many to positions 2 and 7 adds
    // 6, 2, 2, 7; a to-one without a target adds 0.
    std::vector<std::uint32_t> links;
    for (ObjectRecord& r : contents.objects) {
        loaded.push_back({r.entity, r.primaryKey, r.version, r.attributeValues.data()});
        for (const auto& rel : r.entity->relationships()) {
            if (!rel.isPersisted) continue;
            const References& targets = r.relationshipValues[rel.index];
            if (!rel.isToMany()) {
                links.push_back(targets.empty() ? 0 : static_cast<std::uint32_t>(targets.front() + 1));
                continue;
            }
            links.push_back(static_cast<std::uint32_t>(targets.size()));
            for (std::size_t t : targets) links.push_back(static_cast<std::uint32_t>(t));
        }
    }
    // Swapping with an empty vector releases the records' memory, which clear would keep.
    std::vector<ObjectRecord>().swap(contents.objects);
    contents.references = ValueArena();
#if defined(__GLIBC__)
    // The records' many small blocks lie together: their pages go back to the system now, before
    // the objects take as much again.
    malloc_trim(0);
#endif

    // The objects of this load occupy owned_[first, first + count), in record order.
    const std::size_t first = owned_.size();
    owned_.reserve(first + count);
    // Each entity's list too: grown by doubling, a large store's lists would be copied many times.
    std::vector<std::size_t> perEntity(byEntity_.size());
    // Counts the objects per entity, so each entity list grows only once.
    for (const Loaded& l : loaded) ++perEntity[l.entity->index()];
    for (std::size_t e = 0; e < perEntity.size(); ++e) byEntity_[e].reserve(byEntity_[e].size() + perEntity[e]);
    // Each class's factory found once, not under the registry's lock for every object.
    std::vector<std::optional<ManagedObjectFactory>> factories;
    for (const Loaded& l : loaded) {
        // Indexed by entity index and grown as higher indexes appear, so each class is looked up
        // only once.
        if (l.entity->index() >= factories.size()) factories.resize(l.entity->index() + 1);
        std::optional<ManagedObjectFactory>& factory = factories[l.entity->index()];
        if (!factory) factory = managedObjectFactory(l.entity->managedObjectClassName());
        // l.values points into the arena kept in readValueArenas_, so the values are not copied.
        ManagedObject& o = registerNew(*l.entity, *factory, l.values);
        o.stored().store = &store;
        o.stored().primaryKey = l.primaryKey;
        o.stored().version = l.version;
    }
    // The compact records are not needed after this point, so their memory is released.
    std::vector<Loaded>().swap(loaded);
    // By index: awakeFromFetch may make objects, and owned_ grow.
    auto object = [&](std::size_t i) { return owned_[first + i]; };
    // Linking in registration order builds every set in order: a persisted to-many list is
    // sorted by validation, and a derived side receives its objects in ascending position.
    std::size_t at = 0;
    // Walks links in the same order it was written, so at always points at the current
    // relationship's first entry.
    for (std::size_t i = 0; i < count; ++i) {
        ManagedObject* o = object(i);
        for (const auto& rel : o->entity_->relationships()) {
            if (!rel.isPersisted) continue;
            const RelationshipDescription* inverse = rel.inverseRelationship;
            const bool toMany = rel.isToMany();
            // [from, end): the targets, each its position (plus one for a to-one).
            const std::size_t from = toMany ? at + 1 : at;
            const std::size_t end = toMany ? from + links[at] : (links[at] == 0 ? at : at + 1);
            // Example: at 10 holding a to-many count of 2 gives the range [11, 13) and at becomes
            // 13; a to-one holding 0 leaves [10, 10) empty and at becomes 11.
            at = toMany ? end : at + 1;
            for (std::size_t k = from; k < end; ++k) {
                // Subtracting the one added for to-one positions: a stored 6 is the object at
                // position 5.
                ManagedObject* target = object(links[k] - (toMany ? 0 : 1));
                if (toMany)
                    o->toManySlot(rel).pushBack(target);
                else
                    o->toOneSlot(rel) = target;
                // The inverse side is filled from this side, so only the persisted side of a
                // relationship has to be read from the store.
                if (!inverse) continue;
                if (inverse->isToMany())
                    target->toManySlot(*inverse).pushBack(o);
                else
                    target->toOneSlot(*inverse) = o;
            }
        }
    }
    std::vector<std::uint32_t>().swap(links);
    store.setMetadata(std::move(contents.metadata));
    // The store's maxima come from the load, so keys given out by the next save continue after the
    // ones already stored.
    store.primaryKeyMaxima() = std::move(contents.primaryKeyMaxima);

    // awakeFromFetch may change objects, and those changes are not recorded as the context's own.
    const Untracked untracked(trackingChanges_);
    for (std::size_t i = 0; i < count; ++i) object(i)->awakeFromFetch();
}

// Returns the object list stored under key, stopping at the first null entry; a missing user info,
// a missing key or a value of another type gives an empty list.
std::vector<ManagedObject*> notifiedObjects(const Notification& note, std::string_view key) {
    if (!note.userInfo) return {};
    const auto it = note.userInfo->find(key);
    if (it == note.userInfo->end()) return {};
    const auto* objects = std::any_cast<std::vector<ManagedObject*>>(&it->second);
    if (!objects) return {};
    const auto end = std::find(objects->begin(), objects->end(), nullptr);
    return {objects->begin(), end};
}

// Captures, from a context's did-save notification, the saved state of inserted and updated
// objects as keys, values and links, plus the keys of deleted objects.
SavedChanges SavedChanges::fromContextDidSave(const Notification& didSave) {
    // The notification's object must hold a non-null ManagedObjectContext pointer; anything else
    // throws.
    auto* const* poster = std::any_cast<ManagedObjectContext*>(&didSave.object);
    if (didSave.name != ManagedObjectContextDidSaveNotification || !poster || !*poster)
        throw ObjectStoreError::invalidOperation("merging a notification that is no context's did-save");
    const ManagedObjectContext& source = **poster;
    std::map<const PersistentStore*, std::string> identifiers;
    // Each store's identifier is fetched only once and then reused for every object in that store.
    auto keyOf = [&](const ManagedObject& o) {
        auto [it, fresh] = identifiers.try_emplace(o.stored().store);
        if (fresh && o.stored().store) it->second = o.stored().store->identifier();
        return Key{it->second, o.entity_->name(), o.stored().primaryKey};
    };
    auto stateOf = [&](const ManagedObject& o) {
        const ManagedObjectContext::Snapshot* saved = source.snapshotOf(o);
        // A snapshot, when there is one, holds the state from the last save, taken before any
        // later edit; without one, the current values are the saved ones.
        Object out{keyOf(o), o.version(), saved ? saved->values : ManagedObjectContext::valuesOf(o), {}};
        const std::span<ManagedObject* const> toOne = saved ? std::span(saved->toOne) : o.allToOne();
        const std::span<const ObjectSet> toMany = saved ? std::span(saved->toMany) : o.allToMany();
        for (const auto& rel : o.entity_->relationships()) {
            auto& keys = out.relationships.emplace_back();
            auto add = [&](const ManagedObject* t) {
                // Targets with no primary key were never saved and are left out.
                if (t && t->stored().primaryKey != 0) keys.push_back(keyOf(*t));
            };
            if (rel.isToMany())
                for (const ManagedObject* t : toMany[rel.slot]) add(t);
            else
                add(toOne[rel.slot]);
        }
        return out;
    };
    SavedChanges changes;
    for (const ManagedObject* o : notifiedObjects(didSave, InsertedObjectsKey)) changes.inserted.push_back(stateOf(*o));
    for (const ManagedObject* o : notifiedObjects(didSave, UpdatedObjectsKey)) changes.updated.push_back(stateOf(*o));
    for (const ManagedObject* o : notifiedObjects(didSave, DeletedObjectsKey)) changes.deleted.push_back(keyOf(*o));
    return changes;
}

// Applies changes saved by another context: it updates or adds objects, detaches objects that were
// deleted, and rebuilds their links. Wherever this context has an unsaved change to an attribute
// or to one side of a link, that change wins.
void ManagedObjectContext::mergeChanges(const SavedChanges& changes) {
    using Key = SavedChanges::Key;
    std::map<const PersistentStore*, std::string> identifiers;
    std::map<std::string, PersistentStore*, std::less<>> stores;
    // Maps in both directions between the coordinator's stores and their identifiers; only stores
    // with a non-empty identifier can be looked up by one.
    if (coordinator_)
        for (PersistentStore* store : coordinator_->persistentStores()) {
            identifiers.emplace(store, store->identifier());
            if (!identifiers[store].empty()) stores.emplace(identifiers[store], store);
        }
    // Only objects with a store known here and an assigned key can be matched with the saved keys.
    std::map<Key, ManagedObject*> here;
    for (const auto& list : byEntity_)
        for (ManagedObject* o : list)
            if (o->stored().store && o->stored().primaryKey != 0 && identifiers.contains(o->stored().store))
                here.emplace(Key{identifiers[o->stored().store], o->entity_->name(), o->primaryKey()}, o);
    auto find = [&](const Key& key) -> ManagedObject* {
        const auto it = here.find(key);
        // An object that has left this context is treated as absent.
        return it == here.end() || it->second->context_ != this ? nullptr : it->second;
    };

    // What this context changed and has not saved, taken before anything moves: per object a flag
    // per attribute, then per relationship.
    std::unordered_map<const ManagedObject*, std::vector<bool>> changedHere;
    // Only snapshotted objects can have unsaved changes, so every other object counts as
    // unchanged.
    for (const Snapshot& saved : snapshots_) {
        const ManagedObject& o = *saved.object;
        std::vector<bool> flags;
        for (const auto& a : o.entity_->attributes())
            flags.push_back(compareValues(o.values_[a.index], StoredValue::viewOf(saved.values[a.index])) != 0);
        for (const auto& rel : o.entity_->relationships())
            flags.push_back(rel.isToMany() ? o.toManyLinks()[rel.slot] != saved.toMany[rel.slot]
                                           : o.toOneLinks()[rel.slot] != saved.toOne[rel.slot]);
        changedHere.emplace(&o, std::move(flags));
    }
    // Relationship flags follow the attribute flags: with 3 attributes, relationship index 1 uses
    // flag 4.
    auto relationshipFlag = [](const ManagedObject& o, const RelationshipDescription& rel) {
        return o.entity_->attributes().size() + rel.index;
    };
    auto changed = [&](const ManagedObject* o, std::size_t flag) {
        const auto it = changedHere.find(o);
        return it != changedHere.end() && it->second[flag];
    };

    // Nothing done during the merge is recorded as this context's own change.
    const Untracked untracked(trackingChanges_);
    // Objects first, then links between them. Updated objects this context lacks join as well:
    // its next save would drop them from the store otherwise.
    std::vector<std::pair<ManagedObject*, const SavedChanges::Object*>> merged;
    std::vector<ManagedObject*> joined;
    for (const auto* list : {&changes.inserted, &changes.updated})
        for (const SavedChanges::Object& saved : *list) {
            const auto store = stores.find(saved.key.storeIdentifier);
            const EntityDescription* entity = model_->entity(saved.key.entityName);
            // Skipped are saved objects from an unknown store, without a key, of an unknown
            // entity, or whose value and relationship counts do not match the model.
            if (store == stores.end() || saved.key.primaryKey == 0 || !entity ||
                saved.values.size() != entity->attributes().size() ||
                saved.relationships.size() != entity->relationships().size())
                continue;
            // Present here: it takes the saved version, and every attribute not changed locally
            // takes the saved value.
            if (ManagedObject* o = find(saved.key)) {
                o->stored().version = saved.version;
                for (const auto& a : entity->attributes())
                    if (!changed(o, a.index)) o->values_[a.index] = StoredValue(saved.values[a.index]);
                // The snapshot takes the saved values too, so a rollback afterwards returns to the
                // saved state.
                if (o->snapshotted_)
                    for (Snapshot& s : snapshots_)
                        if (s.object == o) s.values = saved.values;
                note(*o, noteRefreshed);
                merged.emplace_back(o, &saved);
                continue;
            }
            // Not present here: registered as a stored object, and it is never marked inserted, so
            // this context will not write it as new.
            ManagedObject& o = registerNew(*entity);
            o.stored().store = store->second;
            o.stored().primaryKey = saved.key.primaryKey;
            o.stored().version = saved.version;
            std::ranges::transform(saved.values, o.values_, [](const AttributeValue& v) { return StoredValue(v); });
            // Raising the maximum keeps this context's next new key above the merged one: a
            // maximum of 10 and a merged key of 15 give 15.
            auto& maxima = o.stored().store->primaryKeyMaxima();
            if (maxima.size() < model_->entities().size()) maxima.resize(model_->entities().size(), 0);
            maxima[entity->index()] = std::max(maxima[entity->index()], o.stored().primaryKey);
            // Recorded so that the link passes below can find the new object by its key.
            here.insert_or_assign(saved.key, &o);
            note(o, noteInserted);
            merged.emplace_back(&o, &saved);
            joined.push_back(&o);
        }

    std::vector<ManagedObject*> gone;
    for (const Key& key : changes.deleted)
        if (ManagedObject* o = find(key)) {
            // The flag set here is what the deletion round's deletedNow checks, together with the
            // mark.
            o->deleted_ = true;
            gone.push_back(o);
        }
    if (!gone.empty()) {
        // A fresh mark, so that deletedNow matches only these objects when their links are
        // removed.
        const std::size_t mark = nextDeletionMark();
        for (ManagedObject* o : gone) o->scratch_ = mark;
        nullifyLinksTo(gone, mark);
        // After unlinking, scratch_ is set to 1 for these objects, which is what isGone below
        // matches together with the deleted flag.
        for (ManagedObject* o : gone) o->scratch_ = 1;
        auto isGone = [](const ManagedObject* o) { return o->scratch_ == 1 && o->deleted_; };
        // Each gone object before the boundary shifts the boundary back by one when it is removed
        // from deleted_.
        std::size_t pendingFrom = pendingFrom_;
        for (std::size_t i = 0; i < pendingFrom_; ++i)
            if (isGone(deleted_[i])) --pendingFrom;
        pendingFrom_ = pendingFrom;
        for (auto* list : {&inserted_, &updated_, &deleted_}) std::erase_if(*list, isGone);
        for (auto& list : byEntity_) std::erase_if(list, isGone);
        std::erase_if(snapshots_, [&](const Snapshot& s) { return isGone(s.object); });
        // Remaining snapshots lose their links to gone objects, so a rollback cannot bring them
        // back.
        for (Snapshot& s : snapshots_) {
            for (auto& t : s.toOne)
                if (t && isGone(t)) t = nullptr;
            for (auto& set : s.toMany) set.eraseIf(isGone);
        }
        // Gone objects are reset and detached; owned_ still holds them until the context is
        // destroyed.
        for (ManagedObject* o : gone) {
            o->scratch_ = 0;
            o->inserted_ = o->updated_ = o->snapshotted_ = false;
            o->context_ = nullptr;
            note(*o, noteDeleted);
        }
    }

    // Sets keep their objects in the order they joined the context.
    auto assign = [](ObjectSet& set, std::vector<ManagedObject*> objects) {
        std::sort(objects.begin(), objects.end(),
                  [](const ManagedObject* x, const ManagedObject* y) { return x->serial_ < y->serial_; });
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        set.assign(objects);
    };
    // Rebuilds the links of every merged object that is still in this context, from the saved
    // keys.
    for (auto [o, saved] : merged) {
        if (o->context_ != this) continue;
        Snapshot* snapshot = nullptr;
        if (o->snapshotted_)
            for (Snapshot& s : snapshots_)
                if (s.object == o) snapshot = &s;
        for (const auto& rel : o->entity_->relationships()) {
            std::vector<ManagedObject*> targets;
            for (const Key& key : saved->relationships[rel.index])
                if (ManagedObject* t = find(key); t && t->entity_ == rel.destinationEntity) targets.push_back(t);
            // A to-one keeps only the first target when more than one was saved.
            if (!rel.isToMany() && targets.size() > 1) targets.resize(1);
            // The snapshot takes the saved links even when the live side was changed here, so it
            // keeps describing the saved state.
            if (snapshot) {
                if (rel.isToMany())
                    assign(snapshot->toMany[rel.slot], targets);
                else
                    snapshot->toOne[rel.slot] = targets.empty() ? nullptr : targets.front();
            }
            // A relationship this context changed and has not saved keeps its local value.
            if (changed(o, relationshipFlag(*o, rel))) continue;
            // What this context deleted and has not saved stays out.
            std::erase_if(targets, [](const ManagedObject* t) { return t->deleted_; });
            if (rel.isToMany())
                assign(o->toManyLinks()[rel.slot], std::move(targets));
            else
                o->toOneLinks()[rel.slot] = targets.empty() ? nullptr : targets.front();
        }
    }

    // Where this context changed one side of a link and the save the other, this context's side
    // wins: the side taken from the save drops what the changed side no longer names...
    for (auto [o, saved] : merged) {
        if (o->context_ != this) continue;
        for (const auto& rel : o->entity_->relationships()) {
            const RelationshipDescription* inverse = rel.inverseRelationship;
            if (!inverse || changed(o, relationshipFlag(*o, rel))) continue;
            // A partner whose inverse side was changed here and no longer names o is dropped from
            // o's side.
            auto dropped = [&, o = o](ManagedObject* t) {
                if (!changed(t, relationshipFlag(*t, *inverse))) return false;
                return inverse->isToMany() ? !t->toManyLinks()[inverse->slot].contains(o)
                                           : t->toOneLinks()[inverse->slot] != o;
            };
            if (rel.isToMany())
                o->toManyLinks()[rel.slot].eraseIf(dropped);
            else if (ManagedObject* t = o->toOneLinks()[rel.slot]; t && dropped(t))
                o->toOneLinks()[rel.slot] = nullptr;
        }
    }
    // ...and gains what the changed side names.
    for (const auto& [changedObject, flags] : changedHere) {
        // The map's key is a pointer to const; the object itself belongs to this context and is
        // changed through it.
        auto* x = const_cast<ManagedObject*>(changedObject);
        if (x->context_ != this || x->deleted_) continue;
        for (const auto& rel : x->entity_->relationships()) {
            const RelationshipDescription* inverse = rel.inverseRelationship;
            // Only relationships with an inverse that changed here can add to the other side.
            if (!inverse || !flags[relationshipFlag(*x, rel)]) continue;
            std::vector<ManagedObject*> targets =
                rel.isToMany() ? x->toManyLinks()[rel.slot].objects()
                               : std::vector<ManagedObject*>{x->toOneLinks()[rel.slot]};
            for (ManagedObject* y : targets) {
                // A partner whose own inverse side changed here keeps it as it is.
                if (!y || changed(y, relationshipFlag(*y, *inverse))) continue;
                if (inverse->isToMany()) {
                    y->toManyLinks()[inverse->slot].insert(x);
                } else if (ManagedObject* previous = y->toOneLinks()[inverse->slot]; previous != x) {
                    // When the partner's to-one pointed at another object, that object's side
                    // loses the partner, unless it changed that side here.
                    if (previous && !changed(previous, relationshipFlag(*previous, rel))) {
                        if (rel.isToMany())
                            previous->toManyLinks()[rel.slot].eraseIf(
                                [y](const ManagedObject* t) { return t == y; });
                        else if (previous->toOneLinks()[rel.slot] == y)
                            previous->toOneLinks()[rel.slot] = nullptr;
                    }
                    y->toOneLinks()[inverse->slot] = x;
                }
            }
        }
    }

    // Objects that joined through the merge are treated as fetched; this happens while tracking is
    // still off.
    for (ManagedObject* o : joined) o->awakeFromFetch();
    // Reports the refreshed, inserted and deleted notes the merge collected.
    postObjectsDidChange();
}

} // namespace objectstore
