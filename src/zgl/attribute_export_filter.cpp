#include "zgl/attribute_export_filter.hpp"

#include "model/zgraph.hpp"
#include "text/text.hpp"

#include <string_view>

namespace zgraph::AttributeExportFilter {

namespace {

// The entries a document must carry: persistent, defined, not excluded, and not what a reader
// gets anyway (the type's own value when `typeValues` holds one, else the default).
ValueTable filter(const ValueTable& attributes, const DefinitionTable& definitions,
                  const std::set<AttributeId>& excludeAttributes, const ItemValues* typeValues) {
    ValueTable kept;
    for (const auto& [id, value] : attributes) {
        auto definition = definitions.find(id);
        if (definition == definitions.end() || excludeAttributes.contains(id) ||
            definition->second.kind != AttributeKind::persistent)
            continue;
        std::string_view readerGets = definition->second.defaultValue;
        if (typeValues != nullptr) {
            if (auto own = typeValues->find(id); own != typeValues->end()) readerGets = own->second;
        }
        if (!text::equal(value, readerGets)) kept.emplace(id, value);
    }
    return kept;
}

ValueTable filterAgainstType(const ValueTable& attributes, std::string_view typeId, const ZGraph& graph,
                             const std::set<AttributeId>& excludeAttributes) {
    const auto& items = graph.ads().items;
    auto typeEntry = items.find(typeId);
    const ItemValues* typeValues = typeEntry == items.end() ? nullptr : &typeEntry->second;
    return filter(attributes, graph.ads().definitions, excludeAttributes, typeValues);
}

} // namespace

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
