// The table-driven installer on a small notation of its own: every list is written, in order, and
// a failure anywhere leaves the caller's graph as it was.
#include "notations/shared/notation_installer.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

using namespace zgraph;
using namespace zgraph::Notations;
using zgraph::test_support::expectError;

namespace {

// Ids for the sketch's two node types. Idea is both ends of leads_to and the target of about, and
// Note is the source of about.
const NodeTypeId Idea("Idea");
const NodeTypeId Note("Note");

// Builds fresh tables on every call, so each test can change its own copy. Idea gets a preset card
// at size 11. Note gets two label writes, "n" and then "note", to show that the later write wins.
// The about edge type gets a label, and the graph gets a direction and a notation name.
NotationTables sketch() {
    return NotationTables{
        .nodeTypes = {{Idea, presetCard(NodeStyleLayout::bareText(), 11)},
                      {Note,
                       {Attributes::Node::label().attribute("n"),
                        Attributes::Node::label().attribute("note")}}},
        .edgeTypes = {EdgeType(EdgeTypeId("leads_to"), Idea, Idea),
                      EdgeType(EdgeTypeId("about"), Note, Idea)},
        .edgeTypeAttributes = {{EdgeTypeId("about"), Attributes::Edge::label().attribute("about")}},
        .graphAttributes = {Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight),
                            Attributes::Group::notation().attribute("Sketch")},
    };
}

} // namespace

// install takes the graph and returns a new one. Node types appear in the order their table lists
// them, and the card's size 11 is stored as the text "11.0".
TEST(NotationInstaller, WritesEveryTableInOrder) {
    const ZGraph graph = install(ZGraph(), sketch());
    EXPECT_EQ(graph.nodeTypes(), (std::vector<NodeTypeId>{Idea, Note}));
    EXPECT_EQ(graph.get(Idea, Attributes::Node::fontsize().asDefinition()), "11.0");
    EXPECT_EQ(graph.get(Idea, Attributes::Node::fontname().asDefinition()), "DM Sans");
    EXPECT_EQ(graph.get(Idea, Attributes::Node::nodeStyle().asDefinition()), "presetLayout");
    // A later write of the same attribute wins.
    EXPECT_EQ(graph.get(Note, Attributes::Node::label().asDefinition()), "note");
    ASSERT_EQ(graph.edgeTypes().size(), 2u);
    EXPECT_EQ(graph.get(EdgeTypeId("about"), Attributes::Edge::label().asDefinition()), "about");
    // The layout direction enum is stored as its display text, not as its enum name.
    EXPECT_EQ(graph.getGraphAttribute(Attributes::Group::layoutDirection()), "Left to Right");
    EXPECT_EQ(graph.getGraphAttribute(Attributes::Group::notation()), "Sketch");
    // Installing the same tables into two empty graphs gives equal graphs, so the result depends
    // only on the tables.
    EXPECT_EQ(install(ZGraph(), sketch()), graph);
}

TEST(NotationInstaller, AFailureLeavesTheCallersGraph) {
    // The edge type's end is missing: the node types were added and drawn before it failed.
    NotationTables dangling = sketch();
    // The new edge type is appended after leads_to and about, so the throw comes only after those
    // edge types were added too.
    dangling.edgeTypes.emplace_back(EdgeTypeId("to_nowhere"), Idea, NodeTypeId("Nowhere"));
    // A const empty graph is passed in. Comparing it with a fresh ZGraph afterwards shows that
    // none of the installer's work reached the caller.
    const ZGraph empty;
    // expectError compares the thrown ZError itself, which must name the unresolved end type.
    expectError([&] { (void)install(empty, dangling); }, ZError::nodeTypeNotFound(NodeTypeId("Nowhere")));
    EXPECT_EQ(empty, ZGraph());

    // An attribute written on an edge type the tables do not add.
    NotationTables stray = sketch();
    // Here only the exception type is checked, not which ZError value was thrown.
    stray.edgeTypeAttributes.push_back({EdgeTypeId("missing"), Attributes::Edge::label().attribute("x")});
    EXPECT_THROW((void)install(empty, stray), ZError);
    EXPECT_EQ(empty, ZGraph());
}

// accentStripCard returns exactly five attribute writes in a fixed order, so the test pins each id
// by its index.
TEST(AccentStripCard, FiveWritesWithTheBadgeWidthOfTheLabel) {
    const SemanticColor fill("t.fill", "#ffffff"), border("t.border", "#000000"), text("t.text", "#101010");
    const std::vector<Attribute> look = accentStripCard(fill, border, text, "*", "Deliverable");
    ASSERT_EQ(look.size(), 5u);
    const char* ids[] = {"node.nodeStyle", "node.style", "node.fontsize", "node.fontname", "node.minWidth"};
    for (std::size_t i = 0; i < look.size(); ++i)
        EXPECT_EQ(look[i].id(), AttributeId(ids[i])) << i;
    // The style is compared with iconAccentStrip built from the same five inputs, so the card adds
    // nothing of its own to that layout.
    EXPECT_EQ(look[1].stringValue(),
              NodeStyleLayout::iconAccentStrip(fill, border, text, "*", "Deliverable").asString());
    // Size 13 is written as "13.0", the same number format the sketch's size 11 uses.
    EXPECT_EQ(look[2].stringValue(), "13.0");
    // The minimum width is pinned as a string with two decimals; the test name ties it to the
    // badge label.
    EXPECT_EQ(look[4].stringValue(), "114.09");
}
