#pragma once
// Model descriptions: a ManagedObjectModel of entities, each with ordered attribute and
// relationship descriptions. A model is built from plain descriptions (in code or from a model
// file, model_file.hpp), validated once, and immutable afterwards; objects, contexts and stores
// refer to its descriptions by address, so it is shared through std::shared_ptr.
#include "objectstore/values.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace objectstore {

/// Attribute type codes as the persistence framework numbers them.
enum class AttributeType : int {
    integer16AttributeType = 100,
    integer32AttributeType = 200,
    integer64AttributeType = 300,
    doubleAttributeType = 500,
    floatAttributeType = 600,
    stringAttributeType = 700,
    booleanAttributeType = 800,
    dateAttributeType = 900,
    binaryDataAttributeType = 1000,
    transformableAttributeType = 1800,
};

/// The type for a framework code, or nothing for a code this layer does not support.
std::optional<AttributeType> attributeTypeFromCode(std::int64_t code);
/// A readable name such as "Integer 64" for messages.
std::string_view readableName(AttributeType type);
bool isIntegerType(AttributeType type);

struct AttributeDescription;
/// Whether the attribute keeps keyed archives: a transformable attribute that names no value
/// transformer or one of the framework's archiving ones ("NSSecureUnarchiveFromData",
/// "NSKeyedUnarchiveFromData"). Other transformer names stand for formats of their own.
bool holdsKeyedArchives(const AttributeDescription& attribute);
/// Brings a value into the attribute's canonical form (integers become doubles for floating-point
/// attributes, float attributes keep float precision) and checks that it fits: its kind, the
/// integer width, the float range, well-formed UTF-8 text. Returns what is wrong, or nothing.
std::optional<std::string> conformValue(const AttributeDescription& attribute, AttributeValue& value);
/// The same for a value in compact form; texts and data are only checked.
std::optional<std::string> conformValue(const AttributeDescription& attribute, StoredValue& value);

enum class DeleteRule : int {
    noActionDeleteRule = 0,
    nullifyDeleteRule = 1,
    cascadeDeleteRule = 2,
    denyDeleteRule = 3,
};

class EntityDescription;
class ManagedObjectModel;

struct AttributeDescription {
    std::string name{};
    AttributeType attributeType = AttributeType::stringAttributeType;
    bool isOptional = true;
    /// The value of a new object, and of a stored object whose store has no column for it.
    AttributeValue defaultValue{};
    /// For transformable attributes; empty means the default keyed-archive transformer.
    std::string valueTransformerName{};
    bool isIndexed = false;
    /// Kept in the model only: our stores keep binary data inline.
    bool allowsExternalBinaryDataStorage = false;

    // Set by the owning model.
    const EntityDescription* entity = nullptr;
    std::size_t index = 0;
};

struct RelationshipDescription {
    std::string name{};
    std::string destinationEntityName{};
    /// Empty when the relationship has no inverse.
    std::string inverseName{};
    std::int64_t minCount = 0;
    /// 1 for a to-one relationship; 0 and the largest 64-bit count mean unbounded.
    std::int64_t maxCount = 1;
    DeleteRule deleteRule = DeleteRule::nullifyDeleteRule;
    bool isOptional = true;
    bool isOrdered = false;

    bool isToMany() const { return maxCount != 1; }
    [[nodiscard]] bool isUnbounded() const { return maxCount == 0 || maxCount == std::numeric_limits<std::int64_t>::max(); }

    // Set by the owning model.
    const EntityDescription* entity = nullptr;
    const EntityDescription* destinationEntity = nullptr;
    const RelationshipDescription* inverseRelationship = nullptr;
    std::size_t index = 0;
    /// Position among the entity's to-one or to-many relationships (whichever this is).
    std::size_t slot = 0;
    /// Of each inverse pair one side is persisted and the other derived from it: the to-one side
    /// of a one-to-many pair, otherwise the side whose (entity name, relationship name) sorts
    /// first. A relationship without inverse is persisted.
    bool isPersisted = true;
};

/// An index of an entity over some of its properties, by name.
struct FetchIndexDescription {
    std::string name{};
    std::vector<std::string> elements{};
};

/// Finds an entity's property by name: a hash table of the properties' positions, twice as large
/// as there are properties, so a lookup mostly hashes the name and compares it once.
class PropertyNameIndex {
public:
    PropertyNameIndex() = default;
    template <class T> explicit PropertyNameIndex(const std::vector<T>& items) {
        std::size_t capacity = 4;
        while (capacity < 2 * items.size())
            capacity *= 2;
        slots_.assign(capacity, 0);
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::size_t at = slotOf(items[i].name);
            while (slots_[at] != 0)
                at = (at + 1) & (capacity - 1);
            slots_[at] = static_cast<std::uint32_t>(i + 1);
        }
    }
    /// The first of the items named so (in the items' order); none before the index was built.
    template <class T> const T* find(const std::vector<T>& items, std::string_view name) const {
        if (slots_.empty())
            return nullptr;
        for (std::size_t at = slotOf(name);; at = (at + 1) & (slots_.size() - 1)) {
            const std::uint32_t slot = slots_[at];
            if (slot == 0)
                return nullptr;
            if (items[slot - 1].name == name)
                return &items[slot - 1];
        }
    }

private:
    // Property names are short identifiers, most told apart by their length and three of their
    // letters: a few instructions instead of a full hash of every byte on each lookup by name.
    // Names that share a slot are told apart by the comparison in find.
    std::size_t slotOf(std::string_view name) const {
        std::size_t h = name.size();
        if (!name.empty()) {
            h = h * 131 + static_cast<unsigned char>(name.front());
            h = h * 131 + static_cast<unsigned char>(name[name.size() / 2]);
            h = h * 131 + static_cast<unsigned char>(name.back());
        }
        return (h ^ (h >> 7)) & (slots_.size() - 1);
    }

    /// A property's position plus one; 0 for a free slot.
    std::vector<std::uint32_t> slots_;
};

class EntityDescription {
public:
    EntityDescription() = default;
    EntityDescription(std::string name, std::vector<AttributeDescription> attributes,
                      std::vector<RelationshipDescription> relationships, std::string managedObjectClassName = {});

    const std::string& name() const { return name_; }
    /// The class objects of this entity are made of; the entity name unless the model says otherwise.
    const std::string& managedObjectClassName() const { return className_; }
    const std::vector<AttributeDescription>& attributes() const { return attributes_; }
    const std::vector<RelationshipDescription>& relationships() const { return relationships_; }
    std::size_t toOneCount() const { return toOneCount_; }
    std::size_t toManyCount() const { return toManyCount_; }

    const std::vector<FetchIndexDescription>& indexes() const { return indexes_; }
    void setIndexes(std::vector<FetchIndexDescription> indexes) { indexes_ = std::move(indexes); }
    /// Appends a property, keeping those the entity has; for descriptions not yet in a model.
    void add(AttributeDescription attribute) { attributes_.push_back(std::move(attribute)); }
    void add(RelationshipDescription relationship) { relationships_.push_back(std::move(relationship)); }

    const AttributeDescription* attribute(std::string_view name) const;
    const RelationshipDescription* relationship(std::string_view name) const;

    /// Position of the entity in its model.
    std::size_t index() const { return index_; }
    const ManagedObjectModel* model() const { return model_; }

private:
    friend class ManagedObjectModel;

    std::string name_;
    std::string className_;
    std::vector<AttributeDescription> attributes_;
    std::vector<RelationshipDescription> relationships_;
    std::vector<FetchIndexDescription> indexes_;
    PropertyNameIndex attributeLookup_;
    PropertyNameIndex relationshipLookup_;
    std::size_t toOneCount_ = 0;
    std::size_t toManyCount_ = 0;
    std::size_t index_ = 0;
    const ManagedObjectModel* model_ = nullptr;
};

class ManagedObjectModel {
public:
    /// Validates and links the descriptions: names are ASCII identifiers, unique per model and per
    /// entity; defaults fit their attribute; destinations exist; inverses are mutual. Throws
    /// ObjectStoreError::invalidModel naming `source` (a model file, or empty for a model in code).
    /// `name` is the model version's name, by which mapping models name their models.
    static std::shared_ptr<const ManagedObjectModel> make(std::vector<EntityDescription> entities,
                                                          std::vector<std::string> versionIdentifiers = {},
                                                          std::filesystem::path source = {}, std::string name = {});

    ManagedObjectModel(const ManagedObjectModel&) = delete;
    ManagedObjectModel& operator=(const ManagedObjectModel&) = delete;

    /// Entities in the order the model lists them.
    const std::vector<EntityDescription>& entities() const { return entities_; }
    const EntityDescription* entity(std::string_view name) const;
    /// The entity of that name; throws ObjectStoreError::unknownEntity.
    const EntityDescription& entityNamed(std::string_view name) const;
    const std::vector<std::string>& versionIdentifiers() const { return versionIdentifiers_; }
    /// The model file it was read from; empty for a model built in code.
    const std::filesystem::path& source() const { return source_; }
    /// The version's name (such as "Document 18"); empty when none was given.
    const std::string& name() const { return name_; }

private:
    ManagedObjectModel() = default;

    std::vector<EntityDescription> entities_;
    std::vector<std::string> versionIdentifiers_;
    std::filesystem::path source_;
    std::string name_;
};

} // namespace objectstore
