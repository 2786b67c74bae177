// The standard node, edge and group catalogues: every entry against its expected row, the
// membership of the three modules, and the defaults that are values rather than texts.
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "text/text.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace zgraph;

namespace {

// Short aliases for the three attribute kinds, so each catalogue row names its kind in one word;
// expectCatalogue compares that column with the definition's kind.
constexpr AttributeKind persistent = AttributeKind::persistent;
constexpr AttributeKind computed = AttributeKind::computed;
constexpr AttributeKind transient = AttributeKind::transient;

// Any catalogue member, by its untyped form.
struct Untyped {
    // The untyped definition is stored by value, taken from asDefinition() at construction, so
    // every row compares the same AttributeDefinition shape whatever the member's value type is.
    AttributeDefinition definition;
    // The constructor is a template constrained by AttributeType and is not explicit, which lets
    // the first brace element of a row be any typed accessor result, a Color member next to an Int
    // member, in one vector of rows.
    template <AttributeType T>
    Untyped(const TypedAttributeDefinition<T>& typed) : definition(typed.asDefinition()) {}
};

// One expected catalogue entry: the member itself plus the text each of its fields should hold.
// The string views refer to literals written in the row lists, so they stay valid for the whole
// test.
struct Row {
    Untyped member;
    // The full dotted id, compared with the definition's id; a repeated id within one catalogue
    // fails the uniqueness check in expectCatalogue.
    std::string_view id;
    // In every row of this file the expected key is the id's last dotted part in lower case, for
    // example "edge.layoutedPath" gives "layoutedpath" and "zembrel.node.isJunctor" gives
    // "isjunctor".
    std::string_view zglKey;
    // The display name, which need not follow the id: group.label expects "labeltext" and
    // node.messages expects "errors".
    std::string_view name;
    // The type's text name, compared with typeAsString, such as "Double", "[String]" or
    // "[MessageWithSeverity]".
    std::string_view typeName;
    // The default in its text form, compared with the untyped definition's defaultValue; an empty
    // view expects an empty default. DefaultsThatAreValues checks the typed defaults as values.
    std::string_view defaultText;
    AttributeKind kind;
    // When true the module's definition table must hold an entry equal to this member; when false
    // the table must have no entry for its id.
    bool inModule;
    /// Null where the test checks the description on its own.
    const char* description;
};

// Checks each row against its member, then checks that the module table holds exactly the rows
// marked inModule. Ids are checked to be distinct, so once every marked row is found, a table
// larger than the count of marked rows must hold an entry no row expects, and the closing size
// comparison fails.
void expectCatalogue(const std::vector<Row>& rows, const DefinitionTable& module, AttributeTarget target) {
    // Ids seen so far in this catalogue; insert reports false as its second element when an id
    // repeats.
    std::set<std::string_view> ids;
    // Counts rows marked inModule, for the table size comparison after the loop.
    std::size_t inModule = 0;
    for (const Row& row : rows) {
        // Labels every failure inside this iteration with the row's id, so a mismatch in a list of
        // 43 rows points to its entry.
        SCOPED_TRACE(std::string(row.id));
        const AttributeDefinition& d = row.member.definition;
        EXPECT_EQ(d.id.id, row.id);
        EXPECT_EQ(d.zglKey(), row.zglKey);
        EXPECT_EQ(d.name, row.name);
        EXPECT_EQ(d.typeAsString, row.typeName);
        EXPECT_EQ(d.defaultValue, row.defaultText);
        EXPECT_EQ(d.kind, row.kind);
        // The target comes from the caller, not the row, so all rows of one catalogue share it;
        // the group catalogue passes AttributeTarget::graph even for ids that start with "group.".
        EXPECT_EQ(d.target, target);
        // A null description skips this check. Only the group ratio row uses null here, and
        // RatioDescription checks that text instead.
        if (row.description) {
            EXPECT_EQ(d.description, row.description);
        }
        // Runs after the field checks, so a duplicated row still has its fields compared before
        // the repeat is reported.
        EXPECT_TRUE(ids.insert(row.id).second) << "repeated id";

        // The table is keyed by definition id, so the lookup uses the id held by the member rather
        // than the row's expected text.
        auto found = module.find(d.id);
        if (row.inModule) {
            ++inModule;
            // An ASSERT in this void helper returns from expectCatalogue when it fails, so the
            // remaining rows and the closing size check are skipped for that catalogue.
            ASSERT_NE(found, module.end());
            // Compares the whole definition, so the module entry must equal what the accessor
            // builds in every field, not merely share its id.
            EXPECT_EQ(found->second, d);
        } else {
            EXPECT_EQ(found, module.end());
        }
    }
    // Example: the edge rows mark 27 of 28 as in the module, all but edge.menutitle, so the edge
    // table must hold exactly 27 entries.
    EXPECT_EQ(module.size(), inModule);
}

} // namespace

// Checks all 28 edge members against their rows; edge.menutitle is the only one marked outside the
// edge module.
TEST(StandardAttributes, EdgeCatalogue) {
    // Row order only affects the order of failure output, since expectCatalogue looks each member
    // up by id rather than by position.
    const std::vector<Row> rows{
        {Attributes::Edge::label(), "edge.label", "label", "Label on Edge", "String", "", persistent, true,
         "A label, that will be displayed roughly at the middle of the edge"},
        {Attributes::Edge::url(), "edge.url", "url", "URL", "String", "", persistent, true,
         "A link this edge points at, opened by the openURL command"},
        {Attributes::Edge::color(), "edge.color", "color", "Color", "Color", "#000000ff", persistent, true,
         "The color of the edge"},
        {Attributes::Edge::arrowHead(), "edge.arrowhead", "arrowhead", "Arrowhead", "String", "none",
         persistent, true, "The shape of the arrowhead at the end of the edge"},
        {Attributes::Edge::arrowTail(), "edge.arrowtail", "arrowtail", "Arrowtail", "String", "dot",
         persistent, true, "The shape of the arrowtail at the start of the edge"},
        {Attributes::Edge::headLabel(), "edge.headlabel", "headlabel", "Headlabel", "String", "", persistent,
         true, "The label displayed at the head of the edge"},
        {Attributes::Edge::menuTitle(), "edge.menutitle", "menutitle", "Menu title", "String", "", persistent,
         false, "The label offered for this relationship in a chooser"},
        {Attributes::Edge::tailLabel(), "edge.taillabel", "taillabel", "Taillabel", "String", "", persistent,
         true, "The label displayed at the tail of the edge"},
        {Attributes::Edge::fontname(), "edge.fontname", "fontname", "Fontname", "String", "Helvetica",
         persistent, true, "The fontname used for the edge labels"},
        {Attributes::Edge::penwidth(), "edge.penwidth", "penwidth", "Penwidth", "Double", "1.0", persistent,
         true, "The width of the pen used for drawing the edge"},
        {Attributes::Edge::style(), "edge.style", "style", "Style", "StyleType", "solid", persistent, true,
         "The style of the edge"},
        {Attributes::Edge::dir(), "edge.dir", "dir", "Dir", "String", "forward", persistent, true,
         "The direction of the edge"},
        {Attributes::Edge::weight(), "edge.weight", "weight", "Weight", "Double", "1.0", persistent, true,
         "The weight of the edge"},
        {Attributes::Edge::constraint(), "edge.constraint", "constraint", "Constraint", "Bool", "false",
         persistent, true, "The constraint of the edge"},
        {Attributes::Edge::layoutedPath(), "edge.layoutedPath", "layoutedpath", "Layouted Path", "String", "",
         computed, true, "The path computed by the layout engine (SVG path data or control points)"},
        {Attributes::Edge::layoutData(), "edge.layoutData", "layoutdata", "Layout Data", "EdgeLayoutData",
         "{\"splinePoints\":[]}", computed, true,
         "Complete layout data from layout engine (spline points, arrow heads, etc.)"},
        {Attributes::Edge::itemOrder(), "edge.itemOrder", "itemorder", "Item Order", "Int", "-1", transient,
         true, "Order in which this edge was added to the graph"},
        {Attributes::Edge::len(), "edge.len", "len", "Preferred Edge Length", "String", "", persistent, true,
         "Preferred length of edge in layout (for neato/fdp engines)"},
        {Attributes::Edge::labelangle(), "edge.labelangle", "labelangle", "Label Angle", "String", "",
         persistent, true, "Angle in degrees for edge label placement"},
        {Attributes::Edge::labeldistance(), "edge.labeldistance", "labeldistance", "Label Distance", "String",
         "", persistent, true, "Distance scaling factor for edge label placement"},
        {Attributes::Edge::perSourceMin(), "edge.perSourceMin", "persourcemin", "perSourceMin", "Int", "-1",
         persistent, true, "Fewest edges of this type that may leave one node of its source type"},
        {Attributes::Edge::perSourceMax(), "edge.perSourceMax", "persourcemax", "perSourceMax", "Int", "-1",
         persistent, true, "Most edges of this type that may leave one node of its source type"},
        {Attributes::Edge::perTargetMin(), "edge.perTargetMin", "pertargetmin", "perTargetMin", "Int", "-1",
         persistent, true, "Fewest edges of this type that may enter one node of its target type"},
        {Attributes::Edge::perTargetMax(), "edge.perTargetMax", "pertargetmax", "perTargetMax", "Int", "-1",
         persistent, true, "Most edges of this type that may enter one node of its target type"},
        {Attributes::Edge::samePairMin(), "edge.samePairMin", "samepairmin", "samePairMin", "Int", "-1",
         persistent, true, "Fewest edges of this type between the same ordered pair of nodes"},
        {Attributes::Edge::samePairMax(), "edge.samePairMax", "samepairmax", "samePairMax", "Int", "-1",
         persistent, true, "Most edges of this type between the same ordered pair of nodes"},
        {Attributes::Edge::comment(), "edge.comment", "comment", "comment", "String", "", persistent, true,
         "Comment lines standing above this edge in the source"},
        {Attributes::Edge::trailingComment(), "edge.trailingComment", "trailingcomment", "trailingComment",
         "String", "", persistent, true, "Comment following this edge on the same line"},
    };
    // Stops the test before any catalogue check if a row is added or removed without this count
    // being updated.
    ASSERT_EQ(rows.size(), 28u);
    // The helper takes a table, not a module, so only the module's definitions are kept for the
    // membership checks.
    const DefinitionTable module = Attributes::Edge::Module().definitions;
    // 27 is the 28 rows less edge.menutitle, the one row marked false.
    EXPECT_EQ(module.size(), 27u);
    // Edge rows are checked against AttributeTarget::edge; any member built with another target
    // fails here.
    expectCatalogue(rows, module, AttributeTarget::edge);
}

// Checks all 34 node members; isJunctor, messages, minWidth and orderNumber are marked outside the
// node module.
TEST(StandardAttributes, NodeCatalogue) {
    // Ids here come under both "node." and "zembrel.node." prefixes, and the expected key in each
    // row drops every part but the last.
    const std::vector<Row> rows{
        {Attributes::Node::label(), "node.label", "label", "Label", "String", "Change Me", persistent, true,
         "The visible Text of the Node"},
        {Attributes::Node::style(), "node.style", "style", "Style", "NodeStyleLayout", "empty", computed,
         true,
         "The computed style layout of a node, assembled from nodeStyle + iconInfo + backgroundColor + "
         "category"},
        {Attributes::Node::nodeStyle(), "node.nodeStyle", "nodestyle", "nodeStyle", "NodeStyle", "bareText",
         persistent, true, "The predefined style template for this node type"},
        {Attributes::Node::iconInfo(), "node.iconInfo", "iconinfo", "iconInfo", "IconInfo",
         "0||#000000ff|0.0", persistent, true, "Icon configuration for the node"},
        {Attributes::Node::backgroundColor(), "node.backgroundColor", "backgroundcolor", "backgroundColor",
         "Color", "#ffffffff", persistent, true, "Background color used by the node style"},
        {Attributes::Node::fontColor(), "node.fontColor", "fontcolor", "fontColor", "Color", "#00000000",
         persistent, true, "Text color used by the node style; derived from the background when unset"},
        {Attributes::Node::category(), "node.category", "category", "category", "String", "", persistent,
         true, "Category header text for category-style nodes"},
        {Attributes::Node::margin(), "node.margin", "margin", "Margin", "String", "0.11,0.055", persistent,
         true, "Specifies space left around the node's label"},
        {Attributes::Node::tooltip(), "node.tooltip", "tooltip", "Tooltip", "String", "", persistent, true,
         "The tooltip of a node"},
        {Attributes::Node::url(), "node.url", "url", "URL", "String", "", persistent, true,
         "A link this node points at, opened by the openURL command"},
        {Attributes::Node::isJunctor(), "zembrel.node.isJunctor", "isjunctor", "Is Junctor", "Bool", "false",
         transient, false,
         "True when this node type is a logical AND/OR junctor, not a real node; consumers may treat it as a "
         "transparent pass-through"},
        {Attributes::Node::messages(), "zembrel.node.messages", "messages", "errors", "[MessageWithSeverity]",
         "[]", transient, false, "Problems associated with this node"},
        {Attributes::Node::position(), "node.position", "position", "Position of the node", "String", "",
         persistent, true, "The position of a node"},
        {Attributes::Node::minWidth(), "node.minWidth", "minwidth", "Minimum Width", "Double", "0.0",
         transient, false,
         "Minimum node width in points; the layout engine will not shrink below this value"},
        {Attributes::Node::width(), "node.width", "width", "Width of the node", "Double", "0.0", persistent,
         true, "The width of a node, in pixels"},
        {Attributes::Node::height(), "node.height", "height", "Height of the node", "Double", "0.0",
         persistent, true, "The height of a node, in pixels"},
        {Attributes::Node::fixedsize(), "node.fixedsize", "fixedsize", "Fixed Size", "Bool", "true",
         persistent, true, "When true, the node size is fixed to the specified width and height"},
        {Attributes::Node::fontname(), "node.fontname", "fontname", "Fontname", "FontFamily", "DM Sans",
         persistent, true, "The Fontname of a node"},
        {Attributes::Node::fontsize(), "node.fontsize", "fontsize", "Fontsize", "Double", "11.0", persistent,
         true, "The size of a node text"},
        {Attributes::Node::orderNumber(), "zembrel.node.orderNumber", "ordernumber", "Node Order Number",
         "Int", "0", transient, false, "The order number of a node"},
        {Attributes::Node::layoutedPos(), "node.layoutedPos", "layoutedpos", "Layouted Position", "ZPoint",
         "0.0,0.0", computed, true, "The position computed by the layout engine"},
        {Attributes::Node::layoutedSize(), "node.layoutedSize", "layoutedsize", "Layouted Size", "ZSize",
         "0.0,0.0", computed, true, "The size computed by the layout engine"},
        {Attributes::Node::wrappedText(), "node.wrappedText", "wrappedtext", "Wrapped Text", "[String]", "[]",
         persistent, true, "The node label text split into lines for display"},
        {Attributes::Node::nodeTextSize(), "node.nodeTextSize", "nodetextsize", "Node Text Size", "ZSize",
         "0.0,0.0", computed, true, "The size of the text within the node"},
        {Attributes::Node::itemOrder(), "node.itemOrder", "itemorder", "Item Order", "Int", "-1", transient,
         true, "Order in which this node was added to the graph"},
        {Attributes::Node::shape(), "node.shape", "shape", "Shape", "NodeShape", "box", persistent, true,
         "The shape of the node"},
        {Attributes::Node::alignGroup(), "node.alignGroup", "aligngroup", "alignGroup", "String", "",
         persistent, true,
         "Alignment group. Nodes with the same alignGroup value are placed at the same rank in layout."},
        {Attributes::Node::foldedNodeCount(), "node.foldedNodeCount", "foldednodecount", "foldedNodeCount",
         "Int", "0", persistent, true,
         "Number of nodes inside the group this node represents (set when a group is folded)."},
        {Attributes::Node::comment(), "node.comment", "comment", "comment", "String", "", persistent, true,
         "Comment lines standing above this node in the source"},
        {Attributes::Node::trailingComment(), "node.trailingComment", "trailingcomment", "trailingComment",
         "String", "", persistent, true, "Comment following this node on the same line"},
        {Attributes::Node::totalOutMin(), "node.totalOutMin", "totaloutmin", "totalOutMin", "Int", "-1",
         persistent, true, "Fewest edges of any type that may leave a node of this type"},
        {Attributes::Node::totalOutMax(), "node.totalOutMax", "totaloutmax", "totalOutMax", "Int", "-1",
         persistent, true, "Most edges of any type that may leave a node of this type"},
        {Attributes::Node::totalInMin(), "node.totalInMin", "totalinmin", "totalInMin", "Int", "-1",
         persistent, true, "Fewest edges of any type that may enter a node of this type"},
        {Attributes::Node::totalInMax(), "node.totalInMax", "totalinmax", "totalInMax", "Int", "-1",
         persistent, true, "Most edges of any type that may enter a node of this type"},
    };
    // Guards the row count as in the edge test, so a missing or extra node row stops the test
    // early.
    ASSERT_EQ(rows.size(), 34u);
    const DefinitionTable module = Attributes::Node::Module().definitions;
    // 30 is the 34 rows less the four rows marked false.
    EXPECT_EQ(module.size(), 30u);
    // Node rows must all carry AttributeTarget::node, whichever prefix their id uses.
    expectCatalogue(rows, module, AttributeTarget::node);
}

// Checks all 43 group members, which mix "group." and "graph." ids under one graph target.
TEST(StandardAttributes, GroupCatalogue) {
    // The ratio row passes a null description so that its long text is checked only in
    // RatioDescription.
    const std::vector<Row> rows{
        {Attributes::Group::isFolded(), "group.isFolded", "isfolded", "isFolded", "Bool", "false", persistent,
         true, "Is this subgraph Folded?"},
        {Attributes::Group::label(), "group.label", "label", "labeltext", "String", "", persistent, true,
         "Name/Label of the Group of Nodes (only visible if \"Render Group Together\" is true"},
        {Attributes::Group::url(), "group.url", "url", "URL", "String", "", persistent, true,
         "A link this group points at, opened by the openURL command"},
        {Attributes::Group::Id(), "group.id", "id", "Id", "String", "", persistent, false, "Id of the Group"},
        {Attributes::Group::fontname(), "group.fontname", "fontname", "fontname", "FontFamily", "Helvetica",
         persistent, true, "Font family for the Group's label"},
        {Attributes::Group::fontsize(), "group.fontSize", "fontsize", "fontSize", "Double", "14.0",
         persistent, true, "Font size of the Group's label"},
        {Attributes::Group::labelocation(), "group.labelLocation", "labellocation", "labelLocation", "String",
         "c", persistent, true, "Location of the Group's label"},
        {Attributes::Group::splines(), "group.splines", "splines", "splines", "String", "splines", persistent,
         true, "Line type within this Group"},
        {Attributes::Group::ratio(), "group.ratio", "ratio", "ratio", "Ratio", "1.0", persistent, true,
         nullptr},
        {Attributes::Group::color(), "group.color", "color", "color", "Color", "#000000ff", persistent, true,
         "Color of the (sub)graph"},
        {Attributes::Group::fontcolor(), "group.fontColor", "fontcolor", "fontColor", "Color", "#505048ff",
         persistent, true, "Font color of the Groups label"},
        {Attributes::Group::border(), "group.border", "border", "border", "Double", "0.0", persistent, true,
         "Border thickness of the Group (if \"Render Group Together\" is enabled)"},
        {Attributes::Group::layoutDirection(), "group.layoutDirection", "layoutdirection", "Layout Direction",
         "LayoutDirection", "Top to Bottom", persistent, true,
         "Direction of graph layout (top-to-bottom, left-to-right, etc.)"},
        {Attributes::Group::layoutEngine(), "graph.layoutEngine", "layoutengine", "Layout Engine", "String",
         "dot", persistent, true, "Layout engine to use (dot, neato, fdp, circo, twopi, etc.)"},
        {Attributes::Group::style(), "group.style", "style", "style", "StyleType", "", persistent, true,
         "Style of the Group"},
        {Attributes::Group::groupStyle(), "group.groupStyle", "groupstyle", "groupStyle", "GroupStyle",
         "5:empty8.0|6,3|#909088ff|#f4f3f0ff", computed, true,
         "The style of a group: its folded (collapsed box) and unfolded (boundary) appearance."},
        {Attributes::Group::groupType(), "group.groupType", "grouptype", "groupType", "GroupType", "",
         computed, true, "The type of a group (e.g. a C4 boundary kind), used to resolve its GroupStyle."},
        {Attributes::Group::groupTypes(), "graph.groupTypes", "grouptypes", "groupTypes", "[String]", "[]",
         computed, true, "The group types registered on this graph, in registration order."},
        {Attributes::Group::icons(), "graph.icons", "icons", "icons", "IconRegistry", "", computed, true,
         "The artwork this document's notation declared, keyed by icon name."},
        {Attributes::Group::labeljust(), "group.labeljust", "labeljust", "labeljust", "Labeljust", "",
         persistent, true, "Justification of the Groupøs label"},
        {Attributes::Group::maxNodeWidth(), "graph.maxNodeWidth", "maxnodewidth", "Maximum Node Width",
         "Double", "150.0", persistent, true,
         "Maximum width in pixels for node text wrapping. Text will wrap to fit within this width."},
        {Attributes::Group::itemOrder(), "group.itemOrder", "itemorder", "Item Order", "Int", "-1", transient,
         true, "Order in which this group was added to the graph"},
        {Attributes::Group::notation(), "graph.notation", "notation", "Notation", "String", "IBIS",
         persistent, true, "The notation type of the graph (e.g., IBIS, BBS)"},
        {Attributes::Group::completedSteps(), "graph.completedSteps", "completedsteps", "Completed Steps",
         "[String]", "[]", computed, false,
         "Ids of the transform steps that have run on this graph. Runtime-only pipeline bookkeeping."},
        {Attributes::Group::extensions(), "graph.extensions", "extensions", "Extensions", "String", "",
         persistent, true,
         "Comma-separated list of notation extensions applied to this graph (e.g., \"Annotation\")"},
        {Attributes::Group::extendsNotation(), "graph.extendsNotation", "extendsnotation", "Extends Notation",
         "String", "", persistent, true,
         "The base notation that a dynamic znotation extends (empty if none)"},
        {Attributes::Group::qualityChecks(), "graph.qualityChecks", "qualitychecks", "Quality Checks",
         "String", "", persistent, true,
         "Semicolon-separated list of named quality checks from a znotation block"},
        {Attributes::Group::transforms(), "graph.transforms", "transforms", "Transforms", "String", "",
         persistent, true, "Semicolon-separated list of named transforms from a znotation block"},
        {Attributes::Group::diagramLogic(), "graph.diagramLogic", "diagramlogic", "Diagram Logic",
         "DiagramLogic", "None", persistent, true,
         "The logical reasoning type of the diagram (e.g., sufficient cause, necessary condition)"},
        {Attributes::Group::markdownDocument(), "graph.markdownDocument", "markdowndocument",
         "Markdown Document", "String", "", transient, true,
         "Self-describing Markdown payload attached to a `metadescription` graph. Empty for normal graphs."},
        {Attributes::Group::labelLayoutedPos(), "group.labelLayoutedPos", "labellayoutedpos",
         "Label Layouted Position", "ZPoint", "0.0,0.0", computed, true,
         "The position of the group label as computed by the layout engine"},
        {Attributes::Group::labelLayoutedSize(), "group.labelLayoutedSize", "labellayoutedsize",
         "Label Layouted Size", "ZSize", "0.0,0.0", computed, true,
         "The size of the group label as computed by the layout engine"},
        {Attributes::Group::layoutedBounds(), "group.layoutedBounds", "layoutedbounds", "Layouted Bounds",
         "ZRect", "0.0,0.0,0.0,0.0", computed, true,
         "The bounding box of the group as computed by the layout engine"},
        {Attributes::Group::borderWidth(), "group.borderWidth", "borderwidth", "Border Width", "Double",
         "1.5", persistent, true, "Width of the group border in pixels"},
        {Attributes::Group::borderColor(), "group.borderColor", "bordercolor", "Border Color", "Color",
         "#909088ff", persistent, true, "Color of the group border"},
        {Attributes::Group::backgroundColor(), "group.backgroundColor", "backgroundcolor", "Background Color",
         "Color", "#f4f3f0ff", persistent, true,
         "Background color of the group (semi-transparent for stacking)"},
        {Attributes::Group::borderDash(), "group.borderDash", "borderdash", "Border Dash", "String", "6,3",
         persistent, true, "SVG stroke-dasharray for the group border (empty = solid)"},
        {Attributes::Group::cornerRadius(), "group.cornerRadius", "cornerradius", "Corner Radius", "Double",
         "8.0", persistent, true, "Corner radius for the rounded rectangle border"},
        {Attributes::Group::watermark(), "group.watermark", "watermark", "Watermark", "Bool", "true",
         persistent, true, "Whether to show the Zembrel watermark on the exported image"},
        {Attributes::Group::overlap(), "graph.overlap", "overlap", "Overlap", "String", "", persistent, true,
         "How to handle node overlap (for neato/fdp): scale, false, scalexy, etc."},
        {Attributes::Group::sep(), "graph.sep", "sep", "Node Separation", "String", "", persistent, true,
         "Minimum separation between nodes (for neato/fdp). Use +value to add to default."},
        {Attributes::Group::comment(), "group.comment", "comment", "comment", "String", "", persistent, true,
         "Comment lines standing above this group or graph in the source"},
        {Attributes::Group::trailingComment(), "group.trailingComment", "trailingcomment", "trailingComment",
         "String", "", persistent, true, "Comment following this group's or graph's opening line"},
    };
    // Guards the row count before the module checks, as in the other catalogue tests.
    ASSERT_EQ(rows.size(), 43u);
    const DefinitionTable module = Attributes::Group::Module().definitions;
    // 41 is the 43 rows less group.id and graph.completedSteps, the two rows marked false.
    EXPECT_EQ(module.size(), 41u);
    // The group catalogue is checked with the graph target, so every row, including those with
    // "group." ids, must carry AttributeTarget::graph.
    expectCatalogue(rows, module, AttributeTarget::graph);
}

// Checks typed defaults, which the catalogue rows see only as text; for example the edge color's
// text "#000000ff" must sit beside ZColor(0, 0, 0, 1) as the value.
TEST(StandardAttributes, DefaultsThatAreValues) {
    EXPECT_EQ(Attributes::Edge::color().defaultValue, ZColor(0, 0, 0, 1));
    // The value default must be the solid enumerator, paired with the text "solid" in the
    // edge.style row.
    EXPECT_EQ(Attributes::Edge::style().defaultValue, Attributes::Edge::StyleType::solid);
    // A default-built EdgeLayoutData is paired with the text "{\"splinePoints\":[]}" in the
    // edge.layoutData row.
    EXPECT_EQ(Attributes::Edge::layoutData().defaultValue, EdgeLayoutData{});
    EXPECT_EQ(Attributes::Node::backgroundColor().defaultValue, ZColor(1, 1, 1, 1));
    EXPECT_EQ(Attributes::Node::fontColor().defaultValue, ZColor(0, 0, 0, 0));
    EXPECT_EQ(Attributes::Node::iconInfo().defaultValue, IconInfo{});
    // Node and group font defaults differ, DM Sans for nodes and Helvetica for groups, matching
    // the "DM Sans" and "Helvetica" texts in their rows.
    EXPECT_EQ(Attributes::Node::fontname().defaultValue, FontFamily::dmSans);
    EXPECT_EQ(Attributes::Group::fontname().defaultValue, FontFamily::helvetica);
    // The ratio default is the numeric form 1.0, paired with the text "1.0" in the group.ratio
    // row.
    EXPECT_EQ(Attributes::Group::ratio().defaultValue, RatioType::numeric(1.0));
    // Group colours are built from three channel integers; each pairs with a row text, e.g. 0x50,
    // 0x50, 0x48 with "#505048ff" for group.fontColor.
    EXPECT_EQ(Attributes::Group::fontcolor().defaultValue, ZColor::withRedInt(0x50, 0x50, 0x48));
    EXPECT_EQ(Attributes::Group::borderColor().defaultValue, ZColor::withRedInt(0x90, 0x90, 0x88));
    EXPECT_EQ(Attributes::Group::backgroundColor().defaultValue, ZColor::withRedInt(0xf4, 0xf3, 0xf0));
    // The group type default is an id built from an empty string, matching the empty text in the
    // group.groupType row.
    EXPECT_EQ(Attributes::Group::groupType().defaultValue, GroupTypeId(""));
    // A default-built IconRegistry, paired with the empty text in the graph.icons row.
    EXPECT_EQ(Attributes::Group::icons().defaultValue, IconRegistry());

    // The default group style keeps the semantic colours with their dark values, which its text
    // form does not carry.
    const GroupStyle& style = Attributes::Group::groupStyle().defaultValue;
    // The folded appearance equals NodeStyleLayout::empty(), the same name the node.style row
    // gives as its text default.
    EXPECT_EQ(style.folded, NodeStyleLayout::empty());
    // The unfolded border values match the "8.0" and "6,3" defaults of the group.cornerRadius and
    // group.borderDash rows.
    EXPECT_EQ(style.unfolded.cornerRadius, 8.0);
    EXPECT_EQ(style.unfolded.borderDash, "6,3");
    // The second colour argument matches the first six hex digits of the group.borderColor text
    // default "#909088ff"; the third is the value the style's text form leaves out.
    EXPECT_EQ(style.unfolded.borderColor, SemanticColor("group.border", "#909088", "#7a766e"));
    // Likewise the fill's second argument matches the start of the group.backgroundColor default
    // "#f4f3f0ff".
    EXPECT_EQ(style.unfolded.fill, SemanticColor("group.fill", "#f4f3f0", "#1c1a16"));
}

// The ratio description is long preformatted text, so rather than matching it whole the test
// checks its length, its indentation and a few key words.
TEST(StandardAttributes, RatioDescription) {
    const std::string& description = Attributes::Group::ratio().description;
    // Any edit to the description changes this count of 919, so the expected number must be
    // updated together with the text.
    EXPECT_EQ(text::characterCount(description), 919u);
    // omitEmpty drops blank lines, so blank separators need no indent while every other line must
    // begin with four spaces; a failure prints the offending line.
    for (std::string_view line : text::split(description, '\n', {.omitEmpty = true}))
        EXPECT_TRUE(text::startsWith(line, "    ")) << line;
    // Each keyword must appear somewhere in the text; "height/" includes the slash, so the word
    // height alone does not satisfy it.
    for (std::string_view keyword : {"height/", "fill", "compress", "expand", "auto", "approximate"})
        EXPECT_NE(description.find(keyword), std::string::npos) << keyword;
}

// Each accessor must return a reference to one stored object, so two calls yield the same address
// rather than two fresh definitions.
TEST(StandardAttributes, MembersAreBuiltOnce) {
    EXPECT_EQ(&Attributes::Node::label(), &Attributes::Node::label());
    // untypedDefinition takes the accessor as a template argument and must likewise return a
    // reference that stays at one address across calls.
    const AttributeDefinition& order = untypedDefinition<&Attributes::Edge::itemOrder>();
    EXPECT_EQ(&order, &untypedDefinition<&Attributes::Edge::itemOrder>());
    // The stored untyped form must equal, by value, a fresh asDefinition() of the typed member, so
    // both routes give the same definition.
    EXPECT_EQ(order, Attributes::Edge::itemOrder().asDefinition());
}
