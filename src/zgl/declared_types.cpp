/*
 * Turns the option texts of declared node and edge types into attributes set on those types in a
 * graph. Every step moves the graph into `add` or `set` and takes the result back, so a later step
 * sees what an earlier one stored; for example, the icon colour reads the node style written just
 * before it. One path adds a new node type and the other changes one already present, and both end
 * with font size and then the bounds. Each edge option is tried through edgeAttribute first and
 * then as an edge bound.
 */
#include "zgl/declared_types.hpp"

#include "foundation/color.hpp"
#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "model/edge_style_type.hpp"
#include "notation/multiplicity.hpp"
#include "style/node_style.hpp"
#include "style/style_factories.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace zgraph::DeclaredTypes {

namespace {

// Passed to StyleFactories::color as the hex to use when the attributes give none.
constexpr std::string_view defaultFillHex = "#888888";

ZColor backgroundColor(const RawAttributes& rawAttrs) {
    const SemanticColor color = StyleFactories::color(rawAttrs, defaultFillHex);
    // Only the light hex of the semantic colour is stored; if that hex does not parse, the fixed
    // colour below is used instead of failing.
    return ZColor::fromHexString(color.lightHex()).value_or(ZColor(0, 0, 0, 1));
}

std::string_view defaultIconColorHex(NodeStyle style) {
    // applyNodeTypeOverrides falls back to the same white when the stored style cannot be read, so
    // both paths choose the same colour for non-iconOnly styles.
    return style == NodeStyle::iconOnly ? "#000000" : "#ffffff";
}

ZGraph storeFontsize(const RawAttributes& rawAttrs, const NodeTypeId& nodeType, ZGraph graph) {
    const std::string* text = rawAttrs.find("fontsize");
    // A missing key and an unreadable number both leave the graph unchanged, so font size never
    // makes a declaration fail.
    const auto size = text ? text::parseDecimal(*text) : std::nullopt;
    if (!size)
        return graph;
    // The parsed number is written back through text::asString with two decimals, so the stored
    // text is the normalised number rather than the text as written.
    return std::move(graph).set(nodeType, Attribute(Attributes::Node::fontsize().asDefinition(), text::asString(*size, 2)));
}

NodeStyle readNodeStyle(const std::string& text) {
    return zgraph::fromString<NodeStyle>(text);
}

// Options an edge type stores as written.
using TextDefinition = std::reference_wrapper<const TypedAttributeDefinition<std::string>>;
// Built once. Each pair maps an option key, compared exactly and with case, to the string
// attribute it fills; reference_wrapper lets the array hold the definitions by reference.
const std::array<std::pair<std::string_view, TextDefinition>, 8>& edgeTextOptions() {
    static const std::array<std::pair<std::string_view, TextDefinition>, 8> table{{
        {"arrowHead", std::cref(Attributes::Edge::arrowHead())},
        {"arrowTail", std::cref(Attributes::Edge::arrowTail())},
        {"dir", std::cref(Attributes::Edge::dir())},
        {"headLabel", std::cref(Attributes::Edge::headLabel())},
        {"tailLabel", std::cref(Attributes::Edge::tailLabel())},
        {"len", std::cref(Attributes::Edge::len())},
        {"labelangle", std::cref(Attributes::Edge::labelangle())},
        {"labeldistance", std::cref(Attributes::Edge::labeldistance())},
    }};
    return table;
}

const TypedAttributeDefinition<std::string>* edgeTextOption(std::string_view key) {
    // A linear scan over the eight keys; null means the key is not a plain text option.
    for (const auto& [name, definition] : edgeTextOptions())
        if (key == name)
            return &definition.get();
    return nullptr;
}

// The attribute of an option an edge type knows; absent for any other key.
std::optional<Attribute> edgeAttribute(const EdgeTypeSpec& spec, const std::string& key, const std::string& value) {
    // Plain text options are checked first, so a key in the table never reaches the typed cases
    // below.
    if (const auto* definition = edgeTextOption(key))
        return definition->attribute(value);
    if (key == "style")
        return Attributes::Edge::style().attribute(zgraph::fromString<Attributes::Edge::StyleType>(value));
    if (key == "color") {
        // A hex string is tried before a colour name; the call throws only when both fail.
        auto color = ZColor::fromHexString(value);
        if (!color)
            color = ZColor::named(value);
        if (!color)
            throw ZError::invalidHexString(value);
        return Attributes::Edge::color().attribute(*color);
    }
    if (key == "penwidth") {
        const auto width = text::parseDecimal(value);
        if (!width)
            throw ZError::parsingError("Invalid penwidth value '" + value + "' for edge type '" + spec.id + "'");
        return Attribute(Attributes::Edge::penwidth().asDefinition(), text::asString(*width, 2));
    }
    if (key == "constraint")
        return Attributes::Edge::constraint().attribute(text::lowercased(value) == "true");
    // An unknown key yields nothing, so that applyEdgeTypeAttributes can still try it as a bound.
    return std::nullopt;
}

} // namespace

std::int64_t boundValue(std::string_view value, std::string_view key, std::string_view ownerId) {
    if (const auto number = text::parseInteger(value))
        return *number;
    // The key and the owning type's id go into the message, so the failing declaration can be
    // found.
    throw ZError::parsingError("Invalid " + std::string(key) + " value '" + std::string(value) + "' for '" +
                               std::string(ownerId) + "' \u2014 expected a whole number");
}

ZGraph applyMultiplicity(const RawAttributes& rawAttrs, const NodeTypeId& nodeType, ZGraph graph) {
    // Keys that name no node bound are skipped. A bound key with a value that is not a whole
    // number throws, and the remaining keys are not applied.
    for (const auto& [key, value] : rawAttrs) {
        const auto* bound = Multiplicity::nodeBound(key);
        if (!bound)
            continue;
        const std::int64_t n = boundValue(value, key, nodeType.rawValue());
        graph = std::move(graph).set(nodeType, bound->attribute(n));
    }
    return graph;
}

ZGraph applyNodeTypeOverrides(const NodeTypeSpec& spec, const NodeTypeId& nodeType, ZGraph graph) {
    const RawAttributes& attrs = spec.rawAttrs;
    // Each override is applied only when the declaration states it; options that are absent keep
    // what the type already has.
    if (spec.nodeStyle)
        graph = std::move(graph).set(nodeType, Attributes::Node::nodeStyle().attribute(readNodeStyle(*spec.nodeStyle)));
    // Either colour key triggers the background; backgroundColor then resolves both keys through
    // StyleFactories::color.
    if (StyleFactories::value("backgroundColor", attrs) || StyleFactories::value("color", attrs))
        graph = std::move(graph).set(nodeType, Attributes::Node::backgroundColor().attribute(backgroundColor(attrs)));
    if (attrs.find("icon")) {
        std::optional<NodeStyle> style;
        try {
            // The style is read back from the graph, so it is either the override set just above
            // or the type's existing style. That is why this step has to follow the nodeStyle
            // step.
            style = get(graph, nodeType, Attributes::Node::nodeStyle());
        } catch (const ZError&) {
            // An unreadable style takes the light icon colour, as any style but iconOnly does.
        }
        const std::string_view iconColor = style ? defaultIconColorHex(*style) : "#ffffff";
        graph = std::move(graph).set(nodeType,
                                     Attributes::Node::iconInfo().attribute(StyleFactories::makeIcon(attrs, iconColor)));
    }
    if (const std::string* category = attrs.find("category"))
        graph = std::move(graph).set(nodeType, Attributes::Node::category().attribute(*category));
    graph = storeFontsize(attrs, nodeType, std::move(graph));
    // Font size and then bounds, the same closing order as in registerNewNodeType.
    return applyMultiplicity(attrs, nodeType, std::move(graph));
}

ZGraph registerNewNodeType(const NodeTypeSpec& spec, const NodeTypeId& nodeType, ZGraph graph) {
    // A new type has no existing style to fall back on, so nodeStyle is required here, unlike in
    // applyNodeTypeOverrides.
    if (!spec.nodeStyle)
        throw ZError::parsingError("node type '" + spec.name + "' is missing required attribute 'nodeStyle'");
    const RawAttributes& attrs = spec.rawAttrs;
    // The type must exist before anything is set on it. The background colour is always stored,
    // and is grey when none is declared.
    graph = std::move(graph).add(nodeType);
    const NodeStyle style = readNodeStyle(*spec.nodeStyle);
    graph = std::move(graph).set(nodeType, Attributes::Node::nodeStyle().attribute(style));
    graph = std::move(graph).set(nodeType, Attributes::Node::backgroundColor().attribute(backgroundColor(attrs)));
    if (needsIcon(style))
        graph = std::move(graph).set(
            nodeType, Attributes::Node::iconInfo().attribute(StyleFactories::makeIcon(attrs, defaultIconColorHex(style))));
    if (needsCategory(style)) {
        const std::string* category = attrs.find("category");
        // The category defaults to the type's name: a "Claim" type with no category stores
        // "Claim".
        graph = std::move(graph).set(nodeType, Attributes::Node::category().attribute(category ? *category : spec.name));
    }
    graph = storeFontsize(attrs, nodeType, std::move(graph));
    return applyMultiplicity(attrs, nodeType, std::move(graph));
}

ZGraph applyEdgeTypeAttributes(const EdgeTypeSpec& spec, const EdgeTypeId& edgeTypeId, ZGraph graph) {
    // Keys are visited in rawAttrs order. Each is tried through edgeAttribute first and then
    // against the edge bounds; a key that matches neither is ignored.
    for (const auto& [key, value] : spec.rawAttrs) {
        if (const auto attribute = edgeAttribute(spec, key, value)) {
            graph = std::move(graph).set(edgeTypeId, *attribute);
        } else if (const auto* bound = Multiplicity::edgeBound(key)) {
            const std::int64_t n = boundValue(value, key, spec.id);
            graph = std::move(graph).set(edgeTypeId, bound->attribute(n));
        }
    }
    return graph;
}

} // namespace zgraph::DeclaredTypes
