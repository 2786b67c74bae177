#pragma once
// ManagedObject: an object of an entity, owned by a ManagedObjectContext. It holds its attribute
// values and its relationships; entity classes derive from it and are bound to entity names
// through registerManagedObjectClass. Objects live as long as their context; a deleted object
// stays valid (and reports isDeleted) until then.
//
// Setting one side of an inverse pair updates the other side at once. Relationship sets iterate
// in the order their objects joined the context (loaded objects in store order, inserted ones
// after them), so every walk over them is deterministic.
#include "objectstore/archive/archive.hpp"
#include "objectstore/managed_object_id.hpp"
#include "objectstore/model.hpp"
#include "objectstore/small_vector.hpp"
#include "objectstore/values.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace objectstore {

class ManagedObject;
class ManagedObjectContext;
class PersistentStore;

/// The objects of a to-many relationship, in the order they joined their context. Up to three
/// members are kept inside the set itself, so the small sets most objects have cost no allocation
/// and no pointer hop of their own.
class ObjectSet {
public:
    using const_iterator = ManagedObject* const*;

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    ManagedObject* operator[](std::size_t i) const { return items_[i]; }
    bool contains(const ManagedObject* object) const;
    /// The members, in order.
    [[nodiscard]] std::vector<ManagedObject*> objects() const { return {begin(), end()}; }
    friend bool operator==(const ObjectSet& a, const ObjectSet& b) = default;

    /// A set of the given objects in the order they joined their context, each once; for answers
    /// computed from stored sets. No object may be null.
    [[nodiscard]] static ObjectSet inJoinOrder(std::vector<ManagedObject*> objects);

private:
    friend class ManagedObject;
    friend class ManagedObjectContext;

    bool insert(ManagedObject* object);
    bool erase(ManagedObject* object);
    const_iterator find(const ManagedObject* object) const;
    void pushBack(ManagedObject* object) { items_.push_back(object); }
    void eraseAt(std::size_t position) { items_.erase(items_.begin() + position); }
    /// Removes the members that pass the test, keeping the order of the others.
    template <class Test> void eraseIf(Test test) { items_.eraseIf(test); }
    /// Replaces the members with the given ones, as they are.
    void assign(const std::vector<ManagedObject*>& objects) { items_.assign(objects.begin(), objects.end()); }

    SmallVector<ManagedObject*, 3> items_;
};

class ManagedObject {
public:
    ManagedObject() = default;
    virtual ~ManagedObject();
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const EntityDescription& entity() const { return *entity_; }
    /// The owning context; none once the object was deleted and the deletion saved.
    ManagedObjectContext* managedObjectContext() const { return context_; }
    /// The store the object was loaded from or saved to; none before its first save.
    PersistentStore* persistentStore() const { return stored_ ? stored_->store : nullptr; }
    /// Its primary key in that store; 0 before its first save.
    std::int64_t primaryKey() const { return stored_ ? stored_->primaryKey : 0; }
    bool hasTemporaryID() const { return primaryKey() == 0; }
    /// Permanent once the object was saved (or loaded); temporary before.
    [[nodiscard]] ManagedObjectID objectID() const;
    /// "<Entity: id>"; entity classes with a text of their own override it.
    [[nodiscard]] virtual std::string description() const;
    /// Optimistic-lock version as last saved.
    std::int64_t version() const { return stored_ ? stored_->version : 0; }
    /// Its place in the order objects joined its context (the order of every ObjectSet): unique
    /// among that context's objects, never changed.
    std::uint64_t joinOrder() const { return serial_; }

    bool isInserted() const { return inserted_; }
    bool isUpdated() const { return updated_; }
    /// True from the moment the object is deleted, before any save.
    bool isDeleted() const { return deleted_; }
    bool hasChanges() const { return inserted_ || updated_ || deleted_; }
    /// Objects are always fully loaded.
    bool isFault() const { return false; }

    // Attributes. Unknown keys throw ObjectStoreError::unknownProperty; a value that does not fit
    // the attribute, or a typed read of another type, throws ObjectStoreError::invalidValue.
    /// A copy: objects hold their values in a compact form of their own.
    AttributeValue value(std::string_view key) const;
    void setValue(std::string_view key, AttributeValue value);
    /// Integer attributes of every width.
    std::optional<std::int64_t> int64Value(std::string_view key) const;
    /// Double and float attributes.
    std::optional<double> doubleValue(std::string_view key) const;
    std::optional<bool> boolValue(std::string_view key) const;
    std::optional<std::string> stringValue(std::string_view key) const;
    std::optional<Date> dateValue(std::string_view key) const;
    /// Binary data and transformable attributes (their stored bytes).
    std::optional<Bytes> dataValue(std::string_view key) const;
    /// The same reads by description, for callers that looked the attribute up once: `a` must be
    /// an attribute of the object's entity. The text is the stored one, valid until the value
    /// changes.
    std::optional<std::int64_t> int64Value(const AttributeDescription& a) const;
    std::optional<double> doubleValue(const AttributeDescription& a) const;
    std::optional<std::string_view> textValue(const AttributeDescription& a) const;

    // Archived colours and fonts, in transformable attributes that keep keyed archives
    // (holdsKeyedArchives; any other attribute throws ObjectStoreError::invalidValue). The stored
    // value stays the archive's bytes; these read and write it through the archive codec. A read
    // gives nothing for no value (or an archive of nil), and the archive's error for bytes that are
    // not a colour (or font) archive: an error of that one value.
    ArchiveResult<std::optional<ArchivedColor>> colorValue(std::string_view key) const;
    ArchiveResult<std::optional<ArchivedFont>> fontValue(std::string_view key) const;
    /// Stores the value archived, or no value. A value without archived form (a pattern colour, a
    /// non-finite component) throws ObjectStoreError::invalidValue.
    void setColorValue(std::string_view key, const std::optional<ArchivedColor>& color);
    void setFontValue(std::string_view key, const std::optional<ArchivedFont>& font);

    // Relationships. The related object must be of the destination entity and of the same context
    // (ObjectStoreError::invalidOperation otherwise).
    ManagedObject* toOne(std::string_view key) const;
    void setToOne(std::string_view key, ManagedObject* object);
    const ObjectSet& toMany(std::string_view key) const;
    /// The same by description, for callers that looked the relationship up once: `rel` must be a
    /// to-one (to-many) relationship of the object's entity.
    ManagedObject* toOne(const RelationshipDescription& rel) const { return toOneLinks()[rel.slot]; }
    const ObjectSet& toMany(const RelationshipDescription& rel) const { return toManyLinks()[rel.slot]; }
    /// Asks the memory, without waiting, for where the object keeps its attribute values; once that
    /// has arrived, prefetchValue asks for the value of `a`, an attribute of the object's entity.
    /// Both read nothing that changes and change nothing.
    void prefetchValues() const { __builtin_prefetch(&values_); }
    void prefetchValue(const AttributeDescription& a) const {
        if (!values_) return;
        const auto* at = reinterpret_cast<const std::byte*>(values_ + a.index);
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(StoredValue) - 1);
    }
    void addToMany(std::string_view key, ManagedObject& object);
    void removeFromMany(std::string_view key, ManagedObject& object);

    /// Called once the object was inserted into a context.
    virtual void awakeFromInsert() {}
    /// Called once the object and every other object of its store are loaded and linked. Changes
    /// made here do not count as changes of the context.
    virtual void awakeFromFetch() {}
    /// Called when the context lets go of the object's data (when the context goes away).
    virtual void willTurnIntoFault() {}

private:
    friend class ManagedObjectContext;
    friend class ObjectSet;
    friend struct SavedChanges;

    const AttributeDescription& attributeFor(std::string_view key) const;
    const RelationshipDescription& relationshipFor(std::string_view key, bool toMany) const;
    const StoredValue& typedValue(const AttributeDescription& a, bool (*accepts)(AttributeType), const char* what) const;
    const AttributeDescription& archivedAttributeFor(std::string_view key, const char* what) const;
    /// Stores an archive's bytes, or no value for nothing.
    void setArchivedValue(std::string_view key, const char* what, std::optional<ArchiveResult<Bytes>> archived);
    void checkPartner(const RelationshipDescription& rel, const ManagedObject& other) const;
    ManagedObject*& toOneSlot(const RelationshipDescription& rel) { return toOneLinks()[rel.slot]; }
    ObjectSet& toManySlot(const RelationshipDescription& rel) { return toManyLinks()[rel.slot]; }
    /// Removes `object` from this object's side `rel` without touching the inverse.
    void unlink(const RelationshipDescription& rel, ManagedObject* object);
    /// Adds `object` to this object's side `rel` without touching the inverse; a to-one side
    /// first lets go of its previous object (whose inverse is updated).
    void link(const RelationshipDescription& rel, ManagedObject* object);

    // The only places where an object's state changes after loading: each tells the context first
    // (change tracking, the snapshot for rollback) and records its undo where the context asks.
    // They change this side only.
    void storeValue(std::size_t index, AttributeValue value);
    void storeToOne(std::size_t slot, ManagedObject* object);
    void insertIntoSet(std::size_t slot, ManagedObject* object);
    void eraseFromSet(std::size_t slot, ManagedObject* object);
    /// Removes the objects of the set that pass the test, in one pass.
    void eraseFromSetIf(std::size_t slot, bool (*test)(const ManagedObject*));

    /// What only saving, merging and naming the object read: it lies with the values of objects
    /// made in the context, away from the links.
    struct Stored {
        PersistentStore* store = nullptr;
        std::int64_t primaryKey = 0;
        std::int64_t version = 0;
    };
    Stored& stored() const { return *stored_; }
    /// The to-one links lie right before the object's class, so that the first line of a partner
    /// found through a link holds its links too; the sets follow the class.
    ManagedObject** toOneLinks() const {
        auto* classStart = const_cast<std::byte*>(reinterpret_cast<const std::byte*>(this)) -
                           std::size_t{classOffset_} * alignof(ManagedObject);
        return std::launder(reinterpret_cast<ManagedObject**>(classStart) -
                            (entity_ ? entity_->toOneCount() : 0));
    }
    ObjectSet* toManyLinks() const {
        auto* self = const_cast<std::byte*>(reinterpret_cast<const std::byte*>(this));
        return std::launder(reinterpret_cast<ObjectSet*>(self + setsAt_));
    }

    // What walking, deleting, linking and undo read of an object first: with the to-one links
    // before it, the line the links begin on holds these fields (for up to three links); the
    // values and what Stored holds lie elsewhere.
    const EntityDescription* entity_ = nullptr;
    ManagedObjectContext* context_ = nullptr;
    bool inserted_ = false;
    bool updated_ = false;
    bool deleted_ = false;
    /// The context keeps a copy of the state as last saved (for rollback).
    bool snapshotted_ = false;
    /// The changes noted for the context's next objects-did-change.
    std::uint8_t noted_ = 0;
    /// Where the object lies in its class, in steps of its alignment (0 unless fields of another
    /// base come first).
    std::uint8_t classOffset_ = 0;
    /// Where the sets begin, in bytes from the object.
    std::uint16_t setsAt_ = 0;
    std::uint64_t serial_ = 0;
    std::size_t scratch_ = 0;
    /// In the context's value arena, or the values a store read, taken over as they were;
    /// none before the object is registered.
    StoredValue* values_ = nullptr;
    /// The undo step the object was inserted in, or 0.
    std::uint64_t insertionStep_ = 0;
    /// None before the object is registered.
    Stored* stored_ = nullptr;

    std::span<StoredValue> allValues() const { return {values_, entity_ ? entity_->attributes().size() : 0}; }
    std::span<ManagedObject*> allToOne() const { return {toOneLinks(), entity_ ? entity_->toOneCount() : 0}; }
    std::span<ObjectSet> allToMany() const { return {toManyLinks(), entity_ ? entity_->toManyCount() : 0}; }
};

/// How objects of an entity class are made in storage their context provides. Without `construct`
/// the objects are plain ManagedObjects.
struct ManagedObjectFactory {
    std::size_t size = 0;
    std::size_t alignment = 0;
    ManagedObject* (*construct)(void* where) = nullptr;
};

/// Binds an entity name to the class its objects are made of; objects of entities without a
/// binding are plain ManagedObjects. A later binding of the same name replaces the earlier one.
void registerManagedObjectClass(std::string entityName, ManagedObjectFactory factory);
template <class T> void registerManagedObjectClass(std::string entityName) {
    static_assert(std::is_base_of_v<ManagedObject, T>);
    registerManagedObjectClass(std::move(entityName),
                               ManagedObjectFactory{sizeof(T), alignof(T), [](void* where) -> ManagedObject* {
                                                        return ::new (where) T();
                                                    }});
}
/// How objects of the entity name are made: its bound class, or a plain ManagedObject.
[[nodiscard]] ManagedObjectFactory managedObjectFactory(std::string_view entityName);

} // namespace objectstore
