/*
 * Installs a notation declared in a document into a graph and wraps it as a notation entry.
 * addNotation runs in a fixed order: the base's install, icons, node types, edge types, graph
 * attributes, then quality checks and transforms, so later steps can use types and icons that
 * earlier ones added. Graph attribute keys pass through the legacy name table before they are
 * looked up, and enumeration values are stored by their readable names.
 */
#include "zgl/dynamic_notation.hpp"

#include "foundation/attribute_type.hpp"
#include "foundation/diagram_logic.hpp"
#include "foundation/zerror.hpp"
#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "text/text.hpp"

#include <array>
#include <string_view>

namespace zgraph {

namespace {

// Older names of graph attributes in znotation blocks, lower-cased, with the display name of the
// attribute each stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> legacyGraphAttributeNames{{
    {"rankdir", "Layout Direction"},
    {"layout", "Layout Direction"},
    {"labelloc", "labelLocation"},
    {"diagramlogic", "Diagram Logic"},
}};

std::string resolveLegacyZnotationAttributeName(const std::string& key) {
    // Legacy spellings are matched ignoring case: "RankDir" becomes "Layout Direction". Any other
    // key is returned exactly as written, for findAttributeByName.
    const std::string lowered = text::lowercased(key);
    for (const auto& [legacy, name] : legacyGraphAttributeNames)
        if (lowered == legacy)
            return std::string(name);
    return key;
}

// The attribute a declared graph attribute stores: enumerations by their readable name.
Attribute graphAttribute(const AttributeDefinition& definition, const std::string& value) {
    // Both enumerations are parsed and stored under their readable name, so every spelling
    // fromString accepts ends up as one text; a value it rejects throws.
    if (definition.id == Attributes::Group::layoutDirection().id)
        return Attribute(Attributes::Group::layoutDirection().asDefinition(),
                         std::string(readableName(zgraph::fromString<LayoutDirection>(value))));
    if (definition.id == Attributes::Group::diagramLogic().id)
        return Attribute(Attributes::Group::diagramLogic().asDefinition(),
                         std::string(readableName(zgraph::fromString<DiagramLogic>(value))));
    return Attribute(definition, value);
}

} // namespace

// The install lambda's init-capture copies this notation, so the entry keeps working after the
// DynamicNotation it came from is gone.
NotationEntry DynamicNotation::toEntry() const {
    return NotationEntry{
        .id = id,
        .notation = Notation(id),
        .diagramLogic = DiagramLogic::noLogic,
        .description = {},
        .purpose = {},
        .whenToUse = {},
        .history = {},
        .references = {},
        .nodeTypeDefinitions = {},
        .edgeTypeDefinitions = {},
        .groupTypeDefinitions = {},
        .install = [notation = *this](ZGraph graph) { return notation.addNotation(std::move(graph)); },
        .step = std::nullopt,
        .baseId = baseEntry ? std::optional(baseEntry->id) : std::nullopt,
        .isDynamic = true,
    };
}

ZGraph DynamicNotation::addNotation(ZGraph graph) const {
    // The base goes first so that its types exist when the declarations below override or extend
    // them.
    if (baseEntry)
        graph = baseEntry->install(std::move(graph));

    for (const auto& icon : icons)
        graph = std::move(graph).add(icon.name, icon.artwork);

    for (const auto& spec : nodeTypeSpecs) {
        const NodeTypeId nodeType(spec.name);
        // Without a base, every declared type is registered anew, even when the incoming graph
        // already has a type of that name; with a base, an existing type is overridden instead.
        graph = baseEntry && graph.has(nodeType)
                    ? DeclaredTypes::applyNodeTypeOverrides(spec, nodeType, std::move(graph))
                    : DeclaredTypes::registerNewNodeType(spec, nodeType, std::move(graph));
    }

    for (const auto& spec : edgeTypeSpecs) {
        const EdgeTypeId edgeType(spec.id);
        // A type the base already has keeps the ends the base gave it.
        if (!baseEntry || !graph.get(edgeType))
            graph = std::move(graph).add(EdgeType(edgeType, NodeTypeId(spec.from), NodeTypeId(spec.to)));
        // Empty options skip the call, but the type has been added either way.
        if (!spec.rawAttrs.empty())
            graph = DeclaredTypes::applyEdgeTypeAttributes(spec, edgeType, std::move(graph));
    }

    bool diagramLogicDeclared = false;
    // Each pair is looked up and set in declaration order, repeats included; an unknown key stops
    // the whole install.
    for (const auto& [key, value] : graphAttrs) {
        const auto definition =
            graph.findAttributeByName(resolveLegacyZnotationAttributeName(key), AttributeTarget::graph);
        if (!definition)
            throw ZError::parsingError("Unknown graph attribute '" + key + "' in znotation '" + id.rawValue() + "'");
        diagramLogicDeclared = diagramLogicDeclared || definition->id == Attributes::Group::diagramLogic().id;
        graph = std::move(graph).setGraphAttribute(graphAttribute(*definition, value));
    }
    // Whatever spelling reached the diagram logic counts as declaring it.
    if (!baseEntry && !diagramLogicDeclared)
        graph = std::move(graph).setGraphAttribute(
            Attribute(Attributes::Group::diagramLogic().asDefinition(), std::string(readableName(DiagramLogic::noLogic))));

    // All quality checks go into one attribute as their spec texts joined by ";": two checks "a"
    // and "b" give "a;b". Nothing is set when there are none.
    if (!qualityCheckSpecs.empty()) {
        std::vector<std::string> texts;
        for (const auto& spec : qualityCheckSpecs)
            texts.push_back(spec.specString());
        graph = std::move(graph).setGraphAttribute(Attributes::Group::qualityChecks().attribute(text::join(texts, ";")));
    }
    // Transform names are joined the same way, and likewise only when there are some.
    if (!transformNames.empty())
        graph = std::move(graph).setGraphAttribute(Attributes::Group::transforms().attribute(text::join(transformNames, ";")));
    return graph;
}

} // namespace zgraph
