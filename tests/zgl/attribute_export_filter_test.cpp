#include "zgl/attribute_export_filter.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"
#include "zgl/comment_attributes.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace zgraph;
using namespace zgraph::AttributeExportFilter;

namespace {

AttributeDefinition definition(const char* id, const char* defaultValue, AttributeKind kind) {
    return AttributeDefinition{.id = id, .name = id, .description = "", .defaultValue = defaultValue, .kind = kind,
                               .target = AttributeTarget::node, .typeAsString = "String"};
}

// Node types Question (its own font size 13.0, as a notation sets it) and Idea (no own values;
// the graph level sets the font size 14.0, which Idea only inherits). Edge type answered_by has
// its own pen width 2.0; supports has none.
ZGraph fixture() {
    return ZGraph()
        .defineStandardAttributes()
        .addNodeType("Question")
        .addNodeType("Idea")
        .addEdgeType("answered_by", "Question", "Idea")
        .addEdgeType("supports", "Idea", "Question")
        .set(NodeTypeId("Question"), Attributes::Node::fontsize().attribute(13.0))
        .set(EdgeType("answered_by", "Question", "Idea"), Attributes::Edge::penwidth().attribute(2.0))
        .setGraphAttribute(Attributes::Node::fontsize().attribute(14.0));
}

const AttributeId fontsize = Attributes::Node::fontsize().id;
const AttributeId penwidth = Attributes::Edge::penwidth().id;

} // namespace

TEST(AttributeExportFilter, KeepsPersistentDefinedNonDefaultValues) {
    const DefinitionTable definitions = {
        {"x.persistent", definition("x.persistent", "1.0", AttributeKind::persistent)},
        {"x.other", definition("x.other", "", AttributeKind::persistent)},
        {"x.excluded", definition("x.excluded", "", AttributeKind::persistent)},
        {"x.computed", definition("x.computed", "", AttributeKind::computed)},
        {"x.transient", definition("x.transient", "", AttributeKind::transient)},
    };
    const std::set<AttributeId> exclude = {"x.excluded"};
    struct Case {
        const char* id;
        const char* value;
        bool kept;
    } cases[] = {
        {"x.persistent", "1.0", false}, // the default, even when set explicitly
        {"x.persistent", "1", true},    // compared as exact text
        {"x.persistent", "2.0", true},  //
        {"x.other", "text", true},      //
        {"x.excluded", "text", false},  //
        {"x.computed", "text", false},  //
        {"x.transient", "text", false}, //
        {"x.undefined", "text", false}, // no definition
    };
    for (const auto& c : cases) {
        const ValueTable in = {{c.id, c.value}};
        EXPECT_EQ(filterNonDefault(in, definitions, exclude).size(), c.kept ? 1u : 0u) << c.id << " = " << c.value;
        EXPECT_TRUE(filterNonDefault(in, {}, {}).empty()) << "no definitions drop everything";
    }
    // Several entries at once: the kept ones, unchanged.
    const ValueTable mixed = {{"x.persistent", "1.0"}, {"x.other", "a"}, {"x.computed", "b"}, {"x.undefined", "c"}};
    EXPECT_EQ(filterNonDefault(mixed, definitions, exclude), (ValueTable{{"x.other", "a"}}));
}

TEST(AttributeExportFilter, NodeValuesAgainstTheirTypesOwnValues) {
    const ZGraph graph = fixture();
    struct Case {
        const char* nodeType;
        const char* value;
        bool kept;
    } cases[] = {
        {"Question", "13.0", false}, // what the type says
        {"Question", "12.0", true},
        // Set back to the default while the type holds another value: the reader would take the
        // type's, so the value must be written.
        {"Question", "11.0", true},
        {"Idea", "11.0", false}, // the type holds none: the default
        {"Idea", "12.0", true},
        {"Idea", "14.0", true}, // equal to what the type only inherits from the graph
        {"Unregistered", "11.0", false},
        {"Unregistered", "12.0", true},
    };
    for (const auto& c : cases) {
        const ValueTable in = {{fontsize, c.value}};
        EXPECT_EQ(filterNonDefaultForNode(in, NodeTypeId(c.nodeType), graph, {}).size(), c.kept ? 1u : 0u)
            << c.nodeType << ": " << c.value;
    }
    // The general conditions still hold: exclusions, kinds, definitions.
    const ValueTable in = {{fontsize, "12.0"},
                           {Attributes::Node::comment().id, "a note"},
                           {Attributes::Node::itemOrder().id, "7"},
                           {"node.undefined", "x"}};
    EXPECT_EQ(filterNonDefaultForNode(in, NodeTypeId("Question"), graph, CommentAttributes::node()),
              (ValueTable{{fontsize, "12.0"}}));
}

TEST(AttributeExportFilter, EdgeValuesAgainstTheirTypesOwnValues) {
    const ZGraph graph = fixture();
    const EdgeType answeredBy("answered_by", "Question", "Idea");
    const EdgeType supports("supports", "Idea", "Question");
    EXPECT_TRUE(filterNonDefaultForEdge({{penwidth, "2.0"}}, answeredBy, graph, {}).empty());
    EXPECT_EQ(filterNonDefaultForEdge({{penwidth, "1.0"}}, answeredBy, graph, {}).size(), 1u);
    EXPECT_EQ(filterNonDefaultForEdge({{penwidth, "3.0"}}, answeredBy, graph, {}).size(), 1u);
    EXPECT_TRUE(filterNonDefaultForEdge({{penwidth, "1.0"}}, supports, graph, {}).empty());
    EXPECT_EQ(filterNonDefaultForEdge({{penwidth, "2.0"}}, supports, graph, {}).size(), 1u);
    EXPECT_TRUE(
        filterNonDefaultForEdge({{Attributes::Edge::comment().id, "x"}}, supports, graph, CommentAttributes::edge())
            .empty());
}
