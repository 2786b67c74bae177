#pragma once
// Building a managed object model in code: entities bound to classes by name, typed attributes
// with defaults and options, relationships that always come as mutual inverse pairs, and
// transformable attributes whose stored bytes come from a named value transformer. Works on plain
// descriptions, before ManagedObjectModel::make.
#include "legacy/model/closure_value_transformer.hpp"
#include "objectstore/model.hpp"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZembrelDataModel {

/// A bit set of property options over any raw value.
struct PropertyOptions {
    std::uint64_t rawValue = 0;

    static const PropertyOptions indexed;
    static const PropertyOptions optional;
    static const PropertyOptions ordered;

    constexpr PropertyOptions() = default;
    constexpr explicit PropertyOptions(std::uint64_t raw) : rawValue(raw) {}
    /// The union of the listed options.
    constexpr PropertyOptions(std::initializer_list<PropertyOptions> options) {
        for (const PropertyOptions o : options) rawValue |= o.rawValue;
    }

    [[nodiscard]] constexpr bool contains(PropertyOptions o) const { return (rawValue & o.rawValue) == o.rawValue; }
    [[nodiscard]] constexpr bool isEmpty() const { return rawValue == 0; }
    [[nodiscard]] friend constexpr PropertyOptions operator|(PropertyOptions a, PropertyOptions b) { return PropertyOptions(a.rawValue | b.rawValue); }
    [[nodiscard]] friend constexpr PropertyOptions operator&(PropertyOptions a, PropertyOptions b) { return PropertyOptions(a.rawValue & b.rawValue); }
    [[nodiscard]] friend constexpr PropertyOptions operator^(PropertyOptions a, PropertyOptions b) { return PropertyOptions(a.rawValue ^ b.rawValue); }
    /// Subtraction.
    [[nodiscard]] friend constexpr PropertyOptions operator-(PropertyOptions a, PropertyOptions b) { return PropertyOptions(a.rawValue & ~b.rawValue); }
    friend constexpr bool operator==(PropertyOptions, PropertyOptions) = default;
};

inline constexpr PropertyOptions PropertyOptions::indexed{1};
inline constexpr PropertyOptions PropertyOptions::optional{2};
inline constexpr PropertyOptions PropertyOptions::ordered{4};

enum class RelationshipKind { toOne, toMany };

/// How values of type A become stored bytes and back. With A an std::optional, absent values reach
/// both functions; otherwise an absent value stays absent and `reverse` always makes a value.
template <class A> struct DataTransform {
    std::string name;
    std::function<std::optional<objectstore::Bytes>(const A&)> forward;
    std::function<A(std::optional<objectstore::Bytes>)> reverse;
};

// Models and entities.

/// The model of the entities the builder returns; throws ObjectStoreError::invalidModel.
[[nodiscard]] std::shared_ptr<const objectstore::ManagedObjectModel>
makeModel(const std::function<std::vector<objectstore::EntityDescription>()>& builder);
/// An entity whose objects are made of the class registered under `className`.
[[nodiscard]] objectstore::EntityDescription entityDescription(std::string className, std::string name);

// Relationships.

/// Optional and ordered as the options say (indexed is ignored); counts 1…1 to one, 0…unbounded
/// (the largest 64-bit count) to many.
[[nodiscard]] objectstore::RelationshipDescription
relationshipDescription(RelationshipKind kind, std::string name, std::optional<std::string> destinationEntityName,
                        objectstore::DeleteRule deleteRule, PropertyOptions options);
/// Indexed when an index of the entity has the relationship's name as an element.
[[nodiscard]] PropertyOptions propertyOptions(const objectstore::RelationshipDescription& relationship,
                                              const objectstore::EntityDescription& entity);
/// Sets optional and ordered; indexed is not written.
void setPropertyOptions(objectstore::RelationshipDescription& relationship, PropertyOptions options);

// Each adds a relationship `toName` from `source` to `target` and its inverse `fromName` back,
// both nullifying.
void createOneToOneRelation(objectstore::EntityDescription& source, objectstore::EntityDescription& target,
                            std::string toName, std::string fromName);
void createOneToManyRelation(objectstore::EntityDescription& source, objectstore::EntityDescription& target,
                             std::string toName, std::string fromName);
void createManyToManyRelation(objectstore::EntityDescription& source, objectstore::EntityDescription& target,
                              std::string toName, std::string fromName);
void createOneToOrderedManyRelation(objectstore::EntityDescription& source, objectstore::EntityDescription& target,
                                    std::string toName, std::string fromName);
void createManyToOrderedManyRelation(objectstore::EntityDescription& source, objectstore::EntityDescription& target,
                                     std::string toName, std::string fromName);

// Attributes: indexed and optional as the options say, the default when one is given.

[[nodiscard]] PropertyOptions propertyOptions(const objectstore::AttributeDescription& attribute);
/// Sets indexed and optional; an attribute is never ordered.
void setPropertyOptions(objectstore::AttributeDescription& attribute, PropertyOptions options);

[[nodiscard]] objectstore::AttributeDescription int16Type(std::string name, std::optional<std::int16_t> defaultValue, PropertyOptions options);
[[nodiscard]] objectstore::AttributeDescription int32Type(std::string name, std::optional<std::int32_t> defaultValue, PropertyOptions options);
[[nodiscard]] objectstore::AttributeDescription int64Type(std::string name, std::optional<std::int64_t> defaultValue, PropertyOptions options);
[[nodiscard]] objectstore::AttributeDescription doubleType(std::string name, std::optional<double> defaultValue, PropertyOptions options);
[[nodiscard]] objectstore::AttributeDescription stringType(std::string name, std::optional<std::string> defaultValue, PropertyOptions options);
[[nodiscard]] objectstore::AttributeDescription boolType(std::string name, std::optional<bool> defaultValue, PropertyOptions options);
[[nodiscard]] objectstore::AttributeDescription dateType(std::string name, std::optional<objectstore::Date> defaultValue, PropertyOptions options);
[[nodiscard]] objectstore::AttributeDescription dataType(std::string name, std::optional<objectstore::Bytes> defaultValue, PropertyOptions options);
/// The external storage flag is set when given and otherwise left at its default.
[[nodiscard]] objectstore::AttributeDescription binaryDataType(std::string name, std::optional<objectstore::Bytes> defaultValue,
                                                               PropertyOptions options,
                                                               std::optional<bool> allowsExternalBinaryDataStorage);

/// A transformable attribute naming a registered transformer, without default.
[[nodiscard]] objectstore::AttributeDescription transformableAttribute(std::string name, std::string transformerName,
                                                                       PropertyOptions options);

/// A transformable attribute without default naming the transform, whose functions are
/// registered (replacing any transformer of that name) as a value transformer from A to bytes.
template <class A>
[[nodiscard]] objectstore::AttributeDescription transformableType(std::string name, const DataTransform<A>& transform,
                                                                  PropertyOptions options) {
    ClosureValueTransformer<A, objectstore::Bytes>::registerTransformer(
        transform.name,
        [forward = transform.forward](std::optional<A> value) -> std::optional<objectstore::Bytes> {
            if (!value) return std::nullopt;
            return forward(*value);
        },
        [reverse = transform.reverse](std::optional<objectstore::Bytes> bytes) -> std::optional<A> {
            return reverse(std::move(bytes));
        });
    return transformableAttribute(std::move(name), transform.name, options);
}

template <class A>
[[nodiscard]] objectstore::AttributeDescription transformableType(std::string name, const DataTransform<std::optional<A>>& transform,
                                                                  PropertyOptions options) {
    ClosureValueTransformer<A, objectstore::Bytes>::registerTransformer(
        transform.name,
        [forward = transform.forward](std::optional<A> value) { return forward(value); },
        [reverse = transform.reverse](std::optional<objectstore::Bytes> bytes) { return reverse(std::move(bytes)); });
    return transformableAttribute(std::move(name), transform.name, options);
}

} // namespace ZembrelDataModel
