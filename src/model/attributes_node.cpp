// The standard node attributes, each built once on first use (safe under concurrent first use).
#include "model/attributes_node.hpp"

#include "model/attribute_catalogue.hpp"

namespace zgraph::Attributes::Node {

namespace {
// Here the target is node, shared alike by the "node." ids and the three "zembrel.node." ids
// (isJunctor, messages, orderNumber). The unnamed namespace gives it internal linkage, so the
// `target` constants in the edge and group files do not clash with it.
constexpr AttributeTarget target = AttributeTarget::node;
} // namespace

// Unlike the edge and group labels, whose default is empty, a node label starts as "Change Me". Of
// the 34 definitions in this file, style, layoutedPos, layoutedSize and nodeTextSize are computed;
// isJunctor, messages, minWidth, orderNumber and itemOrder are transient; the other 25 are
// persistent. The description of style names nodeStyle, iconInfo, backgroundColor and category as
// its inputs; those four are persistent while the assembled style is computed. The four totalIn
// and totalOut bounds default to -1, like the edge multiplicity bounds. messages has the display
// name "errors" although its id ends in messages.
ZG_ATTRIBUTE(std::string, label, .id = "node.label", .name = "Label",
             .description = "The visible Text of the Node", .defaultValue = "Change Me",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(NodeStyleLayout, style, .id = "node.style", .name = "Style",
             .description = "The computed style layout of a node, assembled from nodeStyle + iconInfo + "
                            "backgroundColor + category",
             .defaultValue = NodeStyleLayout::empty(), .kind = AttributeKind::computed)

ZG_ATTRIBUTE(NodeStyle, nodeStyle, .id = "node.nodeStyle", .name = "nodeStyle",
             .description = "The predefined style template for this node type",
             .defaultValue = NodeStyle::bareText, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(IconInfo, iconInfo, .id = "node.iconInfo", .name = "iconInfo",
             .description = "Icon configuration for the node", .defaultValue = IconInfo{},
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(ZColor, backgroundColor, .id = "node.backgroundColor", .name = "backgroundColor",
             .description = "Background color used by the node style", .defaultValue = ZColor::white(),
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(ZColor, fontColor, .id = "node.fontColor", .name = "fontColor",
             .description = "Text color used by the node style; derived from the background when unset",
             .defaultValue = ZColor::clear(), .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, category, .id = "node.category", .name = "category",
             .description = "Category header text for category-style nodes", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, margin, .id = "node.margin", .name = "Margin",
             .description = "Specifies space left around the node's label", .defaultValue = "0.11,0.055",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, tooltip, .id = "node.tooltip", .name = "Tooltip",
             .description = "The tooltip of a node", .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, url, .id = "node.url", .name = "URL",
             .description = "A link this node points at, opened by the openURL command", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(bool, isJunctor, .id = "zembrel.node.isJunctor", .name = "Is Junctor",
             .description =
                 "True when this node type is a logical AND/OR junctor, not a real node; consumers may "
                 "treat it as a transparent pass-through",
             .defaultValue = false, .kind = AttributeKind::transient)

ZG_ATTRIBUTE(std::vector<MessageWithSeverity>, messages, .id = "zembrel.node.messages", .name = "errors",
             .description = "Problems associated with this node", .defaultValue = {},
             .kind = AttributeKind::transient)

ZG_ATTRIBUTE(std::string, position, .id = "node.position", .name = "Position of the node",
             .description = "The position of a node", .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(
    double, minWidth, .id = "node.minWidth", .name = "Minimum Width",
    .description = "Minimum node width in points; the layout engine will not shrink below this value",
    .defaultValue = 0.0, .kind = AttributeKind::transient)

ZG_ATTRIBUTE(double, width, .id = "node.width", .name = "Width of the node",
             .description = "The width of a node, in pixels", .defaultValue = 0.0,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(double, height, .id = "node.height", .name = "Height of the node",
             .description = "The height of a node, in pixels", .defaultValue = 0.0,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(bool, fixedsize, .id = "node.fixedsize", .name = "Fixed Size",
             .description = "When true, the node size is fixed to the specified width and height",
             .defaultValue = true, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(FontFamily, fontname, .id = "node.fontname", .name = "Fontname",
             .description = "The Fontname of a node", .defaultValue = FontFamily::dmSans,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(double, fontsize, .id = "node.fontsize", .name = "Fontsize",
             .description = "The size of a node text", .defaultValue = 11.0,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, orderNumber, .id = "zembrel.node.orderNumber", .name = "Node Order Number",
             .description = "The order number of a node", .defaultValue = 0, .kind = AttributeKind::transient)

ZG_ATTRIBUTE(ZPoint, layoutedPos, .id = "node.layoutedPos", .name = "Layouted Position",
             .description = "The position computed by the layout engine", .defaultValue = ZPoint{},
             .kind = AttributeKind::computed)

ZG_ATTRIBUTE(ZSize, layoutedSize, .id = "node.layoutedSize", .name = "Layouted Size",
             .description = "The size computed by the layout engine", .defaultValue = ZSize{},
             .kind = AttributeKind::computed)

ZG_ATTRIBUTE(std::vector<std::string>, wrappedText, .id = "node.wrappedText", .name = "Wrapped Text",
             .description = "The node label text split into lines for display", .defaultValue = {},
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(ZSize, nodeTextSize, .id = "node.nodeTextSize", .name = "Node Text Size",
             .description = "The size of the text within the node", .defaultValue = ZSize{},
             .kind = AttributeKind::computed)

ZG_ATTRIBUTE(std::int64_t, itemOrder, .id = "node.itemOrder", .name = "Item Order",
             .description = "Order in which this node was added to the graph", .defaultValue = -1,
             .kind = AttributeKind::transient)

ZG_ATTRIBUTE(NodeShape, shape, .id = "node.shape", .name = "Shape", .description = "The shape of the node",
             .defaultValue = NodeShape::box, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(
    std::string, alignGroup, .id = "node.alignGroup", .name = "alignGroup",
    .description =
        "Alignment group. Nodes with the same alignGroup value are placed at the same rank in layout.",
    .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(
    std::int64_t, foldedNodeCount, .id = "node.foldedNodeCount", .name = "foldedNodeCount",
    .description = "Number of nodes inside the group this node represents (set when a group is folded).",
    .defaultValue = 0, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, comment, .id = "node.comment", .name = "comment",
             .description = "Comment lines standing above this node in the source", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, trailingComment, .id = "node.trailingComment", .name = "trailingComment",
             .description = "Comment following this node on the same line", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, totalOutMin, .id = "node.totalOutMin", .name = "totalOutMin",
             .description = "Fewest edges of any type that may leave a node of this type", .defaultValue = -1,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, totalOutMax, .id = "node.totalOutMax", .name = "totalOutMax",
             .description = "Most edges of any type that may leave a node of this type", .defaultValue = -1,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, totalInMin, .id = "node.totalInMin", .name = "totalInMin",
             .description = "Fewest edges of any type that may enter a node of this type", .defaultValue = -1,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, totalInMax, .id = "node.totalInMax", .name = "totalInMax",
             .description = "Most edges of any type that may enter a node of this type", .defaultValue = -1,
             .kind = AttributeKind::persistent)

Module::Module() {
    // Lists 30 of the 34 definitions above. isJunctor, messages, minWidth and orderNumber are left
    // out; all four are transient, though itemOrder, also transient, is included. Calling each
    // accessor builds its definition on first use, so constructing a Module builds these 30 before
    // addAll files them into `definitions`. A definition added above reaches this module only if
    // it is also named here.
    addAll(*this, label(), style(), nodeStyle(), iconInfo(), backgroundColor(), fontColor(), category(),
           margin(), tooltip(), url(), position(), width(), height(), fixedsize(), fontname(), fontsize(),
           layoutedPos(), layoutedSize(), wrappedText(), nodeTextSize(), itemOrder(), shape(), alignGroup(),
           foldedNodeCount(), comment(), trailingComment(), totalOutMin(), totalOutMax(), totalInMin(),
           totalInMax());
}

} // namespace zgraph::Attributes::Node
