#include "model/graph_export_order_preservation.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zgraph::GraphExportOrderPreservation {

namespace {

// The places of the elements by ascending number, equal numbers by `tieLess` of the elements.
// Every number is read before anything is sorted, so a failure leaves no partial result.
template <typename T, typename Number, typename TieLess>
std::vector<std::size_t> placesBy(const std::vector<T>& elements, Number numberOf, TieLess tieLess) {
    std::vector<std::pair<std::int64_t, std::size_t>> keyed;
    keyed.reserve(elements.size());
    for (std::size_t place = 0; place < elements.size(); ++place)
        keyed.emplace_back(numberOf(elements[place]), place);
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
    return placesBy(
        elements, [&](const T& element) { return fromString<std::int64_t>(lookUp(element)); },
        [](std::size_t a, std::size_t b) { return a < b; });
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

template <typename T> std::vector<T> sortedThenById(std::vector<T> elements, const ZGraph& graph) {
    const std::vector<const T*> places = heldByItemOrderThenId(elements, graph);
    if (places.empty()) return elements;
    std::vector<T> sorted;
    sorted.reserve(places.size());
    for (const T* element : places)
        sorted.push_back(std::move(elements[static_cast<std::size_t>(element - elements.data())]));
    return sorted;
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

// The element's own number where its item holds one, found by one lookup of the item.
[[gnu::always_inline]] inline std::optional<std::int64_t> ownOrder(std::string_view id, const ZGraph& graph,
                                                                 const AttributeDefinition& definition) {
    const ItemTable& items = graph.ads().items;
    if (const auto item = items.find(id); item != items.end())
        if (const auto own = item->second.find(definition.id); own != item->second.end())
            return fromString<std::int64_t>(own->second.view());
    return std::nullopt;
}

// The number of an edge the graph holds: its own value where it has one, else the full lookup.
std::int64_t heldEdgeOrder(const Edge& edge, const ZGraph& graph, const AttributeDefinition& definition) {
    if (const std::optional<std::int64_t> own = ownOrder(edge.id.id, graph, definition)) return *own;
    return fromString<std::int64_t>(graph.get(edge.id, definition));
}

} // namespace

// As `nodeOrder` reads it, without copying the text of its own value: a node the graph lacks
// still fails as the lookup fails.
std::int64_t itemOrderNumber(const NodeId& node, const ZGraph& graph) {
    const AttributeDefinition& definition = untypedDefinition<&Attributes::Node::itemOrder>();
    if (graph.typedGraph().has(node))
        if (const std::optional<std::int64_t> own = ownOrder(node.id, graph, definition)) return *own;
    return fromString<std::int64_t>(graph.get(node, definition));
}

std::int64_t itemOrderNumber(const Group& group, const ZGraph& graph) {
    return fromString<std::int64_t>(groupOrder(graph)(group));
}

void visitEdgesByItemOrder(const ZGraph& graph, const std::function<void(const HeldEdge&)>& visit) {
    const AttributeDefinition& definition = untypedDefinition<&Attributes::Edge::itemOrder>();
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
        const std::int64_t order = heldEdgeOrder(record.weight, graph, definition);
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
        keyed.emplace_back(heldEdgeOrder(record.weight, graph, definition), &record);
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
    return sortedThenById(std::move(groups), graph);
}

std::vector<NodeId> sortByItemOrderThenId(std::vector<NodeId> nodes, const ZGraph& graph) {
    return sortedThenById(std::move(nodes), graph);
}

} // namespace zgraph::GraphExportOrderPreservation
