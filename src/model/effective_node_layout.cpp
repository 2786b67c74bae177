/*
 * Builds the layout a node type's nodes are drawn with: either a named style built from the type's
 * fill, category and icon, or the layout stored on the type, recoloured when colours are given.
 * Attribute values go through `read`, so a value that does not read counts as absent. The node
 * overload finds the node's type and passes on only the colours stored on the node itself.
 * `setsFill` also looks only at stored texts, on the type and the root group.
 */
#include "model/effective_node_layout.hpp"

#include "foundation/group.hpp"
#include "foundation/semantic_color.hpp"
#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_node.hpp"
#include "style/recoloring.hpp"
#include "style/style_factories.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace zgraph {

namespace {

namespace Node = Attributes::Node;

/// The node type's effective value, absent when it cannot be read.
template <AttributeType A>
std::optional<A> read(const ZGraph& graph, const NodeTypeId& nodeType, const TypedAttributeDefinition<A>& attribute) {
    // Only ZError is caught; any other exception reaches the caller.
    try {
        return zgraph::get(graph, nodeType, attribute);
    } catch (const ZError&) {
        return std::nullopt;
    }
}

/// The element's own stored text, nothing inherited.
std::optional<std::string> ownValue(const ZGraph& graph, std::string_view id, const AttributeId& attribute) {
    // Reads the stored table directly, so values that groups, the type or the root group would
    // pass on are not seen.
    auto item = graph.ads().items.find(id);
    if (item == graph.ads().items.end())
        return std::nullopt;
    auto value = item->second.find(attribute);
    return value == item->second.end() ? std::nullopt : std::optional<std::string>(value->second);
}

std::optional<ZColor> ownColor(const ZGraph& graph, std::string_view id, const AttributeId& attribute) {
    std::optional<std::string> text = ownValue(graph, id, attribute);
    // Absent when the node stores no text; otherwise hexOrNamedColor decides.
    return text ? hexOrNamedColor(*text) : std::nullopt;
}

/// Whether a fill is set for the type, on the type or the root group, rather than defaulted.
bool setsFill(const ZGraph& graph, const NodeTypeId& nodeType) {
    const AttributeId& fill = Node::backgroundColor().id;
    // Only presence counts: a stored fill text that does not parse still counts as set.
    return ownValue(graph, nodeType.id, fill) || ownValue(graph, rootGroup, fill);
}

std::optional<NodeStyleLayout> storedLayout(const ZGraph& graph, const NodeTypeId& nodeType,
                                            const std::optional<ZColor>& background,
                                            const std::optional<ZColor>& fontColor, const SemanticColor& fill) {
    std::optional<NodeStyleLayout> layout = read(graph, nodeType, Node::style());
    // With neither colour given, the stored layout is returned as read.
    if (!layout || (!background && !fontColor))
        return layout;
    std::optional<SemanticColor> text;
    if (fontColor)
        text = SemanticColor::literal(*fontColor);
    if (!background && !setsFill(graph, nodeType)) {
        // Only the text colour changes: the layout keeps its own fill.
        std::optional<SemanticColor> own = backgroundFill(*layout);
        // A layout without a background fill of its own comes back unchanged, so the font colour
        // is not applied either.
        return own ? recolored(*layout, *own, text) : *layout;
    }
    // `fill` is the given background or else the type's effective fill, as the caller worked it
    // out.
    return recolored(*layout, fill, text);
}

} // namespace

std::optional<NodeStyleLayout> effectiveNodeLayout(const ZGraph& graph, const NodeTypeId& nodeType,
                                                   const std::optional<ZColor>& background,
                                                   const std::optional<ZColor>& fontColor) {
    // A type with no readable style gets `bareText`, so a type the graph lacks still gets a named
    // layout.
    const NodeStyle style = read(graph, nodeType, Node::nodeStyle()).value_or(NodeStyle::bareText);
    const ZColor fillColor = background ? *background
                                        : read(graph, nodeType, Node::backgroundColor())
                                              .value_or(Node::backgroundColor().defaultValue);
    SemanticColor fill = SemanticColor::literal(fillColor);
    // Category and icon play no part in a preset layout.
    if (style == NodeStyle::presetLayout)
        return storedLayout(graph, nodeType, background, fontColor, fill);

    std::string category = read(graph, nodeType, Node::category()).value_or("");
    // For example, type Task with no category, or an empty one, gets the category "Task".
    if (category.empty())
        category = nodeType.id;
    IconInfo icon = read(graph, nodeType, Node::iconInfo()).value_or(Node::iconInfo().defaultValue);
    return namedStyleLayout(style, {.fill = std::move(fill), .category = std::move(category), .icon = std::move(icon)});
}

std::optional<NodeStyleLayout> effectiveNodeLayout(const ZGraph& graph, const NodeTypeId& nodeType) {
    return effectiveNodeLayout(graph, nodeType, std::nullopt, std::nullopt);
}

std::optional<NodeStyleLayout> effectiveNodeLayout(const ZGraph& graph, const NodeId& node) {
    // A node whose type cannot be found gives absent, not a `bareText` layout.
    const std::optional<NodeTypeId> nodeType = graph.typedGraph().nodeType(node);
    if (!nodeType)
        return std::nullopt;
    return effectiveNodeLayout(graph, *nodeType, ownColor(graph, node.id, Node::backgroundColor().id),
                               ownColor(graph, node.id, Node::fontColor().id));
}

bool hasUserText(const ZGraph& graph, const NodeTypeId& nodeType) {
    const std::optional<NodeStyleLayout> layout = effectiveNodeLayout(graph, nodeType);
    // An absent stored layout gives false.
    return layout && layout->hasUserText();
}

} // namespace zgraph
