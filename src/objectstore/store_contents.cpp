#include "objectstore/store_contents.hpp"

#include "objectstore/object_store_error.hpp"
#include "objectstore/uuid.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace objectstore {

StoreContents emptyStoreContents(const ManagedObjectModel& model, std::string_view storeType) {
    StoreContents contents;
    contents.metadata.set(std::string(StoreTypeKey), std::string(storeType));
    contents.metadata.set(std::string(StoreUUIDKey), makeUUIDString());
    contents.primaryKeyMaxima.assign(model.entities().size(), 0);
    return contents;
}

namespace {

// `count` values without a value in `memory`, listed in `made` to be destroyed: values made right
// after the last ones join their run, so that a large store's records take no entry each.
template <class Value>
std::span<Value> madeIn(ObjectArena& memory, std::vector<std::span<Value>>& made, std::size_t count) {
    if (made.size() == made.capacity()) made.reserve(2 * made.size() + 16);
    auto* values = static_cast<Value*>(memory.allocate(count * sizeof(Value), alignof(Value)));
    std::uninitialized_value_construct_n(values, count);
    if (!made.empty() && made.back().data() + made.back().size() == values)
        made.back() = {made.back().data(), made.back().size() + count};
    else
        made.emplace_back(values, count);
    return {values, count};
}

} // namespace

std::span<StoredValue> ValueArena::makeValues(std::size_t count) { return madeIn(memory_, values_, count); }

std::span<References> ValueArena::makeReferences(std::size_t count) { return madeIn(memory_, references_, count); }

std::string_view ValueArena::keep(std::string_view bytes) {
    if (bytes.empty()) return {};
    auto* copy = static_cast<char*>(bytes_.allocate(bytes.size(), 1));
    std::memcpy(copy, bytes.data(), bytes.size());
    return {copy, bytes.size()};
}

void ValueArena::destroyAll() noexcept {
    for (std::span<StoredValue> values : values_) std::destroy(values.begin(), values.end());
    values_.clear();
    for (std::span<References> references : references_) std::destroy(references.begin(), references.end());
    references_.clear();
}

StoreContents::StoreContents(const StoreContents& other)
    : metadata(other.metadata), primaryKeyMaxima(other.primaryKeyMaxima) {
    objects.reserve(other.objects.size());
    for (const ObjectRecord& r : other.objects) {
        ObjectRecord& copy = objects.emplace_back(r);
        copy.attributeValues = values.makeValues(r.attributeValues.size());
        std::ranges::copy(r.attributeValues, copy.attributeValues.begin());
        copy.relationshipValues = references.makeReferences(r.relationshipValues.size());
        std::ranges::copy(r.relationshipValues, copy.relationshipValues.begin());
    }
}

namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

std::string objectName(const ObjectRecord& r) { return r.entity->name() + " " + std::to_string(r.primaryKey); }

} // namespace

void validateStoreContents(const ManagedObjectModel& model, StoreContents& contents, const std::filesystem::path& url) {
    auto damaged = [&](const std::string& detail) { return ObjectStoreError::damagedStore(url, detail); };
    auto& objects = contents.objects;
    if (!contents.metadata.is<PropertyList::Dictionary>()) throw damaged("the metadata is not a dictionary");
    if (contents.primaryKeyMaxima.empty()) contents.primaryKeyMaxima.assign(model.entities().size(), 0);
    if (contents.primaryKeyMaxima.size() != model.entities().size()) throw damaged("primary key counters do not fit the model");

    // Shapes, attribute values and primary keys. Readers give each entity's objects in ascending
    // key order, which shows that no key is used twice without a sorted list of the keys.
    std::vector<std::int64_t> lastKey(model.entities().size(), 0);
    bool ascending = true;
    // Each object's entity, in a table a large store keeps in cache for the references' checks,
    // which would otherwise reach into a record each.
    std::vector<std::uint32_t> entityOf;
    entityOf.reserve(objects.size());
    for (ObjectRecord& r : objects) {
        if (!r.entity || r.entity->model() != &model) throw damaged("an object of an entity the model does not know");
        if (r.attributeValues.size() != r.entity->attributes().size() ||
            r.relationshipValues.size() != r.entity->relationships().size())
            throw damaged("an object of " + r.entity->name() + " does not fit its entity");
        if (r.primaryKey <= 0) throw damaged(objectName(r) + ": invalid primary key");
        if (!r.conformed)
            for (const AttributeDescription& a : r.entity->attributes())
                if (auto problem = conformValue(a, r.attributeValues[a.index]))
                    throw damaged(objectName(r) + ": " + a.name + ": " + *problem);
        std::int64_t& last = lastKey[r.entity->index()];
        ascending = ascending && r.primaryKey > last;
        last = r.primaryKey;
        entityOf.push_back(static_cast<std::uint32_t>(r.entity->index()));
    }
    if (ascending) {
        // Keys are positive: 0 is an entity without objects.
        for (std::size_t e = 0; e < lastKey.size(); ++e)
            if (lastKey[e] > 0) contents.primaryKeyMaxima[e] = std::max(contents.primaryKeyMaxima[e], lastKey[e]);
    } else {
        std::vector<std::vector<std::int64_t>> keys(model.entities().size());
        for (const ObjectRecord& r : objects) keys[r.entity->index()].push_back(r.primaryKey);
        for (std::size_t e = 0; e < keys.size(); ++e) {
            auto& k = keys[e];
            std::sort(k.begin(), k.end());
            if (auto dup = std::adjacent_find(k.begin(), k.end()); dup != k.end())
                throw damaged("two " + model.entities()[e].name() + " objects with primary key " + std::to_string(*dup));
            if (!k.empty()) contents.primaryKeyMaxima[e] = std::max(contents.primaryKeyMaxima[e], k.back());
        }
    }

    // References of the persisted sides.
    for (ObjectRecord& r : objects) {
        for (const RelationshipDescription& rel : r.entity->relationships()) {
            auto& targets = r.relationshipValues[rel.index];
            if (!rel.isPersisted) {
                targets.clear();
                continue;
            }
            if (!rel.isToMany() && targets.size() > 1) throw damaged(objectName(r) + ": " + rel.name + " holds several objects");
            for (std::size_t t : targets) {
                if (t >= objects.size()) throw damaged(objectName(r) + ": " + rel.name + " refers to a missing object");
                if (entityOf[t] != rel.destinationEntity->index())
                    throw damaged(objectName(r) + ": " + rel.name + " refers to " + objectName(objects[t]) +
                                  " instead of a " + rel.destinationEntity->name());
            }
            if (rel.isToMany()) {
                std::sort(targets.begin(), targets.end());
                targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
            }
        }
    }

    // One-to-one pairs: an object is the partner of at most one other. A hierarchy (a to-one
    // relationship of an entity to itself, such as a parent) may hold a cycle: the references are
    // sound, and the entity classes that walk one keep their walks bounded.
    for (const EntityDescription& entity : model.entities()) {
        for (const RelationshipDescription& rel : entity.relationships()) {
            if (!rel.isPersisted || rel.isToMany() || !rel.inverseRelationship || rel.inverseRelationship->isToMany())
                continue;
            std::vector<std::size_t> partner(objects.size(), none);
            for (std::size_t i = 0; i < objects.size(); ++i) {
                if (objects[i].entity != &entity || objects[i].relationshipValues[rel.index].empty()) continue;
                const std::size_t t = objects[i].relationshipValues[rel.index].front();
                if (partner[t] != none && partner[t] != i)
                    throw damaged(objectName(objects[t]) + " is the " + rel.name + " of two objects");
                partner[t] = i;
            }
        }
    }
}

} // namespace objectstore
