/*
 * Converts between a transformable attribute's stored bytes and caller values through the
 * transformer registered under the attribute's valueTransformerName. Both directions first go
 * through transformerOf, so they fail with the same errors before anything is read or written.
 */
#include "objectstore/transformable_value.hpp"

#include "objectstore/model.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/value_transformer.hpp"

namespace objectstore {

namespace {

std::shared_ptr<const ValueTransformer> transformerOf(const ManagedObject& object, std::string_view key) {
    const EntityDescription& entity = object.entity();
    const AttributeDescription* attribute = entity.attribute(key);
    if (!attribute) throw ObjectStoreError::unknownProperty(entity.name(), std::string(key));
    // Attributes that hold keyed archives are refused here as well as non-transformable ones,
    // since only a transformer of the attribute's own is used.
    if (attribute->attributeType != AttributeType::transformableAttributeType || holdsKeyedArchives(*attribute))
        throw ObjectStoreError::invalidOperation("the attribute " + entity.name() + "." + std::string(key) +
                                                 " has no value transformer of its own");
    auto transformer = valueTransformer(attribute->valueTransformerName);
    if (!transformer)
        throw ObjectStoreError::invalidOperation("no value transformer is registered under the name \"" +
                                                 attribute->valueTransformerName + "\"");
    return transformer;
}

} // namespace

std::any transformableValue(const ManagedObject& object, std::string_view key) {
    const auto transformer = transformerOf(object, key);
    const AttributeValue& stored = object.value(key);
    const Bytes* bytes = std::get_if<Bytes>(&stored);
    // A stored value that is not Bytes, such as no value, reaches the transformer as an empty
    // std::any rather than failing.
    return transformer->reverseTransformedValue(bytes ? std::any(*bytes) : std::any());
}

void setTransformableValue(ManagedObject& object, std::string_view key, const std::any& value) {
    const auto transformer = transformerOf(object, key);
    const std::any transformed = transformer->transformedValue(value);
    // An empty result stores std::monostate, that is no value, rather than empty bytes.
    if (!transformed.has_value()) {
        object.setValue(key, std::monostate{});
        return;
    }
    // any_cast on a pointer yields null for any other type instead of throwing, which lets this
    // raise invalidValue.
    const Bytes* bytes = std::any_cast<Bytes>(&transformed);
    if (!bytes)
        throw ObjectStoreError::invalidValue(object.entity().name(), std::string(key),
                                             "the value transformer did not produce data");
    object.setValue(key, *bytes);
}

} // namespace objectstore
