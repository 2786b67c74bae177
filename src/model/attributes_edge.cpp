// The standard edge attributes, each built once on first use (safe under concurrent first use).
#include "model/attributes_edge.hpp"

namespace zgraph::Attributes::Edge {

namespace {
constexpr AttributeTarget target = AttributeTarget::edge;
} // namespace

const TypedAttributeDefinition<std::string>& label() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.label",
        .name = "Label on Edge",
        .description = "A label, that will be displayed roughly at the middle of the edge",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& url() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.url",
        .name = "URL",
        .description = "A link this edge points at, opened by the openURL command",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<ZColor>& color() {
    static const TypedAttributeDefinition<ZColor> definition{.id = "edge.color",
                                                             .name = "Color",
                                                             .description = "The color of the edge",
                                                             .defaultValue = ZColor::black(),
                                                             .kind = AttributeKind::persistent,
                                                             .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& arrowHead() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.arrowhead",
        .name = "Arrowhead",
        .description = "The shape of the arrowhead at the end of the edge",
        .defaultValue = "none",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& arrowTail() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.arrowtail",
        .name = "Arrowtail",
        .description = "The shape of the arrowtail at the start of the edge",
        .defaultValue = "dot",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& headLabel() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.headlabel",
        .name = "Headlabel",
        .description = "The label displayed at the head of the edge",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& menuTitle() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.menutitle",
        .name = "Menu title",
        .description = "The label offered for this relationship in a chooser",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& tailLabel() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.taillabel",
        .name = "Taillabel",
        .description = "The label displayed at the tail of the edge",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& fontname() {
    static const TypedAttributeDefinition<std::string> definition{.id = "edge.fontname",
                                                                  .name = "Fontname",
                                                                  .description =
                                                                      "The fontname used for the edge labels",
                                                                  .defaultValue = "Helvetica",
                                                                  .kind = AttributeKind::persistent,
                                                                  .target = target};
    return definition;
}

const TypedAttributeDefinition<double>& penwidth() {
    static const TypedAttributeDefinition<double> definition{
        .id = "edge.penwidth",
        .name = "Penwidth",
        .description = "The width of the pen used for drawing the edge",
        .defaultValue = 1.0,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<StyleType>& style() {
    static const TypedAttributeDefinition<StyleType> definition{.id = "edge.style",
                                                                .name = "Style",
                                                                .description = "The style of the edge",
                                                                .defaultValue = StyleType::solid,
                                                                .kind = AttributeKind::persistent,
                                                                .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& dir() {
    static const TypedAttributeDefinition<std::string> definition{.id = "edge.dir",
                                                                  .name = "Dir",
                                                                  .description = "The direction of the edge",
                                                                  .defaultValue = "forward",
                                                                  .kind = AttributeKind::persistent,
                                                                  .target = target};
    return definition;
}

const TypedAttributeDefinition<double>& weight() {
    static const TypedAttributeDefinition<double> definition{.id = "edge.weight",
                                                             .name = "Weight",
                                                             .description = "The weight of the edge",
                                                             .defaultValue = 1.0,
                                                             .kind = AttributeKind::persistent,
                                                             .target = target};
    return definition;
}

const TypedAttributeDefinition<bool>& constraint() {
    static const TypedAttributeDefinition<bool> definition{.id = "edge.constraint",
                                                           .name = "Constraint",
                                                           .description = "The constraint of the edge",
                                                           .defaultValue = false,
                                                           .kind = AttributeKind::persistent,
                                                           .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& layoutedPath() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.layoutedPath",
        .name = "Layouted Path",
        .description = "The path computed by the layout engine (SVG path data or control points)",
        .defaultValue = "",
        .kind = AttributeKind::computed,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<EdgeLayoutData>& layoutData() {
    static const TypedAttributeDefinition<EdgeLayoutData> definition{
        .id = "edge.layoutData",
        .name = "Layout Data",
        .description = "Complete layout data from layout engine (spline points, arrow heads, etc.)",
        .defaultValue = EdgeLayoutData{},
        .kind = AttributeKind::computed,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& itemOrder() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "edge.itemOrder",
        .name = "Item Order",
        .description = "Order in which this edge was added to the graph",
        .defaultValue = -1,
        .kind = AttributeKind::transient,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& len() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.len",
        .name = "Preferred Edge Length",
        .description = "Preferred length of edge in layout (for neato/fdp engines)",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& labelangle() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.labelangle",
        .name = "Label Angle",
        .description = "Angle in degrees for edge label placement",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& labeldistance() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.labeldistance",
        .name = "Label Distance",
        .description = "Distance scaling factor for edge label placement",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& perSourceMin() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "edge.perSourceMin",
        .name = "perSourceMin",
        .description = "Fewest edges of this type that may leave one node of its source type",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& perSourceMax() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "edge.perSourceMax",
        .name = "perSourceMax",
        .description = "Most edges of this type that may leave one node of its source type",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& perTargetMin() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "edge.perTargetMin",
        .name = "perTargetMin",
        .description = "Fewest edges of this type that may enter one node of its target type",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& perTargetMax() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "edge.perTargetMax",
        .name = "perTargetMax",
        .description = "Most edges of this type that may enter one node of its target type",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& samePairMin() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "edge.samePairMin",
        .name = "samePairMin",
        .description = "Fewest edges of this type between the same ordered pair of nodes",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& samePairMax() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "edge.samePairMax",
        .name = "samePairMax",
        .description = "Most edges of this type between the same ordered pair of nodes",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& comment() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.comment",
        .name = "comment",
        .description = "Comment lines standing above this edge in the source",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& trailingComment() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "edge.trailingComment",
        .name = "trailingComment",
        .description = "Comment following this edge on the same line",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

Module::Module() {
    add(*this, label());
    add(*this, url());
    add(*this, color());
    add(*this, arrowHead());
    add(*this, arrowTail());
    add(*this, headLabel());
    add(*this, tailLabel());
    add(*this, fontname());
    add(*this, penwidth());
    add(*this, style());
    add(*this, dir());
    add(*this, weight());
    add(*this, constraint());
    add(*this, layoutedPath());
    add(*this, layoutData());
    add(*this, itemOrder());
    add(*this, len());
    add(*this, labelangle());
    add(*this, labeldistance());
    add(*this, perSourceMin());
    add(*this, perSourceMax());
    add(*this, perTargetMin());
    add(*this, perTargetMax());
    add(*this, samePairMin());
    add(*this, samePairMax());
    add(*this, comment());
    add(*this, trailingComment());
}

} // namespace zgraph::Attributes::Edge
