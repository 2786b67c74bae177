// The standard group and graph attributes, each built once on first use (safe under concurrent
// first use).
#include "model/attributes_group.hpp"

#include "foundation/semantic_color.hpp"
#include "model/attribute_catalogue.hpp"

#include <optional>
#include <string_view>

namespace zgraph::Attributes::Group {

namespace {

// Here the target is graph, not a separate group target: the 29 "group." ids below get it as well
// as the 14 "graph." ones. Like the constants in the edge and node files, it sits in an unnamed
// namespace, so the shared name `target` does not clash at link time.
constexpr AttributeTarget target = AttributeTarget::graph;

// A six-digit hex text of the table, read as it is first needed.
ZColor opaque(std::string_view hex) {
    // fromHexString reports a text it cannot read as an empty optional. The three callers below
    // pass literals for fontcolor, borderColor and backgroundColor.
    std::optional<ZColor> color = ZColor::fromHexString(hex);
    // An unreadable text therefore yields black with no error raised here, so a mistyped hex
    // default shows up only as a black default value.
    return color ? *color : ZColor::black();
}

// The folded look is empty; the frame is that of the group attributes' own defaults.
GroupStyle defaultGroupStyle() {
    // The folded look is NodeStyleLayout::empty(). The frame has radius 8.0 and dash "6,3", the
    // same literals as the cornerRadius and borderDash defaults further down, so a change to
    // either default must be made here too to keep them equal. The two colours come from
    // SemanticColor, not from the opaque() hex defaults of borderColor and backgroundColor.
    return GroupStyle{NodeStyleLayout::empty(),
                      BoundaryChrome{8.0, "6,3", SemanticColor::groupBorder(), SemanticColor::groupFill()}};
}

} // namespace

// Accessor spelling and the last part of the id differ in places: fontsize has id
// "group.fontSize", labelocation has "group.labelLocation", fontcolor has "group.fontColor" and Id
// has "group.id". The key a document uses follows the id, so renaming an accessor leaves documents
// untouched while changing an id does not. Of the 43 definitions here, eight are computed,
// itemOrder and markdownDocument are transient, and the other 33 are persistent. Some defaults
// below are calls to the helpers above rather than literals.
ZG_ATTRIBUTE(bool, isFolded, .id = "group.isFolded", .name = "isFolded",
             .description = "Is this subgraph Folded?", .defaultValue = false,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(
    std::string, label, .id = "group.label", .name = "labeltext",
    .description = "Name/Label of the Group of Nodes (only visible if \"Render Group Together\" is true",
    .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, url, .id = "group.url", .name = "URL",
             .description = "A link this group points at, opened by the openURL command", .defaultValue = "",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, Id, .id = "group.id", .name = "Id", .description = "Id of the Group",
             .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(FontFamily, fontname, .id = "group.fontname", .name = "fontname",
             .description = "Font family for the Group's label", .defaultValue = FontFamily::helvetica,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(double, fontsize, .id = "group.fontSize", .name = "fontSize",
             .description = "Font size of the Group's label", .defaultValue = 14.0,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, labelocation, .id = "group.labelLocation", .name = "labelLocation",
             .description = "Location of the Group's label", .defaultValue = "c",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, splines, .id = "group.splines", .name = "splines",
             .description = "Line type within this Group", .defaultValue = "splines",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(
    RatioType, ratio, .id = "group.ratio", .name = "ratio",
    .description =
        "    Sets the desired aspect ratio of the drawing, given as drawing height/drawing width.\n"
        "    The value is either a number or one of the keywords fill, compress, expand and auto.\n"
        "\n"
        "    - A number: when it is below the ratio that the layout gives by itself, the drawing is\n"
        "    stretched in width, otherwise in height, until its ratio equals the number.\n"
        "    - `fill`: the nodes are spread apart until the drawing fills the size set for the graph\n"
        "    in both dimensions.\n"
        "    - `compress`: a drawing larger than the size set for the graph is compressed until it\n"
        "    fits into that size.\n"
        "    - `expand`: a drawing smaller than the size set for the graph is scaled up evenly until\n"
        "    it reaches that size in one dimension.\n"
        "    - `auto`: the ratio is chosen to suit the size set for the graph.\n"
        "\n"
        "    Nodes keep their sizes while the distances between them are scaled, so the drawing may\n"
        "    only approximate the requested ratio.",
    .defaultValue = RatioType::numeric(1.0), .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(ZColor, color, .id = "group.color", .name = "color", .description = "Color of the (sub)graph",
             .defaultValue = ZColor::black(), .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(ZColor, fontcolor, .id = "group.fontColor", .name = "fontColor",
             .description = "Font color of the Groups label", .defaultValue = opaque("#505048"),
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(double, border, .id = "group.border", .name = "border",
             .description = "Border thickness of the Group (if \"Render Group Together\" is enabled)",
             .defaultValue = 0.0, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(LayoutDirection, layoutDirection, .id = "group.layoutDirection", .name = "Layout Direction",
             .description = "Direction of graph layout (top-to-bottom, left-to-right, etc.)",
             .defaultValue = LayoutDirection::topToBottom, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, layoutEngine, .id = "graph.layoutEngine", .name = "Layout Engine",
             .description = "Layout engine to use (dot, neato, fdp, circo, twopi, etc.)",
             .defaultValue = "dot", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(StyleType, style, .id = "group.style", .name = "style", .description = "Style of the Group",
             .defaultValue = StyleType::empty, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(
    GroupStyle, groupStyle, .id = "group.groupStyle", .name = "groupStyle",
    .description = "The style of a group: its folded (collapsed box) and unfolded (boundary) appearance.",
    .defaultValue = defaultGroupStyle(), .kind = AttributeKind::computed)

ZG_ATTRIBUTE(GroupTypeId, groupType, .id = "group.groupType", .name = "groupType",
             .description = "The type of a group (e.g. a C4 boundary kind), used to resolve its GroupStyle.",
             .defaultValue = GroupTypeId(""), .kind = AttributeKind::computed)

ZG_ATTRIBUTE(std::vector<std::string>, groupTypes, .id = "graph.groupTypes", .name = "groupTypes",
             .description = "The group types registered on this graph, in registration order.",
             .defaultValue = {}, .kind = AttributeKind::computed)

ZG_ATTRIBUTE(IconRegistry, icons, .id = "graph.icons", .name = "icons",
             .description = "The artwork this document's notation declared, keyed by icon name.",
             .defaultValue = IconRegistry{}, .kind = AttributeKind::computed)

ZG_ATTRIBUTE(Labeljust, labeljust, .id = "group.labeljust", .name = "labeljust",
             .description = "Justification of the Groupøs label", .defaultValue = Labeljust::c,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(
    double, maxNodeWidth, .id = "graph.maxNodeWidth", .name = "Maximum Node Width",
    .description = "Maximum width in pixels for node text wrapping. Text will wrap to fit within this width.",
    .defaultValue = 150.0, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::int64_t, itemOrder, .id = "group.itemOrder", .name = "Item Order",
             .description = "Order in which this group was added to the graph", .defaultValue = -1,
             .kind = AttributeKind::transient)

ZG_ATTRIBUTE(std::string, notation, .id = "graph.notation", .name = "Notation",
             .description = "The notation type of the graph (e.g., IBIS, BBS)", .defaultValue = "IBIS",
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::vector<std::string>, completedSteps, .id = "graph.completedSteps",
             .name = "Completed Steps",
             .description =
                 "Ids of the transform steps that have run on this graph. Runtime-only pipeline bookkeeping.",
             .defaultValue = {}, .kind = AttributeKind::computed)

ZG_ATTRIBUTE(
    std::string, extensions, .id = "graph.extensions", .name = "Extensions",
    .description = "Comma-separated list of notation extensions applied to this graph (e.g., \"Annotation\")",
    .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, extendsNotation, .id = "graph.extendsNotation", .name = "Extends Notation",
             .description = "The base notation that a dynamic znotation extends (empty if none)",
             .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, qualityChecks, .id = "graph.qualityChecks", .name = "Quality Checks",
             .description = "Semicolon-separated list of named quality checks from a znotation block",
             .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, transforms, .id = "graph.transforms", .name = "Transforms",
             .description = "Semicolon-separated list of named transforms from a znotation block",
             .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(
    DiagramLogic, diagramLogic, .id = "graph.diagramLogic", .name = "Diagram Logic",
    .description = "The logical reasoning type of the diagram (e.g., sufficient cause, necessary condition)",
    .defaultValue = DiagramLogic::noLogic, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, markdownDocument, .id = "graph.markdownDocument", .name = "Markdown Document",
             .description =
                 "Self-describing Markdown payload attached to a `metadescription` graph. Empty for "
                 "normal graphs.",
             .defaultValue = "", .kind = AttributeKind::transient)

ZG_ATTRIBUTE(ZPoint, labelLayoutedPos, .id = "group.labelLayoutedPos", .name = "Label Layouted Position",
             .description = "The position of the group label as computed by the layout engine",
             .defaultValue = ZPoint{}, .kind = AttributeKind::computed)

ZG_ATTRIBUTE(ZSize, labelLayoutedSize, .id = "group.labelLayoutedSize", .name = "Label Layouted Size",
             .description = "The size of the group label as computed by the layout engine",
             .defaultValue = ZSize{}, .kind = AttributeKind::computed)

ZG_ATTRIBUTE(ZRect, layoutedBounds, .id = "group.layoutedBounds", .name = "Layouted Bounds",
             .description = "The bounding box of the group as computed by the layout engine",
             .defaultValue = ZRect{}, .kind = AttributeKind::computed)

ZG_ATTRIBUTE(double, borderWidth, .id = "group.borderWidth", .name = "Border Width",
             .description = "Width of the group border in pixels", .defaultValue = 1.5,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(ZColor, borderColor, .id = "group.borderColor", .name = "Border Color",
             .description = "Color of the group border", .defaultValue = opaque("#909088"),
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(ZColor, backgroundColor, .id = "group.backgroundColor", .name = "Background Color",
             .description = "Background color of the group (semi-transparent for stacking)",
             .defaultValue = opaque("#f4f3f0"), .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, borderDash, .id = "group.borderDash", .name = "Border Dash",
             .description = "SVG stroke-dasharray for the group border (empty = solid)",
             .defaultValue = "6,3", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(double, cornerRadius, .id = "group.cornerRadius", .name = "Corner Radius",
             .description = "Corner radius for the rounded rectangle border", .defaultValue = 8.0,
             .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(bool, watermark, .id = "group.watermark", .name = "Watermark",
             .description = "Whether to show the Zembrel watermark on the exported image",
             .defaultValue = true, .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, overlap, .id = "graph.overlap", .name = "Overlap",
             .description = "How to handle node overlap (for neato/fdp): scale, false, scalexy, etc.",
             .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, sep, .id = "graph.sep", .name = "Node Separation",
             .description = "Minimum separation between nodes (for neato/fdp). Use +value to add to default.",
             .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, comment, .id = "group.comment", .name = "comment",
             .description = "Comment lines standing above this group or graph in the source",
             .defaultValue = "", .kind = AttributeKind::persistent)

ZG_ATTRIBUTE(std::string, trailingComment, .id = "group.trailingComment", .name = "trailingComment",
             .description = "Comment following this group's or graph's opening line", .defaultValue = "",
             .kind = AttributeKind::persistent)

Module::Module() {
    // Constructing a Module calls all 41 accessors listed, so each of these definitions is built
    // if no earlier call built it, and addAll files them into `definitions`. Of the 43 definitions
    // above, only Id and completedSteps are left out; both are defined on first use instead. The
    // "graph." and "group." ids go into the same table, as all of them share the graph target.
    addAll(*this, isFolded(), label(), url(), fontname(), fontsize(), labelocation(), splines(), ratio(),
           color(), fontcolor(), border(), layoutDirection(), layoutEngine(), style(), groupStyle(),
           groupType(), groupTypes(), icons(), labeljust(), maxNodeWidth(), itemOrder(), notation(),
           extensions(), extendsNotation(), qualityChecks(), transforms(), diagramLogic(), markdownDocument(),
           labelLayoutedPos(), labelLayoutedSize(), layoutedBounds(), borderWidth(), borderColor(),
           backgroundColor(), borderDash(), cornerRadius(), watermark(), overlap(), sep(), comment(),
           trailingComment());
}

} // namespace zgraph::Attributes::Group
