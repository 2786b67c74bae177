/*
 * Implements the attribute-type helpers and the building of models. conformValue is the one check
 * of a value against an attribute's type, used here for defaults and elsewhere for stored values;
 * its AttributeValue form works through a StoredValue view. ManagedObjectModel::make validates and
 * links descriptions in two passes. The first names and numbers each entity's properties and
 * builds their name indexes. The second resolves destinations and inverses, which needs every
 * entity's relationship index, and decides which side of each inverse pair is persisted.
 * Descriptions point back to the model and to each other by raw address, so the model is never
 * copied.
 */
#include "objectstore/model.hpp"

#include "objectstore/object_store_error.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace objectstore {

// Each accepted code equals the numeric value of its enumerator; any other code, such as -1,
// yields nothing.
std::optional<AttributeType> attributeTypeFromCode(std::int64_t code) {
    switch (code) {
    case 100: return AttributeType::integer16AttributeType;
    case 200: return AttributeType::integer32AttributeType;
    case 300: return AttributeType::integer64AttributeType;
    case 500: return AttributeType::doubleAttributeType;
    case 600: return AttributeType::floatAttributeType;
    case 700: return AttributeType::stringAttributeType;
    case 800: return AttributeType::booleanAttributeType;
    case 900: return AttributeType::dateAttributeType;
    case 1000: return AttributeType::binaryDataAttributeType;
    case 1800: return AttributeType::transformableAttributeType;
    default: return std::nullopt;
    }
}

std::string_view readableName(AttributeType type) {
    switch (type) {
    case AttributeType::integer16AttributeType: return "Integer 16";
    case AttributeType::integer32AttributeType: return "Integer 32";
    case AttributeType::integer64AttributeType: return "Integer 64";
    case AttributeType::doubleAttributeType: return "Double";
    case AttributeType::floatAttributeType: return "Float";
    case AttributeType::stringAttributeType: return "String";
    case AttributeType::booleanAttributeType: return "Boolean";
    case AttributeType::dateAttributeType: return "Date";
    case AttributeType::binaryDataAttributeType: return "Binary Data";
    case AttributeType::transformableAttributeType: return "Transformable";
    }
    // Reached only for a value outside the enumerators, for example one cast from an unchecked
    // integer.
    return "Unknown";
}

bool isIntegerType(AttributeType type) {
    return type == AttributeType::integer16AttributeType || type == AttributeType::integer32AttributeType ||
           type == AttributeType::integer64AttributeType;
}

// True only for transformable attributes with no transformer name or one of the two archiving
// transformer names.
bool holdsKeyedArchives(const AttributeDescription& a) {
    return a.attributeType == AttributeType::transformableAttributeType &&
           (a.valueTransformerName.empty() || a.valueTransformerName == "NSSecureUnarchiveFromData" ||
            a.valueTransformerName == "NSKeyedUnarchiveFromData");
}

// Returns the first problem found, or nothing when the value fits. The value may be rewritten into
// canonical form.
std::optional<std::string> conformValue(const AttributeDescription& a, StoredValue& v) {
    using Kind = StoredValue::Kind;
    // An empty value always fits; whether an attribute may be empty is not checked here.
    if (!v.hasValue()) return std::nullopt;
    switch (a.attributeType) {
    case AttributeType::integer16AttributeType:
    case AttributeType::integer32AttributeType:
    case AttributeType::integer64AttributeType: {
        if (v.kind() != Kind::integer) return "an integer is expected";
        const std::int64_t i = v.integerValue();
        // Integer 16 allows -32768 through 32767, so 40000 gives "40000 is out of range for
        // Integer 16". Integer 64 gets limit 0, which turns off the range check because any int64
        // fits.
        const std::int64_t limit = a.attributeType == AttributeType::integer16AttributeType   ? 32767
                                   : a.attributeType == AttributeType::integer32AttributeType ? 2147483647
                                                                                               : 0;
        // The lower bound is -limit - 1, so -32768 passes for Integer 16 and -32769 fails.
        if (limit != 0 && (i > limit || i < -limit - 1))
            return std::to_string(i) + " is out of range for " + std::string(readableName(a.attributeType));
        return std::nullopt;
    }
    case AttributeType::doubleAttributeType:
    case AttributeType::floatAttributeType: {
        double d = 0;
        // Integers are accepted for floating-point attributes and converted, so 3 becomes 3.0.
        if (v.kind() == Kind::integer)
            d = static_cast<double>(v.integerValue());
        else if (v.kind() == Kind::real)
            d = v.realValue();
        else
            return "a number is expected";
        if (a.attributeType == AttributeType::floatAttributeType) {
            // Infinities and NaN are let through; only finite numbers beyond the largest float are
            // refused.
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
                return "the number is out of range for Float";
            // Rounds to float precision and back, so a Float attribute holds exactly what a float
            // can represent; 0.1 becomes the nearest float.
            d = static_cast<double>(static_cast<float>(d));
        }
        // The value is stored as a real even when it came in as an integer.
        v = StoredValue::real(d);
        return std::nullopt;
    }
    case AttributeType::stringAttributeType: {
        if (v.kind() != Kind::text) return "text is expected";
        // Text must be valid UTF-8 as well as of text kind.
        if (!zgraph::text::isValidUtf8(v.text())) return "the text is not valid UTF-8";
        return std::nullopt;
    }
    case AttributeType::booleanAttributeType:
        return v.kind() == Kind::boolean ? std::nullopt : std::optional<std::string>("a Boolean is expected");
    case AttributeType::dateAttributeType:
        return v.kind() == Kind::date ? std::nullopt : std::optional<std::string>("a date is expected");
    // Binary data and transformable values are both kept as raw data.
    case AttributeType::binaryDataAttributeType:
    case AttributeType::transformableAttributeType:
        return v.kind() == Kind::data ? std::nullopt : std::optional<std::string>("data is expected");
    }
    // Reached only for an attribute type outside the enumerators.
    return "unknown attribute type";
}

std::optional<std::string> conformValue(const AttributeDescription& a, AttributeValue& v) {
    // Checks through a compact view instead of converting the value.
    StoredValue view = StoredValue::viewOf(v);
    auto problem = conformValue(a, view);
    // Only numbers change; a view of a text or data stays what it was.
    if (!problem && view.kind() == StoredValue::Kind::real) v = view.realValue();
    return problem;
}

namespace {

// ASCII letters, digits and underscore, not starting with a digit: "_id2" passes, "2x" and ""
// fail.
bool isIdentifier(std::string_view name) {
    if (name.empty()) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name.front())) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

} // namespace

EntityDescription::EntityDescription(std::string name, std::vector<AttributeDescription> attributes,
                                     std::vector<RelationshipDescription> relationships,
                                     std::string managedObjectClassName)
    : name_(std::move(name)), className_(std::move(managedObjectClassName)), attributes_(std::move(attributes)),
      relationships_(std::move(relationships)) {}

const AttributeDescription* EntityDescription::attribute(std::string_view name) const {
    // Returns null until make has built the lookup, since an empty index finds nothing.
    return attributeLookup_.find(attributes_, name);
}

const RelationshipDescription* EntityDescription::relationship(std::string_view name) const {
    return relationshipLookup_.find(relationships_, name);
}

// Throws on the first problem, so a model with several faults reports only one.
std::shared_ptr<const ManagedObjectModel> ManagedObjectModel::make(std::vector<EntityDescription> entities,
                                                                   std::vector<std::string> versionIdentifiers,
                                                                   std::filesystem::path source, std::string name) {
    // Captures source by reference, which is why source is copied rather than moved into the model
    // below.
    auto invalid = [&](const std::string& detail) { return ObjectStoreError::invalidModel(source, detail); };
    // Uses new because the constructor is private, which std::make_shared cannot reach.
    std::shared_ptr<ManagedObjectModel> model(new ManagedObjectModel());
    model->entities_ = std::move(entities);
    model->versionIdentifiers_ = std::move(versionIdentifiers);
    model->source_ = source;
    model->name_ = std::move(name);

    std::set<std::string> entityNames;
    for (std::size_t e = 0; e < model->entities_.size(); ++e) {
        EntityDescription& entity = model->entities_[e];
        if (!isIdentifier(entity.name_)) throw invalid("entity name \"" + entity.name_ + "\" is not an identifier");
        // Entity names must be unique across the model; comparison is exact and case-sensitive.
        if (!entityNames.insert(entity.name_).second) throw invalid("entity " + entity.name_ + " is defined twice");
        // An empty class name falls back to the entity's name.
        if (entity.className_.empty()) entity.className_ = entity.name_;
        entity.index_ = e;
        // The raw back-pointer stays valid because the model lives at a fixed address inside its
        // shared_ptr.
        entity.model_ = model.get();
        // Shared by attributes and relationships, so an attribute and a relationship of the same
        // entity cannot share a name.
        std::set<std::string> propertyNames;
        for (std::size_t i = 0; i < entity.attributes_.size(); ++i) {
            AttributeDescription& a = entity.attributes_[i];
            const std::string where = "entity " + entity.name_ + ", attribute " + a.name;
            if (!isIdentifier(a.name)) throw invalid(where + ": the name is not an identifier");
            if (!propertyNames.insert(a.name).second) throw invalid(where + ": the name is used twice");
            // Conforms the default in place, so an integer default of a Double attribute is stored
            // as a real from here on.
            if (auto problem = conformValue(a, a.defaultValue)) throw invalid(where + ": the default does not fit: " + *problem);
            a.entity = &entity;
            a.index = i;
        }
        // Reset so that the slot numbers below always start at 0.
        entity.toOneCount_ = entity.toManyCount_ = 0;
        for (std::size_t i = 0; i < entity.relationships_.size(); ++i) {
            RelationshipDescription& r = entity.relationships_[i];
            const std::string where = "entity " + entity.name_ + ", relationship " + r.name;
            if (!isIdentifier(r.name)) throw invalid(where + ": the name is not an identifier");
            if (!propertyNames.insert(r.name).second) throw invalid(where + ": the name is used twice");
            // maxCount 0 means unbounded, so the minimum is compared only with a nonzero maximum:
            // min 2, max 1 fails; min 5, max 0 passes.
            if (r.minCount < 0 || r.maxCount < 0 || (r.maxCount != 0 && r.minCount > r.maxCount))
                throw invalid(where + ": bad minimum or maximum count");
            r.entity = &entity;
            r.index = i;
            // Numbers each kind separately: relationships that are to-one, to-many, to-one get
            // slots 0, 0 and 1.
            r.slot = r.isToMany() ? entity.toManyCount_++ : entity.toOneCount_++;
        }
        // Built only after the properties have their final positions; the second pass relies on
        // the relationship lookup.
        entity.attributeLookup_ = PropertyNameIndex(entity.attributes_);
        entity.relationshipLookup_ = PropertyNameIndex(entity.relationships_);
    }

    // Runs after every entity has its lookups, because a destination or inverse may belong to a
    // later entity.
    for (EntityDescription& entity : model->entities_) {
        for (RelationshipDescription& r : entity.relationships_) {
            const std::string where = "entity " + entity.name_ + ", relationship " + r.name;
            r.destinationEntity = model->entity(r.destinationEntityName);
            if (!r.destinationEntity)
                throw invalid(where + ": no destination entity " + r.destinationEntityName);
            // Reset so that a relationship without inverse ends up with no inverse pointer and
            // persisted.
            r.inverseRelationship = nullptr;
            r.isPersisted = true;
            if (r.inverseName.empty()) continue;
            const RelationshipDescription* inverse = r.destinationEntity->relationship(r.inverseName);
            if (!inverse) throw invalid(where + ": no inverse " + r.destinationEntityName + "." + r.inverseName);
            // Both sides must name each other and point back at each other's entities, so a
            // one-sided inverse is refused.
            if (inverse->destinationEntityName != entity.name_ || inverse->inverseName != r.name)
                throw invalid(where + ": the inverse " + r.destinationEntityName + "." + r.inverseName +
                              " does not lead back to it");
            // A to-one relationship may be its own inverse, such as a mutual partner link; a
            // to-many one may not.
            if (inverse == &r && r.isToMany()) throw invalid(where + ": a to-many relationship cannot be its own inverse");
            r.inverseRelationship = inverse;
            // In a one-to-many pair the to-one side is persisted, e.g. Item.folder rather than
            // Folder.items. When both sides are of the same kind, the side whose (entity,
            // relationship) pair sorts first is persisted: ("A","x") beats ("B","y"). Property
            // names are unique per entity, so two distinct sides never compare equal and exactly
            // one is persisted, while a self-inverse relationship compares equal to itself and is
            // persisted.
            if (r.isToMany() != inverse->isToMany())
                r.isPersisted = !r.isToMany();
            else
                r.isPersisted = std::pair(entity.name_, r.name) <= std::pair(inverse->entity->name_, inverse->name);
        }
    }
    return model;
}

const EntityDescription* ManagedObjectModel::entity(std::string_view name) const {
    // Linear scan returning the first match; make has already ensured names are unique.
    for (const auto& e : entities_)
        if (e.name() == name) return &e;
    return nullptr;
}

const EntityDescription& ManagedObjectModel::entityNamed(std::string_view name) const {
    if (const auto* e = entity(name)) return *e;
    throw ObjectStoreError::unknownEntity(std::string(name));
}

} // namespace objectstore
