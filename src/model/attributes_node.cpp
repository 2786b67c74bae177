// The standard node attributes, each built once on first use (safe under concurrent first use).
#include "model/attributes_node.hpp"

namespace zgraph::Attributes::Node {

namespace {
constexpr AttributeTarget target = AttributeTarget::node;
} // namespace

const TypedAttributeDefinition<std::string>& label() {
    static const TypedAttributeDefinition<std::string> definition{.id = "node.label",
                                                                  .name = "Label",
                                                                  .description =
                                                                      "The visible Text of the Node",
                                                                  .defaultValue = "Change Me",
                                                                  .kind = AttributeKind::persistent,
                                                                  .target = target};
    return definition;
}

const TypedAttributeDefinition<NodeStyleLayout>& style() {
    static const TypedAttributeDefinition<NodeStyleLayout> definition{
        .id = "node.style",
        .name = "Style",
        .description = "The computed style layout of a node, assembled from nodeStyle + iconInfo + "
                       "backgroundColor + category",
        .defaultValue = NodeStyleLayout::empty(),
        .kind = AttributeKind::computed,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<NodeStyle>& nodeStyle() {
    static const TypedAttributeDefinition<NodeStyle> definition{
        .id = "node.nodeStyle",
        .name = "nodeStyle",
        .description = "The predefined style template for this node type",
        .defaultValue = NodeStyle::bareText,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<IconInfo>& iconInfo() {
    static const TypedAttributeDefinition<IconInfo> definition{.id = "node.iconInfo",
                                                               .name = "iconInfo",
                                                               .description =
                                                                   "Icon configuration for the node",
                                                               .defaultValue = IconInfo{},
                                                               .kind = AttributeKind::persistent,
                                                               .target = target};
    return definition;
}

const TypedAttributeDefinition<ZColor>& backgroundColor() {
    static const TypedAttributeDefinition<ZColor> definition{.id = "node.backgroundColor",
                                                             .name = "backgroundColor",
                                                             .description =
                                                                 "Background color used by the node style",
                                                             .defaultValue = ZColor::white(),
                                                             .kind = AttributeKind::persistent,
                                                             .target = target};
    return definition;
}

const TypedAttributeDefinition<ZColor>& fontColor() {
    static const TypedAttributeDefinition<ZColor> definition{
        .id = "node.fontColor",
        .name = "fontColor",
        .description = "Text color used by the node style; derived from the background when unset",
        .defaultValue = ZColor::clear(),
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& category() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "node.category",
        .name = "category",
        .description = "Category header text for category-style nodes",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& margin() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "node.margin",
        .name = "Margin",
        .description = "Specifies space left around the node's label",
        .defaultValue = "0.11,0.055",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& tooltip() {
    static const TypedAttributeDefinition<std::string> definition{.id = "node.tooltip",
                                                                  .name = "Tooltip",
                                                                  .description = "The tooltip of a node",
                                                                  .defaultValue = "",
                                                                  .kind = AttributeKind::persistent,
                                                                  .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& url() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "node.url",
        .name = "URL",
        .description = "A link this node points at, opened by the openURL command",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<bool>& isJunctor() {
    static const TypedAttributeDefinition<bool> definition{
        .id = "zembrel.node.isJunctor",
        .name = "Is Junctor",
        .description = "True when this node type is a logical AND/OR junctor, not a real node; consumers may "
                       "treat it as a transparent pass-through",
        .defaultValue = false,
        .kind = AttributeKind::transient,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::vector<MessageWithSeverity>>& messages() {
    static const TypedAttributeDefinition<std::vector<MessageWithSeverity>> definition{
        .id = "zembrel.node.messages",
        .name = "errors",
        .description = "Problems associated with this node",
        .defaultValue = {},
        .kind = AttributeKind::transient,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& position() {
    static const TypedAttributeDefinition<std::string> definition{.id = "node.position",
                                                                  .name = "Position of the node",
                                                                  .description = "The position of a node",
                                                                  .defaultValue = "",
                                                                  .kind = AttributeKind::persistent,
                                                                  .target = target};
    return definition;
}

const TypedAttributeDefinition<double>& minWidth() {
    static const TypedAttributeDefinition<double> definition{
        .id = "node.minWidth",
        .name = "Minimum Width",
        .description = "Minimum node width in points; the layout engine will not shrink below this value",
        .defaultValue = 0.0,
        .kind = AttributeKind::transient,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<double>& width() {
    static const TypedAttributeDefinition<double> definition{.id = "node.width",
                                                             .name = "Width of the node",
                                                             .description = "The width of a node, in pixels",
                                                             .defaultValue = 0.0,
                                                             .kind = AttributeKind::persistent,
                                                             .target = target};
    return definition;
}

const TypedAttributeDefinition<double>& height() {
    static const TypedAttributeDefinition<double> definition{.id = "node.height",
                                                             .name = "Height of the node",
                                                             .description = "The height of a node, in pixels",
                                                             .defaultValue = 0.0,
                                                             .kind = AttributeKind::persistent,
                                                             .target = target};
    return definition;
}

const TypedAttributeDefinition<bool>& fixedsize() {
    static const TypedAttributeDefinition<bool> definition{
        .id = "node.fixedsize",
        .name = "Fixed Size",
        .description = "When true, the node size is fixed to the specified width and height",
        .defaultValue = true,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<FontFamily>& fontname() {
    static const TypedAttributeDefinition<FontFamily> definition{.id = "node.fontname",
                                                                 .name = "Fontname",
                                                                 .description = "The Fontname of a node",
                                                                 .defaultValue = FontFamily::dmSans,
                                                                 .kind = AttributeKind::persistent,
                                                                 .target = target};
    return definition;
}

const TypedAttributeDefinition<double>& fontsize() {
    static const TypedAttributeDefinition<double> definition{.id = "node.fontsize",
                                                             .name = "Fontsize",
                                                             .description = "The size of a node text",
                                                             .defaultValue = 11.0,
                                                             .kind = AttributeKind::persistent,
                                                             .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& orderNumber() {
    static const TypedAttributeDefinition<std::int64_t> definition{.id = "zembrel.node.orderNumber",
                                                                   .name = "Node Order Number",
                                                                   .description =
                                                                       "The order number of a node",
                                                                   .defaultValue = 0,
                                                                   .kind = AttributeKind::transient,
                                                                   .target = target};
    return definition;
}

const TypedAttributeDefinition<ZPoint>& layoutedPos() {
    static const TypedAttributeDefinition<ZPoint> definition{.id = "node.layoutedPos",
                                                             .name = "Layouted Position",
                                                             .description =
                                                                 "The position computed by the layout engine",
                                                             .defaultValue = ZPoint{},
                                                             .kind = AttributeKind::computed,
                                                             .target = target};
    return definition;
}

const TypedAttributeDefinition<ZSize>& layoutedSize() {
    static const TypedAttributeDefinition<ZSize> definition{.id = "node.layoutedSize",
                                                            .name = "Layouted Size",
                                                            .description =
                                                                "The size computed by the layout engine",
                                                            .defaultValue = ZSize{},
                                                            .kind = AttributeKind::computed,
                                                            .target = target};
    return definition;
}

const TypedAttributeDefinition<std::vector<std::string>>& wrappedText() {
    static const TypedAttributeDefinition<std::vector<std::string>> definition{
        .id = "node.wrappedText",
        .name = "Wrapped Text",
        .description = "The node label text split into lines for display",
        .defaultValue = {},
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<ZSize>& nodeTextSize() {
    static const TypedAttributeDefinition<ZSize> definition{.id = "node.nodeTextSize",
                                                            .name = "Node Text Size",
                                                            .description =
                                                                "The size of the text within the node",
                                                            .defaultValue = ZSize{},
                                                            .kind = AttributeKind::computed,
                                                            .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& itemOrder() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "node.itemOrder",
        .name = "Item Order",
        .description = "Order in which this node was added to the graph",
        .defaultValue = -1,
        .kind = AttributeKind::transient,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<NodeShape>& shape() {
    static const TypedAttributeDefinition<NodeShape> definition{.id = "node.shape",
                                                                .name = "Shape",
                                                                .description = "The shape of the node",
                                                                .defaultValue = NodeShape::box,
                                                                .kind = AttributeKind::persistent,
                                                                .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& alignGroup() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "node.alignGroup",
        .name = "alignGroup",
        .description =
            "Alignment group. Nodes with the same alignGroup value are placed at the same rank in layout.",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& foldedNodeCount() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "node.foldedNodeCount",
        .name = "foldedNodeCount",
        .description = "Number of nodes inside the group this node represents (set when a group is folded).",
        .defaultValue = 0,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& comment() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "node.comment",
        .name = "comment",
        .description = "Comment lines standing above this node in the source",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::string>& trailingComment() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "node.trailingComment",
        .name = "trailingComment",
        .description = "Comment following this node on the same line",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& totalOutMin() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "node.totalOutMin",
        .name = "totalOutMin",
        .description = "Fewest edges of any type that may leave a node of this type",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& totalOutMax() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "node.totalOutMax",
        .name = "totalOutMax",
        .description = "Most edges of any type that may leave a node of this type",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& totalInMin() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "node.totalInMin",
        .name = "totalInMin",
        .description = "Fewest edges of any type that may enter a node of this type",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

const TypedAttributeDefinition<std::int64_t>& totalInMax() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "node.totalInMax",
        .name = "totalInMax",
        .description = "Most edges of any type that may enter a node of this type",
        .defaultValue = -1,
        .kind = AttributeKind::persistent,
        .target = target};
    return definition;
}

Module::Module() {
    add(*this, label());
    add(*this, style());
    add(*this, nodeStyle());
    add(*this, iconInfo());
    add(*this, backgroundColor());
    add(*this, fontColor());
    add(*this, category());
    add(*this, margin());
    add(*this, tooltip());
    add(*this, url());
    add(*this, position());
    add(*this, width());
    add(*this, height());
    add(*this, fixedsize());
    add(*this, fontname());
    add(*this, fontsize());
    add(*this, layoutedPos());
    add(*this, layoutedSize());
    add(*this, wrappedText());
    add(*this, nodeTextSize());
    add(*this, itemOrder());
    add(*this, shape());
    add(*this, alignGroup());
    add(*this, foldedNodeCount());
    add(*this, comment());
    add(*this, trailingComment());
    add(*this, totalOutMin());
    add(*this, totalOutMax());
    add(*this, totalInMin());
    add(*this, totalInMax());
}

} // namespace zgraph::Attributes::Node
