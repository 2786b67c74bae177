#include "model/graph_export_order_preservation.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>

namespace zgraph::GraphExportOrderPreservation {

namespace {

// The places of the elements by ascending key, equal keys by `tieLess` of the elements. Every key
// is read before anything is sorted, so a failure leaves no partial result.
template <typename T, typename Lookup, typename TieLess>
std::vector<std::size_t> placesBy(const std::vector<T>& elements, Lookup lookUp, TieLess tieLess) {
    std::vector<std::pair<std::int64_t, std::size_t>> keyed;
    keyed.reserve(elements.size());
    for (std::size_t place = 0; place < elements.size(); ++place)
        keyed.emplace_back(fromString<std::int64_t>(lookUp(elements[place])), place);
    auto less = [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return tieLess(a.second, b.second);
    };
    // Elements mostly come in the order they were added: then one pass finds nothing to sort.
    if (!std::is_sorted(keyed.begin(), keyed.end(), less))
        std::sort(keyed.begin(), keyed.end(), less);
    std::vector<std::size_t> places;
    places.reserve(keyed.size());
    for (const auto& entry : keyed)
        places.push_back(entry.second);
    return places;
}

// Equal keys keep the input order.
template <typename T, typename Lookup> std::vector<std::size_t> stablePlacesBy(const std::vector<T>& elements, Lookup lookUp) {
    return placesBy(elements, lookUp, [](std::size_t a, std::size_t b) { return a < b; });
}

// The elements at the places, in their order; moved out of a vector given as an rvalue.
template <typename Elements> auto inOrder(Elements&& elements, const std::vector<std::size_t>& places) {
    std::vector<std::ranges::range_value_t<Elements>> sorted;
    sorted.reserve(places.size());
    for (std::size_t place : places) {
        if constexpr (std::is_rvalue_reference_v<Elements&&>)
            sorted.push_back(std::move(elements[place]));
        else
            sorted.push_back(elements[place]);
    }
    return sorted;
}

template <typename T, typename Lookup> std::vector<T> sortedThenById(std::vector<T> elements, Lookup lookUp) {
    std::vector<std::size_t> places =
        placesBy(elements, lookUp, [&](std::size_t a, std::size_t b) { return elements[a] < elements[b]; });
    return inOrder(std::move(elements), places);
}

auto edgeOrder(const ZGraph& graph) {
    return [&graph](const Edge& edge) { return graph.get(edge.id, untypedDefinition<&Attributes::Edge::itemOrder>()); };
}

auto groupOrder(const ZGraph& graph) {
    return [&graph](const Group& group) { return graph.get(group, untypedDefinition<&Attributes::Group::itemOrder>()); };
}

auto nodeOrder(const ZGraph& graph) {
    return [&graph](const NodeId& node) { return graph.get(node, untypedDefinition<&Attributes::Node::itemOrder>()); };
}

// The number of an edge the graph holds: its own value where it has one, found by one lookup of
// its item, else the full lookup.
std::int64_t heldEdgeOrder(const Edge& edge, const ZGraph& graph) {
    const AttributeDefinition& definition = untypedDefinition<&Attributes::Edge::itemOrder>();
    const ItemTable& items = graph.ads().items;
    if (const auto item = items.find(edge.id.id); item != items.end())
        if (const auto own = item->second.find(definition.id); own != item->second.end())
            return fromString<std::int64_t>(own->second.view());
    return fromString<std::int64_t>(graph.get(edge.id, definition));
}

} // namespace

void visitEdgesByItemOrder(const ZGraph& graph, const std::function<void(const HeldEdge&)>& visit) {
    const auto& lists = graph.typedGraph().graph().edges();
    auto forEachHeld = [&lists](auto use) {
        for (const auto& list : lists)
            for (const auto& record : list)
                if (!use(record)) return;
    };
    // Edges mostly come in the order they were added: then a first pass reads every number and
    // the second visits them where they are.
    bool ordered = true;
    std::optional<std::int64_t> last;
    forEachHeld([&](const auto& record) {
        const std::int64_t order = heldEdgeOrder(record.weight, graph);
        ordered = !last || *last <= order;
        last = order;
        return ordered;
    });
    if (ordered) {
        forEachHeld([&](const auto& record) {
            visit(HeldEdge{record.weight, record.u, record.v});
            return true;
        });
        return;
    }
    using Record = std::remove_cvref_t<decltype(lists.front().front())>;
    std::vector<std::pair<std::int64_t, const Record*>> keyed;
    keyed.reserve(static_cast<std::size_t>(graph.typedGraph().counts().edges));
    forEachHeld([&](const auto& record) {
        keyed.emplace_back(heldEdgeOrder(record.weight, graph), &record);
        return true;
    });
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : keyed)
        visit(HeldEdge{entry.second->weight, entry.second->u, entry.second->v});
}

std::vector<Edge> sortByItemOrder(const std::vector<Edge>& edges, const ZGraph& graph) {
    return inOrder(edges, stablePlacesBy(edges, edgeOrder(graph)));
}

std::vector<const Edge*> sortByItemOrder(std::vector<const Edge*> edges, const ZGraph& graph) {
    const auto order = edgeOrder(graph);
    std::vector<std::size_t> places = stablePlacesBy(edges, [&](const Edge* edge) { return order(*edge); });
    return inOrder(std::move(edges), places);
}

std::vector<Group> sortByItemOrder(const std::vector<Group>& groups, const ZGraph& graph) {
    return inOrder(groups, stablePlacesBy(groups, groupOrder(graph)));
}

std::vector<NodeId> sortByItemOrder(const std::vector<NodeId>& nodes, const ZGraph& graph) {
    return inOrder(nodes, stablePlacesBy(nodes, nodeOrder(graph)));
}

std::vector<Group> sortByItemOrderThenId(std::vector<Group> groups, const ZGraph& graph) {
    return sortedThenById(std::move(groups), groupOrder(graph));
}

std::vector<NodeId> sortByItemOrderThenId(std::vector<NodeId> nodes, const ZGraph& graph) {
    return sortedThenById(std::move(nodes), nodeOrder(graph));
}

} // namespace zgraph::GraphExportOrderPreservation
