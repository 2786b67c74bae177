/*
 * Tests reading and writing transformable attributes through value transformers registered by name
 * with setValueTransformer. ReversingTransformer stores a string as its bytes in reverse and gives
 * an empty std::any for any other input. MisbehavingTransformer overrides only the forward
 * direction and returns text, although its declared class stays Bytes. The model gives Thing one
 * attribute per situation, so each test registers the transformer it needs and then creates a
 * context and a Thing.
 */
#include "objectstore/managed_object_context.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/transformable_value.hpp"
#include "objectstore/value_transformer.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace objectstore;

namespace {

// Text stored as its bytes in reverse order; no value stored as no bytes.
struct ReversingTransformer : ValueTransformer {
    std::type_index transformedValueClass() const override { return typeid(Bytes); }
    bool allowsReverseTransformation() const override { return true; }
    std::any transformedValue(const std::any& value) const override {
        const auto* text = std::any_cast<std::string>(&value);
        // any_cast on a pointer yields null for an empty any or one holding another type, so such
        // input maps to an empty any. This is why writing 42 below leaves the attribute with no
        // value.
        if (!text) return {};
        // Reverse iterators copy the characters last to first, so "abc" becomes the bytes
        // 'c','b','a'.
        return Bytes(text->rbegin(), text->rend());
    }
    std::any reverseTransformedValue(const std::any& value) const override {
        const auto* bytes = std::any_cast<Bytes>(&value);
        if (!bytes) return {};
        return std::string(bytes->rbegin(), bytes->rend());
    }
};

// Produces text where bytes belong.
struct MisbehavingTransformer : ReversingTransformer {
    // Only the forward direction is replaced. transformedValueClass still reports Bytes, so the
    // returned string contradicts the declared class.
    std::any transformedValue(const std::any&) const override { return std::string("not bytes"); }
};

std::shared_ptr<const ManagedObjectModel> model() {
    using T = AttributeType;
    std::vector<EntityDescription> entities;
    entities.emplace_back("Thing",
                          std::vector<AttributeDescription>{
                              {.name = "reversed", .attributeType = T::transformableAttributeType,
                               .valueTransformerName = "test.reversing"},
                              {.name = "broken", .attributeType = T::transformableAttributeType,
                               .valueTransformerName = "test.misbehaving"},
                              {.name = "unregistered", .attributeType = T::transformableAttributeType,
                               .valueTransformerName = "test.unregistered"},
                              {.name = "archived", .attributeType = T::transformableAttributeType},
                              {.name = "text", .attributeType = T::stringAttributeType},
                          },
                          std::vector<RelationshipDescription>{});
    return ManagedObjectModel::make(std::move(entities));
}

} // namespace

TEST(TransformableValue, StoresTheTransformersBytesAndReadsValuesBack) {
    // The transformer is registered before any value is read or written through "reversed".
    setValueTransformer(std::make_shared<ReversingTransformer>(), "test.reversing");
    ManagedObjectContext context(model());
    ManagedObject& thing = context.insertNewObject("Thing");

    // A new object holds no value, so reading gives an empty std::any.
    EXPECT_FALSE(transformableValue(thing, "reversed").has_value());
    setTransformableValue(thing, "reversed", std::string("abc"));
    // The raw attribute holds the transformer's bytes, not the original string.
    EXPECT_EQ(thing.value("reversed"), AttributeValue(Bytes{'c', 'b', 'a'}));
    EXPECT_EQ(std::any_cast<std::string>(transformableValue(thing, "reversed")), "abc");

    // A value the transformer does not take is stored as none.
    setTransformableValue(thing, "reversed", 42);
    EXPECT_FALSE(hasValue(thing.value("reversed")));
}

TEST(TransformableValue, RefusesAttributesWithoutATransformerOfTheirOwn) {
    setValueTransformer(std::make_shared<MisbehavingTransformer>(), "test.misbehaving");
    ManagedObjectContext context(model());
    ManagedObject& thing = context.insertNewObject("Thing");
    // None of these keys has a usable transformer of its own: one names a transformer never
    // registered, one is transformable with no transformer name, one is a plain string attribute,
    // and one is not declared by Thing at all. Both reading and writing must throw for each.
    for (const char* key : {"unregistered", "archived", "text", "missing"}) {
        EXPECT_THROW((void)transformableValue(thing, key), ObjectStoreError) << key;
        EXPECT_THROW(setTransformableValue(thing, key, std::string("x")), ObjectStoreError) << key;
    }
    // The misbehaving transformer is registered, but it returns text where Bytes is declared, so
    // the write throws and the attribute stays without a value.
    EXPECT_THROW(setTransformableValue(thing, "broken", std::string("x")), ObjectStoreError);
    EXPECT_FALSE(hasValue(thing.value("broken")));
}
