/*
 * Checks how an attribute definition derives its ZGL key from its id, compares two value texts by
 * its declared type, and turns typed values into normalised text. Untyped definitions come from
 * definitionOfType, which varies only the type text. The typed width and dashed constants show
 * what a TypedAttributeDefinition produces, both in its own form and through asDefinition.
 * Failures are checked as ZError values naming the text or type at fault. Equality and hashing are
 * checked for definitions and for attributes, which compare by their text alone.
 */
#include "foundation/attribute_definition.hpp"

#include <gtest/gtest.h>

using namespace zgraph;

namespace {

// Every field but the type text is fixed, so a case's outcome depends on the type alone.
AttributeDefinition definitionOfType(std::string type) {
    return AttributeDefinition{.id = "x.value",
                               .name = "Value",
                               .description = "A value.",
                               .defaultValue = "",
                               .kind = AttributeKind::persistent,
                               .target = AttributeTarget::node,
                               .typeAsString = std::move(type)};
}

// The default 11 appears as "11.0" once turned into the untyped form.
const TypedAttributeDefinition<double> width{.id = "node.width",
                                             .name = "Width",
                                             .description = "The node's width.",
                                             .defaultValue = 11,
                                             .kind = AttributeKind::persistent,
                                             .target = AttributeTarget::node};

// Differs from width in kind and target, which asDefinition must carry over.
const TypedAttributeDefinition<bool> dashed{.id = "edge.dashed",
                                            .name = "Dashed",
                                            .description = "Whether the edge is dashed.",
                                            .defaultValue = true,
                                            .kind = AttributeKind::computed,
                                            .target = AttributeTarget::edge};

} // namespace

TEST(AttributeDefinition, ZglKeys) {
    struct Case {
        const char* id;
        const char* key;
    } cases[] = {
        {"node.label", "label"},
        {"group.layoutDirection", "layoutdirection"},
        {"graph.notation", "notation"},
        {"Label", "label"},
        {"a.b.c", "c"},
        {"node.", ""},
        {"", ""},
        {"node.\u00c9tat", "\u00e9tat"},
        {"a.b.\u0301x", "b.\u0301x"}, // a dot carrying a combining mark is no dot
    };
    // Each case sets a new id on a fresh String definition.
    for (const auto& c : cases) {
        AttributeDefinition d = definitionOfType("String");
        d.id = AttributeId(c.id);
        EXPECT_EQ(d.zglKey(), c.key) << c.id;
    }
}

// Double and Int compare as numbers, so 2 < 10 and "+3" equals 3. String compares bytes, so "10" <
// "2" and "B" < "a". Bool ignores case, and "yes" reads as false, so it sorts below true.
TEST(AttributeDefinition, ComparisonByValueType) {
    struct Case {
        const char* type;
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"Double", "2", "10", true},   {"Double", "10", "9.5", false},  {"Double", "-1", "1e-3", true},
        {"Int", "2", "10", true},      {"Int", "+3", "3", false},       {"String", "10", "2", true},
        {"String", "B", "a", true},    {"Bool", "TRUE", "true", false}, {"Bool", "false", "True", true},
        {"Bool", "yes", "true", true}, {"Bool", "true", "yes", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(definitionOfType(c.type).isLessThan(c.a, c.b), c.less)
            << c.type << " " << c.a << " " << c.b;

    // "1.5" does not read as an Int. The error names the first text that fails, not the later "x".
    EXPECT_THROW((void)definitionOfType("Int").isLessThan("1", "1.5"), ZError);
    try {
        (void)definitionOfType("Int").isLessThan("1.5", "x");
    } catch (const ZError& e) {
        EXPECT_EQ(e, ZError::conversionError("1.5", "Int"));
    }
    // The empty text is no Double either, and the error quotes it as given.
    for (const char* notANumber : {"x", ""}) {
        try {
            (void)definitionOfType("Double").isLessThan("1", notANumber);
            ADD_FAILURE() << '"' << notANumber << '"';
        } catch (const ZError& e) {
            EXPECT_EQ(e, ZError::conversionError(notANumber, "Double"));
        }
    }
    // Colors, lists, optionals and enums cannot be compared. Type texts are case-sensitive, so
    // "string" is not String.
    for (const char* type : {"Color", "[Int]", "Optional<Double>", "AttributeTarget", "string"}) {
        try {
            (void)definitionOfType(type).isLessThan("a", "b");
            ADD_FAILURE() << type;
        } catch (const ZError& e) {
            EXPECT_EQ(e, ZError::attributeTypeNotComparable(type));
        }
    }
}

TEST(AttributeDefinition, TypedDefaultsAndNormalisedTexts) {
    AttributeDefinition untypedWidth = width.asDefinition();
    EXPECT_EQ(untypedWidth.defaultValue, "11.0");
    EXPECT_EQ(untypedWidth.typeAsString, "Double");
    EXPECT_EQ(untypedWidth.id, AttributeId("node.width"));
    EXPECT_EQ(untypedWidth.zglKey(), "width");
    EXPECT_EQ(dashed.asDefinition().defaultValue, "true");
    EXPECT_EQ(dashed.asDefinition().kind, AttributeKind::computed);
    EXPECT_EQ(dashed.asDefinition().target, AttributeTarget::edge);

    // The typed form rounds to two decimals, so "1.239" becomes "1.24", and "2" becomes "2.0".
    EXPECT_EQ(width.attributeFromString("2").stringValue(), "2.0");
    EXPECT_EQ(width.attributeFromString("1.239").stringValue(), "1.24");
    EXPECT_EQ(width.attributeFromString("1.239").definition(), untypedWidth);
    // Bool reads "yes" as false and "TRUE" as true, then writes them in lower case.
    EXPECT_EQ(dashed.attributeFromString("yes").stringValue(), "false");
    EXPECT_EQ(dashed.attributeFromString("TRUE").stringValue(), "true");
    EXPECT_EQ(width.valueFromString("2.5"), 2.5);
    EXPECT_THROW((void)width.attributeFromString("wide"), ZError);
    EXPECT_EQ(width.attribute(3).stringValue(), "3.0");

    // The untyped forms keep the text as given.
    EXPECT_EQ(dashed.asDefinition().attributeFromString("yes").stringValue(), "yes");
    // The untyped form writes the integer as "4" although its type text is Double.
    EXPECT_EQ(untypedWidth.attributeFromValue(std::int64_t{4}).stringValue(), "4");

    // withType derives the type text "[Int]" from a vector of 64-bit integers.
    AttributeDefinition byType = AttributeDefinition::withType<std::vector<std::int64_t>>(
        "graph.sizes", "Sizes", "", "[]", AttributeTarget::graph, AttributeKind::transient);
    EXPECT_EQ(byType.typeAsString, "[Int]");
    EXPECT_EQ(byType.kind, AttributeKind::transient);
}

TEST(AttributeDefinition, Equality) {
    AttributeDefinition a = definitionOfType("String");
    AttributeDefinition b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<AttributeDefinition>{}(a), std::hash<AttributeDefinition>{}(b));
    // The kind alone makes two definitions unequal.
    b.kind = AttributeKind::transient;
    EXPECT_NE(a, b);
    b = a;
    b.name = "E\u0301";
    a.name = "\u00c9";
    // A precomposed É and E with a combining accent are equal and hash alike.
    EXPECT_EQ(a, b); // canonically equivalent texts
    EXPECT_EQ(std::hash<AttributeDefinition>{}(a), std::hash<AttributeDefinition>{}(b));

    TypedAttributeDefinition<double> other = width;
    EXPECT_EQ(other, width);
    EXPECT_EQ(std::hash<TypedAttributeDefinition<double>>{}(other),
              std::hash<TypedAttributeDefinition<double>>{}(width));
    // For typed definitions the default counts in equality.
    other.defaultValue = 12;
    EXPECT_NE(other, width);
}

TEST(Attribute, EqualByTextAlone) {
    Attribute a = definitionOfType("String").attributeFromString("v");
    Attribute b = definitionOfType("Double").attributeFromString("v");
    // The String and Double definitions differ, but the equal texts make the attributes equal.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(std::hash<Attribute>{}(a), std::hash<Attribute>{}(b));
    EXPECT_NE(a, a.updateValue("w"));
    // updateValue returns a new attribute with the new text and the same definition, leaving a
    // unchanged.
    Attribute c = a.updateValue("w");
    EXPECT_EQ(c.definition(), a.definition());
    EXPECT_EQ(c.stringValue(), "w");
    EXPECT_EQ(c.debugDescription(), "w");
    EXPECT_EQ(c.id(), AttributeId("x.value"));
    EXPECT_EQ(c.type(), "String");
}
