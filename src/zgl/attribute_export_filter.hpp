#pragma once
// Which attribute values of an element are worth writing into a document: stored (persistent)
// values that differ from what a reader gets anyway. Values compare as text (canonically):
// "1.0" and "1" differ.
#include "foundation/attribute_store.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/identifier.hpp"

#include <optional>
#include <set>
#include <string_view>

namespace zgraph {

struct ZGraph;

namespace AttributeExportFilter {

/// Whether a document must carry the entry: its id has a definition, is not excluded, is
/// persistent, and the value is not what a reader gets anyway (the type's own value when
/// `typeValues` holds one, else the default). Never fails.
[[nodiscard]] bool worthWriting(const AttributeId& id, std::string_view value, const DefinitionTable& definitions,
                                const std::set<AttributeId>& excludeAttributes, const ItemValues* typeValues);
/// Whether a document may carry a value of the definition at all (nullptr for an id without one):
/// it is persistent and not excluded. Never fails.
[[nodiscard]] bool writable(const AttributeDefinition* definition, bool excluded);
/// The same with the id's definition (nullptr when it has none), its exclusion and the type's own
/// value (absent when the type holds none) found already.
[[nodiscard]] bool worthWriting(const AttributeDefinition* definition, bool excluded, std::string_view value,
                                std::optional<std::string_view> typeValue);

/// The entries whose id has a definition, is not excluded, is persistent, and whose value is not
/// the definition's default. Never fails.
[[nodiscard]] ValueTable filterNonDefault(const ValueTable& attributes, const DefinitionTable& definitions,
                                          const std::set<AttributeId>& excludeAttributes);

/// As `filterNonDefault` with the graph's definitions, measured against what a reader of the node
/// gets from its type: when the node type holds its own value for the attribute, an entry is
/// dropped only when it equals that value (a node set back to the default while its type says
/// otherwise keeps its value); else only when it equals the default. Values the type merely
/// inherits do not count. Never fails.
[[nodiscard]] ValueTable filterNonDefaultForNode(const ValueTable& attributes, const NodeTypeId& nodeType,
                                                 const ZGraph& graph, const std::set<AttributeId>& excludeAttributes);

/// The same for an edge against its edge type's own values. Never fails.
[[nodiscard]] ValueTable filterNonDefaultForEdge(const ValueTable& attributes, const EdgeType& edgeType,
                                                 const ZGraph& graph, const std::set<AttributeId>& excludeAttributes);

} // namespace AttributeExportFilter

} // namespace zgraph
