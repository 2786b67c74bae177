// Attribute inheritance: which value an attribute has for an element, through the chains of
// groups, types and the graph, and the bulk views that merge whole tables for export.
//
// Every walk over enclosing groups is a loop: the group structure never nests a group in itself,
// and however deep a document nests its groups, no walk here recurses.
#include "model/zgraph.hpp"

#include "model/attributes_group.hpp"

#include <utility>

namespace zgraph {

// ---- Single lookups ----

std::string ZGraph::inherited(std::optional<Group> innermost, const text::SmallText* type,
                              const AttributeDefinition& attribute) const {
    // The walk starts at the innermost group and climbs through parentGroup until it runs out, and
    // the first group with an explicit value wins. After the groups come the type, then the root
    // group, then the definition's default. For example, a node sits in group B, which is inside
    // group A, and both A and the node's type set the attribute: A's value is returned and the
    // type is never read. With no innermost group the walk is skipped.
    for (std::optional<Group> group = std::move(innermost); group; group = groupStructure_->parentGroup(*group))
        if (auto value = ads_->getAttribute(group->id.id, attribute.id))
            return std::move(*value);
    if (type)
        if (auto value = ads_->getAttribute(*type, attribute.id))
            return std::move(*value);
    if (auto value = ads_->getAttribute(rootGroup, attribute.id))
        return std::move(*value);
    return attribute.defaultValue;
}

// mapped is null for a node with no type mapping. Either way the lookup goes on with groups, the
// root group and the default.
std::string ZGraph::inheritedByNode(const NodeId& node, const NodeTypeId* mapped,
                                    const AttributeDefinition& attribute) const {
    // A type the metagraph lacks is passed over, not reported.
    const bool typed = mapped && graph_.has(*mapped);
    // A node outside every group gets nullopt here, so only its type, the root group and the
    // default are consulted.
    return inherited(groupStructure_->group(node), typed ? &mapped->id : nullptr, attribute);
}

// The node's own value wins over anything inherited. A node missing from the graph throws instead
// of falling back to defaults.
std::string ZGraph::get(const NodeId& node, const AttributeDefinition& attribute) const {
    if (!graph_.has(node))
        throw ZError::nodeNotFound(node);
    const ItemValues& values = ads_->itemValues(node.id);
    if (auto own = values.find(attribute.id); own != values.end())
        return own->second;
    return inheritedByNode(node, graph_.nodeTypeMapping().one(node), attribute);
}

// Each place is a position in graph_.nodes(), and slot k of the result belongs to places[k].
std::vector<std::optional<std::string>> ZGraph::getEach(std::span<const std::size_t> places,
                                                        const AttributeDefinition& attribute) const {
    // Every slot starts empty, and a slot stays empty when its node has no item entry or when
    // inheritance fails.
    std::vector<std::optional<std::string>> values(places.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        const NodeId& node = graph_.nodes().at(places[k]);
        const auto item = ads_->items.find(node.id);
        if (item == ads_->items.end())
            continue; // unknownItem
        if (auto own = value(item->second, attribute.id)) {
            values[k] = std::move(own);
            continue;
        }
        // A ZError for one node is swallowed so the rest of the batch still resolves, and that
        // node's slot stays empty.
        try {
            values[k] = inheritedByNode(node, graph_.nodeTypeMapping().one(node), attribute);
        } catch (const ZError&) {
        }
    }
    return values;
}

// Unlike the node path, the edge's type is used as returned by edgeType, with no separate check
// against the metagraph.
std::string ZGraph::get(const EdgeId& edge, const AttributeDefinition& attribute) const {
    if (!graph_.has(edge))
        throw ZError::edgeNotFound(edge);
    const ItemValues& values = ads_->itemValues(edge.id);
    if (auto own = values.find(attribute.id); own != values.end())
        return own->second;
    std::optional<EdgeType> type = graph_.edgeType(edge);
    // The pointer points into the local optional type, which outlives the call to inherited.
    return inherited(group(edge), type ? &type->id.id : nullptr, attribute);
}

// A group's lookup begins with the group itself and has no type layer.
std::string ZGraph::get(const Group& group, const AttributeDefinition& attribute) const {
    return inherited(group, nullptr, attribute);
}

std::string ZGraph::get(const NodeTypeId& nodeType, const AttributeDefinition& attribute) const {
    if (!graph_.has(nodeType))
        throw ZError::nodeTypeNotFound(nodeType);
    // A type lookup skips every group: it tries the type's value, then the root group, then the
    // default.
    return inherited(std::nullopt, &nodeType.id, attribute);
}

std::string ZGraph::get(const EdgeTypeId& edgeType, const AttributeDefinition& attribute) const {
    if (!graph_.has(edgeType))
        throw ZError::edgeTypeNotFound(edgeType);
    return inherited(std::nullopt, &edgeType.id, attribute);
}

std::string ZGraph::getGraphAttribute(const AttributeDefinition& attribute) const {
    // The graph attribute resolves to the root group's value, else the definition's default.
    return inherited(std::nullopt, nullptr, attribute);
}

// ---- Explicit group values and group styles ----

std::optional<std::string> ZGraph::explicitGroupAttribute(const Group& group,
                                                          const AttributeDefinition& attribute) const {
    // This walks the same chain as inherited but stops there: no type, no default, and the root
    // group counts only if it is in the chain. An empty result means nothing in the chain sets the
    // attribute.
    for (std::optional<Group> current = group; current; current = groupStructure_->parentGroup(*current))
        if (auto item = ads_->items.find(current->id.id); item != ads_->items.end())
            if (auto found = value(item->second, attribute.id))
                return found;
    return std::nullopt;
}

std::optional<std::string> ZGraph::explicitGroupTypeAttribute(const GroupTypeId& groupType,
                                                              const AttributeDefinition& attribute) const {
    auto item = ads_->items.find(groupType.id);
    if (item == ads_->items.end())
        return std::nullopt;
    // A group type without an item entry, or without this value, gives nullopt.
    return value(item->second, attribute.id);
}

std::optional<GroupStyle> ZGraph::resolvedGroupStyle(const Group& group) const {
    // A style text that does not read counts as no style at that place.
    const auto& style = untypedDefinition<&Attributes::Group::groupStyle>();
    // The groupStyle value may come from the group or from any group enclosing it.
    if (auto own = explicitGroupAttribute(group, style))
        if (auto parsed = fromString<std::optional<GroupStyle>>(*own))
            return parsed;
    // The group type is itself resolved through the group chain, and its style is then taken from
    // that type's own entry. If the type's style text does not parse, the result is empty, with no
    // further fallback.
    if (auto type = explicitGroupAttribute(group, untypedDefinition<&Attributes::Group::groupType>()))
        if (auto typeStyle = explicitGroupTypeAttribute(GroupTypeId(*type), style))
            return fromString<std::optional<GroupStyle>>(*typeStyle);
    return std::nullopt;
}

// ---- Bulk views ----

ValueTable ZGraph::ownTable(std::string_view id) const {
    auto item = ads_->items.find(id);
    // An id without an item gives an empty table rather than an error.
    return item == ads_->items.end() ? ValueTable() : item->second.table();
}

ValueTable ZGraph::chainTable(const Group& group, AttributeTarget target) const {
    std::vector<Group> chain;
    // The chain is collected innermost first, ending at the outermost group.
    for (std::optional<Group> current = group; current; current = groupStructure_->parentGroup(*current))
        chain.push_back(*current);
    // The root group lies at the bottom, also when it is part of the chain; inner groups win.
    ValueTable table = ads_->getAllAttributes(rootGroup, target);
    // The chain is applied from outermost to innermost, so inner groups overwrite outer ones.
    // Example: the root sets w=1, outer A sets w=2, inner B sets w=3, and the result is w=3.
    // Without B's value it would be 2.
    for (auto outer = chain.rbegin(); outer != chain.rend(); ++outer)
        for (auto& [id, text] : ads_->getAllAttributes(outer->id.id, target))
            table.insert_or_assign(id, std::move(text));
    return table;
}

namespace {

// Entries of child replace equal ids in table, and ids that only table has are kept.
void overlay(ValueTable& table, const ValueTable& child) {
    for (const auto& [id, text] : child)
        table.insert_or_assign(id, text);
}

} // namespace

// The layers go from weakest to strongest: the type's own values, then the group chain on top of
// the root group, then the node's own values. A node without a type throws before any table is
// built.
ValueTable ZGraph::getAttributes(const NodeId& node) const {
    std::optional<NodeTypeId> type = graph_.nodeType(node);
    if (!type)
        throw ZError::nodeTypeNotFoundForNode(node);
    ValueTable table = ownTable(type->id);
    overlay(table, groupLayer(groupStructure_->group(node), AttributeTarget::node));
    overlay(table, ownTable(node.id));
    return table;
}

// The layers are the same as for nodes, with the edge's type, the edge's group and the edge's own
// values.
ValueTable ZGraph::getAttributes(const EdgeId& edge) const {
    std::optional<EdgeType> type = graph_.edgeType(edge);
    if (!type)
        throw ZError::edgeTypeNotFoundForEdge(edge);
    ValueTable table = ownTable(type->id.id);
    overlay(table, groupLayer(group(edge), AttributeTarget::edge));
    overlay(table, ownTable(edge.id));
    return table;
}

ValueTable ZGraph::groupLayer(const std::optional<Group>& group, AttributeTarget target) const {
    // An element outside every group still receives the root group's values for its target.
    return group ? chainTable(*group, target) : ads_->getAllAttributes(rootGroup, target);
}

ValueTable ZGraph::getAttributes(const Group& group) const {
    // Only the group's own entries are returned, with nothing inherited, unlike get(Group), which
    // walks the chain.
    return ownTable(group.id.id);
}

ValueTable ZGraph::getGraphAttributes() const {
    return ownTable(rootGroup);
}

ValueTable ZGraph::getOwnAttributes(const NodeId& node) const {
    return ownTable(node.id);
}

ValueTable ZGraph::getOwnAttributes(const EdgeId& edge) const {
    return ownTable(edge.id);
}

ValueTable ZGraph::getAllAttributes(const NodeTypeId& nodeType) const {
    return ownTable(nodeType.id);
}

ValueTable ZGraph::getAllAttributes(const EdgeTypeId& edgeType) const {
    return ownTable(edgeType.id);
}

ValueTable ZGraph::getUsedAttributes(const NodeTypeId& nodeType) const {
    // The definitions for the target form the base, and the type's own values override entries
    // with the same id.
    ValueTable table = ads_->getDefinitions(AttributeTarget::node, false);
    overlay(table, ownTable(nodeType.id));
    return table;
}

ValueTable ZGraph::getUsedAttributes(const EdgeTypeId& edgeType) const {
    ValueTable table = ads_->getDefinitions(AttributeTarget::edge, false);
    overlay(table, ownTable(edgeType.id));
    return table;
}

} // namespace zgraph
