// The standard edge attributes, each built once on first use (safe under concurrent first use).
#include "model/attributes_edge.hpp"

#include "model/attribute_catalogue.hpp"

namespace zgraph::Attributes::Edge {

namespace {
// Placed in an unnamed namespace, so it has internal linkage. The group and node attribute files
// each keep their own `target` under the same name without a link clash. None of the ZG_ATTRIBUTE
// lines below names a target, and this is the one target value the file holds for them.
constexpr AttributeTarget target = AttributeTarget::edge;
} // namespace

// Each ZG_ATTRIBUTE gives the value type, then the accessor name declared in the header, then
// designated initializers. C++ requires those in the order the members are declared, so a new line
// must keep .id, .name, .description, .defaultValue, .kind in this sequence. Of the 28 definitions
// in this file, layoutedPath and layoutData are computed, itemOrder is transient and the other 25
// are persistent. itemOrder and the six per-source, per-target and same-pair bounds all default to
// -1. len, labelangle and labeldistance hold text rather than numbers, with an empty default.
ZG_ATTRIBUTE(std::string, label, .id = "edge.label", .name = "Label on Edge",
             .description = "A label, that will be displayed roughly at the middle of the edge",
             .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, url, .id = "edge.url", .name = "URL",
             .description = "A link this edge points at, opened by the openURL command", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(ZColor, color, .id = "edge.color", .name = "Color", .description = "The color of the edge",
             .defaultValue = ZColor::black(), .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, arrowHead, .id = "edge.arrowhead", .name = "Arrowhead",
             .description = "The shape of the arrowhead at the end of the edge", .defaultValue = "none",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, arrowTail, .id = "edge.arrowtail", .name = "Arrowtail",
             .description = "The shape of the arrowtail at the start of the edge", .defaultValue = "dot",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, headLabel, .id = "edge.headlabel", .name = "Headlabel",
             .description = "The label displayed at the head of the edge", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, menuTitle, .id = "edge.menutitle", .name = "Menu title",
             .description = "The label offered for this relationship in a chooser", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, tailLabel, .id = "edge.taillabel", .name = "Taillabel",
             .description = "The label displayed at the tail of the edge", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, fontname, .id = "edge.fontname", .name = "Fontname",
             .description = "The fontname used for the edge labels", .defaultValue = "Helvetica",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(double, penwidth, .id = "edge.penwidth", .name = "Penwidth",
             .description = "The width of the pen used for drawing the edge", .defaultValue = 1.0,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(StyleType, style, .id = "edge.style", .name = "Style", .description = "The style of the edge",
             .defaultValue = StyleType::solid, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, dir, .id = "edge.dir", .name = "Dir", .description = "The direction of the edge",
             .defaultValue = "forward", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(double, weight, .id = "edge.weight", .name = "Weight", .description = "The weight of the edge",
             .defaultValue = 1.0, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(bool, constraint, .id = "edge.constraint", .name = "Constraint",
             .description = "The constraint of the edge", .defaultValue = false,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, layoutedPath, .id = "edge.layoutedPath", .name = "Layouted Path",
             .description = "The path computed by the layout engine (SVG path data or control points)",
             .defaultValue = "", .kind = AttributeKind::computed)

ZG_ATTRIBUTE(EdgeLayoutData, layoutData, .id = "edge.layoutData", .name = "Layout Data",
             .description = "Complete layout data from layout engine (spline points, arrow heads, etc.)",
             .defaultValue = EdgeLayoutData{}, .kind = AttributeKind::computed)

ZG_ATTRIBUTE(std::int64_t, itemOrder, .id = "edge.itemOrder", .name = "Item Order",
             .description = "Order in which this edge was added to the graph", .defaultValue = -1,
             .kind = AttributeKind::transient)

ZG_ATTRIBUTE(std::string, len, .id = "edge.len", .name = "Preferred Edge Length",
             .description = "Preferred length of edge in layout (for neato/fdp engines)", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, labelangle, .id = "edge.labelangle", .name = "Label Angle",
             .description = "Angle in degrees for edge label placement", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, labeldistance, .id = "edge.labeldistance", .name = "Label Distance",
             .description = "Distance scaling factor for edge label placement", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, perSourceMin, .id = "edge.perSourceMin", .name = "perSourceMin",
             .description = "Fewest edges of this type that may leave one node of its source type",
             .defaultValue = -1, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, perSourceMax, .id = "edge.perSourceMax", .name = "perSourceMax",
             .description = "Most edges of this type that may leave one node of its source type",
             .defaultValue = -1, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, perTargetMin, .id = "edge.perTargetMin", .name = "perTargetMin",
             .description = "Fewest edges of this type that may enter one node of its target type",
             .defaultValue = -1, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, perTargetMax, .id = "edge.perTargetMax", .name = "perTargetMax",
             .description = "Most edges of this type that may enter one node of its target type",
             .defaultValue = -1, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, samePairMin, .id = "edge.samePairMin", .name = "samePairMin",
             .description = "Fewest edges of this type between the same ordered pair of nodes",
             .defaultValue = -1, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, samePairMax, .id = "edge.samePairMax", .name = "samePairMax",
             .description = "Most edges of this type between the same ordered pair of nodes",
             .defaultValue = -1, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, comment, .id = "edge.comment", .name = "comment",
             .description = "Comment lines standing above this edge in the source", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, trailingComment, .id = "edge.trailingComment", .name = "trailingComment",
             .description = "Comment following this edge on the same line", .defaultValue = "",
             .kind = AttributeKind::persistent)

Module::Module() {
    // Calling each accessor builds its definition if no earlier call has, so constructing a Module
    // builds all 27 listed here before addAll files them into `definitions`. The argument order
    // differs from the definition order above. menuTitle, the 28th definition in this file, is not
    // listed and is defined only when first used. An attribute added above reaches this module
    // only if it is also named here.
    addAll(*this, label(), url(), color(), arrowHead(), arrowTail(), headLabel(), tailLabel(), fontname(),
           penwidth(), style(), dir(), weight(), constraint(), layoutedPath(), layoutData(), itemOrder(),
           len(), labelangle(), labeldistance(), perSourceMin(), perSourceMax(), perTargetMin(),
           perTargetMax(), samePairMin(), samePairMax(), comment(), trailingComment());
}

} // namespace zgraph::Attributes::Edge
