#include "model/graph_export_order_preservation.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/in_order_cursor.hpp"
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
    const std::optional<std::vector<const T*>> places = heldByItemOrderThenId(elements, graph);
    if (!places) return elements;
    std::vector<T> sorted;
    sorted.reserve(places->size());
    for (const T* element : *places)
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

// The number the element's values hold themselves.
std::optional<std::int64_t> ownOrder(const ItemValues& values, const AttributeDefinition& definition) {
    if (const auto own = values.find(definition.id); own != values.end())
        return fromString<std::int64_t>(own->second.view());
    return std::nullopt;
}

// The edges' item entries, which edges read in the order they were added meet one after another.
using ItemCursor = InOrderCursor<const ItemTable&>;

// The number of an edge the graph holds, with its values: its own number where it has one, else
// the full lookup.
std::pair<std::int64_t, const ItemValues*> heldEdgeOrder(const EdgeId& edge, const ZGraph& graph,
                                                         const AttributeDefinition& definition, ItemCursor& items) {
    const ItemValues* values = items.find(edge.id);
    if (values != nullptr)
        if (const std::optional<std::int64_t> own = ownOrder(*values, definition)) return {*own, values};
    const std::int64_t order = fromString<std::int64_t>(graph.get(edge, definition));
    // An edge with no item entry failed above.
    return {order, values != nullptr ? values : &graph.ads().itemValues(edge.id)};
}

// The edge's own values, found through the cursor where its number was already read.
const ItemValues& heldValues(const EdgeId& edge, const ZGraph& graph, ItemCursor& items) {
    if (const ItemValues* values = items.find(edge.id)) return *values;
    return graph.ads().itemValues(edge.id);
}

} // namespace

// As `nodeOrder` reads it, without copying the text of its own value: a node the graph lacks
// still fails as the lookup fails.
std::int64_t itemOrderNumber(const NodeId& node, const ZGraph& graph) {
    const AttributeDefinition& definition = untypedDefinition<&Attributes::Node::itemOrder>();
    if (graph.typedGraph().has(node))
        if (const auto item = graph.ads().items.find(node.id); item != graph.ads().items.end())
            if (const std::optional<std::int64_t> own = ownOrder(item->second, definition)) return *own;
    return fromString<std::int64_t>(graph.get(node, definition));
}

// Likewise: a group's own value is the number it inherits.
std::int64_t itemOrderNumber(const Group& group, const ZGraph& graph) {
    if (const auto item = graph.ads().items.find(group.id.id); item != graph.ads().items.end())
        if (const std::optional<std::int64_t> own = ownOrder(item->second, untypedDefinition<&Attributes::Group::itemOrder>()))
            return *own;
    return fromString<std::int64_t>(groupOrder(graph)(group));
}

void visitEdgesByItemOrder(const ZGraph& graph, const std::function<void(const HeldEdge&)>& visit) {
    const AttributeDefinition& definition = untypedDefinition<&Attributes::Edge::itemOrder>();
    const auto& held = graph.typedGraph().graph();
    const auto& lists = held.edges();
    // Where the lists in turn give the numbers in order, as the edges of a document read in order
    // do, a first pass reads them and the second visits the edges where they are: no room taken.
    // A failing number fails here first, as it comes in the lists.
    bool ordered = true;
    {
        ItemCursor items(graph.ads().items);
        std::optional<std::int64_t> last;
        for (std::size_t u = 0; ordered && u < lists.size(); ++u)
            for (const auto& record : lists[u]) {
                const std::int64_t order = heldEdgeOrder(record.weight, graph, definition, items).first;
                if (last && order < *last) {
                    ordered = false;
                    break;
                }
                last = order;
            }
    }
    if (ordered) {
        ItemCursor items(graph.ads().items);
        for (const auto& list : lists)
            for (const auto& record : list)
                visit(HeldEdge{held.edgeOf(record), heldValues(record.weight, graph, items), record.u, record.v});
        return;
    }
    using Record = std::remove_cvref_t<decltype(lists.front().front())>;
    struct Keyed {
        std::int64_t order;
        std::uint64_t place; // in the walk over the lists in turn, which orders equal numbers
        const Record* record;
        const ItemValues* values; // handed on: a writer need not look the edge up again
    };
    const auto count = static_cast<std::size_t>(held.edgeCount());
    std::vector<Keyed> keyed;
    keyed.reserve(count);
    ItemCursor items(graph.ads().items);
    const auto read = [&](std::int64_t u, std::int64_t pos) {
        const Record& record = lists[static_cast<std::size_t>(u)][static_cast<std::size_t>(pos)];
        const auto [order, values] = heldEdgeOrder(record.weight, graph, definition, items);
        keyed.push_back(Keyed{order, static_cast<std::uint64_t>(u) << 32 | static_cast<std::uint64_t>(pos), &record, values});
    };
    // Read in the order the edges were added, which is mostly the order of their numbers and of
    // their item entries. That meets every record where every id has one; else, or when a
    // number fails (the first failure of the lists in turn is the one to report), the lists
    // are read in turn.
    try {
        held.forEachEdgeId([&](const auto&, std::int64_t u, std::int64_t pos) { read(u, pos); });
    } catch (const ZError&) {
        keyed.clear();
    }
    if (keyed.size() != count) {
        keyed.clear();
        for (std::size_t u = 0; u < lists.size(); ++u)
            for (std::size_t pos = 0; pos < lists[u].size(); ++pos)
                read(static_cast<std::int64_t>(u), static_cast<std::int64_t>(pos));
    }
    const auto less = [](const Keyed& a, const Keyed& b) { return a.order != b.order ? a.order < b.order : a.place < b.place; };
    if (!std::is_sorted(keyed.begin(), keyed.end(), less)) std::sort(keyed.begin(), keyed.end(), less);
    for (const Keyed& entry : keyed)
        visit(HeldEdge{held.edgeOf(*entry.record), *entry.values, entry.record->u, entry.record->v});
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
