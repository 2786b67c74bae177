/*
 * Tests installing a DynamicNotation into a graph with addNotation and turning it into a registry
 * entry with toEntry. The tests cover how a base's types are overridden or extended, which faulty
 * specs fail and with what case and message, and how graph attribute names and values are
 * resolved, including the default diagram logic. They also check how quality checks, transforms
 * and icons are stored. Every install starts from a graph holding only the standard attribute
 * definitions, and graph-level results are read from the graph's own value table.
 */
#include "zgl/dynamic_notation.hpp"
#include "zgl/dynamic_notation_builder.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "notations/registry/notation_registry.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace zgraph;

namespace {

// The built-in IBIS entry, found by its registry key and dereferenced without a check.
const NotationEntry& ibis() {
    return *Notations::NotationRegistry::builtIn().entry("IBIS");
}

// A fresh graph with only the standard attribute definitions; each install starts from one so that
// cases do not share state.
ZGraph plain() {
    return ZGraph().defineStandardAttributes();
}



// Reads the graph's own table, giving nullopt for an id with no entry. This lets tests tell an
// unset attribute apart from one set to a default.
std::optional<std::string> ownGraphValue(const ZGraph& graph, const AttributeId& id) {
    const ValueTable table = graph.getGraphAttributes();
    const auto found = table.find(id);
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

// Artwork in a 24-unit view box; make's result is dereferenced, so every path passed here must be
// accepted.
IconArtwork art(const char* path) {
    return *IconArtwork::make("0 0 24 24", path);
}

// The notation extends IBIS and redeclares Question with a circle style. The graph ends up with
// exactly one more node type than IBIS alone, so only one of the two declared names adds a type.
TEST(DynamicNotation, ExtendingABaseOverridesItsTypesAndAddsNewOnes) {
    const DynamicNotation notation{
        .id = NotationId("Argument"),
        .nodeTypeSpecs = {{.name = "Question", .nodeStyle = "circle"}, {.name = "Claim", .nodeStyle = "bareText"}},
        .edgeTypeSpecs = {{.id = "answered_by", .from = "Claim", .to = "Claim", .rawAttrs = {{"penwidth", "3"}}},
                          {.id = "backs", .from = "Claim", .to = "Question"}},
        .baseEntry = ibis(),
        .baseZglName = "IBIS",
    };
    const ZGraph base = ibis().install(plain());
    const ZGraph graph = notation.addNotation(plain());
    EXPECT_EQ(graph.nodeTypes().size(), base.nodeTypes().size() + 1);
    EXPECT_EQ(graph.get(NodeTypeId("Question"), Attributes::Node::nodeStyle().asDefinition()), "circle");
    EXPECT_TRUE(graph.has(NodeTypeId("Claim")));
    const auto answeredBy = graph.get(EdgeTypeId("answered_by"));
    ASSERT_TRUE(answeredBy);
    // answered_by already exists in the base, so the type stays equal to the base's own, although
    // the spec names Claim as both ends. Only its attributes apply: penwidth "3" is stored
    // converted, as "3.0".
    EXPECT_EQ(*answeredBy, *base.get(EdgeTypeId("answered_by")));
    EXPECT_EQ(graph.get(EdgeTypeId("answered_by"), Attributes::Edge::penwidth().asDefinition()), "3.0");
    // backs is new and is created with the declared endpoints.
    EXPECT_EQ(*graph.get(EdgeTypeId("backs")), EdgeType(EdgeTypeId("backs"), NodeTypeId("Claim"), NodeTypeId("Question")));
    // The base's diagram logic stays.
    EXPECT_EQ(ownGraphValue(graph, Attributes::Group::diagramLogic().id),
              ownGraphValue(base, Attributes::Group::diagramLogic().id));
}

// One install that must fail: a label for the report, the notation, and the expected error case
// and description.
struct FailureCase {
    const char* label;
    DynamicNotation notation;
    ZError::Case error;
    std::string message;
};

TEST(DynamicNotation, InstallFailuresCarryTheirMessages) {
    // A type repeated in one notation fails as a duplicate. A new type needs its own style even
    // under a base. An edge end must name a known type. Graph attribute names must be known, and a
    // full id such as "graph.diagramLogic" is not taken as a name. Values must match exactly, so
    // an abbreviation, another letter case or a leading blank fails conversion.
    const std::vector<FailureCase> cases{
        {"type declared twice",
         {.id = NotationId("N"),
          .nodeTypeSpecs = {{.name = "Claim", .nodeStyle = "bareText"}, {.name = "Claim", .nodeStyle = "circle"}}},
         ZError::Case::nodeTypeAlreadyExists, "Node type already exists: Claim"},
        {"new type without style under a base",
         {.id = NotationId("N"), .nodeTypeSpecs = {{.name = "Claim"}}, .baseEntry = ibis()},
         ZError::Case::parsingError, "Parsing error: node type 'Claim' is missing required attribute 'nodeStyle'"},
        {"edge type from an unknown type",
         {.id = NotationId("N"), .edgeTypeSpecs = {{.id = "backs", .from = "Ghost", .to = "Claim"}}},
         ZError::Case::nodeTypeNotFound, "Node type not found: Ghost"},
        {"unknown graph attribute",
         {.id = NotationId("N"), .graphAttrs = {{"colour scheme", "dark"}}},
         ZError::Case::parsingError, "Parsing error: Unknown graph attribute 'colour scheme' in znotation 'N'"},
        {"whole id is no name",
         {.id = NotationId("N"), .graphAttrs = {{"graph.diagramLogic", "noLogic"}}},
         ZError::Case::parsingError, "Parsing error: Unknown graph attribute 'graph.diagramLogic' in znotation 'N'"},
        {"layout direction abbreviation",
         {.id = NotationId("N"), .graphAttrs = {{"layout", "LR"}}},
         ZError::Case::conversionError, "Conversion error: cannot convert 'LR' to 'LayoutDirection'"},
        {"layout direction in other letter case",
         {.id = NotationId("N"), .graphAttrs = {{"rankdir", "top to bottom"}}},
         ZError::Case::conversionError, "Conversion error: cannot convert 'top to bottom' to 'LayoutDirection'"},
        {"layout direction with a blank",
         {.id = NotationId("N"), .graphAttrs = {{"rankdir", " topToBottom"}}},
         ZError::Case::conversionError, "Conversion error: cannot convert ' topToBottom' to 'LayoutDirection'"},
        {"diagram logic in other letter case",
         {.id = NotationId("N"), .graphAttrs = {{"diagramLogic", "none"}}},
         ZError::Case::conversionError, "Conversion error: cannot convert 'none' to 'DiagramLogic'"},
    };
    // A case that throws nothing is reported by its label and the loop goes on to the next one.
    for (const auto& c : cases) {
        try {
            (void)c.notation.addNotation(plain());
            ADD_FAILURE() << c.label << ": no failure";
        } catch (const ZError& error) {
            EXPECT_EQ(error.case_(), c.error) << c.label;
            EXPECT_EQ(error.description(), c.message) << c.label;
        }
    }
}

// Attribute names match by value name, by display name or in another letter case ("DIAGRAMLOGIC"),
// and "rankdir" and "Layout" also reach the layout direction. Values are taken as a value name
// ("sufficientCause") or a display name ("Necessary Condition"). With nothing set, diagram logic
// is still stored as "None". For two pairs naming the same attribute the later one wins:
// rightToLeft, then topToBottom, gives "Top to Bottom".
TEST(DynamicNotation, GraphAttributesAndDefaultDiagramLogic) {
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> graphAttrs;
        std::string diagramLogic;
        std::string layoutDirection;
    } cases[] = {
        {"no attributes", {}, "None", "Top to Bottom"},
        {"value name", {{"diagramLogic", "sufficientCause"}}, "Sufficient Cause", "Top to Bottom"},
        {"display name", {{"Diagram Logic", "sufficientCause"}}, "Sufficient Cause", "Top to Bottom"},
        {"readable name", {{"DIAGRAMLOGIC", "Necessary Condition"}}, "Necessary Condition", "Top to Bottom"},
        {"rankdir", {{"rankdir", "leftToRight"}}, "None", "Left to Right"},
        {"layoutDirection", {{"layoutDirection", "Bottom to Top"}}, "None", "Bottom to Top"},
        {"later pair wins",
         {{"Layout", "rightToLeft"}, {"Layout Direction", "topToBottom"}},
         "None",
         "Top to Bottom"},
    };
    for (const auto& c : cases) {
        // Values are read back in display form, whichever form was written.
        const ZGraph graph = DynamicNotation{.id = NotationId("N"), .graphAttrs = c.graphAttrs}.addNotation(plain());
        EXPECT_EQ(ownGraphValue(graph, Attributes::Group::diagramLogic().id), c.diagramLogic) << c.label;
        EXPECT_EQ(graph.getGraphAttribute(Attributes::Group::layoutDirection().asDefinition()), c.layoutDirection)
            << c.label;
    }
}

// An attribute with no special handling keeps its value exactly as written: labelloc "t" is stored
// as "t".
TEST(DynamicNotation, OtherGraphAttributesAreStoredAsWritten) {
    const ZGraph graph =
        DynamicNotation{.id = NotationId("N"), .graphAttrs = {{"labelloc", "t"}}}.addNotation(plain());
    EXPECT_EQ(ownGraphValue(graph, Attributes::Group::labelocation().id), "t");
}

// Checks are stored in declaration order, joined by ";". A check without arguments is written by
// name alone; one with arguments is written as name(arguments joined by ", "). Transforms are
// joined the same way. For an icon name given twice, the later artwork wins.
TEST(DynamicNotation, QualityChecksTransformsAndIcons) {
    const DynamicNotation notation{
        .id = NotationId("N"),
        .icons = {{.name = "star", .artwork = art("M1 1h2v2z")}, {.name = "star", .artwork = art("M2 2h4v4z")}},
        .qualityCheckSpecs = {QualityCheckSpec::parse("treeStructure()"),
                              QualityCheckSpec::parse("nodeCountRange(Claim, 1, 5)")},
        .transformNames = {"mergeRelations", "identity"},
    };
    const ZGraph graph = notation.addNotation(plain());
    EXPECT_EQ(ownGraphValue(graph, Attributes::Group::qualityChecks().id), "treeStructure;nodeCountRange(Claim, 1, 5)");
    EXPECT_EQ(ownGraphValue(graph, Attributes::Group::transforms().id), "mergeRelations;identity");
    EXPECT_EQ(graph.artwork("star"), art("M2 2h4v4z"));

    // With no checks or transforms, those attributes are not set at all rather than stored empty.
    const ZGraph bare = DynamicNotation{.id = NotationId("N")}.addNotation(plain());
    EXPECT_EQ(ownGraphValue(bare, Attributes::Group::qualityChecks().id), std::nullopt);
    EXPECT_EQ(ownGraphValue(bare, Attributes::Group::transforms().id), std::nullopt);
}

// The notation goes out of scope before the entry is used, yet the entry still installs Claim, so
// it holds what it needs by itself. Its base id comes from the base entry's id ("Ibis"), not from
// the written name.
TEST(DynamicNotation, EntryInstallsACopyOfTheNotation) {
    NotationEntry entry;
    {
        const DynamicNotation notation{.id = NotationId("Argument"),
                                       .nodeTypeSpecs = {{.name = "Claim", .nodeStyle = "bareText"}},
                                       .baseEntry = ibis(),
                                       .baseZglName = "IBIS"};
        entry = notation.toEntry();
    }
    EXPECT_EQ(entry.id, NotationId("Argument"));
    EXPECT_EQ(entry.notation, Notation(NotationId("Argument")));
    EXPECT_EQ(entry.baseId, ibis().id);
    EXPECT_EQ(entry.baseId, NotationId("Ibis"));
    EXPECT_TRUE(entry.isDynamic);
    EXPECT_FALSE(entry.step);
    EXPECT_EQ(entry.diagramLogic, DiagramLogic::noLogic);
    EXPECT_TRUE(entry.nodeTypeDefinitions.empty());
    const ZGraph once = entry.install(plain());
    EXPECT_TRUE(once.has(NodeTypeId("Claim")));
    // Installing twice into fresh graphs gives equal results, so installing leaves the entry
    // unchanged.
    EXPECT_EQ(entry.install(plain()), once);

    // Without a base entry the id of the base stays empty.
    EXPECT_EQ(DynamicNotation{.id = NotationId("Alone")}.toEntry().baseId, std::nullopt);
}

} // namespace
