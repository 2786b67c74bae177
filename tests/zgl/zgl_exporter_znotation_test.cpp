// The notation block written ahead of a document whose notation is no registry key.
#include "zgl/zgl_exporter.hpp"

#include "foundation/icon.hpp"
#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/group_attribute_types.hpp"
#include "model/zgraph.hpp"
#include "notations/registry/notation_registry.hpp"
#include "style/node_style.hpp"
#include "zgl/lexer.hpp"
#include "zgl/writer_documents.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace zgraph;
using Notations::NotationRegistry;

namespace {

// The notation name here is no registry key, and only the standard definitions are present, so the
// exporter writes a znotation block ahead of the document.
ZGraph own(const std::string& notation = "Mine") {
    return ZGraph()
        .defineStandardAttributes()
        .setGraphAttribute(Attributes::Group::Id().attribute("g"))
        .setGraphAttribute(Attributes::Group::notation().attribute(notation));
}

// The base's types are installed onto own(), then the notation is set to "Mine" and the base is
// recorded as extendsNotation, which the block names after "extends" when the base is a registry
// key.
ZGraph extending(const std::string& base) {
    return NotationRegistry::builtIn()
        .entry(base)
        ->install(own())
        .setGraphAttribute(Attributes::Group::notation().attribute("Mine"))
        .setGraphAttribute(Attributes::Group::extendsNotation().attribute(base));
}

// Writes only the block for the notation "Mine", without the document after it.
std::string block(const ZGraph& graph) { return ZGLExporter::reconstructZNotation(graph, "Mine"); }

void expectLexesClean(const std::string& document) {
    Lexer lexer(document);
    for (const Token& token : lexer.scanTokens())
        EXPECT_NE(token.type, TokenType::unknown) << document;
}

IconInfo icon(const char* name, ZColor colour) {
    return IconInfo{.iconPosition = IconPosition::left, .iconName = name, .iconColor = colour, .iconSize = 24};
}

TEST(ZGLExporterZNotationTest, WritesTheBlockAheadOfTheDocument) {
    const std::string document = ZGLExporter().export_(own());
    EXPECT_EQ(document, "znotation Mine {\n}\n\nzgraph g: Mine \"\" {\n}\n");
    // "Ibis" differs from the key "IBIS" only in case and still gets a block of its own, so the
    // lookup by key is case-sensitive.
    const std::string ibisCased = ZGLExporter().export_(own("Ibis"));
    EXPECT_EQ(ibisCased, "znotation Ibis {\n}\n\nzgraph g: Ibis \"\" {\n}\n");
}

TEST(ZGLExporterZNotationTest, AgainstARegisteredBaseWritesOnlyDifferences) {
    // Against an unchanged base, the body is empty. In the changed case, only Question's new font
    // size is written, as the whole number 30, while the new type Idea is written in full; an
    // empty line opens a body that has content.
    EXPECT_EQ(block(extending("IBIS")), "znotation Mine extends IBIS {\n}\n");
    const ZGraph changed = extending("IBIS")
                               .set(NodeTypeId("Question"), Attributes::Node::fontsize().attribute(30.0))
                               .addNodeType("Idea");
    EXPECT_EQ(block(changed), "znotation Mine extends IBIS {\n"
                              "\n"
                              "\tnode type: Question [fontsize: 30]\n"
                              "\tnode type: Idea [nodeStyle: bareText, backgroundColor: \"#ffffff\"]\n"
                              "}\n");
}

TEST(ZGLExporterZNotationTest, AnUnknownBaseWritesNoExtendsAndTheTypesInFull) {
    const ZGraph graph = own().setGraphAttribute(Attributes::Group::extendsNotation().attribute("Nope")).addNodeType("Idea")
                             .addEdgeType("leads_to", "Idea", "Idea");
    // The unknown base "Nope" gives no extends clause, so every type is written in full. An edge
    // type line separates "from:" and "to:" with two blanks.
    EXPECT_EQ(block(graph), "znotation Mine {\n"
                            "\n"
                            "\tnode type: Idea [nodeStyle: bareText, backgroundColor: \"#ffffff\"]\n"
                            "\n"
                            "\tedge type: leads_to  from: Idea  to: Idea\n"
                            "}\n");
}

TEST(ZGLExporterZNotationTest, WritesNodeTypeValuesInFormsThatReadBack) {
    struct Case {
        const char* what;
        ZGraph graph;
        const char* line;
    };
    // The settings are folded onto the new type Idea left to right, so a later setting overrides
    // an earlier one of the same key.
    const auto idea = [](auto... settings) {
        ZGraph graph = own().addNodeType("Idea");
        ((graph = std::move(graph).set(NodeTypeId("Idea"), settings)), ...);
        return graph;
    };
    const Case cases[] = {
        {"icon only, black icon",
         idea(Attributes::Node::nodeStyle().attribute(NodeStyle::iconOnly),
              Attributes::Node::iconInfo().attribute(icon("bulb", ZColor::black()))),
         "node type: Idea [nodeStyle: iconOnly, backgroundColor: \"#ffffff\", icon: \"bulb\"]"},
        {"icon with text, black icon",
         idea(Attributes::Node::nodeStyle().attribute(NodeStyle::iconWithText),
              Attributes::Node::iconInfo().attribute(icon("bulb", ZColor::black()))),
         "node type: Idea [nodeStyle: iconWithText, backgroundColor: \"#ffffff\", icon: \"bulb\", iconColor: \"#000000\"]"},
        {"bare text ignores icon and category",
         idea(Attributes::Node::nodeStyle().attribute(NodeStyle::bareText),
              Attributes::Node::iconInfo().attribute(icon("bulb", ZColor::black())),
              Attributes::Node::category().attribute("Goal")),
         "node type: Idea [nodeStyle: bareText, backgroundColor: \"#ffffff\"]"},
        {"category escaped",
         idea(Attributes::Node::nodeStyle().attribute(NodeStyle::withCategory),
              Attributes::Node::category().attribute("a \"b\"")),
         "node type: Idea [nodeStyle: withCategory, backgroundColor: \"#ffffff\", category: \"a \\\"b\\\"\"]"},
        {"translucent colour keeps its alpha, font size truncated",
         idea(Attributes::Node::backgroundColor().attribute(ZColor(1, 0, 0, 0.5)),
              Attributes::Node::fontsize().attribute(12.7)),
         "node type: Idea [nodeStyle: bareText, backgroundColor: \"#ff00007f\", fontsize: 12]"},
        {"default font size not written", idea(Attributes::Node::fontsize().attribute(11.0)),
         "node type: Idea [nodeStyle: bareText, backgroundColor: \"#ffffff\"]"},
    };
    // In these cases, a black icon's colour is written under iconWithText but not under iconOnly,
    // and bareText drops both icon and category. Colours take six hex digits when opaque and eight
    // otherwise; an alpha of 0.5 gives 7f, that is 127. A font size of 12.7 is truncated to 12,
    // and the default 11 is not written.
    for (const Case& c : cases) {
        const std::string written = block(c.graph);
        EXPECT_EQ(written, std::string("znotation Mine {\n\n\t") + c.line + "\n}\n") << c.what;
        expectLexesClean(written);
    }
}

TEST(ZGLExporterZNotationTest, WritesEdgeTypeValuesThatDifferAndLeavesOutUnchangedBaseTypes) {
    const ZGraph fresh = own()
                             .addNodeType("Idea")
                             .addEdgeType("leads_to", "Idea", "Idea")
                             .set(EdgeTypeId("leads_to"), Attributes::Edge::penwidth().attribute(2.0))
                             .set(EdgeTypeId("leads_to"), Attributes::Edge::color().attribute(ZColor::red()))
                             .set(EdgeTypeId("leads_to"), Attributes::Edge::headLabel().attribute("a b"))
                             .set(EdgeTypeId("leads_to"), Attributes::Edge::perSourceMax().attribute(std::int64_t{1}));
    // The keys come out in a fixed order (color, penwidth, headLabel, perSourceMax) although
    // penwidth was set first. The colour has six hex digits, the pen width one decimal, and
    // perSourceMax is a bare integer.
    EXPECT_EQ(block(fresh), "znotation Mine {\n"
                            "\n"
                            "\tnode type: Idea [nodeStyle: bareText, backgroundColor: \"#ffffff\"]\n"
                            "\n"
                            "\tedge type: leads_to  from: Idea  to: Idea [color: \"#ff0000\", penwidth: 2.0, "
                            "headLabel: \"a b\", perSourceMax: 1]\n"
                            "}\n");
    const ZGraph based = extending("IBIS").set(EdgeTypeId("supports"), Attributes::Edge::penwidth().attribute(3.0));
    // Against IBIS, only supports, the one base edge type changed here, is written, with its ends
    // and the new pen width.
    EXPECT_EQ(block(based), "znotation Mine extends IBIS {\n"
                            "\n"
                            "\tedge type: supports  from: Answer  to: Pro [penwidth: 3.0]\n"
                            "}\n");
}

TEST(ZGLExporterZNotationTest, RefusesASizeWithoutAWholeNumberForm) {
    // A font size of 10^30 is stored as "1e+30": it reads back, and is refused rather than
    // replaced by the default.
    for (const Attribute& stored : {Attributes::Node::fontsize().asDefinition().attributeFromString("99999999999999999999"),
                                    Attributes::Node::fontsize().attribute(1e30)}) {
        // The first value is read from text by the font size definition, and the second is set as
        // a number. Neither has a whole-number form, and both must end in a conversionError.
        const ZGraph graph = own().addNodeType("Idea").set(NodeTypeId("Idea"), stored);
        try {
            ADD_FAILURE() << stored.stringValue() << " written:\n" << ZGLExporter().export_(graph);
        } catch (const ZError& error) {
            EXPECT_EQ(error.case_(), ZError::Case::conversionError) << error.description();
        }
    }
}

TEST(ZGLExporterZNotationTest, WritesGraphValuesChecksTransformsAndIcons) {
    const ZGraph graph = own()
                             .setGraphAttribute(Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight))
                             .setGraphAttribute(Attributes::Group::diagramLogic().attribute(DiagramLogic::sufficientCause))
                             .setGraphAttribute(Attributes::Group::qualityChecks().attribute(
                                 "treeStructure;; ;exactlyOne(Big Goal, x) "))
                             .setGraphAttribute(Attributes::Group::transforms().attribute(" causalLoops ;"))
                             .add("zeta", *IconArtwork::make("0,0,24,24", "M2 2h4v4z"))
                             .add("alpha", *IconArtwork::make("0,0,10,10", "M1 1h2"));
    // The quality checks and transforms hold empty and blank pieces, and the icons are added zeta
    // before alpha. The expected block is held in WriterDocuments::valuesIconsChecksBlock.
    EXPECT_EQ(block(graph), test_support::WriterDocuments::valuesIconsChecksBlock);
}

TEST(ZGLExporterZNotationTest, LeavesOutTheTypesOfExtensionsAndFallbacks) {
    ZGraph graph = own().addNodeType("Idea").setGraphAttribute(Attributes::Group::extensions().attribute("Annotation"));
    const auto* annotation = NotationRegistry::builtIn().extensionEntry("Annotation");
    // The Annotation extension's node and edge types and the unknown fallback node type are added
    // on top of Idea, and the block must leave all of them out.
    graph = annotation->addEdgeTypes(annotation->addNodeTypes(std::move(graph)));
    graph = std::move(graph).ensureUnknownNodeType();
    EXPECT_EQ(block(graph), "znotation Mine {\n"
                            "\n"
                            "\tnode type: Idea [nodeStyle: bareText, backgroundColor: \"#ffffff\"]\n"
                            "}\n");
}

TEST(ZGLExporterZNotationTest, RefusesGraphValuesTheBlockCouldNotReadBack) {
    const Attribute direction(Attributes::Group::layoutDirection().asDefinition(), "sideways");
    const Attribute logic(Attributes::Group::diagramLogic().asDefinition(), "X");
    // Both values lie outside their enumerations, and the block must refuse them. The error names
    // the stored string and the type name.
    for (const auto& [attribute, type] : {std::pair{direction, "LayoutDirection"}, std::pair{logic, "DiagramLogic"}}) {
        try {
            ADD_FAILURE() << "written:\n" << block(own().setGraphAttribute(attribute));
        } catch (const ZError& error) {
            EXPECT_EQ(error, ZError::conversionError(attribute.stringValue(), type)) << error.description();
        }
    }
}

TEST(ZGLExporterZNotationTest, RefusesNamesThatAreNoIdentifiers) {
    // A transform name with a blank is refused through the full export, with the same "ZGL
    // identifier" error as the document's own identifiers.
    const ZGraph graph = own().setGraphAttribute(Attributes::Group::transforms().attribute("a b"));
    try {
        (void)ZGLExporter().export_(graph);
        ADD_FAILURE() << "written";
    } catch (const ZError& error) {
        EXPECT_EQ(error, ZError::conversionError("a b", "ZGL identifier")) << error.description();
    }
}

} // namespace
