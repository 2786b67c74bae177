// Every persistent attribute of the standard catalogues that a document carries, set to a value
// other than its default, is written and read back to the same attribute with the same value.
#include "zgl/zgl_exporter.hpp"
#include "zgl/zgraph_parser.hpp"

#include "foundation/icon.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "notations/registry/notation_registry.hpp"
#include "zgl/comment_attributes.hpp"
#include "zgl/graph_building_support.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace zgraph;
using namespace zgraph::test_support;

namespace {

// A question a and an answer b joined by edge "1", a group G under the root.
ZGraph sample() {
    // IBIS is installed onto the standard definitions, so the catalogue looped over below holds
    // both the standard attributes and the ones IBIS adds. The graph id "g" is set because the
    // writer refuses an empty graph id.
    return Notations::NotationRegistry::builtIn()
        .entry("IBIS")
        ->install(ZGraph().defineStandardAttributes())
        .setGraphAttribute(Attributes::Group::Id().attribute("g"))
        .add(NodeId("a"), NodeTypeId("Question"), Group::root())
        .set(NodeId("a"), Attributes::Node::label().attribute("A"))
        .add(NodeId("b"), NodeTypeId("Answer"), Group::root())
        .set(NodeId("b"), Attributes::Node::label().attribute("B"))
        .add(Edge("1", NodeId("a"), NodeId("b")), EdgeType(EdgeTypeId("answered_by"), NodeTypeId("Question"), NodeTypeId("Answer")))
        .add(Group("G"), Group::root())
        .set(Group("G"), Attributes::Group::label().attribute("Gee"));
}

// A value of the definition's type that is no default here.
std::string otherValue(const AttributeDefinition& definition) {
    // An id listed here takes precedence over the type table in the lookup below. The icon entry
    // is made through the icon attribute itself, so its text is the string form that attribute
    // stores, not one written by hand.
    static const std::map<std::string, std::string> byId{
        {"group.labeljust", "l"},
        {"graph.qualityChecks", "treeStructure"},
        {"graph.transforms", "foldGroups"},
        {"node.iconInfo", Attributes::Node::iconInfo().attribute(IconInfo{.iconPosition = IconPosition::left,
                                                                           .iconName = "bulb",
                                                                           .iconColor = ZColor::red(),
                                                                           .iconSize = 24})
                              .stringValue()},
    };
    // Chosen by the definition's type name. at() throws for a type name missing from this table,
    // so an attribute of a new type stops the test instead of being passed over.
    static const std::map<std::string, std::string> byType{
        {"String", "x y"},          {"Double", "42.5"},           {"Int", "7"},
        {"Color", "#123456ff"},     {"StyleType", "dashed"},      {"DiagramLogic", "Sufficient Cause"},
        {"FontFamily", "Courier"},  {"LayoutDirection", "Left to Right"}, {"Ratio", "1.5"},
        {"NodeStyle", "iconWithText"}, {"NodeShape", "ellipse"},  {"[String]", "[a,b]"},
    };
    if (auto found = byId.find(definition.id.id); found != byId.end()) return found->second;
    // A Bool is flipped against its own default: a "true" default gives "false", and any other
    // default gives "true".
    if (definition.typeAsString == "Bool") return definition.defaultValue == "true" ? "false" : "true";
    return byType.at(definition.typeAsString);
}

// Carried by the header or the notation block, not by attribute lines.
bool carriedElsewhere(const AttributeId& id) {
    // These values live in the "zgraph" header or the znotation block, so the per-element lookup
    // in the read graph would not find them on an element.
    static const std::set<std::string> ids{"group.id", "graph.notation", "graph.extensions", "graph.extendsNotation"};
    return ids.contains(id.id);
}

// Comments are written as "// " lines, so the expected read-back value for these ids is
// CommentAttributes::canonical(value) rather than the raw text.
bool isComment(const AttributeId& id) {
    return CommentAttributes::node().contains(id) || CommentAttributes::edge().contains(id) ||
           CommentAttributes::group().contains(id);
}

} // namespace

TEST(ZGLAttributeCatalogueTest, EveryPersistentAttributeReadsBackToItsValue) {
    const ZGraph base = sample();
    std::size_t checked = 0;
    // Every definition the sample carries is visited, so an attribute added to the standard
    // catalogue or to IBIS is checked without being listed here.
    for (const auto& [id, definition] : base.attributeDefinitions()) {
        if (definition.kind != AttributeKind::persistent || carriedElsewhere(id)) continue;
        const std::string value = otherValue(definition);
        const Attribute attribute(definition, value);
        // Each entry pairs the element id that own() looks in with the graph carrying the value.
        // Graph-target values are tried twice: once on the root and once on group G.
        std::vector<std::pair<std::string, ZGraph>> placed;
        switch (definition.target) {
        case AttributeTarget::node: placed.emplace_back("a", base.set(NodeId("a"), attribute)); break;
        case AttributeTarget::edge: placed.emplace_back("1", base.set(EdgeId("1"), attribute)); break;
        case AttributeTarget::graph:
            placed.emplace_back(Group::root().id.id, base.setGraphAttribute(attribute));
            placed.emplace_back("G", base.set(Group("G"), attribute));
            break;
        }
        for (const auto& [element, graph] : placed) {
            SCOPED_TRACE(id.id + " on " + element);
            RecordingParser parser;
            try {
                // Export and parse both run inside the try. A ZError from either becomes a failure
                // named by the SCOPED_TRACE, and the loop goes on to the next attribute.
                const std::string document = ZGLExporter().export_(graph);
                const ZGraph read = parser.parse(document);
                EXPECT_EQ(own(read, element, id.id), isComment(id) ? CommentAttributes::canonical(value) : value)
                    << document;
                ++checked;
            } catch (const ZError& error) {
                ADD_FAILURE() << error.description();
            }
            // The recording parser logs anything it had to warn about. A value that reads back but
            // logs a warning still fails here.
            EXPECT_TRUE(parser.logger.lines.empty());
        }
    }
    // Without this check, a catalogue with no persistent attribute left after the filter would
    // pass with nothing tested.
    EXPECT_GT(checked, 0U);
}
