/*
 * Tests the declared-types operations that turn a type's declared name, node style and raw
 * attribute pairs into values stored on node and edge types of a ZGraph. Each operation takes a
 * graph by value and returns the changed graph, so every case starts from a fresh fixture and
 * reads back only what the type itself now stores. Failing input is checked through the ZError it
 * throws, by its case and its full description text. Bound parsing is also tested on its own
 * through boundValue.
 */
#include "zgl/declared_types.hpp"

#include "foundation/icon.hpp"
#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace zgraph;
using namespace zgraph::DeclaredTypes;

namespace {

// Node types Question and Answer, edge type supports from Question to Answer, no own values.
ZGraph fixture() {
    // Built anew on each call, so cases never see each other's changes; the types start with no
    // values of their own.
    return ZGraph()
        .defineStandardAttributes()
        .addNodeType("Question")
        .addNodeType("Answer")
        .addEdgeType("supports", "Question", "Answer");
}

// Reads the type's own value table and yields the value for id, or nullopt when the type stores
// none. An empty string is a stored value and stays distinct from nullopt, as the edge style
// "empty" case relies on.
template <typename Type> std::optional<std::string> own(const ZGraph& graph, const Type& type, const AttributeId& id) {
    const ValueTable table = graph.getAllAttributes(type);
    const auto found = table.find(id);
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> ownOfNodeType(const ZGraph& graph, const char* type, const AttributeId& id) {
    return own(graph, NodeTypeId(type), id);
}

// Ids read once from the standard attribute descriptors and compared against the keys of the
// tables own returns.
const AttributeId nodeStyleId = Attributes::Node::nodeStyle().id;
const AttributeId backgroundId = Attributes::Node::backgroundColor().id;
const AttributeId iconId = Attributes::Node::iconInfo().id;
const AttributeId categoryId = Attributes::Node::category().id;
const AttributeId fontsizeId = Attributes::Node::fontsize().id;
const AttributeId totalOutMaxId = Attributes::Node::totalOutMax().id;

// label only names the case in failure output; stored is nullopt when the attribute must be absent
// from the type's own values.
struct NewTypeCase {
    const char* label;
    NodeTypeSpec spec;
    AttributeId attribute;
    std::optional<std::string> stored;
};

// From the cases: the older style name roundedBox is stored as simpleRoundedBox, the category
// defaults to the type name but bareText gets none, and a missing or unreadable colour gives grey.
// The font size is written with at least one decimal and rounded to two ("12.345" becomes
// "12.35"); an unreadable or 400-digit size is left unset instead of failing. A bound key matches
// in any case and "+3" is stored as "3".
TEST(DeclaredTypes, RegisterNewNodeTypeStoresWhatItsStyleShows) {
    const std::vector<NewTypeCase> cases{
        {"style", {.name = "Claim", .nodeStyle = "withCategory"}, nodeStyleId, "withCategory"},
        {"older style name", {.name = "Claim", .nodeStyle = "roundedBox"}, nodeStyleId, "simpleRoundedBox"},
        {"category defaults to name", {.name = "Claim", .nodeStyle = "withCategory"}, categoryId, "Claim"},
        {"declared category",
         {.name = "Claim", .nodeStyle = "withCategoryAndIcon", .rawAttrs = {{"category", "Argument"}}},
         categoryId,
         "Argument"},
        {"no category for bareText",
         {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"category", "Argument"}}},
         categoryId,
         std::nullopt},
        {"grey without colour", {.name = "Claim", .nodeStyle = "bareText"}, backgroundId, "#888888ff"},
        {"colour key in any case",
         {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"COLOR", "#00ff00"}}},
         backgroundId,
         "#00ff00ff"},
        {"colour keyword", {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"color", "red"}}}, backgroundId,
         "#ff0000ff"},
        {"unreadable colour gives grey",
         {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"color", "reddish"}}},
         backgroundId,
         "#888888ff"},
        {"no icon for bareText", {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"icon", "star"}}}, iconId,
         std::nullopt},
        {"font size", {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"fontsize", "14"}}}, fontsizeId, "14.0"},
        {"font size rounded", {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"fontsize", "12.345"}}},
         fontsizeId, "12.35"},
        {"unreadable font size ignored",
         {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"fontsize", "big"}}},
         fontsizeId,
         std::nullopt},
        {"endless font size ignored",
         {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"fontsize", std::string(400, '9')}}},
         fontsizeId,
         std::nullopt},
        {"bound", {.name = "Claim", .nodeStyle = "bareText", .rawAttrs = {{"TOTALOUTMAX", "+3"}}}, totalOutMaxId, "3"},
    };
    // A new fixture per case, so the one attribute checked can only come from that case's spec.
    for (const auto& c : cases) {
        const ZGraph graph = registerNewNodeType(c.spec, NodeTypeId(c.spec.name), fixture());
        EXPECT_TRUE(graph.has(NodeTypeId(c.spec.name))) << c.label;
        EXPECT_EQ(ownOfNodeType(graph, c.spec.name.c_str(), c.attribute), c.stored) << c.label;
    }
}

// With no declared icon, each of the three icon styles gets the same default icon; only iconOnly
// gets a black icon colour, the other two get white.
TEST(DeclaredTypes, NewIconTypesGetTheFactoryIconWithTheStylesIconColour) {
    const struct {
        const char* style;
        const char* iconColor;
    } cases[] = {{"iconOnly", "#000000ff"}, {"iconWithText", "#ffffffff"}, {"withCategoryAndIcon", "#ffffffff"}};
    for (const auto& c : cases) {
        const ZGraph graph = registerNewNodeType({.name = "Claim", .nodeStyle = c.style}, NodeTypeId("Claim"), fixture());
        const auto stored = ownOfNodeType(graph, "Claim", iconId);
        ASSERT_TRUE(stored) << c.style;
        // The icon is stored as text and parsed back; hexString(true) includes the alpha byte, so
        // black reads "#000000ff".
        const IconInfo icon = IconInfo::fromString(*stored);
        EXPECT_EQ(icon.iconName, "questionmark.circle.fill") << c.style;
        EXPECT_EQ(icon.iconColor.hexString(true), c.iconColor) << c.style;
    }
}

// operation takes the graph by value so each case is handed its own fixture and may move it on.
struct FailureCase {
    const char* label;
    std::function<ZGraph(ZGraph)> operation;
    ZError::Case error;
    std::string message;
};

// Bound messages use an em dash (U+2014) before "expected a whole number", so the expected text is
// built with it.
TEST(DeclaredTypes, FailuresCarryTheirMessages) {
    const std::string emDash = "\u2014";
    const std::vector<FailureCase> cases{
        {"missing node style",
         [](ZGraph g) { return registerNewNodeType({.name = "Claim"}, NodeTypeId("Claim"), std::move(g)); },
         ZError::Case::parsingError, "Parsing error: node type 'Claim' is missing required attribute 'nodeStyle'"},
        {"type exists",
         [](ZGraph g) {
             // Question is already in the fixture, so registering it again fails with
             // nodeTypeAlreadyExists.
             return registerNewNodeType({.name = "Question", .nodeStyle = "bareText"}, NodeTypeId("Question"),
                                        std::move(g));
         },
         ZError::Case::nodeTypeAlreadyExists, "Node type already exists: Question"},
        {"unknown style",
         [](ZGraph g) {
             return registerNewNodeType({.name = "Claim", .nodeStyle = "fancy"}, NodeTypeId("Claim"), std::move(g));
         },
         ZError::Case::conversionError, "Conversion error: cannot convert 'fancy' to 'NodeStyle'"},
        {"unknown style in override",
         [](ZGraph g) {
             // Style names match exactly: "Circle" fails here the same way "fancy" does on
             // registration.
             return applyNodeTypeOverrides({.name = "Question", .nodeStyle = "Circle"}, NodeTypeId("Question"),
                                           std::move(g));
         },
         ZError::Case::conversionError, "Conversion error: cannot convert 'Circle' to 'NodeStyle'"},
        {"node bound",
         [](ZGraph g) {
             return applyNodeTypeOverrides({.name = "Question", .rawAttrs = {{"totalInMin", "three"}}},
                                           NodeTypeId("Question"), std::move(g));
         },
         ZError::Case::parsingError,
         "Parsing error: Invalid totalInMin value 'three' for 'Question' " + emDash + " expected a whole number"},
        {"edge style",
         [](ZGraph g) {
             // "Dashed" is rejected while the lowercase "dashed" is stored in the edge options
             // test, so edge style values match by case.
             return applyEdgeTypeAttributes({.id = "supports", .rawAttrs = {{"style", "Dashed"}}},
                                            EdgeTypeId("supports"), std::move(g));
         },
         ZError::Case::conversionError, "Conversion error: cannot convert 'Dashed' to 'StyleType'"},
        {"edge colour",
         [](ZGraph g) {
             return applyEdgeTypeAttributes({.id = "supports", .rawAttrs = {{"color", "reddish"}}},
                                            EdgeTypeId("supports"), std::move(g));
         },
         ZError::Case::invalidHexString, "Invalid hex string: reddish"},
        {"pen width",
         [](ZGraph g) {
             return applyEdgeTypeAttributes({.id = "supports", .rawAttrs = {{"penwidth", "wide"}}},
                                            EdgeTypeId("supports"), std::move(g));
         },
         ZError::Case::parsingError, "Parsing error: Invalid penwidth value 'wide' for edge type 'supports'"},
        {"endless pen width",
         [](ZGraph g) {
             // Unlike the 400-digit font size on registration, which is ignored, an endless pen
             // width fails and the message quotes all 400 digits.
             return applyEdgeTypeAttributes({.id = "supports", .rawAttrs = {{"penwidth", std::string(400, '9')}}},
                                            EdgeTypeId("supports"), std::move(g));
         },
         ZError::Case::parsingError,
         "Parsing error: Invalid penwidth value '" + std::string(400, '9') + "' for edge type 'supports'"},
        {"edge bound",
         [](ZGraph g) {
             return applyEdgeTypeAttributes({.id = "supports", .rawAttrs = {{"SamePairMax", "1.5"}}},
                                            EdgeTypeId("supports"), std::move(g));
         },
         ZError::Case::parsingError,
         "Parsing error: Invalid SamePairMax value '1.5' for 'supports' " + emDash + " expected a whole number"},
        {"first bad entry in the source",
         [](ZGraph g) {
             // Three bad entries, and the error reported is the penwidth one that comes first in
             // the declared order.
             return applyEdgeTypeAttributes(
                 {.id = "supports", .rawAttrs = {{"penwidth", "wide"}, {"color", "reddish"}, {"style", "x"}}},
                 EdgeTypeId("supports"), std::move(g));
         },
         ZError::Case::parsingError, "Parsing error: Invalid penwidth value 'wide' for edge type 'supports'"},
    };
    // Returning normally is a failure; an exception other than ZError escapes the catch and fails
    // the test as well.
    for (const auto& c : cases) {
        try {
            (void)c.operation(fixture());
            ADD_FAILURE() << c.label << ": no failure";
        } catch (const ZError& error) {
            EXPECT_EQ(error.case_(), c.error) << c.label;
            EXPECT_EQ(error.description(), c.message) << c.label;
        }
    }
}

// The fixture graph is copied into the call, so after the throw the original still lacks Claim.
TEST(DeclaredTypes, NewTypeWithoutStyleAddsNothing) {
    const ZGraph graph = fixture();
    EXPECT_THROW((void)registerNewNodeType({.name = "Claim"}, NodeTypeId("Claim"), graph), ZError);
    EXPECT_FALSE(graph.has(NodeTypeId("Claim")));
}

// A bound is an optional sign then only digits, leading zeros allowed ("007" is 7). Decimals,
// blanks, separators, a lone sign, empty text and anything above INT64_MAX fail;
// 9223372036854775808 is INT64_MAX plus one.
TEST(DeclaredTypes, BoundsAcceptOnlyWholeNumbers) {
    const struct {
        std::string text;
        std::optional<std::int64_t> value;
    } cases[] = {{"3", 3},         {"+3", 3},          {"007", 7},     {"-1", -1},
                 {"3.0", {}},      {"three", {}},      {"", {}},       {" 3", {}},
                 {"3 ", {}},       {"1,000", {}},      {"+", {}},      {"9223372036854775807", INT64_MAX},
                 {"9223372036854775808", {}},          {std::string(300, '9'), {}}};
    for (const auto& c : cases) {
        if (c.value) {
            EXPECT_EQ(boundValue(c.text, "totalOutMax", "Claim"), *c.value) << c.text;
            continue;
        }
        try {
            (void)boundValue(c.text, "totalOutMax", "Claim");
            ADD_FAILURE() << "'" << c.text << "' read";
        } catch (const ZError& error) {
            // Every rejected text is quoted back as given, together with the bound key and the
            // type name.
            EXPECT_EQ(error.description(), "Parsing error: Invalid totalOutMax value '" + c.text +
                                               "' for 'Claim' \u2014 expected a whole number");
        }
    }
}

// Overrides write only the attributes they declare; a style-dependent default is applied only when
// its attribute is declared.
TEST(DeclaredTypes, OverridesChangeOnlyWhatIsDeclared) {
    ZGraph graph = registerNewNodeType(
        {.name = "Claim", .nodeStyle = "iconOnly", .rawAttrs = {{"icon", "star"}, {"iconColor", "#ff0000"}}},
        NodeTypeId("Claim"), fixture());
    // Kept to show that the next override, which declares only an icon colour, leaves the stored
    // icon unchanged.
    const auto icon = ownOfNodeType(graph, "Claim", iconId);

    // An icon colour without an icon leaves the icon setting alone.
    graph = applyNodeTypeOverrides({.name = "Claim", .rawAttrs = {{"iconColor", "#00ff00"}, {"category", "Why"}}},
                                   NodeTypeId("Claim"), std::move(graph));
    EXPECT_EQ(ownOfNodeType(graph, "Claim", iconId), icon);
    EXPECT_EQ(ownOfNodeType(graph, "Claim", categoryId), "Why");
    // Still the grey from registration, since neither override here declared a colour.
    EXPECT_EQ(ownOfNodeType(graph, "Claim", backgroundId), "#888888ff");

    // A declared icon of an iconOnly type defaults to a black icon colour.
    graph = applyNodeTypeOverrides({.name = "Claim", .rawAttrs = {{"icon", "bolt"}, {"backgroundColor", "teal"}}},
                                   NodeTypeId("Claim"), std::move(graph));
    // A declared icon without an icon colour on an iconOnly type is stored with a black colour,
    // not the red declared at registration.
    const IconInfo bolt = IconInfo::fromString(*ownOfNodeType(graph, "Claim", iconId));
    EXPECT_EQ(bolt.iconName, "bolt");
    EXPECT_EQ(bolt.iconColor.hexString(true), "#000000ff");
    // The colour keyword teal is converted to its hex form with full alpha.
    EXPECT_EQ(ownOfNodeType(graph, "Claim", backgroundId), "#008080ff");
    // The style is kept because this override declared none.
    EXPECT_EQ(ownOfNodeType(graph, "Claim", nodeStyleId), "iconOnly");

    // The style declared in the same override decides the icon colour.
    graph = applyNodeTypeOverrides({.name = "Question", .nodeStyle = "iconWithText", .rawAttrs = {{"icon", "bolt"}}},
                                   NodeTypeId("Question"), std::move(graph));
    // Question had no style before, so the style given in the same override (iconWithText) picks
    // white.
    EXPECT_EQ(IconInfo::fromString(*ownOfNodeType(graph, "Question", iconId)).iconColor.hexString(true), "#ffffffff");
    // Declaring a style in an override adds no background or category, unlike registering a new
    // type.
    EXPECT_EQ(ownOfNodeType(graph, "Question", backgroundId), std::nullopt);
    EXPECT_EQ(ownOfNodeType(graph, "Question", categoryId), std::nullopt);
}

// Edge option keys match by case ("ArrowHead" stores nothing) while bound keys match in any case
// ("PERTARGETMIN"). "empty" and "" both store an empty style, colours become hex with alpha, pen
// widths are formatted like font sizes, and constraint stores "true" only for a case-insensitive
// "true", "yes" giving "false". A node key such as nodeStyle is ignored on an edge type.
TEST(DeclaredTypes, EdgeOptionsAreStoredInTheirTextForm) {
    const struct {
        const char* key;
        std::string value;
        AttributeId attribute;
        std::optional<std::string> stored;
    } cases[] = {
        {"arrowHead", "vee", Attributes::Edge::arrowHead().id, "vee"},
        {"ArrowHead", "vee", Attributes::Edge::arrowHead().id, std::nullopt},
        {"arrowTail", "dot", Attributes::Edge::arrowTail().id, "dot"},
        {"dir", "back", Attributes::Edge::dir().id, "back"},
        {"headLabel", "1..n", Attributes::Edge::headLabel().id, "1..n"},
        {"tailLabel", "0", Attributes::Edge::tailLabel().id, "0"},
        {"len", "2", Attributes::Edge::len().id, "2"},
        {"labelangle", "-25", Attributes::Edge::labelangle().id, "-25"},
        {"labeldistance", "1.5", Attributes::Edge::labeldistance().id, "1.5"},
        {"style", "dashed", Attributes::Edge::style().id, "dashed"},
        {"style", "empty", Attributes::Edge::style().id, ""},
        {"style", "", Attributes::Edge::style().id, ""},
        {"color", "red", Attributes::Edge::color().id, "#ff0000ff"},
        {"color", "#00ff00", Attributes::Edge::color().id, "#00ff00ff"},
        {"penwidth", "2", Attributes::Edge::penwidth().id, "2.0"},
        {"penwidth", "1.256", Attributes::Edge::penwidth().id, "1.26"},
        {"constraint", "TRUE", Attributes::Edge::constraint().id, "true"},
        {"constraint", "yes", Attributes::Edge::constraint().id, "false"},
        {"perSourceMax", "1", Attributes::Edge::perSourceMax().id, "1"},
        {"PERTARGETMIN", "007", Attributes::Edge::perTargetMin().id, "7"},
        {"nodeStyle", "circle", Attributes::Node::nodeStyle().id, std::nullopt},
    };
    for (const auto& c : cases) {
        const ZGraph graph = applyEdgeTypeAttributes({.id = "supports", .rawAttrs = {{c.key, c.value}}},
                                                     EdgeTypeId("supports"), fixture());
        // own is used with EdgeTypeId here, so edge options are read from the type's own value
        // table.
        EXPECT_EQ(own(graph, EdgeTypeId("supports"), c.attribute), c.stored) << c.key << " " << c.value;
    }
}

// Only bound keys are stored, in any case and with negative values kept; a non-bound key such as
// width is ignored.
TEST(DeclaredTypes, NodeBoundsAreStoredOnTheType) {
    const ZGraph graph = applyMultiplicity({{"totalOutMax", "3"}, {"totalinmin", "-1"}, {"width", "9"}},
                                           NodeTypeId("Question"), fixture());
    EXPECT_EQ(ownOfNodeType(graph, "Question", totalOutMaxId), "3");
    EXPECT_EQ(ownOfNodeType(graph, "Question", Attributes::Node::totalInMin().id), "-1");
    EXPECT_EQ(ownOfNodeType(graph, "Question", Attributes::Node::width().id), std::nullopt);
}

} // namespace
