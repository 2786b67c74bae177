/*
 * Decides which attribute entries an export keeps: an entry stays only when its id has a
 * definition, is not excluded, is persistent, and its value differs as text from the type's own
 * value or else the definition's default. Every public filter runs one local loop that tests each
 * entry with the id-based `worthWriting`. That overload looks up the definition, the exclusion and
 * the type's own value, then hands them to the pointer-based overload. The node and edge filters
 * first look up the type's value table in the graph by type id.
 */
#include "zgl/attribute_export_filter.hpp"

#include "model/zgraph.hpp"
#include "text/text.hpp"

#include <string_view>

namespace zgraph::AttributeExportFilter {

namespace {

ValueTable filter(const ValueTable& attributes, const DefinitionTable& definitions,
                  const std::set<AttributeId>& excludeAttributes, const ItemValues* typeValues) {
    ValueTable kept;
    for (const auto& [id, value] : attributes)
        if (worthWriting(id, value, definitions, excludeAttributes, typeValues))
            kept.emplace(id, value);
    return kept;
}

ValueTable filterAgainstType(const ValueTable& attributes, std::string_view typeId, const ZGraph& graph,
                             const std::set<AttributeId>& excludeAttributes) {
    const auto& items = graph.ads().items;
    auto typeEntry = items.find(typeId);
    // A type id with no entry in the graph's items gives null, so entries are measured against
    // defaults only, as in `filterNonDefault`.
    const ItemValues* typeValues = typeEntry == items.end() ? nullptr : &typeEntry->second;
    return filter(attributes, graph.ads().definitions, excludeAttributes, typeValues);
}

} // namespace

bool worthWriting(const AttributeId& id, std::string_view value, const DefinitionTable& definitions,
                  const std::set<AttributeId>& excludeAttributes, const ItemValues* typeValues) {
    auto definition = definitions.find(id);
    std::optional<std::string_view> typeValue;
    if (typeValues != nullptr) {
        // Only a value the type holds itself counts; an id missing there leaves `typeValue` absent
        // and the default applies.
        if (auto own = typeValues->find(id); own != typeValues->end()) typeValue = own->second.view();
    }
    return worthWriting(definition == definitions.end() ? nullptr : &definition->second,
                        excludeAttributes.contains(id), value, typeValue);
}

bool writable(const AttributeDefinition* definition, bool excluded) {
    return definition != nullptr && !excluded && definition->kind == AttributeKind::persistent;
}

bool worthWriting(const AttributeDefinition* definition, bool excluded, std::string_view value,
                  std::optional<std::string_view> typeValue) {
    if (!writable(definition, excluded)) return false;
    // `definition` is non-null here because `writable` checked it. With default "1", the value
    // "1.0" is written and "1" is dropped.
    return !text::equal(value, typeValue.value_or(definition->defaultValue));
}

ValueTable filterNonDefault(const ValueTable& attributes, const DefinitionTable& definitions,
                            const std::set<AttributeId>& excludeAttributes) {
    return filter(attributes, definitions, excludeAttributes, nullptr);
}

ValueTable filterNonDefaultForNode(const ValueTable& attributes, const NodeTypeId& nodeType, const ZGraph& graph,
                                   const std::set<AttributeId>& excludeAttributes) {
    return filterAgainstType(attributes, nodeType.id, graph, excludeAttributes);
}

ValueTable filterNonDefaultForEdge(const ValueTable& attributes, const EdgeType& edgeType, const ZGraph& graph,
                                   const std::set<AttributeId>& excludeAttributes) {
    return filterAgainstType(attributes, edgeType.id.id, graph, excludeAttributes);
}

} // namespace zgraph::AttributeExportFilter
