/*
 * Checks the text forms of the edge style type and of severity findings, which are used as
 * attribute values. Reading a style accepts the empty string and the case names exactly as
 * written. Any other spelling throws a conversion error, while the raw-value lookup returns
 * nothing. Finding lists are written and read back in a bracketed "{severity|message}" form.
 */
#include "foundation/quality.hpp"
#include "model/edge_style_type.hpp"

#include <gtest/gtest.h>

using namespace zgraph;
using Attributes::Edge::StyleType;

TEST(EdgeStyleType, TextFormsAndReading) {
    EXPECT_EQ(typeName<StyleType>(), "StyleType");
    EXPECT_EQ(asString(StyleType::empty), "");
    EXPECT_EQ(asString(StyleType::solid), "solid");
    // Both "" and "empty" read as the empty style, even though the empty style is written as "".
    EXPECT_EQ(fromString<StyleType>(""), StyleType::empty);
    EXPECT_EQ(fromString<StyleType>("solid"), StyleType::solid);
    EXPECT_EQ(fromString<StyleType>("empty"), StyleType::empty);
    // Reading is case sensitive: "Solid" throws a conversion error, which is checked and then
    // rethrown so that EXPECT_THROW sees it.
    EXPECT_THROW(
        {
            try {
                (void)fromString<StyleType>("Solid");
            } catch (const ZError& e) {
                EXPECT_EQ(e, ZError::conversionError("Solid", "StyleType"));
                throw;
            }
        },
        ZError);
    // The raw-value lookup does not accept "" for the empty style, unlike `fromString`.
    EXPECT_FALSE(Attributes::Edge::styleTypeFromRawValue("").has_value());
    EXPECT_EQ(Attributes::Edge::styleTypeFromRawValue("empty"), StyleType::empty);
    EXPECT_FALSE(Attributes::Edge::styleTypeFromRawValue("Dashed").has_value());
    auto cases = allCases<StyleType>();
    ASSERT_EQ(cases.size(), 8u);
    EXPECT_EQ(cases[7], StyleType::radial);
    EXPECT_EQ(readableName(StyleType::tapered), "tapered");
}

TEST(FindingsAsAttributeValues, SeverityAndMessages) {
    EXPECT_EQ(typeName<Severity>(), "Severity");
    EXPECT_EQ(asString(Severity::warning), "warning");
    EXPECT_EQ(fromString<Severity>("info"), Severity::info);
    EXPECT_THROW((void)fromString<Severity>("Info"), ZError);
    using Findings = std::vector<MessageWithSeverity>;
    EXPECT_EQ(typeName<Findings>(), "[MessageWithSeverity]");
    Findings list{MessageWithSeverity("Too long", Severity::warning, QualityTarget::graph())};
    // Each finding is written as {severity|message}, and the list is wrapped in brackets; reading
    // that text gives back an equal list.
    EXPECT_EQ(asString(list), "[{warning|Too long}]");
    EXPECT_EQ(fromString<Findings>("[{warning|Too long}]"), list);
}
