/*
 * Checks the DiagramLogic attribute type. At compile time it checks which attribute concepts the
 * type meets and that its three cases come in order. At run time it checks each case's texts, and
 * that parsing accepts only the exact display name or value name and throws a conversion error for
 * anything else.
 */
#include "foundation/attribute_type.hpp"
#include "foundation/diagram_logic.hpp"
#include "foundation/zerror.hpp"

#include <gtest/gtest.h>

using namespace zgraph;

// DiagramLogic has readable names yet is not an enum attribute type, so a change to either trait
// fails the build here.
static_assert(AttributeType<DiagramLogic> && HasReadableNames<DiagramLogic> &&
              !EnumAttributeType<DiagramLogic>);
static_assert(allCases<DiagramLogic>() == std::array{DiagramLogic::noLogic, DiagramLogic::sufficientCause,
                                                     DiagramLogic::necessaryCondition});

TEST(DiagramLogic, Texts) {
    // For each case: the display name, the value name, and the relationship, connection and
    // tool-tip texts.
    struct Case {
        DiagramLogic logic;
        const char* name;
        const char* value;
        const char* relationship;
        const char* connection;
        const char* toolTip;
    } cases[] = {
        {DiagramLogic::noLogic, "None", "noLogic", "points at", "connection",
         "Don't use any particular logic"},
        {DiagramLogic::sufficientCause, "Sufficient Cause", "sufficientCause", "sufficient causes",
         "sufficient cause",
         "'Sufficient Cause' logic means that each predecessor is enough (=sufficient) to achieve the "
         "successor. "
         "So, if any predecessor is valid then the successors are valid, too."},
        {DiagramLogic::necessaryCondition, "Necessary Condition", "necessaryCondition", "is necessary for",
         "necessary condition",
         "'Necessary Condition' logic means that each predecessor is needed to achieve the successor but not "
         "necessarily sufficient. So, only if all predecessors are valid is the successor also valid."},
    };
    EXPECT_EQ(typeName<DiagramLogic>(), "DiagramLogic");
    for (const auto& c : cases) {
        EXPECT_EQ(readableName(c.logic), c.name);
        // alias, asString and toString all return the display name, not the value name.
        EXPECT_EQ(alias(c.logic), c.name);
        EXPECT_EQ(zgraph::asString(c.logic), c.name);
        EXPECT_EQ(toString(c.logic), c.name);
        EXPECT_EQ(value(c.logic), c.value);
        EXPECT_EQ(toolTip(c.logic), c.toolTip);
        EXPECT_EQ(relationshipName(c.logic), c.relationship);
        EXPECT_EQ(connectionName(c.logic), c.connection);
        // Parsing accepts both the display name and the value name of a case.
        EXPECT_EQ(zgraph::fromString<DiagramLogic>(c.name), c.logic);
        EXPECT_EQ(zgraph::fromString<DiagramLogic>(c.value), c.logic);
    }
}

TEST(DiagramLogic, ParsingIsExact) {
    // The rejected inputs are other capitalisations, padding spaces, lower-case display names, the
    // relationship and connection texts, and the empty text.
    for (const char* bad : {"none", "NONE", " None", "None ", "sufficient cause", "necessary condition",
                            "connection", "points at", ""}) {
        try {
            (void)zgraph::fromString<DiagramLogic>(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ZError& e) {
            // Each rejection throws ZError with the case conversionError, and a description that
            // quotes the input and the type name.
            EXPECT_EQ(e.case_(), ZError::Case::conversionError);
            EXPECT_EQ(e.description(),
                      std::string("Conversion error: cannot convert '") + bad + "' to 'DiagramLogic'");
        }
    }
}
