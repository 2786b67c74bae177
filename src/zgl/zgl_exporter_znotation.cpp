// The `znotation` block: the definition of a notation that is no registry key, written ahead of
// the document, measured against the registered notation it extends when there is one.
#include "zgl/zgl_exporter.hpp"

#include "foundation/attribute_type.hpp"
#include "foundation/color.hpp"
#include "foundation/diagram_logic.hpp"
#include "foundation/icon.hpp"
#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/group_attribute_types.hpp"
#include "model/zgraph.hpp"
#include "notation/multiplicity.hpp"
#include "notation/quality_check_spec.hpp"
#include "notations/registry/notation_registry.hpp"
#include "style/node_style.hpp"
#include "text/text.hpp"
#include "zgl/attribute_export_filter.hpp"
#include "zgl/comment_attributes.hpp"
#include "zgl/string_escaping.hpp"
#include "zgl/value_rule.hpp"
#include "zgl/zgl_export_text.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zgraph {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Six digits when opaque; a translucent colour keeps its alpha so that it reads back.
std::string colourText(const ZColor& colour) { return colour.hexString(colour.alphaComponent() != 1.0); }

// Sizes are whole numbers in the block; a size with no such form is refused, not altered.
std::string wholeNumber(double size) {
    if (!std::isfinite(size) || size >= 9223372036854775808.0 || size < -9223372036854775808.0)
        throw ZError::conversionError(zgraph::asString(size), "Int");
    return std::to_string(static_cast<std::int64_t>(size));
}

// Turns a lookup-and-parse into an optional. A ZError from the lookup or from fromString gives
// nothing, so a type that lacks the attribute or holds unreadable text falls back instead of
// stopping the block. Other exceptions pass through.
template <typename T> std::optional<T> readOrNothing(const std::function<std::string()>& read) {
    try {
        return fromString<T>(read());
    } catch (const ZError&) {
        return std::nullopt;
    }
}

// The values are held in the form they are compared in. The background is already colourText, so
// two colours that print alike compare equal. Icon, category and fontsize may be missing on a
// type.
struct NodeTypeValues {
    NodeStyle style;
    std::string background;
    std::optional<IconInfo> icon;
    std::string category;
    double fontsize;
};

// Style and background are read strictly: a failed lookup or parse raises ZError and stops the
// export. Icon, category and fontsize are read leniently: category becomes empty and fontsize
// becomes the definition's default when they do not read. `read` defers the lookup so that
// readOrNothing also catches errors raised by the lookup itself.
NodeTypeValues nodeTypeValues(const ZGraph& graph, const NodeTypeId& type) {
    auto read = [&](const auto& definition) { return [&] { return graph.get(type, definition.asDefinition()); }; };
    NodeTypeValues values{
        .style = fromString<NodeStyle>(graph.get(type, Attributes::Node::nodeStyle().asDefinition())),
        .background = colourText(fromString<ZColor>(graph.get(type, Attributes::Node::backgroundColor().asDefinition()))),
        .icon = readOrNothing<IconInfo>(read(Attributes::Node::iconInfo())),
        .category = readOrNothing<std::string>(read(Attributes::Node::category())).value_or(""),
        .fontsize = readOrNothing<double>(read(Attributes::Node::fontsize()))
                        .value_or(fromString<double>(Attributes::Node::fontsize().asDefinition().defaultValue)),
    };
    return values;
}

// The text is first made well-formed by ZGLExportText, then quoted and escaped.
std::string quotedText(std::string_view text) { return StringEscaping::quoted(ZGLExportText::wellFormed(text)); }

// Returns "node type: T [key: value, …]" or nothing. A type the base lacks always lists nodeStyle
// and backgroundColor, plus any icon, category, fontsize and bounds it sets, so its line is never
// empty. A type the base has lists only what differs from the base's copy, and gives nothing when
// nothing differs. For example, a base type whose only change is a fontsize of 14 gives "node
// type: T [fontsize: 14]".
std::optional<std::string> nodeTypeSpec(const NodeTypeId& type, const ZGraph& graph, const ZGraph* base) {
    const bool baseType = base != nullptr && base->has(type);
    const NodeTypeValues values = nodeTypeValues(graph, type);
    Pairs pairs;
    if (!baseType) {
        pairs.emplace_back("nodeStyle", std::string(rawValue(values.style)));
        pairs.emplace_back("backgroundColor", "\"" + values.background + "\"");
        // An icon is written only when the style shows one and the name is non-empty. iconColor is
        // compared with "#000000" for iconOnly and "#ffffff" for other styles, and written only
        // when it differs.
        if (values.icon && needsIcon(values.style) && !values.icon->iconName.empty()) {
            pairs.emplace_back("icon", quotedText(values.icon->iconName));
            const std::string plain = values.style == NodeStyle::iconOnly ? "#000000" : "#ffffff";
            if (colourText(values.icon->iconColor) != plain)
                pairs.emplace_back("iconColor", "\"" + colourText(values.icon->iconColor) + "\"");
        }
        if (needsCategory(values.style) && !values.category.empty())
            pairs.emplace_back("category", quotedText(values.category));
        if (values.fontsize != fromString<double>(Attributes::Node::fontsize().asDefinition().defaultValue))
            pairs.emplace_back("fontsize", wholeNumber(values.fontsize));
    } else {
        const NodeTypeValues was = nodeTypeValues(*base, type);
        if (values.style != was.style) pairs.emplace_back("nodeStyle", std::string(rawValue(values.style)));
        if (values.background != was.background) pairs.emplace_back("backgroundColor", "\"" + values.background + "\"");
        // Against a base, the icon name is written when the base has no icon or a different name.
        // iconColor and iconSize are compared only when the base has an icon to compare with.
        if (values.icon) {
            if (!was.icon || values.icon->iconName != was.icon->iconName)
                pairs.emplace_back("icon", quotedText(values.icon->iconName));
            if (was.icon && colourText(values.icon->iconColor) != colourText(was.icon->iconColor))
                pairs.emplace_back("iconColor", "\"" + colourText(values.icon->iconColor) + "\"");
            if (was.icon && values.icon->iconSize != was.icon->iconSize)
                pairs.emplace_back("iconSize", wholeNumber(values.icon->iconSize));
        }
        // A category that differs from the base's is written only when it is non-empty.
        if (values.category != was.category && !values.category.empty())
            pairs.emplace_back("category", quotedText(values.category));
        if (values.fontsize != was.fontsize) pairs.emplace_back("fontsize", wholeNumber(values.fontsize));
    }
    // Each multiplicity bound is compared with the base's, or with unbounded for a new type, and
    // written as a plain integer. A new type therefore lists only the bounds it sets.
    for (const auto& [name, definition] : Multiplicity::nodeBounds()) {
        const std::int64_t own = Multiplicity::read(graph, type, definition.get());
        const std::int64_t was = baseType ? Multiplicity::read(*base, type, definition.get()) : Multiplicity::unbounded;
        if (own != was) pairs.emplace_back(std::string(name), std::to_string(own));
    }
    // Skipping an unchanged base type leaves the reader with the base's own definition of it.
    if (baseType && pairs.empty()) return std::nullopt;
    std::vector<std::string> entries;
    for (const auto& [key, value] : pairs)
        entries.push_back(key + ": " + value);
    return "node type: " + type.id + " [" + text::join(entries, ", ") + "]";
}

// The twelve edge type values as written; a read or parse that fails gives the default's text.
struct EdgeKey {
    // The key as written in the block. Its position in edgeKeys is also its index in
    // edgeTypeValues' result, which edgeTypeSpec relies on.
    const char* key;
    AttributeDefinition definition;
    std::function<std::string(std::string_view)> written; // throws ZError for a text that does not read
};

// Built once. The order here fixes the order of keys in an edge type line. Each `written`
// normalises its text, so texts that mean the same thing compare equal: colour goes through
// colourText, penwidth is re-printed from a double, and constraint is "true" for any casing of
// "true" and "false" for everything else.
const std::vector<EdgeKey>& edgeKeys() {
    static const std::vector<EdgeKey> keys = [] {
        auto asText = [](std::string_view text) { return std::string(text); };
        auto def = [](const auto& typed) { return typed.asDefinition(); };
        return std::vector<EdgeKey>{
            {"arrowHead", def(Attributes::Edge::arrowHead()), asText},
            {"arrowTail", def(Attributes::Edge::arrowTail()), asText},
            {"style", def(Attributes::Edge::style()),
             [](std::string_view text) { return std::string(alias(fromString<Attributes::Edge::StyleType>(text))); }},
            {"color", def(Attributes::Edge::color()), [](std::string_view text) { return colourText(fromString<ZColor>(text)); }},
            {"penwidth", def(Attributes::Edge::penwidth()),
             [](std::string_view text) { return zgraph::asString(fromString<double>(text)); }},
            {"constraint", def(Attributes::Edge::constraint()),
             [](std::string_view text) { return std::string(text::lowercased(text) == "true" ? "true" : "false"); }},
            {"dir", def(Attributes::Edge::dir()), asText},
            {"headLabel", def(Attributes::Edge::headLabel()), asText},
            {"tailLabel", def(Attributes::Edge::tailLabel()), asText},
            {"len", def(Attributes::Edge::len()), asText},
            {"labelangle", def(Attributes::Edge::labelangle()), asText},
            {"labeldistance", def(Attributes::Edge::labeldistance()), asText},
        };
    }();
    return keys;
}

// Without a graph (no base type), every value is its default's.
std::vector<std::string> edgeTypeValues(const ZGraph* graph, const EdgeTypeId& type) {
    std::vector<std::string> values;
    for (const EdgeKey& key : edgeKeys()) {
        const AttributeDefinition& definition = key.definition;
        std::optional<std::string> written;
        // A failed lookup or normalisation on the graph falls back to the default's normalised
        // text, so an unreadable value counts as unchanged. If the default itself fails to
        // normalise, ZError escapes.
        if (graph != nullptr) {
            try {
                written = key.written(graph->get(type, definition));
            } catch (const ZError&) {
                written.reset();
            }
        }
        values.push_back(written ? std::move(*written) : key.written(definition.defaultValue));
    }
    return values;
}

// A new type is compared with edgeTypeValues(nullptr), which is all defaults, and with unbounded
// bounds. It always gets a line, with a bracket only when something differs. A base type with no
// difference gives nothing. Values are made well-formed and then rendered by writtenValue.
std::optional<std::string> edgeTypeSpec(const EdgeType& type, const ZGraph& graph, const ZGraph* base) {
    const bool baseType = base != nullptr && base->has(type.id);
    const std::vector<std::string> values = edgeTypeValues(&graph, type.id);
    const std::vector<std::string> was = edgeTypeValues(baseType ? base : nullptr, type.id);
    Pairs pairs;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != was[i]) pairs.emplace_back(edgeKeys()[i].key, writtenValue(ZGLExportText::wellFormed(values[i])));
    for (const auto& [name, definition] : Multiplicity::edgeBounds()) {
        const std::int64_t own = Multiplicity::read(graph, type.id, definition.get());
        const std::int64_t before = baseType ? Multiplicity::read(*base, type.id, definition.get()) : Multiplicity::unbounded;
        if (own != before) pairs.emplace_back(std::string(name), std::to_string(own));
    }
    if (baseType && pairs.empty()) return std::nullopt;
    std::string line = "edge type: " + type.id.id + "  from: " + type.from.id + "  to: " + type.to.id;
    if (!pairs.empty()) {
        std::vector<std::string> entries;
        for (const auto& [key, value] : pairs)
            entries.push_back(key + ": " + value);
        line += " [" + text::join(entries, ", ") + "]";
    }
    return line;
}

// Written as the block's reader converts them; a value that does not read is refused (ZError
// conversionError) rather than written into a document that would not read back.
std::string znotationValue(std::string_view value, const AttributeId& id) {
    // Only these two attributes are parsed and re-printed in canonical form; every other value
    // passes through unchanged.
    if (id == Attributes::Group::layoutDirection().id)
        return std::string(zgraph::value(zgraph::fromString<LayoutDirection>(value)));
    if (id == Attributes::Group::diagramLogic().id)
        return std::string(zgraph::value(zgraph::fromString<DiagramLogic>(value)));
    return std::string(value);
}

// An attribute the graph does not hold (the lookup throws ZError) reads as empty, so absent and
// empty lists are treated alike below.
std::string textOrEmpty(const ZGraph& graph, const TypedAttributeDefinition<std::string>& definition) {
    try {
        return graph.getGraphAttribute(definition.asDefinition());
    } catch (const ZError&) {
        return {};
    }
}

// The pieces of a ";" list, trimmed, the empty ones dropped.
std::vector<std::string> pieces(std::string_view list) {
    std::vector<std::string> kept;
    // For example, "a; ;b " gives ["a", "b"].
    for (std::string_view piece : text::components(list, ";"))
        if (auto trimmed = text::trimmingWhitespace(piece); !trimmed.empty()) kept.emplace_back(trimmed);
    return kept;
}

// The types the graph's extensions install: the reader installs them after the block, so a
// declared copy would collide with them.
struct ExtensionTypes {
    std::set<NodeTypeId> nodeTypes;
    std::set<EdgeTypeId> edgeTypes;
};

// Extension names the registry does not know are skipped. Node types are those an extension adds
// to a fresh graph. For edge types, the probe holds the graph's node types the extension does not
// define, and then the extension's own. The edge types present before addEdgeTypes are removed
// again, so only the ones the extension added remain.
ExtensionTypes extensionTypes(const ZGraph& graph) {
    ExtensionTypes types;
    const std::string list = textOrEmpty(graph, Attributes::Group::extensions());
    for (std::string_view piece : text::components(list, ",")) {
        const auto* extension = Notations::NotationRegistry::builtIn().extensionEntry(text::trimmed(piece));
        if (extension == nullptr) continue;
        const ZGraph own = extension->addNodeTypes(ZGraph().defineStandardAttributes());
        types.nodeTypes.insert(own.nodeTypes().begin(), own.nodeTypes().end());
        ZGraph probe = ZGraph().defineStandardAttributes();
        for (const NodeTypeId& type : graph.nodeTypes())
            if (!own.has(type)) probe = std::move(probe).add(type);
        const std::vector<EdgeType> before = probe.edgeTypes();
        probe = extension->addEdgeTypes(extension->addNodeTypes(std::move(probe)));
        for (const EdgeType& type : probe.edgeTypes())
            types.edgeTypes.insert(type.id);
        for (const EdgeType& type : before)
            types.edgeTypes.erase(type.id);
    }
    return types;
}

// Types whose id has this prefix are left out of both type listings below.
bool isFallback(std::string_view id) { return id.starts_with("__UNKNOWN"); }

} // namespace

// Sections are written in this order: header, attributes, icons, node types, edge types, then
// checks and transforms. Each section after the attributes is preceded by a blank line only when
// it is non-empty. Any ZError leaves the partly built block unreturned.
std::string ZGLExporter::reconstructZNotation(const ZGraph& graph, std::string_view notationName) {
    // The base is a fresh graph with the registered notation installed. An empty or unknown
    // extendsNotation gives no base, and then there is no extends clause and every value is
    // measured against defaults.
    const std::string baseName = textOrEmpty(graph, Attributes::Group::extendsNotation());
    std::optional<ZGraph> base;
    if (!baseName.empty())
        if (const NotationEntry* entry = Notations::NotationRegistry::builtIn().entry(baseName))
            base = entry->install(ZGraph().defineStandardAttributes());
    ZGLExportText::requireIdentifier(notationName);
    std::string block = "znotation " + std::string(notationName);
    // A base the registry does not know would make the reader reject the document; the types are
    // written in full anyway.
    if (base) block += " extends " + baseName;
    block += " {\n";

    // Comment attributes are excluded, along with the group attributes that have another place:
    // qualityChecks and transforms get their own lines below, and the others are not written in
    // the block.
    std::set<AttributeId> excluded = CommentAttributes::group();
    for (const auto* id : {&Attributes::Group::Id().id, &Attributes::Group::label().id, &Attributes::Group::notation().id,
                           &Attributes::Group::extensions().id, &Attributes::Group::extendsNotation().id,
                           &Attributes::Group::qualityChecks().id, &Attributes::Group::transforms().id})
        excluded.insert(*id);
    const ValueTable baseValues = base ? base->getGraphAttributes() : ValueTable();
    // Measured against the base's value where it holds one, else against the default.
    DefinitionTable reference;
    const ValueTable own = graph.getGraphAttributes();
    // For each attribute the graph both holds and defines, the reference definition's default is
    // swapped for the base's value. filterNonDefault then keeps only values that differ from what
    // the reader would get anyway. Held attributes without a definition get no reference entry.
    for (const auto& [id, value] : own) {
        auto definition = graph.attributeDefinitions().find(id);
        if (definition == graph.attributeDefinitions().end()) continue;
        AttributeDefinition measured = definition->second;
        if (auto held = baseValues.find(id); held != baseValues.end()) measured.defaultValue = held->second;
        reference.emplace(id, std::move(measured));
    }
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [id, value] : AttributeExportFilter::filterNonDefault(own, reference, excluded)) {
        // layoutDirection is written under the key "layout"; every other attribute uses its
        // zglKey. The key must lex as one identifier.
        const std::string key = id == Attributes::Group::layoutDirection().id ? "layout" : reference.at(id).zglKey();
        ZGLExportText::requireIdentifier(key);
        lines.emplace_back(key, "\t" + key + ": " + ZGLExportText::value(znotationValue(value, id)) + "\n");
    }
    // Sorting by key gives a fixed line order. The sort is stable, so equal keys keep the filter's
    // order.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& line : lines)
        block += line.second;

    const IconArtworkMap icons = graph.declaredIcons();
    std::vector<std::string> names;
    for (const auto& [name, artwork] : icons)
        names.push_back(name);
    // Icons are listed by name for a fixed order. Each name must be an identifier, while viewBox
    // and path are quoted.
    std::sort(names.begin(), names.end());
    if (!names.empty()) block += "\n";
    for (const std::string& name : names) {
        ZGLExportText::requireIdentifier(name);
        const IconArtwork& artwork = icons.at(name);
        block += "\ticon " + name + " [viewBox: " + quotedText(artwork.viewBox()) + ", path: " + quotedText(artwork.path()) +
                 "]\n";
    }

    // Types installed by the graph's extensions are skipped, because the reader installs them
    // after the block.
    const ExtensionTypes extension = extensionTypes(graph);
    const ZGraph* baseGraph = base ? &*base : nullptr;
    std::string typeLines;
    for (const NodeTypeId& type : graph.nodeTypes()) {
        if (isFallback(type.id) || extension.nodeTypes.contains(type)) continue;
        ZGLExportText::requireIdentifier(type.id);
        if (auto line = nodeTypeSpec(type, graph, baseGraph)) typeLines += "\t" + *line + "\n";
    }
    if (!typeLines.empty()) block += "\n" + typeLines;
    typeLines.clear();
    for (const EdgeType& type : graph.edgeTypes()) {
        if (isFallback(type.id.id) || extension.edgeTypes.contains(type.id)) continue;
        // The type id and both endpoint ids must lex as identifiers before the line is built.
        for (const text::SmallText* id : {&type.id.id, &type.from.id, &type.to.id})
            ZGLExportText::requireIdentifier(*id);
        if (auto line = edgeTypeSpec(type, graph, baseGraph)) typeLines += "\t" + *line + "\n";
    }
    if (!typeLines.empty()) block += "\n" + typeLines;

    // Each check is parsed into a name and parameters. The name must be an identifier, and each
    // parameter is re-rendered by ZGLExportText::value before specString joins them. Transforms
    // are written bare, so each must be an identifier.
    const std::vector<std::string> checks = pieces(textOrEmpty(graph, Attributes::Group::qualityChecks()));
    const std::vector<std::string> transforms = pieces(textOrEmpty(graph, Attributes::Group::transforms()));
    if (!checks.empty() || !transforms.empty()) block += "\n";
    for (const std::string& piece : checks) {
        QualityCheckSpec spec = QualityCheckSpec::parse(piece);
        ZGLExportText::requireIdentifier(spec.name);
        for (std::string& param : spec.params)
            param = ZGLExportText::value(param);
        block += "\tqualityCheck: " + spec.specString() + "\n";
    }
    for (const std::string& piece : transforms) {
        ZGLExportText::requireIdentifier(piece);
        block += "\ttransform: " + piece + "\n";
    }
    return block + "}\n";
}

} // namespace zgraph
