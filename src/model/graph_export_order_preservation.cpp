#include "model/graph_export_order_preservation.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zgraph::GraphExportOrderPreservation {

namespace {

// Every key is read before anything is sorted, so a failure leaves no partial result.
template <typename T, typename Lookup> std::vector<T> sortedBy(const std::vector<T>& elements, Lookup lookUp) {
    std::vector<std::pair<std::int64_t, const T*>> keyed;
    keyed.reserve(elements.size());
    for (const T& element : elements)
        keyed.emplace_back(fromString<std::int64_t>(lookUp(element)), &element);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> sorted;
    sorted.reserve(keyed.size());
    for (const auto& [key, element] : keyed)
        sorted.push_back(*element);
    return sorted;
}

} // namespace

std::vector<Edge> sortByItemOrder(const std::vector<Edge>& edges, const ZGraph& graph) {
    const auto& itemOrder = untypedDefinition<&Attributes::Edge::itemOrder>();
    return sortedBy(edges, [&](const Edge& edge) { return graph.get(edge.id, itemOrder); });
}

std::vector<Group> sortByItemOrder(const std::vector<Group>& groups, const ZGraph& graph) {
    const auto& itemOrder = untypedDefinition<&Attributes::Group::itemOrder>();
    return sortedBy(groups, [&](const Group& group) { return graph.get(group, itemOrder); });
}

std::vector<NodeId> sortByItemOrder(const std::vector<NodeId>& nodes, const ZGraph& graph) {
    const auto& itemOrder = untypedDefinition<&Attributes::Node::itemOrder>();
    return sortedBy(nodes, [&](const NodeId& node) { return graph.get(node, itemOrder); });
}

} // namespace zgraph::GraphExportOrderPreservation
