#pragma once
// Attribute definitions: what an attribute is (dotted id, names, default text, kind, target and
// value type name), its typed form with a typed default, and one attribute value held as text.
//
//     const TypedAttributeDefinition<double> width{
//         .id = "node.width", .name = "Width", .description = "The node's width.",
//         .defaultValue = 11, .kind = AttributeKind::persistent, .target = AttributeTarget::node};
//     width.asDefinition().defaultValue;        // "11.0"
//     width.attributeFromString("1.239");       // Attribute with the text "1.24"
//     width.asDefinition().zglKey();            // "width"
#include "foundation/attribute_target.hpp"
#include "foundation/attribute_type.hpp"
#include "foundation/hash.hpp"
#include "foundation/identifier.hpp"
#include "foundation/readable_names.hpp"
#include "foundation/zerror.hpp"
#include "text/text.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph {

/// Only persistent attributes are written into documents; the others are computed or transient.
enum class AttributeKind { persistent, computed, transient };

/// Where an effective value comes from.
enum class AttributeLevel { defaultValue, metaModel, Model };

template <> struct ReadableNames<AttributeLevel> {
    static constexpr std::string_view typeName = "AttributeLevel";
    static constexpr std::array<ReadableCase<AttributeLevel>, 3> cases{{
        {.case_ = AttributeLevel::defaultValue,
         .readableName = "Default",
         .value = "defaultValue",
         .toolTip = "The default value of the attribute"},
        {.case_ = AttributeLevel::metaModel,
         .readableName = "Notation",
         .value = "metaModel",
         .toolTip = "The value as set by the Notation"},
        {.case_ = AttributeLevel::Model,
         .readableName = "Model",
         .value = "Model",
         .toolTip = "The value in the current Model"},
    }};
};

class Attribute;

/// An attribute's description. Equal when all seven fields are equal (texts canonically).
struct AttributeDefinition {
    AttributeId id;
    std::string name;
    std::string description;
    /// In the value type's text form.
    std::string defaultValue;
    AttributeKind kind = AttributeKind::persistent;
    AttributeTarget target = AttributeTarget::node;
    /// The value type's name ("String", "Double", "Color", ...).
    std::string typeAsString;

    /// The definition whose type name is that of `T`.
    template <AttributeType T>
    [[nodiscard]] static AttributeDefinition withType(AttributeId id, std::string name, std::string description,
                                        std::string defaultValue, AttributeTarget target,
                                        AttributeKind kind) {
        return AttributeDefinition{
            std::move(id), std::move(name), std::move(description), std::move(defaultValue),
            kind,          target,          typeName<T>()};
    }

    /// The key in ZGL documents: the part after the id's last ".", lower-cased ("node.label" is
    /// "label", "group.layoutDirection" is "layoutdirection", an id ending in "." gives "").
    [[nodiscard]] std::string zglKey() const;

    /// The attribute of this definition with exactly this text; the text is not checked.
    [[nodiscard]] Attribute attributeFromString(std::string text) const;

    /// The attribute whose text is the value's text form; the value's type is not checked
    /// against `typeAsString`.
    template <AttributeType T> [[nodiscard]] Attribute attributeFromValue(const T& value) const;

    /// Whether value text `a` is less than `b` under the value type: numerically for "Double" and
    /// "Int" (ZError conversionError for a text that does not read), false before true for "Bool",
    /// text order for "String"; any other type throws ZError attributeTypeNotComparable.
    [[nodiscard]] bool isLessThan(std::string_view a, std::string_view b) const;

    friend bool operator==(const AttributeDefinition& a, const AttributeDefinition& b) {
        return a.id == b.id && text::equal(a.name, b.name) && text::equal(a.description, b.description) &&
               text::equal(a.defaultValue, b.defaultValue) && a.kind == b.kind && a.target == b.target &&
               text::equal(a.typeAsString, b.typeAsString);
    }
};

/// One value of one definition, held as text. Two attributes are equal when their texts are,
/// whatever their definitions; the hash covers the text alone.
class Attribute {
public:
    Attribute(AttributeDefinition definition, std::string value)
        : definition_(std::move(definition)), stringValue_(std::move(value)) {}

    [[nodiscard]] const AttributeId& id() const noexcept { return definition_.id; }
    [[nodiscard]] const std::string& type() const noexcept { return definition_.typeAsString; }
    [[nodiscard]] const AttributeDefinition& definition() const noexcept { return definition_; }
    [[nodiscard]] const std::string& stringValue() const noexcept { return stringValue_; }

    /// The same definition with another text.
    [[nodiscard]] Attribute updateValue(std::string newValue) const { return Attribute(definition_, std::move(newValue)); }

    [[nodiscard]] bool isEqual(const Attribute& other) const { return *this == other; }
    [[nodiscard]] const std::string& debugDescription() const noexcept { return stringValue_; }

    friend bool operator==(const Attribute& a, const Attribute& b) {
        return text::equal(a.stringValue_, b.stringValue_);
    }

private:
    AttributeDefinition definition_;
    std::string stringValue_;
};

[[nodiscard]] inline Attribute AttributeDefinition::attributeFromString(std::string text) const {
    return Attribute(*this, std::move(text));
}

template <AttributeType T> [[nodiscard]] Attribute AttributeDefinition::attributeFromValue(const T& value) const {
    return Attribute(*this, zgraph::asString(value));
}

/// A definition with a typed default; the catalogues declare theirs this way.
template <AttributeType T> struct TypedAttributeDefinition {
    AttributeId id;
    std::string name;
    std::string description;
    T defaultValue;
    AttributeKind kind = AttributeKind::persistent;
    AttributeTarget target = AttributeTarget::node;

    /// The untyped definition: the default in its text form, the type name of `T`.
    [[nodiscard]] AttributeDefinition asDefinition() const {
        return AttributeDefinition{id,   name,   description,  zgraph::asString(defaultValue),
                                   kind, target, typeName<T>()};
    }

    /// The value of a text; throws the ZError of `T`'s parser.
    [[nodiscard]] T valueFromString(std::string_view text) const { return zgraph::fromString<T>(text); }

    /// The attribute of the text read and written again, so the stored text is the normal form
    /// ("1.239" is stored as "1.24"); throws the ZError of `T`'s parser.
    [[nodiscard]] Attribute attributeFromString(std::string_view text) const { return attribute(valueFromString(text)); }

    [[nodiscard]] Attribute attribute(const T& value) const { return Attribute(asDefinition(), zgraph::asString(value)); }

    friend bool operator==(const TypedAttributeDefinition& a, const TypedAttributeDefinition& b) {
        return a.id == b.id && text::equal(a.name, b.name) && text::equal(a.description, b.description) &&
               a.defaultValue == b.defaultValue && a.kind == b.kind && a.target == b.target;
    }
};

/// The untyped form of a constant typed definition, derived once, for code that hands the same
/// definition to a store again and again (stamping item orders on every added element):
///     untypedDefinition<&Attributes::Node::itemOrder>()
template <auto member>
requires requires { member().asDefinition(); }
[[nodiscard]] const AttributeDefinition& untypedDefinition() {
    static const AttributeDefinition definition = member().asDefinition();
    return definition;
}

} // namespace zgraph

template <> struct std::hash<zgraph::AttributeDefinition> {
    [[nodiscard]] std::size_t operator()(const zgraph::AttributeDefinition& d) const noexcept {
        using namespace zgraph;
        std::size_t h = std::hash<AttributeId>{}(d.id);
        h = hashCombine(h, text::hash(d.name));
        h = hashCombine(h, text::hash(d.description));
        h = hashCombine(h, text::hash(d.defaultValue));
        h = hashCombine(h, static_cast<std::size_t>(d.kind));
        h = hashCombine(h, static_cast<std::size_t>(d.target));
        return hashCombine(h, text::hash(d.typeAsString));
    }
};

template <> struct std::hash<zgraph::Attribute> {
    [[nodiscard]] std::size_t operator()(const zgraph::Attribute& a) const noexcept {
        return zgraph::text::hash(a.stringValue());
    }
};

/// The default enters the hash through its text form, which equal values share.
template <typename T> struct std::hash<zgraph::TypedAttributeDefinition<T>> {
    [[nodiscard]] std::size_t operator()(const zgraph::TypedAttributeDefinition<T>& d) const {
        using namespace zgraph;
        std::size_t h = std::hash<AttributeId>{}(d.id);
        h = hashCombine(h, text::hash(d.name));
        h = hashCombine(h, text::hash(d.description));
        h = hashCombine(h, text::hash(zgraph::asString(d.defaultValue)));
        h = hashCombine(h, static_cast<std::size_t>(d.kind));
        return hashCombine(h, static_cast<std::size_t>(d.target));
    }
};
