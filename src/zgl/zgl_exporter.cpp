#include "zgl/zgl_exporter.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/graph_structure_traverser.hpp"
#include "model/inherited_values.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/transform_pipeline.hpp"
#include "notations/registry/notation_registry.hpp"
#include "text/text.hpp"
#include "zgl/attribute_export_filter.hpp"
#include "zgl/comment_attributes.hpp"
#include "zgl/string_escaping.hpp"
#include "zgl/zgl_export_text.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zgraph {

namespace {

// Indentation carries no meaning, so past this depth lines stay where they are: a deeply nested
// document grows with its content, not with the square of its depth.
constexpr int deepestIndentation = 32;

std::string tabs(int depth) { return std::string(static_cast<std::size_t>(std::clamp(depth, 0, deepestIndentation)), '\t'); }

// Only values the reader resolves for the graph target belong on graph and group lines: node and
// edge values there are already written on each node and edge.
ValueTable graphTargetOnly(const ValueTable& values, const DefinitionTable& definitions) {
    ValueTable kept;
    for (const auto& [id, value] : values) {
        auto definition = definitions.find(id);
        if (definition != definitions.end() && definition->second.target == AttributeTarget::graph)
            kept.emplace(id, value);
    }
    return kept;
}

// The definitions of the given ids with the default replaced by what a reader gets instead.
DefinitionTable measuredAgainst(const ValueTable& values, const DefinitionTable& definitions,
                                const std::function<std::optional<std::string>(const AttributeDefinition&)>& readerGets) {
    DefinitionTable table;
    for (const auto& [id, value] : values) {
        auto definition = definitions.find(id);
        if (definition == definitions.end()) continue;
        AttributeDefinition measured = definition->second;
        if (auto gets = readerGets(measured)) measured.defaultValue = std::move(*gets);
        table.emplace(id, std::move(measured));
    }
    return table;
}

std::string attributeLines(const ValueTable& values, const ZGraph& graph, const std::string& indentation) {
    std::string text;
    for (const auto& [id, value] : ZGLExportText::sortedForOutput(values, graph))
        text += indentation + ZGLExportText::key(id, graph) + ": " + ZGLExportText::value(value) + "\n";
    return text;
}

std::string attributeList(const ValueTable& values, const ZGraph& graph) {
    if (values.empty()) return {};
    std::vector<std::string> entries;
    for (const auto& [id, value] : ZGLExportText::sortedForOutput(values, graph))
        entries.push_back(ZGLExportText::key(id, graph) + ": " + ZGLExportText::value(value));
    return " [" + text::join(entries, ", ") + "]";
}

std::optional<std::string> valueOf(const ValueTable& values, const AttributeId& id) {
    auto found = values.find(id);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::string formatGroupEnter(const Group& group, const ZGraph& graph, int indent, InheritedValues& inherited) {
    const std::string indentation = tabs(indent);
    const std::string label = inherited.get(group, Attributes::Group::label().asDefinition());
    const bool folded = text::lowercased(inherited.get(group, Attributes::Group::isFolded().asDefinition())) == "true";
    const ValueTable own = graph.getAttributes(group);
    const std::string groupType = valueOf(own, Attributes::Group::groupType().id).value_or("");
    ZGLExportText::requireIdentifier(group.id.id);
    if (!groupType.empty()) ZGLExportText::requireIdentifier(groupType);

    std::string text = "\n" + ZGLExportText::leadingComment(own, Attributes::Group::comment().id, indentation);
    text += indentation + (folded ? "folded group " : "group ") + group.id.id;
    if (!groupType.empty()) text += ": " + groupType;
    text += " " + StringEscaping::quoted(ZGLExportText::wellFormed(label)) + " {";
    text += ZGLExportText::trailingComment(own, Attributes::Group::trailingComment().id) + "\n";

    std::set<AttributeId> excluded = CommentAttributes::group();
    for (const auto* id : {&Attributes::Group::label().id, &Attributes::Group::Id().id, &Attributes::Edge::label().id,
                           &Attributes::Group::isFolded().id})
        excluded.insert(*id);
    // Measured against what the group would inherit, so a value that differs from an enclosing
    // group's is kept even when it equals the default.
    const ValueTable candidates = graphTargetOnly(own, graph.attributeDefinitions());
    const std::optional<Group> parent = graph.parentGroup(group);
    const DefinitionTable reference =
        measuredAgainst(candidates, graph.attributeDefinitions(), [&](const AttributeDefinition& definition) {
            return std::optional<std::string>(parent && *parent != Group::root() ? inherited.get(*parent, definition)
                                                                                 : graph.getGraphAttribute(definition));
        });
    return text + attributeLines(AttributeExportFilter::filterNonDefault(candidates, reference, excluded), graph,
                                 tabs(indent + 1));
}

std::string formatNode(const NodeId& node, const ZGraph& graph, int indent, InheritedValues& inherited) {
    const std::string indentation = tabs(indent);
    const NodeTypeId type = graph.nodeType(node);
    const ValueTable own = graph.getOwnAttributes(node);
    ZGLExportText::requireIdentifier(node.id);
    ZGLExportText::requireIdentifier(type.id);
    std::string text = ZGLExportText::leadingComment(own, Attributes::Node::comment().id, indentation);
    text += indentation + "node " + node.id + ": " + type.id;
    if (auto label = valueOf(own, Attributes::Node::label().id); label && !label->empty())
        text += " " + StringEscaping::quoted(ZGLExportText::wellFormed(*label));
    std::set<AttributeId> excluded = CommentAttributes::node();
    excluded.insert(Attributes::Node::label().id);
    text += attributeList(
        AttributeExportFilter::filterNonDefaultForNode(inherited.attributes(node, type), type, graph, excluded), graph);
    return text + ZGLExportText::trailingComment(own, Attributes::Node::trailingComment().id) + "\n";
}

std::string formatEdge(const Edge& edge, const ZGraph& graph, int indent, InheritedValues& inherited) {
    const std::string indentation = tabs(indent);
    const EdgeType type = graph.edgeType(edge);
    const ValueTable own = graph.getOwnAttributes(edge.id);
    std::string text = ZGLExportText::leadingComment(own, Attributes::Edge::comment().id, indentation);
    ZGLExportText::requireIdentifier(edge.from.id);
    ZGLExportText::requireIdentifier(edge.to.id);
    text += indentation + "edge " + edge.from.id + " -> " + edge.to.id;
    // A fallback type is recreated by the reader; it has no identifier form.
    const bool fallback = type.id.id.starts_with(unknownEdgeTypePrefix);
    if (!fallback && graph.getAllEdgeTypes(edge.from, edge.to).size() != 1) {
        ZGLExportText::requireIdentifier(type.id.id);
        text += ": " + type.id.id;
    }
    const ValueTable effective = inherited.attributes(edge, type);
    if (auto label = valueOf(effective, Attributes::Edge::label().id))
        text += " " + StringEscaping::quoted(ZGLExportText::wellFormed(*label));
    std::set<AttributeId> excluded = CommentAttributes::edge();
    excluded.insert(Attributes::Edge::label().id);
    text += attributeList(AttributeExportFilter::filterNonDefaultForEdge(effective, type, graph, excluded), graph);
    return text + ZGLExportText::trailingComment(own, Attributes::Edge::trailingComment().id) + "\n";
}

// Nodes and groups with no place in the structure are placed at root level, so that they and
// the edges touching them read back.
ZGraph withUnplacedElementsAtRoot(const ZGraph& graph) {
    ZGraph placed = graph;
    for (const Group& group : graph.groups())
        if (group != Group::root() && !graph.parentGroup(group)) placed = std::move(placed).addTo(Group::root(), group);
    for (const NodeId& node : graph.nodes())
        if (!graph.group(node)) placed = std::move(placed).addTo(Group::root(), node);
    return placed;
}

} // namespace

std::string ZGLExporter::export_(const ZGraph& original) const {
    requirePristineForDocumentExport(original);
    const ZGraph graph = withUnplacedElementsAtRoot(original);
    const std::string id = graph.getGraphAttribute(Attributes::Group::Id().asDefinition());
    const std::string label = graph.getGraphAttribute(Attributes::Group::label().asDefinition());
    const std::string notation = graph.getGraphAttribute(Attributes::Group::notation().asDefinition());
    ZGLExportText::requireIdentifier(id);
    ZGLExportText::requireIdentifier(notation);

    std::string document;
    const NotationEntry* entry = Notations::NotationRegistry::builtIn().entry(notation);
    if (entry == nullptr) document += reconstructZNotation(graph, notation) + "\n";

    std::vector<std::string> notationList{notation};
    std::vector<std::string_view> extensionNames;
    const std::string extensions = graph.getGraphAttribute(Attributes::Group::extensions().asDefinition());
    if (!extensions.empty())
        for (std::string_view piece : text::components(extensions, ",")) {
            if (piece.empty()) continue;
            const std::string_view name = text::trimmed(piece);
            ZGLExportText::requireIdentifier(name);
            // The reader installs an extension once for each time it is named, and a second
            // install fails: a list naming one twice does not read back.
            if (std::ranges::any_of(extensionNames, [&](std::string_view named) { return text::equal(named, name); }))
                throw ZError::conversionError(extensions, "ZGL extension list");
            extensionNames.push_back(name);
            notationList.emplace_back(piece);
        }

    const ValueTable own = graph.getGraphAttributes();
    document += ZGLExportText::leadingComment(own, Attributes::Group::comment().id, "");
    document += "zgraph " + id + ": " + text::join(notationList, ", ") + " " +
                StringEscaping::quoted(ZGLExportText::wellFormed(label)) + " {" +
                ZGLExportText::trailingComment(own, Attributes::Group::trailingComment().id) + "\n";

    std::set<AttributeId> excluded = CommentAttributes::group();
    for (const auto* excludedId : {&Attributes::Group::Id().id, &Attributes::Group::label().id,
                                   &Attributes::Group::notation().id, &Attributes::Group::extensions().id,
                                   &Attributes::Group::extendsNotation().id})
        excluded.insert(*excludedId);
    std::optional<ValueTable> baseline;
    if (entry != nullptr) baseline = entry->install(ZGraph().defineStandardAttributes()).getGraphAttributes();
    // Measured against the baseline's value where it holds one, else against the default.
    const ValueTable candidates = graphTargetOnly(own, graph.attributeDefinitions());
    const DefinitionTable reference = measuredAgainst(
        candidates, graph.attributeDefinitions(), [&](const AttributeDefinition& definition) -> std::optional<std::string> {
            if (!baseline) return std::nullopt;
            return valueOf(*baseline, definition.id);
        });
    const std::string lines =
        attributeLines(AttributeExportFilter::filterNonDefault(candidates, reference, excluded), graph, "\t");
    document += lines;
    if (!lines.empty()) document += "\n";

    InheritedValues inherited(graph);
    const auto writer = GraphStructureTraverser<std::string>::forStringOutput(
        [&](const Group& group, const ZGraph& g, int depth) { return formatGroupEnter(group, g, depth + 1, inherited); },
        [](const Group&, const ZGraph&, int depth) { return tabs(depth + 1) + "}\n"; },
        [&](const NodeId& node, const ZGraph& g, int depth) { return formatNode(node, g, depth + 1, inherited); },
        [&](const Edge& edge, const ZGraph& g) { return formatEdge(edge, g, 1, inherited); }, TraversalOrder::nodesFirst);
    document += writer.traverse(graph);
    return document + "}\n";
}

} // namespace zgraph
