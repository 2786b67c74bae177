/*
 * Builds entity, attribute and relationship descriptions in code, before they are handed to the
 * model factory. Typed attribute makers share one template that sets the type, an optional default
 * and the options; integer widths pass their default through a 64-bit value. Relationships are
 * only made in pairs: createPair builds both sides from a Shape preset, each pointing at the
 * other's name with a nullify delete rule, and adds one side to each entity. Options convert both
 * ways between the PropertyOptions bits and the descriptions' flags.
 */
#include "legacy/model/model_builder.hpp"

#include <algorithm>
#include <limits>

namespace ZembrelDataModel {

using objectstore::AttributeDescription;
using objectstore::AttributeType;
using objectstore::AttributeValue;
using objectstore::EntityDescription;
using objectstore::RelationshipDescription;

namespace {

// The maximum count of every to-many side, the largest 64-bit value.
constexpr std::int64_t unbounded = std::numeric_limits<std::int64_t>::max();

template <class T>
AttributeDescription attribute(std::string name, AttributeType type, std::optional<T> defaultValue, PropertyOptions options) {
    AttributeDescription a{.name = std::move(name), .attributeType = type};
    // With no default, the description's own default is left untouched.
    if (defaultValue) a.defaultValue = AttributeValue(*defaultValue);
    setPropertyOptions(a, options);
    return a;
}

// Integers of every width are held as 64-bit values.
template <class T>
AttributeDescription integerAttribute(std::string name, AttributeType type, std::optional<T> defaultValue, PropertyOptions options) {
    // Example: an int16 default of 7 is stored as a 64-bit 7, while the attribute type still
    // records 16 bits.
    return attribute(std::move(name), type, defaultValue ? std::optional<std::int64_t>(*defaultValue) : std::nullopt, options);
}

// Example: indexed and ordered give raw bits 1 | 4 = 5.
PropertyOptions optionsOf(bool indexed, bool optional, bool ordered) {
    return (indexed ? PropertyOptions::indexed : PropertyOptions()) | (optional ? PropertyOptions::optional : PropertyOptions()) |
           (ordered ? PropertyOptions::ordered : PropertyOptions());
}

struct Shape {
    bool optional;
    bool ordered;
    std::int64_t minCount;
    std::int64_t maxCount;
};
// To-one sides are optional with counts 1…1, plain to-many sides optional with 0…unbounded,
// ordered to-many sides ordered, not optional, with 0…unbounded.
constexpr Shape toOneSide{true, false, 1, 1};
constexpr Shape toManySide{true, false, 0, unbounded};
constexpr Shape toOrderedManySide{false, true, 0, unbounded};

RelationshipDescription side(const Shape& shape, std::string name, std::string destination, std::string inverse) {
    return RelationshipDescription{.name = std::move(name),
                                   .destinationEntityName = std::move(destination),
                                   .inverseName = std::move(inverse),
                                   .minCount = shape.minCount,
                                   .maxCount = shape.maxCount,
                                   .deleteRule = objectstore::DeleteRule::nullifyDeleteRule,
                                   .isOptional = shape.optional,
                                   .isOrdered = shape.ordered};
}

void createPair(EntityDescription& source, EntityDescription& target, std::string toName, std::string fromName,
                const Shape& first, const Shape& second) {
    // The names are copied here because the backward side still needs them. Each side's
    // destination is the other entity's name at the moment of the call.
    RelationshipDescription forward = side(first, toName, target.name(), fromName);
    RelationshipDescription backward = side(second, std::move(fromName), source.name(), std::move(toName));
    // The source entity receives the forward side and the target the backward side.
    source.add(std::move(forward));
    target.add(std::move(backward));
}

} // namespace

std::shared_ptr<const objectstore::ManagedObjectModel>
makeModel(const std::function<std::vector<EntityDescription>()>& builder) {
    // The builder runs once per call, and anything the factory throws reaches the caller.
    return objectstore::ManagedObjectModel::make(builder());
}

EntityDescription entityDescription(std::string className, std::string name) {
    return EntityDescription(std::move(name), {}, {}, std::move(className));
}

RelationshipDescription relationshipDescription(RelationshipKind kind, std::string name,
                                                std::optional<std::string> destinationEntityName,
                                                objectstore::DeleteRule deleteRule, PropertyOptions options) {
    // A missing destination becomes an empty name. The options written next decide isOptional and
    // isOrdered, and the indexed bit is dropped.
    RelationshipDescription r{.name = std::move(name),
                              .destinationEntityName = destinationEntityName.value_or(std::string()),
                              .minCount = kind == RelationshipKind::toOne ? 1 : 0,
                              .maxCount = kind == RelationshipKind::toOne ? 1 : unbounded,
                              .deleteRule = deleteRule};
    setPropertyOptions(r, options);
    return r;
}

PropertyOptions propertyOptions(const RelationshipDescription& relationship, const EntityDescription& entity) {
    // Example: an index with elements owner and date marks a relationship named owner as indexed.
    const bool indexed = std::ranges::any_of(entity.indexes(), [&](const objectstore::FetchIndexDescription& index) {
        return std::ranges::find(index.elements, relationship.name) != index.elements.end();
    });
    return optionsOf(indexed, relationship.isOptional, relationship.isOrdered);
}

void setPropertyOptions(RelationshipDescription& relationship, PropertyOptions options) {
    relationship.isOptional = options.contains(PropertyOptions::optional);
    relationship.isOrdered = options.contains(PropertyOptions::ordered);
}

void createOneToOneRelation(EntityDescription& source, EntityDescription& target, std::string toName, std::string fromName) {
    createPair(source, target, std::move(toName), std::move(fromName), toOneSide, toOneSide);
}
void createOneToManyRelation(EntityDescription& source, EntityDescription& target, std::string toName, std::string fromName) {
    // In a one-to-many pair, the source's toName side is to-many and its inverse fromName is
    // to-one.
    createPair(source, target, std::move(toName), std::move(fromName), toManySide, toOneSide);
}
void createManyToManyRelation(EntityDescription& source, EntityDescription& target, std::string toName, std::string fromName) {
    createPair(source, target, std::move(toName), std::move(fromName), toManySide, toManySide);
}
void createOneToOrderedManyRelation(EntityDescription& source, EntityDescription& target, std::string toName,
                                    std::string fromName) {
    // The source's ordered side is the non-optional one; the inverse back to the source stays an
    // optional to-one.
    createPair(source, target, std::move(toName), std::move(fromName), toOrderedManySide, toOneSide);
}
void createManyToOrderedManyRelation(EntityDescription& source, EntityDescription& target, std::string toName,
                                     std::string fromName) {
    // The inverse of the ordered side is an unordered optional to-many.
    createPair(source, target, std::move(toName), std::move(fromName), toOrderedManySide, toManySide);
}

PropertyOptions propertyOptions(const AttributeDescription& attribute) {
    // Attributes never report the ordered bit.
    return optionsOf(attribute.isIndexed, attribute.isOptional, false);
}

void setPropertyOptions(AttributeDescription& attribute, PropertyOptions options) {
    // An ordered bit in the options is ignored for attributes.
    attribute.isIndexed = options.contains(PropertyOptions::indexed);
    attribute.isOptional = options.contains(PropertyOptions::optional);
}

AttributeDescription int16Type(std::string name, std::optional<std::int16_t> defaultValue, PropertyOptions options) {
    return integerAttribute(std::move(name), AttributeType::integer16AttributeType, defaultValue, options);
}
AttributeDescription int32Type(std::string name, std::optional<std::int32_t> defaultValue, PropertyOptions options) {
    return integerAttribute(std::move(name), AttributeType::integer32AttributeType, defaultValue, options);
}
AttributeDescription int64Type(std::string name, std::optional<std::int64_t> defaultValue, PropertyOptions options) {
    return integerAttribute(std::move(name), AttributeType::integer64AttributeType, defaultValue, options);
}
AttributeDescription doubleType(std::string name, std::optional<double> defaultValue, PropertyOptions options) {
    return attribute(std::move(name), AttributeType::doubleAttributeType, defaultValue, options);
}
AttributeDescription stringType(std::string name, std::optional<std::string> defaultValue, PropertyOptions options) {
    return attribute(std::move(name), AttributeType::stringAttributeType, std::move(defaultValue), options);
}
AttributeDescription boolType(std::string name, std::optional<bool> defaultValue, PropertyOptions options) {
    return attribute(std::move(name), AttributeType::booleanAttributeType, defaultValue, options);
}
AttributeDescription dateType(std::string name, std::optional<objectstore::Date> defaultValue, PropertyOptions options) {
    return attribute(std::move(name), AttributeType::dateAttributeType, defaultValue, options);
}
AttributeDescription dataType(std::string name, std::optional<objectstore::Bytes> defaultValue, PropertyOptions options) {
    return attribute(std::move(name), AttributeType::binaryDataAttributeType, std::move(defaultValue), options);
}
AttributeDescription binaryDataType(std::string name, std::optional<objectstore::Bytes> defaultValue, PropertyOptions options,
                                    std::optional<bool> allowsExternalBinaryDataStorage) {
    AttributeDescription a = dataType(std::move(name), std::move(defaultValue), options);
    // When the flag is not given, the data attribute keeps its own default storage setting.
    if (allowsExternalBinaryDataStorage) a.allowsExternalBinaryDataStorage = *allowsExternalBinaryDataStorage;
    return a;
}

AttributeDescription transformableAttribute(std::string name, std::string transformerName, PropertyOptions options) {
    // No default is set; the stored value comes from the named transformer.
    AttributeDescription a{.name = std::move(name),
                           .attributeType = AttributeType::transformableAttributeType,
                           .valueTransformerName = std::move(transformerName)};
    setPropertyOptions(a, options);
    return a;
}

} // namespace ZembrelDataModel
