#include "zgl/zgl_exporter.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/effective_values.hpp"
#include "model/graph_structure_traverser.hpp"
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
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zgraph {

namespace {

using namespace std::string_view_literals;

using GraphExportOrderPreservation::HeldEdge;

// Indentation carries no meaning, so past this depth lines stay where they are: a deeply nested
// document grows with its content, not with the square of its depth.
constexpr int deepestIndentation = 32;

std::size_t tabCount(int depth) { return static_cast<std::size_t>(std::clamp(depth, 0, deepestIndentation)); }

std::string_view tabs(int depth) {
    static constexpr std::string_view all = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    static_assert(all.size() == static_cast<std::size_t>(deepestIndentation));
    return all.substr(0, tabCount(depth));
}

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

void appendAttributeLines(std::string& out, const ValueTable& values, const ZGraph& graph, std::string_view indentation) {
    for (const auto& [id, value] : ZGLExportText::sortedForOutput(values, graph)) {
        out.append(indentation).append(ZGLExportText::key(id, graph)).append(": ");
        ZGLExportText::appendValue(out, value);
        out += '\n';
    }
}

std::optional<std::string> valueOf(const ValueTable& values, const AttributeId& id) {
    auto found = values.find(id);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

// What group lines leave out of their values: written otherwise, or by the reader.
const std::set<AttributeId>& groupExcluded() {
    static const std::set<AttributeId> excluded = [] {
        std::set<AttributeId> ids = CommentAttributes::group();
        for (const auto* id : {&Attributes::Group::label().id, &Attributes::Group::Id().id, &Attributes::Edge::label().id,
                               &Attributes::Group::isFolded().id})
            ids.insert(*id);
        return ids;
    }();
    return excluded;
}

// Ids told apart by their numbers among the ids the values service met, not by their texts.
class NumberedIds {
public:
    template <typename Ids> NumberedIds(EffectiveValues& values, const Ids& ids) {
        for (const AttributeId& id : ids) numbers_.push_back(values.facts(id).number);
    }
    [[nodiscard]] bool holds(const EffectiveValues::Facts& facts) const {
        return std::ranges::find(numbers_, facts.number) != numbers_.end();
    }

private:
    std::vector<std::size_t> numbers_;
};

// The ids a node, respectively an edge, writes apart from its values, by their numbers.
struct WrittenApart {
    std::size_t comment;
    std::size_t trailingComment;
    std::size_t label;
    WrittenApart(EffectiveValues& values, const AttributeId& comment, const AttributeId& trailingComment, const AttributeId& label)
        : comment(values.facts(comment).number), trailingComment(values.facts(trailingComment).number),
          label(values.facts(label).number) {}
};

// What an element writes: its own comments and label, its effective label, and the effective
// values a document must carry against the type, sorted by key (equal keys by id).
struct ElementTexts {
    const std::vector<const EffectiveValues::Entry*>& listed;
    std::string_view comment = {};
    std::string_view trailingComment = {};
    std::optional<std::string_view> label = {};
    std::optional<std::string_view> effectiveLabel = {};
};

ElementTexts elementTexts(const std::vector<EffectiveValues::Entry>& entries, const WrittenApart& apart) {
    // Reused from element to element.
    static thread_local std::vector<const EffectiveValues::Entry*> listed;
    listed.clear();
    ElementTexts texts{listed};
    for (const EffectiveValues::Entry& entry : entries) {
        const std::size_t number = entry.facts->number;
        const bool isApart = number == apart.label || number == apart.comment || number == apart.trailingComment;
        if (number == apart.label) {
            texts.effectiveLabel = entry.value;
            if (entry.own) texts.label = entry.value;
        } else if (entry.own && number == apart.comment) {
            texts.comment = entry.value;
        } else if (entry.own && number == apart.trailingComment) {
            texts.trailingComment = entry.value;
        }
        if (AttributeExportFilter::worthWriting(entry.facts->definition, isApart, entry.value, entry.typeValue))
            listed.push_back(&entry);
    }
    std::sort(listed.begin(), listed.end(), [](const EffectiveValues::Entry* a, const EffectiveValues::Entry* b) {
        if (a->facts->key != b->facts->key) return a->facts->key < b->facts->key;
        return *a->id < *b->id;
    });
    return texts;
}

// Appends " [key: value, ...]" for the listed values, or nothing.
void appendAttributeList(std::string& out, const std::vector<const EffectiveValues::Entry*>& listed) {
    if (listed.empty()) return;
    for (const EffectiveValues::Entry* entry : listed) ZGLExportText::requireIdentifier(entry->facts->key);
    out += " ["sv;
    for (const EffectiveValues::Entry* entry : listed) {
        if (entry != listed.front()) out += ", "sv;
        out.append(entry->facts->key).append(": "sv);
        ZGLExportText::appendValue(out, entry->value);
    }
    out += ']';
}

// The group the walk enters, from `parent`.
void writeGroupEnter(std::string& out, const Group& group, const Group& parent, int indent, EffectiveValues& values,
                     const NumberedIds& excluded) {
    const ZGraph& graph = values.graph();
    const ItemValues& own = values.enter(group);
    const std::string_view indentation = tabs(indent);
    // A group's own value is what it inherits: only a group without one asks the groups around it.
    const auto effective = [&](const AttributeDefinition& definition) {
        const auto found = own.find(definition.id);
        return found != own.end() ? found->second.str() : values.walked(definition);
    };
    const std::string label = effective(untypedDefinition<&Attributes::Group::label>());
    const bool folded = text::lowercased(effective(untypedDefinition<&Attributes::Group::isFolded>())) == "true";
    const auto typed = own.find(Attributes::Group::groupType().id);
    const std::string_view groupType = typed != own.end() ? typed->second.view() : std::string_view();
    ZGLExportText::requireIdentifier(group.id.id);
    if (!groupType.empty()) ZGLExportText::requireIdentifier(groupType);

    out += '\n';
    ZGLExportText::appendLeadingComment(out, own, Attributes::Group::comment().id, indentation);
    out.append(indentation).append(folded ? "folded group " : "group ").append(group.id.id);
    if (!groupType.empty()) out.append(": ").append(groupType);
    out += ' ';
    ZGLExportText::appendQuoted(out, label);
    out += " {";
    ZGLExportText::appendTrailingComment(out, own, Attributes::Group::trailingComment().id);
    out += '\n';

    // Measured against what the group would inherit, so a value that differs from an enclosing
    // group's is kept even when it equals the default.
    ValueTable kept;
    for (const auto& [id, value] : own) {
        const EffectiveValues::Facts& facts = values.facts(id);
        const AttributeDefinition* definition = facts.definition;
        if (definition == nullptr || definition->target != AttributeTarget::graph ||
            !AttributeExportFilter::writable(definition, excluded.holds(facts)))
            continue;
        const std::string reference =
            parent == Group::root() ? graph.getGraphAttribute(*definition) : values.walked(*definition, true);
        if (AttributeExportFilter::worthWriting(definition, false, value.view(), reference)) kept.emplace(id, value.str());
    }
    appendAttributeLines(out, kept, graph, tabs(indent + 1));
}

// The group is the one the walk is in.
void writeNode(std::string& out, const NodeId& node, const Group& group, EffectiveValues& values, const WrittenApart& apart,
               int indent) {
    const auto [type, entries] = values.of(node, group);
    ZGLExportText::requireIdentifier(node.id);
    ZGLExportText::requireIdentifier(type.id);
    const ElementTexts texts = elementTexts(entries, apart);
    ZGLExportText::appendLeadingComment(out, texts.comment, tabs(indent));
    out.append(tabs(indent)).append("node "sv).append(node.id).append(": "sv).append(type.id);
    if (texts.label && !texts.label->empty()) {
        out += ' ';
        ZGLExportText::appendQuoted(out, *texts.label);
    }
    appendAttributeList(out, texts.listed);
    ZGLExportText::appendTrailingComment(out, texts.trailingComment);
    out += '\n';
}

void writeEdge(std::string& out, const HeldEdge& held, EffectiveValues& values, const WrittenApart& apart) {
    const Edge& edge = held.edge;
    const EffectiveValues::EdgeTypeOf type = values.edgeType(held);
    // A fallback type is recreated by the reader; it has no identifier form.
    const bool needsType = !type.id.id.starts_with(unknownEdgeTypePrefix) && !values.exactlyOneEdgeType(held, type);
    if (needsType) ZGLExportText::requireIdentifier(type.id.id);
    const std::vector<EffectiveValues::Entry>& entries = values.of(held, type);
    const ElementTexts texts = elementTexts(entries, apart);
    ZGLExportText::appendLeadingComment(out, texts.comment, "\t");
    // Its ends passed the check as nodes: the walk writes every node before any edge.
    out.append("\tedge "sv).append(edge.from.id).append(" -> "sv).append(edge.to.id);
    if (needsType) out.append(": "sv).append(type.id.id);
    if (texts.effectiveLabel) {
        out += ' ';
        ZGLExportText::appendQuoted(out, *texts.effectiveLabel);
    }
    appendAttributeList(out, texts.listed);
    ZGLExportText::appendTrailingComment(out, texts.trailingComment);
    out += '\n';
}

// Nodes and groups with no place in the structure are placed at root level, so that they and
// the edges touching them read back.
ZGraph withUnplacedElementsAtRoot(const ZGraph& graph) {
    if (graph.groupStructure().placesAll(graph.nodes())) return graph;
    ZGraph placed = graph;
    for (const Group& group : graph.groups())
        if (group != Group::root() && !graph.parentGroup(group)) placed = std::move(placed).addTo(Group::root(), group);
    for (const NodeId& node : graph.nodes())
        if (!graph.groupStructure().heldGroup(node)) placed = std::move(placed).addTo(Group::root(), node);
    return placed;
}

// The document onto the end of `document`; with `write`, handed on and emptied whenever it holds
// a piece.
void writeDocument(const ZGraph& original, std::string& document, const std::function<void(std::string_view)>* write) {
    requirePristineForDocumentExport(original);
    const ZGraph graph = withUnplacedElementsAtRoot(original);
    const std::string id = graph.getGraphAttribute(Attributes::Group::Id().asDefinition());
    const std::string label = graph.getGraphAttribute(Attributes::Group::label().asDefinition());
    const std::string notation = graph.getGraphAttribute(Attributes::Group::notation().asDefinition());
    ZGLExportText::requireIdentifier(id);
    ZGLExportText::requireIdentifier(notation);

    const NotationEntry* entry = Notations::NotationRegistry::builtIn().entry(notation);
    if (entry == nullptr) document += ZGLExporter::reconstructZNotation(graph, notation) + "\n";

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
    ZGLExportText::appendLeadingComment(document, own, Attributes::Group::comment().id, "");
    document += "zgraph " + id + ": " + text::join(notationList, ", ") + " " +
                StringEscaping::quoted(ZGLExportText::wellFormed(label)) + " {";
    ZGLExportText::appendTrailingComment(document, own, Attributes::Group::trailingComment().id);
    document += '\n';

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
    const std::size_t headed = document.size();
    appendAttributeLines(document, AttributeExportFilter::filterNonDefault(candidates, reference, excluded), graph, "\t");
    if (document.size() != headed) document += '\n';

    // Every element writes onto the end of the one document: no text per element to collect.
    // Room for a generous line per element is taken at once rather than by doubling, which
    // would hold the old text and twice its room while it copies; the part a document of short
    // lines leaves untouched costs no memory. A document handed on in pieces needs room for one.
    constexpr std::size_t usualLine = 128;
    constexpr std::size_t piece = std::size_t{64} << 10;
    const TypedGraph::Counts counts = graph.typedGraph().counts();
    document.reserve(write != nullptr ? piece + usualLine
                                      : document.size() + usualLine * static_cast<std::size_t>(counts.nodes + counts.edges));
    const auto handOn = [&] {
        if (write != nullptr && document.size() >= piece) {
            (*write)(document);
            document.clear();
        }
    };
    EffectiveValues values(graph);
    const WrittenApart nodeApart(values, Attributes::Node::comment().id, Attributes::Node::trailingComment().id,
                                 Attributes::Node::label().id);
    const WrittenApart edgeApart(values, Attributes::Edge::comment().id, Attributes::Edge::trailingComment().id,
                                 Attributes::Edge::label().id);
    const NumberedIds groupApart(values, groupExcluded());
    // The groups the walk is in, innermost last.
    std::vector<Group> open{Group::root()};
    const auto writer = GraphStructureTraverser<std::monostate>::forSideEffects(
        [&](const Group& group, const ZGraph&, int depth) {
            writeGroupEnter(document, group, open.back(), depth + 1, values, groupApart);
            open.push_back(group);
        },
        [&](const Group&, const ZGraph&, int depth) {
            open.pop_back();
            values.leave();
            document.append(tabs(depth + 1)).append("}\n");
            handOn();
        },
        [&](const NodeId& node, const ZGraph&, int depth) {
            writeNode(document, node, open.back(), values, nodeApart, depth + 1);
            handOn();
        },
        [&](const HeldEdge& edge, const ZGraph&) {
            writeEdge(document, edge, values, edgeApart);
            handOn();
        },
        TraversalOrder::nodesFirst);
    (void)writer.traverse(graph);
    document += "}\n";
}

} // namespace

std::string ZGLExporter::export_(const ZGraph& graph) const {
    std::string document;
    writeDocument(graph, document, nullptr);
    return document;
}

void ZGLExporter::export_(const ZGraph& graph, const std::function<void(std::string_view)>& write) const {
    std::string document;
    writeDocument(graph, document, &write);
    write(document);
}

} // namespace zgraph
