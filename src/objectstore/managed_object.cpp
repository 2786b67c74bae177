/*
 * Implements managed objects and their to-many sets. ObjectSet keeps its members sorted by each
 * object's join serial, so a lookup is a binary search and adding a newer object is a plain
 * append. The public setters first check keys, types and partners, and only then change state,
 * through storeValue, storeToOne, insertIntoSet, eraseFromSet and eraseFromSetIf. Those tell the
 * context before each change and record undo where it asks. Relationship setters change this side
 * first and then the partner's inverse side, so both sides agree on return.
 */
#include "objectstore/managed_object.hpp"

#include "objectstore/managed_object_context.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/persistent_store.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>

namespace objectstore {

// Members are kept in ascending serial order, so a binary search on the serial finds the only
// place the object can be, and the pointer compare rejects any other object found there. Example:
// with serials 3, 7 and 12, serial 7 lands at index 1. The object must not be null.
ObjectSet::const_iterator ObjectSet::find(const ManagedObject* object) const {
    if (!empty() && end()[-1] == object) return end() - 1; // the newest, as undo removes it
    auto it = std::lower_bound(begin(), end(), object->serial_,
                               [](const ManagedObject* a, std::uint64_t serial) { return a->serial_ < serial; });
    return it != end() && *it == object ? it : end();
}

// No member lies beyond the last serial, so an object newer than the last one is rejected without
// a search: with serials 3 and 7, serial 9 gives false at once. Null is never a member.
bool ObjectSet::contains(const ManagedObject* object) const {
    if (!object || empty() || end()[-1]->serial_ < object->serial_) return false; // the common append
    return find(object) != end();
}

// Returns whether the set changed. An object newer than the last member is appended with no
// duplicate check, since it cannot be present yet. Any other object goes to its sorted place:
// serial 5 goes before 7 in 3, 7, 12.
bool ObjectSet::insert(ManagedObject* object) {
    if (empty() || end()[-1]->serial_ < object->serial_) {
        pushBack(object);
        return true;
    }
    auto it = std::lower_bound(begin(), end(), object->serial_,
                               [](const ManagedObject* a, std::uint64_t serial) { return a->serial_ < serial; });
    if (it != end() && *it == object) return false;
    items_.insert(it, object);
    return true;
}

bool ObjectSet::erase(ManagedObject* object) {
    auto it = find(object);
    if (it == end()) return false;
    eraseAt(static_cast<std::size_t>(it - begin()));
    return true;
}

ObjectSet ObjectSet::inJoinOrder(std::vector<ManagedObject*> objects) {
    const auto bySerial = [](const ManagedObject* a, const ManagedObject* b) { return a->serial_ < b->serial_; };
    // Answers made from one stored set are in order already.
    if (!std::is_sorted(objects.begin(), objects.end(), bySerial)) std::sort(objects.begin(), objects.end(), bySerial);
    // Once sorted, copies of one object sit next to each other, so unique keeps one of them: b(5),
    // a(2), b(5) sorts to a, b, b and leaves a, b.
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    ObjectSet set;
    set.assign(objects);
    return set;
}

ManagedObject::~ManagedObject() {
    // Emptied rather than destroyed: values taken over from a store are destroyed again with the
    // list that holds them. Each takes an empty value by move, not a copy of one.
    for (StoredValue& value : allValues()) value = StoredValue();
    // The sets lie in storage after the object rather than in members, so nothing else would run
    // their destructors. The to-one links are plain pointers and need none.
    std::destroy(allToMany().begin(), allToMany().end());
}

const AttributeDescription& ManagedObject::attributeFor(std::string_view key) const {
    if (const auto* a = entity_->attribute(key)) return *a;
    throw ObjectStoreError::unknownProperty(entity_->name(), std::string(key));
}

// A key of the other kind is an error, not an empty answer: asking toOne of a to-many relationship
// throws invalidOperation.
const RelationshipDescription& ManagedObject::relationshipFor(std::string_view key, bool toMany) const {
    const auto* r = entity_->relationship(key);
    if (!r) throw ObjectStoreError::unknownProperty(entity_->name(), std::string(key));
    if (r->isToMany() != toMany)
        throw ObjectStoreError::invalidOperation(entity_->name() + "." + r->name + " is a " +
                                                 (r->isToMany() ? "to-many" : "to-one") + " relationship");
    return *r;
}

AttributeValue ManagedObject::value(std::string_view key) const { return values_[attributeFor(key).index].value(); }

void ManagedObject::setValue(std::string_view key, AttributeValue value) {
    const AttributeDescription& a = attributeFor(key);
    if (auto problem = conformValue(a, value)) throw ObjectStoreError::invalidValue(entity_->name(), a.name, *problem);
    // An equal value returns before storeValue, so setting the current value marks nothing as
    // changed and records no undo.
    if (values_[a.index] == StoredValue::viewOf(value)) return;
    storeValue(a.index, std::move(value));
}

// The type is tested before the kind of value, so reading a text attribute as a number throws even
// when it holds no value.
const StoredValue& ManagedObject::typedValue(const AttributeDescription& a, bool (*accepts)(AttributeType),
                                             const char* what) const {
    if (!accepts(a.attributeType))
        throw ObjectStoreError::invalidValue(entity_->name(), a.name,
                                             "read as " + std::string(what) + " but it is " +
                                                 std::string(readableName(a.attributeType)));
    return values_[a.index];
}

namespace {

// The value when it is of the kind, read by `read`.
template <class Read>
auto optionalOf(const StoredValue& v, StoredValue::Kind kind, Read read) -> std::optional<decltype(read(v))> {
    // A stored value of another kind, such as no value, gives nothing rather than an error,
    // because typedValue has already checked the attribute's type.
    if (v.kind() != kind) return std::nullopt;
    return read(v);
}

bool acceptsNumber(AttributeType t) {
    return t == AttributeType::doubleAttributeType || t == AttributeType::floatAttributeType;
}
bool acceptsText(AttributeType t) { return t == AttributeType::stringAttributeType; }

} // namespace

std::optional<std::int64_t> ManagedObject::int64Value(std::string_view key) const {
    return int64Value(attributeFor(key));
}

std::optional<std::int64_t> ManagedObject::int64Value(const AttributeDescription& a) const {
    return optionalOf(typedValue(a, isIntegerType, "an integer"), StoredValue::Kind::integer,
                      [](const StoredValue& v) { return v.integerValue(); });
}

std::optional<double> ManagedObject::doubleValue(std::string_view key) const {
    return doubleValue(attributeFor(key));
}

std::optional<double> ManagedObject::doubleValue(const AttributeDescription& a) const {
    return optionalOf(typedValue(a, acceptsNumber, "a number"), StoredValue::Kind::real,
                      [](const StoredValue& v) { return v.realValue(); });
}

std::optional<bool> ManagedObject::boolValue(std::string_view key) const {
    return optionalOf(
        typedValue(attributeFor(key), [](AttributeType t) { return t == AttributeType::booleanAttributeType; },
                   "a Boolean"),
        StoredValue::Kind::boolean, [](const StoredValue& v) { return v.booleanValue(); });
}

std::optional<std::string> ManagedObject::stringValue(std::string_view key) const {
    // The stored text is copied, so unlike textValue the result stays valid after the value
    // changes.
    if (const std::optional<std::string_view> text = textValue(attributeFor(key))) return std::string(*text);
    return std::nullopt;
}

std::optional<std::string_view> ManagedObject::textValue(const AttributeDescription& a) const {
    return optionalOf(typedValue(a, acceptsText, "text"), StoredValue::Kind::text,
                      [](const StoredValue& v) { return v.text(); });
}

std::optional<Date> ManagedObject::dateValue(std::string_view key) const {
    return optionalOf(
        typedValue(attributeFor(key), [](AttributeType t) { return t == AttributeType::dateAttributeType; }, "a date"),
        StoredValue::Kind::date, [](const StoredValue& v) { return v.dateValue(); });
}

std::optional<Bytes> ManagedObject::dataValue(std::string_view key) const {
    // The bytes are copied out. Transformable attributes give their stored archive bytes without
    // decoding them.
    return optionalOf(typedValue(
                          attributeFor(key),
                          [](AttributeType t) {
                              return t == AttributeType::binaryDataAttributeType ||
                                     t == AttributeType::transformableAttributeType;
                          },
                          "data"),
                      StoredValue::Kind::data,
                      [](const StoredValue& v) { return Bytes(v.data().begin(), v.data().end()); });
}

const AttributeDescription& ManagedObject::archivedAttributeFor(std::string_view key, const char* what) const {
    const AttributeDescription& a = attributeFor(key);
    // The message names the value transformer for a transformable attribute without keyed
    // archives, and the type for any other attribute.
    if (!holdsKeyedArchives(a)) {
        const std::string is = a.attributeType == AttributeType::transformableAttributeType
                                   ? "its value transformer is " + a.valueTransformerName
                                   : "it is " + std::string(readableName(a.attributeType));
        throw ObjectStoreError::invalidValue(entity_->name(), a.name, "cannot hold " + std::string(what) + ": " + is);
    }
    return a;
}

namespace {

// An archive's value, nothing for no value or an archive of nil, or the archive's error.
template <class T, class Decode>
ArchiveResult<std::optional<T>> decodedValue(const StoredValue& v, Decode decode) {
    // A value that is not data, such as no value, counts as nothing. An archive of nil (noObject)
    // counts as nothing too. Any other decoding error is returned as the error of this one value.
    if (v.kind() != StoredValue::Kind::data) return ArchiveResult<std::optional<T>>(std::nullopt);
    auto decoded = decode(v.data());
    if (decoded.ok()) return ArchiveResult<std::optional<T>>(std::move(decoded).value());
    if (decoded.error().is(ArchiveError::Case::noObject)) return ArchiveResult<std::optional<T>>(std::nullopt);
    return decoded.error();
}

} // namespace

ArchiveResult<std::optional<ArchivedColor>> ManagedObject::colorValue(std::string_view key) const {
    return decodedValue<ArchivedColor>(values_[archivedAttributeFor(key, "a colour").index],
                                       [](std::span<const std::uint8_t> b) { return decodeArchivedColor(b); });
}

ArchiveResult<std::optional<ArchivedFont>> ManagedObject::fontValue(std::string_view key) const {
    return decodedValue<ArchivedFont>(values_[archivedAttributeFor(key, "a font").index],
                                      [](std::span<const std::uint8_t> b) { return decodeArchivedFont(b); });
}

void ManagedObject::setArchivedValue(std::string_view key, const char* what,
                                     std::optional<ArchiveResult<Bytes>> archived) {
    // The attribute is checked before the empty case, so clearing a colour or font on an attribute
    // without keyed archives also throws.
    const AttributeDescription& a = archivedAttributeFor(key, what);
    if (!archived) return setValue(key, std::monostate{});
    if (!archived->ok()) throw ObjectStoreError::invalidValue(entity_->name(), a.name, archived->error().description());
    // The bytes go through setValue, so they are conformed to the attribute, and an archive equal
    // to the stored one changes nothing.
    setValue(key, std::move(*archived).value());
}

void ManagedObject::setColorValue(std::string_view key, const std::optional<ArchivedColor>& color) {
    setArchivedValue(key, "a colour", color ? std::optional(encodeArchivedColor(*color)) : std::nullopt);
}

void ManagedObject::setFontValue(std::string_view key, const std::optional<ArchivedFont>& font) {
    setArchivedValue(key, "a font", font ? std::optional(encodeArchivedFont(*font)) : std::nullopt);
}

// Entities are compared by identity, so the partner must be of exactly the destination entity. The
// setters call this before any change, so a refused link leaves both sides as they were.
void ManagedObject::checkPartner(const RelationshipDescription& rel, const ManagedObject& other) const {
    if (other.entity_ != rel.destinationEntity)
        throw ObjectStoreError::invalidOperation(entity_->name() + "." + rel.name + " cannot hold a " +
                                                 other.entity_->name());
    if (other.context_ != context_)
        throw ObjectStoreError::invalidOperation("a relationship between objects of different contexts");
}

ManagedObject* ManagedObject::toOne(std::string_view key) const {
    return toOneLinks()[relationshipFor(key, false).slot];
}

const ObjectSet& ManagedObject::toMany(std::string_view key) const {
    return toManyLinks()[relationshipFor(key, true).slot];
}

// A to-one side is cleared only while it still points at the object, so unlinking a former partner
// does not break a newer link.
void ManagedObject::unlink(const RelationshipDescription& rel, ManagedObject* object) {
    if (rel.isToMany())
        eraseFromSet(rel.slot, object);
    else if (toOneSlot(rel) == object)
        storeToOne(rel.slot, nullptr);
}

// Before replacing a to-one partner, this object is dropped from the old partner's inverse side;
// the new partner's inverse is left to the caller. Example: with A.owner = P1, linking P2 removes
// A from P1's inverse and then stores P2.
void ManagedObject::link(const RelationshipDescription& rel, ManagedObject* object) {
    if (rel.isToMany()) return insertIntoSet(rel.slot, object);
    ManagedObject* previous = toOneSlot(rel);
    if (previous == object) return;
    if (previous && rel.inverseRelationship) previous->unlink(*rel.inverseRelationship, this);
    storeToOne(rel.slot, object);
}

void ManagedObject::storeValue(std::size_t index, AttributeValue value) {
    if (context_) {
        // willChange runs before anything is overwritten, so the context can snapshot the saved
        // state. The undo record also copies the old value before the assignment below.
        context_->willChange(*this);
        if (context_->recordsUndo(*this)) {
            context_->undoManager_->recordValue(
                {this, nullptr, static_cast<std::uint32_t>(index), UndoManager::Change::Kind::value},
                values_[index].value());
        }
    }
    values_[index] = StoredValue(value);
}

void ManagedObject::storeToOne(std::size_t slot, ManagedObject* object) {
    // An unchanged link returns before the context hears of it, so the object is not marked
    // changed and no undo is recorded.
    if (toOneLinks()[slot] == object) return;
    if (context_) {
        context_->willChange(*this);
        context_->recordUndo(UndoManager::Change::Kind::toOne, *this, toOneLinks()[slot], slot);
    }
    toOneLinks()[slot] = object;
}

void ManagedObject::insertIntoSet(std::size_t slot, ManagedObject* object) {
    if (toManyLinks()[slot].contains(object)) return;
    if (context_) {
        context_->willChange(*this);
        context_->recordUndo(UndoManager::Change::Kind::setInsertion, *this, object, slot);
    }
    toManyLinks()[slot].insert(object);
}

void ManagedObject::eraseFromSet(std::size_t slot, ManagedObject* object) {
    ObjectSet& set = toManyLinks()[slot];
    const auto it = set.find(object);
    if (it == set.end()) return;
    if (context_) {
        context_->willChange(*this);
        context_->recordUndo(UndoManager::Change::Kind::setRemoval, *this, object, slot);
    }
    set.eraseAt(static_cast<std::size_t>(it - set.begin()));
}

void ManagedObject::eraseFromSetIf(std::size_t slot, bool (*test)(const ManagedObject*)) {
    ObjectSet& set = toManyLinks()[slot];
    // When no member passes the test, the context is never told, so the object is not marked as
    // changed.
    if (std::none_of(set.begin(), set.end(), test)) return;
    if (context_) {
        context_->willChange(*this);
        // Recorded newest first, so that undo, which reverts the newest record first, puts them
        // back oldest first: each one then joins the set at its end instead of shifting it.
        for (auto it = set.end(); it != set.begin();)
            if (--it, test(*it)) context_->recordUndo(UndoManager::Change::Kind::setRemoval, *this, *it, slot);
    }
    set.eraseIf(test);
}

// The partner is checked before anything changes, and null clears the link. Example with
// one-to-one inverses A–B and C–D: A.setToOne(D) clears B's link to A and points A at D. Then
// D.link clears C's link to D and points D at A.
void ManagedObject::setToOne(std::string_view key, ManagedObject* object) {
    const RelationshipDescription& rel = relationshipFor(key, false);
    if (object) checkPartner(rel, *object);
    if (toOneSlot(rel) == object) return;
    link(rel, object);
    if (object && rel.inverseRelationship) object->link(*rel.inverseRelationship, this);
}

// When the inverse is to-one, linking it takes the object away from its previous owner, whose set
// loses it. With no inverse, only this side changes.
void ManagedObject::addToMany(std::string_view key, ManagedObject& object) {
    const RelationshipDescription& rel = relationshipFor(key, true);
    checkPartner(rel, object);
    if (toManySlot(rel).contains(&object)) return;
    link(rel, &object);
    if (rel.inverseRelationship) object.link(*rel.inverseRelationship, this);
}

// Removing an object that is not a member does nothing. Otherwise both sides are unlinked.
void ManagedObject::removeFromMany(std::string_view key, ManagedObject& object) {
    const RelationshipDescription& rel = relationshipFor(key, true);
    if (!toManySlot(rel).contains(&object)) return;
    unlink(rel, &object);
    if (rel.inverseRelationship) object.unlink(*rel.inverseRelationship, this);
}

// A primary key of 0 means the object has not been saved. Such objects, and objects without a
// store, get a temporary ID built from their join serial.
ManagedObjectID ManagedObject::objectID() const {
    if (persistentStore() && primaryKey() != 0)
        return ManagedObjectID::permanent(*entity_, persistentStore()->identifier(), primaryKey());
    return ManagedObjectID::temporary(*entity_, serial_);
}

std::string ManagedObject::description() const {
    return "<" + entity_->name() + ": " + objectID().uriRepresentation() + ">";
}

namespace {

struct ClassRegistry {
    std::mutex mutex;
    std::map<std::string, ManagedObjectFactory, std::less<>> factories;
};

// Built on first use as a function-local static, whose initialisation C++ makes thread-safe. The
// mutex then guards the map during registrations and lookups.
ClassRegistry& classRegistry() {
    static ClassRegistry registry;
    return registry;
}

} // namespace

void registerManagedObjectClass(std::string entityName, ManagedObjectFactory factory) {
    auto& registry = classRegistry();
    std::lock_guard lock(registry.mutex);
    registry.factories[std::move(entityName)] = factory;
}

ManagedObjectFactory managedObjectFactory(std::string_view entityName) {
    {
        auto& registry = classRegistry();
        std::lock_guard lock(registry.mutex);
        // A binding without construct is passed over and gives the plain ManagedObject factory
        // below.
        if (auto it = registry.factories.find(entityName); it != registry.factories.end() && it->second.construct)
            return it->second;
    }
    // Constructs a plain ManagedObject in place, in storage the caller provides with this size and
    // alignment.
    return {sizeof(ManagedObject), alignof(ManagedObject), [](void* where) { return ::new (where) ManagedObject(); }};
}

} // namespace objectstore
