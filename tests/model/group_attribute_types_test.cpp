// The enumerations of group and graph attributes: their texts, text forms and parsing.
#include "model/group_attribute_types.hpp"

#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace zgraph;
using zgraph::test_support::expectError;
using zgraph::test_support::expectReads;

namespace {

template <typename E> struct Texts {
    E case_;
    std::string_view readableName;
    std::string_view alias;
    std::string_view value;
    std::string_view toolTip;
};

// Every case in declaration order with its four texts; the text form is the alias and reads back.
template <typename E> void expectTexts(std::string_view type, const std::vector<Texts<E>>& expected) {
    EXPECT_EQ(typeName<E>(), type);
    // The size must match before the loop, because the loop indexes `cases[i]` by the row count;
    // ASSERT_EQ returns from this helper on a mismatch, so an out-of-range read never happens.
    const auto cases = allCases<E>();
    ASSERT_EQ(cases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Texts<E>& row = expected[i];
        // Each failing expectation inside the loop is tagged with the row's value text, so a
        // report names the case whose texts went wrong.
        SCOPED_TRACE(std::string(row.value));
        EXPECT_EQ(cases[i], row.case_);
        EXPECT_EQ(readableName(row.case_), row.readableName);
        EXPECT_EQ(alias(row.case_), row.alias);
        EXPECT_EQ(value(row.case_), row.value);
        EXPECT_EQ(toolTip(row.case_), row.toolTip);
        // The text form splits in two: toString gives the readable name, while asString writes the
        // alias. For StyleType::empty that alias is "" while the readable name stays "empty".
        EXPECT_EQ(toString(row.case_), row.readableName);
        EXPECT_EQ(asString(row.case_), row.alias);
        // Reading is checked from all three texts of a row, so alias, readable name and value must
        // each map back to the same case, the alias included where it is the empty text.
        EXPECT_EQ(fromString<E>(std::string(row.alias)), row.case_);
        EXPECT_EQ(fromString<E>(std::string(row.readableName)), row.case_);
        EXPECT_EQ(fromString<E>(std::string(row.value)), row.case_);
    }
    // Checked at compile time, once for each enumeration this helper is instantiated with.
    static_assert(EnumAttributeType<E>);
}

} // namespace

// Every text but the tool tip equals the case name here, and only `normal` counts as showing its
// content.
TEST(GroupAttributeTypes, FoldingState) {
    using F = FoldingState;
    expectTexts<F>("FoldingState",
                   {
                       {F::normal, "normal", "normal", "normal", "Visible and Unfolded"},
                       {F::folded, "folded", "folded", "folded", "Visible and Folded"},
                       {F::hidden, "hidden", "hidden", "hidden", "Hidden within another folded cluster"},
                   });
    // For this type, description gives the same text as the readable name.
    EXPECT_EQ(description(F::folded), "folded");
    EXPECT_TRUE(contentVisible(F::normal));
    EXPECT_FALSE(contentVisible(F::folded));
    EXPECT_FALSE(contentVisible(F::hidden));
}

TEST(GroupAttributeTypes, LayoutDirection) {
    using D = LayoutDirection;
    expectTexts<D>("LayoutDirection", {
                                          {D::topToBottom, "Top to Bottom", "Top to Bottom", "topToBottom",
                                           "Layout nodes from top to bottom"},
                                          {D::leftToRight, "Left to Right", "Left to Right", "leftToRight",
                                           "Layout nodes from left to right"},
                                          {D::bottomToTop, "Bottom to Top", "Bottom to Top", "bottomToTop",
                                           "Layout nodes from bottom to top"},
                                          {D::rightToLeft, "Right to Left", "Right to Left", "rightToLeft",
                                           "Layout nodes from right to left"},
                                      });
    // Reading matches whole texts exactly: neither the lower-case spaced form nor a value with a
    // leading space reads as any case.
    expectReads<D>("top to bottom", std::nullopt);
    expectReads<D>(" topToBottom", std::nullopt);
}

TEST(GroupAttributeTypes, GraphStyleType) {
    using S = GraphStyleType;
    expectTexts<S>("GraphStyleType", {
                                         {S::none, "none", "none", "none", "none"},
                                         {S::filled, "filled", "filled", "filled", "filled"},
                                         {S::striped, "striped", "striped", "striped", "striped"},
                                         {S::rounded, "rounded", "rounded", "rounded", "rounded"},
                                     });
}

TEST(GroupAttributeTypes, GroupStyleTypeWritesEmptyAsTheEmptyText) {
    using S = Attributes::Group::StyleType;
    expectTexts<S>("StyleType", {
                                    {S::empty, "empty", "", "empty", "empty"},
                                    {S::filled, "filled", "filled", "filled", "filled"},
                                    {S::striped, "striped", "striped", "striped", "striped"},
                                    {S::rounded, "rounded", "rounded", "rounded", "rounded"},
                                    {S::radial, "radial", "radial", "radial", "radial"},
                                });
    // The match is case-sensitive: "filled" is a case text, but "Filled" is refused.
    expectReads<S>("Filled", std::nullopt);
}

TEST(GroupAttributeTypes, LabeljustWritesCentredAsTheEmptyText) {
    using L = Attributes::Group::Labeljust;
    expectTexts<L>("Labeljust", {
                                    {L::r, "r", "r", "r", "r"},
                                    {L::l, "l", "l", "l", "l"},
                                    {L::c, "c", "", "c", "c"},
                                });
    // As with StyleType, "C" does not read although "c" does.
    expectReads<L>("C", std::nullopt);
}

// RatioType is a value that can carry a number, not a plain enumeration. Its accessors are
// members, the readable name embeds the number (2.0 gives "Numeric (2.0)"), and value() stays the
// fixed text "numeric".
TEST(GroupAttributeTypes, RatioTexts) {
    EXPECT_EQ(typeName<RatioType>(), "Ratio");
    const RatioType two = RatioType::numeric(2.0);
    EXPECT_EQ(two.readableName(), "Numeric (2.0)");
    EXPECT_EQ(two.alias(), "Numeric (2.0)");
    EXPECT_EQ(two.toolTip(), "Numeric (2.0)");
    EXPECT_EQ(two.value(), "numeric");
    EXPECT_EQ(RatioType::toString(two), "Numeric (2.0)");
    // asString writes a numeric ratio as the bare number, so 1.0 gives "1.0" and not the readable
    // "Numeric (1.0)".
    EXPECT_EQ(asString(RatioType::numeric(1.0)), "1.0");
    EXPECT_EQ(asString(RatioType::numeric(0.125)), "0.125"); // unrounded
    EXPECT_EQ(RatioType::fill().readableName(), "Fill");
    EXPECT_EQ(RatioType::auto_().value(), "auto");
    EXPECT_EQ(asString(RatioType::compress()), "compress");

    const std::vector<RatioType> cases{RatioType::fill(), RatioType::compress(), RatioType::expand(),
                                       RatioType::auto_(), RatioType::numeric(0.0)};
    // allCases holds the four keywords in this order, followed by a single numeric sample that
    // carries 0.0.
    EXPECT_EQ(RatioType::allCases(), cases);
    const std::vector<std::string> names{"Fill", "Compress", "Expand", "Auto", "Numeric (0.0)"};
    EXPECT_EQ(RatioType::readableNames(), names);
}

// The keywords read in any letter case; other text must parse as a number. Exponent forms pass
// ("1e3" gives 1000.0), but "1e400" is refused, as are "", "numeric" and the readable form. Each
// refusal throws stringToEnumFailure naming the text and "Ratio".
TEST(GroupAttributeTypes, RatioReading) {
    struct Case {
        std::string text;
        std::optional<RatioType> expected;
    };
    const std::vector<Case> cases{
        {"fill", RatioType::fill()},
        {"FILL", RatioType::fill()},
        {"Fill", RatioType::fill()},
        {"Compress", RatioType::compress()},
        {"expand", RatioType::expand()},
        {"AUTO", RatioType::auto_()},
        {"1.5", RatioType::numeric(1.5)},
        {"-2", RatioType::numeric(-2.0)},
        {"numeric", std::nullopt},
        {"Numeric (2.0)", std::nullopt},
        {" fill", std::nullopt}, // not a keyword; the number reader refuses it
        {"1e3", RatioType::numeric(1000.0)},
        {"", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A present expectation must be the value read; an absent one must throw exactly the
        // ZError built from the same text.
        if (c.expected)
            EXPECT_EQ(fromString<RatioType>(c.text), *c.expected);
        else
            expectError([&] { (void)fromString<RatioType>(c.text); }, ZError::stringToEnumFailure(c.text, "Ratio"));
    }
}

// Equality compares the carried numbers, so 0.0 and -0.0 are equal and must hash alike, while
// numeric(0.0) still differs from the keyword cases.
TEST(GroupAttributeTypes, RatioEqualityAndHash) {
    EXPECT_EQ(RatioType::numeric(1.0), RatioType::numeric(1.0));
    EXPECT_NE(RatioType::numeric(1.0), RatioType::numeric(2.0));
    EXPECT_NE(RatioType::numeric(0.0), RatioType::fill());
    EXPECT_EQ(RatioType::numeric(0.0), RatioType::numeric(-0.0));
    const std::hash<RatioType> hash;
    EXPECT_EQ(hash(RatioType::numeric(0.0)), hash(RatioType::numeric(-0.0)));
    EXPECT_EQ(hash(RatioType::expand()), hash(RatioType::expand()));
}
