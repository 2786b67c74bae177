/*
 * Checks the ReadableNames trait. Each specialization gives an enumeration a type name and a table
 * of cases, each with a readable name, a value, and optionally an alias and a tool tip. The free
 * functions fromString, asString, toString, toolTip, value, readableName, typeName and allCases
 * answer from that table. Three local enumerations cover an own alias (one of them empty), a value
 * that equals another case's readable name, and a type that brings its own text form.
 */
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_target.hpp"
#include "foundation/attribute_type.hpp"

#include <gtest/gtest.h>

namespace testing_enums {
// Shaped like the edge and group style enumerations: their own aliases, one of them empty.
enum class Pen { solid, dashed, dotted };
// A case whose value equals a later case's readable name.
enum class Shadowing { first, second };
// An enumeration with its own text form.
enum class Ratio { fill, compress };
} // namespace testing_enums

// Setting enumAttributeType makes Pen satisfy EnumAttributeType. Where a case has an alias, that
// alias is its written form, even when empty. Without one, the readable name is written, so dotted
// writes "Dotted".
template <> struct zgraph::ReadableNames<testing_enums::Pen> {
    static constexpr std::string_view typeName = "StyleType";
    static constexpr bool enumAttributeType = true;
    static constexpr std::array<ReadableCase<testing_enums::Pen>, 3> cases{{
        {.case_ = testing_enums::Pen::solid, .readableName = "Solid", .value = "solid", .alias = ""},
        {.case_ = testing_enums::Pen::dashed, .readableName = "Dashed", .value = "dashed", .alias = "dash"},
        {.case_ = testing_enums::Pen::dotted, .readableName = "Dotted", .value = "dotted", .toolTip = "Dots"},
    }};
};

// No enumAttributeType here. The first case's value "B" is the second case's readable name, so the
// test can see the order in which parsing visits the cases.
template <> struct zgraph::ReadableNames<testing_enums::Shadowing> {
    static constexpr std::string_view typeName = "Shadowing";
    static constexpr std::array<ReadableCase<testing_enums::Shadowing>, 2> cases{{
        {.case_ = testing_enums::Shadowing::first, .readableName = "A", .value = "B"},
        {.case_ = testing_enums::Shadowing::second, .readableName = "B", .value = "b"},
    }};
};

template <> struct zgraph::ReadableNames<testing_enums::Ratio> {
    static constexpr std::string_view typeName = "Ratio";
    static constexpr bool enumAttributeType = true;
    static constexpr std::array<ReadableCase<testing_enums::Ratio>, 2> cases{{
        {.case_ = testing_enums::Ratio::fill, .readableName = "Fill", .value = "fill"},
        {.case_ = testing_enums::Ratio::compress, .readableName = "Compress", .value = "compress"},
    }};
    // These two functions replace the table's texts for writing and parsing, so "Fill" no longer
    // parses. readableName still answers from the table.
    static std::string asString(testing_enums::Ratio r) {
        return r == testing_enums::Ratio::fill ? "F" : "C";
    }
    static testing_enums::Ratio fromString(std::string_view text) {
        if (text == "F")
            return testing_enums::Ratio::fill;
        if (text == "C")
            return testing_enums::Ratio::compress;
        // Unknown text fails in the same shape expectNoCase expects, naming the type "Ratio".
        throw ZError::conversionError(std::string(text), "Ratio");
    }
};

using namespace zgraph;
using testing_enums::Pen;

static_assert(AttributeType<AttributeTarget> && AttributeType<AttributeLevel> && AttributeType<Pen>);
static_assert(EnumAttributeType<Pen> && !EnumAttributeType<AttributeTarget> &&
              !EnumAttributeType<AttributeLevel>);
// AttributeKind has no ReadableNames specialization, so HasReadableNames is false for it.
static_assert(!HasReadableNames<AttributeKind>);
static_assert(allCases<Pen>() == std::array{Pen::solid, Pen::dashed, Pen::dotted});

namespace {
// A successful parse is a failure. Any exception other than ZError propagates and fails the test
// as well.
template <typename E> void expectNoCase(const char* text, const char* typeName) {
    try {
        (void)fromString<E>(text);
        ADD_FAILURE() << "'" << text << "' parsed";
    } catch (const ZError& e) {
        EXPECT_EQ(e, ZError::conversionError(text, typeName));
    }
}
} // namespace

TEST(ReadableNames, AttributeTargetTexts) {
    struct Case {
        const char* text;
        AttributeTarget expected;
    } cases[] = {{"Node", AttributeTarget::node},   {"node", AttributeTarget::node},
                 {"Edge", AttributeTarget::edge},   {"edge", AttributeTarget::edge},
                 {"Graph", AttributeTarget::graph}, {"graph", AttributeTarget::graph}};
    for (const auto& c : cases)
        EXPECT_EQ(fromString<AttributeTarget>(c.text), c.expected) << c.text;
    // Matching is exact. Only the readable name and the value parse; other capitalizations,
    // surrounding blanks, the empty text and unknown words are all rejected.
    for (const char* bad : {"NODE", "node ", " Node", "", "group"})
        expectNoCase<AttributeTarget>(bad, "AttributeTarget");

    EXPECT_EQ(typeName<AttributeTarget>(), "AttributeTarget");
    EXPECT_EQ(asString(AttributeTarget::edge), "Edge");
    EXPECT_EQ(toolTip(AttributeTarget::edge), "An Attributes for an Edge");
    EXPECT_EQ(toolTip(AttributeTarget::graph), "An Attribute for a Group of Nodes");
    EXPECT_EQ(value(AttributeTarget::graph), "graph");
}

TEST(ReadableNames, AttributeLevelTexts) {
    // Both the readable name "Notation" and the value "metaModel" parse to the same case.
    EXPECT_EQ(fromString<AttributeLevel>("Notation"), AttributeLevel::metaModel);
    EXPECT_EQ(fromString<AttributeLevel>("metaModel"), AttributeLevel::metaModel);
    EXPECT_EQ(fromString<AttributeLevel>("Model"), AttributeLevel::Model);
    EXPECT_EQ(fromString<AttributeLevel>("defaultValue"), AttributeLevel::defaultValue);
    std::vector<std::string> texts;
    for (AttributeLevel level : allCases<AttributeLevel>())
        texts.push_back(asString(level));
    // The written forms follow allCases order, so defaultValue comes first.
    EXPECT_EQ(texts, (std::vector<std::string>{"Default", "Notation", "Model"}));
    EXPECT_EQ(toolTip(AttributeLevel::metaModel), "The value as set by the Notation");
    expectNoCase<AttributeLevel>("model", "AttributeLevel");
}

TEST(ReadableNames, OwnAliasesAndDefaults) {
    // Written as the alias, shown and tool-tipped as the readable name.
    EXPECT_EQ(asString(Pen::solid), "");
    EXPECT_EQ(asString(Pen::dashed), "dash");
    EXPECT_EQ(asString(Pen::dotted), "Dotted");
    // toString gives the readable name, while asString gives the alias.
    EXPECT_EQ(toString(Pen::dashed), "Dashed");
    EXPECT_EQ(toolTip(Pen::solid), "Solid");
    EXPECT_EQ(toolTip(Pen::dotted), "Dots");
    // The empty alias reads as its case; every case reads back from its text form.
    EXPECT_EQ(fromString<Pen>(""), Pen::solid);
    for (Pen p : allCases<Pen>())
        EXPECT_EQ(fromString<Pen>(asString(p)), p);
    // Besides the alias, the readable name and the value still parse. "Dash" is neither of them.
    EXPECT_EQ(fromString<Pen>("Dashed"), Pen::dashed);
    EXPECT_EQ(fromString<Pen>("dashed"), Pen::dashed);
    expectNoCase<Pen>("Dash", "StyleType");
    // A value outside the declared cases has no texts rather than undefined ones.
    EXPECT_EQ(readableName(static_cast<Pen>(7)), "");
}

TEST(ReadableNames, CasesAreVisitedBeforeTexts) {
    // "B" is the first case's value and the second case's readable name: the first case wins.
    EXPECT_EQ(fromString<testing_enums::Shadowing>("B"), testing_enums::Shadowing::first);
    EXPECT_EQ(fromString<testing_enums::Shadowing>("b"), testing_enums::Shadowing::second);
}

TEST(ReadableNames, OwnTextFormIsUsed) {
    using testing_enums::Ratio;
    EXPECT_EQ(asString(Ratio::compress), "C");
    EXPECT_EQ(fromString<Ratio>("F"), Ratio::fill);
    expectNoCase<Ratio>("Fill", "Ratio");
    EXPECT_EQ(readableName(Ratio::fill), "Fill");
    // A vector is written element by element with the type's own asString, wrapped in brackets and
    // joined by commas.
    EXPECT_EQ(asString(std::vector<Ratio>{Ratio::fill, Ratio::compress}), "[F,C]");
}
