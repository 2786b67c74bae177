#include "objectstore/managed_object.hpp"

#include "objectstore/managed_object_context.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/persistent_store.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>

namespace objectstore {

std::vector<ManagedObject*>::const_iterator ObjectSet::find(const ManagedObject* object) const {
    if (!items_.empty() && items_.back() == object) return items_.end() - 1; // the newest, as undo removes it
    auto it = std::lower_bound(items_.begin(), items_.end(), object->serial_,
                               [](const ManagedObject* a, std::uint64_t serial) { return a->serial_ < serial; });
    return it != items_.end() && *it == object ? it : items_.end();
}

bool ObjectSet::contains(const ManagedObject* object) const {
    if (!object || items_.empty() || items_.back()->serial_ < object->serial_) return false; // the common append
    return find(object) != items_.end();
}

bool ObjectSet::insert(ManagedObject* object) {
    if (items_.empty() || items_.back()->serial_ < object->serial_) {
        items_.push_back(object);
        return true;
    }
    auto it = std::lower_bound(items_.begin(), items_.end(), object->serial_,
                               [](const ManagedObject* a, std::uint64_t serial) { return a->serial_ < serial; });
    if (it != items_.end() && *it == object) return false;
    items_.insert(it, object);
    return true;
}

bool ObjectSet::erase(ManagedObject* object) {
    auto it = find(object);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

ObjectSet ObjectSet::inJoinOrder(std::vector<ManagedObject*> objects) {
    const auto bySerial = [](const ManagedObject* a, const ManagedObject* b) { return a->serial_ < b->serial_; };
    // Answers made from one stored set are in order already.
    if (!std::is_sorted(objects.begin(), objects.end(), bySerial)) std::sort(objects.begin(), objects.end(), bySerial);
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    ObjectSet set;
    set.items_ = std::move(objects);
    return set;
}

const AttributeDescription& ManagedObject::attributeFor(std::string_view key) const {
    if (const auto* a = entity_->attribute(key)) return *a;
    throw ObjectStoreError::unknownProperty(entity_->name(), std::string(key));
}

const RelationshipDescription& ManagedObject::relationshipFor(std::string_view key, bool toMany) const {
    const auto* r = entity_->relationship(key);
    if (!r) throw ObjectStoreError::unknownProperty(entity_->name(), std::string(key));
    if (r->isToMany() != toMany)
        throw ObjectStoreError::invalidOperation(entity_->name() + "." + r->name + " is a " +
                                                 (r->isToMany() ? "to-many" : "to-one") + " relationship");
    return *r;
}

const AttributeValue& ManagedObject::value(std::string_view key) const { return values_[attributeFor(key).index]; }

void ManagedObject::setValue(std::string_view key, AttributeValue value) {
    const AttributeDescription& a = attributeFor(key);
    if (auto problem = conformValue(a, value)) throw ObjectStoreError::invalidValue(entity_->name(), a.name, *problem);
    if (values_[a.index] == value) return;
    storeValue(a.index, std::move(value));
}

const AttributeValue& ManagedObject::typedValue(std::string_view key, bool (*accepts)(AttributeType),
                                                const char* what) const {
    const AttributeDescription& a = attributeFor(key);
    if (!accepts(a.attributeType))
        throw ObjectStoreError::invalidValue(entity_->name(), a.name,
                                             "read as " + std::string(what) + " but it is " +
                                                 std::string(readableName(a.attributeType)));
    return values_[a.index];
}

namespace {

template <class T> std::optional<T> optionalOf(const AttributeValue& v) {
    if (const auto* x = std::get_if<T>(&v)) return *x;
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> ManagedObject::int64Value(std::string_view key) const {
    return optionalOf<std::int64_t>(typedValue(key, isIntegerType, "an integer"));
}

std::optional<double> ManagedObject::doubleValue(std::string_view key) const {
    return optionalOf<double>(typedValue(
        key,
        [](AttributeType t) {
            return t == AttributeType::doubleAttributeType || t == AttributeType::floatAttributeType;
        },
        "a number"));
}

std::optional<bool> ManagedObject::boolValue(std::string_view key) const {
    return optionalOf<bool>(
        typedValue(key, [](AttributeType t) { return t == AttributeType::booleanAttributeType; }, "a Boolean"));
}

std::optional<std::string> ManagedObject::stringValue(std::string_view key) const {
    return optionalOf<std::string>(
        typedValue(key, [](AttributeType t) { return t == AttributeType::stringAttributeType; }, "text"));
}

std::optional<Date> ManagedObject::dateValue(std::string_view key) const {
    return optionalOf<Date>(
        typedValue(key, [](AttributeType t) { return t == AttributeType::dateAttributeType; }, "a date"));
}

std::optional<Bytes> ManagedObject::dataValue(std::string_view key) const {
    return optionalOf<Bytes>(typedValue(
        key,
        [](AttributeType t) {
            return t == AttributeType::binaryDataAttributeType || t == AttributeType::transformableAttributeType;
        },
        "data"));
}

const AttributeDescription& ManagedObject::archivedAttributeFor(std::string_view key, const char* what) const {
    const AttributeDescription& a = attributeFor(key);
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
ArchiveResult<std::optional<T>> decodedValue(const AttributeValue& v, Decode decode) {
    const auto* bytes = std::get_if<Bytes>(&v);
    if (!bytes) return ArchiveResult<std::optional<T>>(std::nullopt);
    auto decoded = decode(*bytes);
    if (decoded.ok()) return ArchiveResult<std::optional<T>>(std::move(decoded).value());
    if (decoded.error().is(ArchiveError::Case::noObject)) return ArchiveResult<std::optional<T>>(std::nullopt);
    return decoded.error();
}

} // namespace

ArchiveResult<std::optional<ArchivedColor>> ManagedObject::colorValue(std::string_view key) const {
    return decodedValue<ArchivedColor>(values_[archivedAttributeFor(key, "a colour").index],
                                       [](const Bytes& b) { return decodeArchivedColor(b); });
}

ArchiveResult<std::optional<ArchivedFont>> ManagedObject::fontValue(std::string_view key) const {
    return decodedValue<ArchivedFont>(values_[archivedAttributeFor(key, "a font").index],
                                      [](const Bytes& b) { return decodeArchivedFont(b); });
}

void ManagedObject::setArchivedValue(std::string_view key, const char* what,
                                     std::optional<ArchiveResult<Bytes>> archived) {
    const AttributeDescription& a = archivedAttributeFor(key, what);
    if (!archived) return setValue(key, std::monostate{});
    if (!archived->ok()) throw ObjectStoreError::invalidValue(entity_->name(), a.name, archived->error().description());
    setValue(key, std::move(*archived).value());
}

void ManagedObject::setColorValue(std::string_view key, const std::optional<ArchivedColor>& color) {
    setArchivedValue(key, "a colour", color ? std::optional(encodeArchivedColor(*color)) : std::nullopt);
}

void ManagedObject::setFontValue(std::string_view key, const std::optional<ArchivedFont>& font) {
    setArchivedValue(key, "a font", font ? std::optional(encodeArchivedFont(*font)) : std::nullopt);
}

void ManagedObject::checkPartner(const RelationshipDescription& rel, const ManagedObject& other) const {
    if (other.entity_ != rel.destinationEntity)
        throw ObjectStoreError::invalidOperation(entity_->name() + "." + rel.name + " cannot hold a " +
                                                 other.entity_->name());
    if (other.context_ != context_)
        throw ObjectStoreError::invalidOperation("a relationship between objects of different contexts");
}

ManagedObject* ManagedObject::toOne(std::string_view key) const {
    return toOne_[relationshipFor(key, false).slot];
}

const ObjectSet& ManagedObject::toMany(std::string_view key) const {
    return toMany_[relationshipFor(key, true).slot];
}

void ManagedObject::unlink(const RelationshipDescription& rel, ManagedObject* object) {
    if (rel.isToMany())
        eraseFromSet(rel.slot, object);
    else if (toOneSlot(rel) == object)
        storeToOne(rel.slot, nullptr);
}

void ManagedObject::link(const RelationshipDescription& rel, ManagedObject* object) {
    if (rel.isToMany()) return insertIntoSet(rel.slot, object);
    ManagedObject* previous = toOneSlot(rel);
    if (previous == object) return;
    if (previous && rel.inverseRelationship) previous->unlink(*rel.inverseRelationship, this);
    storeToOne(rel.slot, object);
}

void ManagedObject::storeValue(std::size_t index, AttributeValue value) {
    if (context_) {
        context_->willChange(*this);
        if (context_->recordsUndo(*this)) {
            context_->undoManager_->recordValue(
                {this, nullptr, static_cast<std::uint32_t>(index), UndoManager::Change::Kind::value},
                std::move(values_[index]));
        }
    }
    values_[index] = std::move(value);
}

void ManagedObject::storeToOne(std::size_t slot, ManagedObject* object) {
    if (toOne_[slot] == object) return;
    if (context_) {
        context_->willChange(*this);
        context_->recordUndo(UndoManager::Change::Kind::toOne, *this, toOne_[slot], slot);
    }
    toOne_[slot] = object;
}

void ManagedObject::insertIntoSet(std::size_t slot, ManagedObject* object) {
    if (toMany_[slot].contains(object)) return;
    if (context_) {
        context_->willChange(*this);
        context_->recordUndo(UndoManager::Change::Kind::setInsertion, *this, object, slot);
    }
    toMany_[slot].insert(object);
}

void ManagedObject::eraseFromSet(std::size_t slot, ManagedObject* object) {
    ObjectSet& set = toMany_[slot];
    const auto it = set.find(object);
    if (it == set.items_.end()) return;
    if (context_) {
        context_->willChange(*this);
        context_->recordUndo(UndoManager::Change::Kind::setRemoval, *this, object, slot);
    }
    set.items_.erase(it);
}

void ManagedObject::eraseFromSetIf(std::size_t slot, bool (*test)(const ManagedObject*)) {
    auto& items = toMany_[slot].items_;
    if (std::none_of(items.begin(), items.end(), test)) return;
    if (context_) {
        context_->willChange(*this);
        // Recorded newest first, so that undo, which reverts the newest record first, puts them
        // back oldest first: each one then joins the set at its end instead of shifting it.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (test(*it)) context_->recordUndo(UndoManager::Change::Kind::setRemoval, *this, *it, slot);
    }
    std::erase_if(items, test);
}

void ManagedObject::setToOne(std::string_view key, ManagedObject* object) {
    const RelationshipDescription& rel = relationshipFor(key, false);
    if (object) checkPartner(rel, *object);
    if (toOneSlot(rel) == object) return;
    link(rel, object);
    if (object && rel.inverseRelationship) object->link(*rel.inverseRelationship, this);
}

void ManagedObject::addToMany(std::string_view key, ManagedObject& object) {
    const RelationshipDescription& rel = relationshipFor(key, true);
    checkPartner(rel, object);
    if (toManySlot(rel).contains(&object)) return;
    link(rel, &object);
    if (rel.inverseRelationship) object.link(*rel.inverseRelationship, this);
}

void ManagedObject::removeFromMany(std::string_view key, ManagedObject& object) {
    const RelationshipDescription& rel = relationshipFor(key, true);
    if (!toManySlot(rel).contains(&object)) return;
    unlink(rel, &object);
    if (rel.inverseRelationship) object.unlink(*rel.inverseRelationship, this);
}

ManagedObjectID ManagedObject::objectID() const {
    if (store_ && primaryKey_ != 0) return ManagedObjectID::permanent(*entity_, store_->identifier(), primaryKey_);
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

ClassRegistry& classRegistry() {
    static ClassRegistry registry;
    return registry;
}

} // namespace

void registerManagedObjectClass(std::string entityName, ManagedObjectFactory factory) {
    auto& registry = classRegistry();
    std::lock_guard lock(registry.mutex);
    registry.factories[std::move(entityName)] = std::move(factory);
}

std::unique_ptr<ManagedObject> makeManagedObject(std::string_view entityName) {
    auto& registry = classRegistry();
    ManagedObjectFactory factory;
    {
        std::lock_guard lock(registry.mutex);
        if (auto it = registry.factories.find(entityName); it != registry.factories.end()) factory = it->second;
    }
    if (factory)
        if (auto object = factory()) return object;
    return std::make_unique<ManagedObject>();
}

} // namespace objectstore
