#pragma once
// What a writer asks of one graph, element after element: each element's effective values as
// `ZGraph::getAttributes` gives them (its own over its groups' over its type's), each with what the
// type holds itself, the id's definition and the key it is written under; and the type facts a
// document may leave out (a pair of node types joined by exactly one edge type). The group layers
// come from `InheritedValues`, worked out once per group; a type's values over a group's are
// merged once for the elements of the type that take that group's values.
//
//     EffectiveValues values(graph);
//     const auto [type, entries] = values.of(node, group);
//
// The graph must outlive the service and must not change while it is used. Not for several threads.
#include "model/graph_export_order_preservation.hpp"
#include "model/in_order_cursor.hpp"
#include "model/inherited_values.hpp"
#include "model/zgraph.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zgraph {

class EffectiveValues {
public:
    explicit EffectiveValues(const ZGraph& graph);

    /// Where a walk is that enters each group from the group it is in, starting at the root group:
    /// the group's values are then found by the walk's place rather than asked of the structure.
    /// Gives the group's own values (`own(group.id.id)`). std::invalid_argument, changing nothing,
    /// for a group the walk is in already, the root group among them.
    const ItemValues& enter(const Group& group);
    /// std::invalid_argument at the root group.
    void leave();
    /// `graph.get(group, attribute)` of the group the walk is in, respectively of the group around it;
    /// std::invalid_argument where that is the root group.
    [[nodiscard]] std::string walked(const AttributeDefinition& attribute, bool around = false);

    /// What a writer needs of an attribute id: its definition (nullptr: none), its written key
    /// (empty without a definition), and a number of its own among the ids met, equal for
    /// canonically equal ids, which tells ids apart without comparing their texts.
    struct Facts {
        const AttributeDefinition* definition = nullptr;
        std::string key;
        std::size_t number = 0;
    };
    /// One effective value, by id in the spelling of the outermost layer that holds it.
    struct Entry {
        const AttributeId* id = nullptr;
        const Facts* facts = nullptr;
        std::string_view value;
        std::optional<std::string_view> typeValue; // what the type holds itself
        bool own = false; // the element's own value
    };

    /// A node's type and `graph.getAttributes(node)` in order of id, valid until the next call.
    struct NodeValues {
        const NodeTypeId& type;
        const std::vector<Entry>& entries;
    };
    /// For a node in the group (`graph.group(node)`). ZError nodeTypeNotFoundForNode.
    [[nodiscard]] NodeValues of(const NodeId& node, const Group& group);

private:
    // What edges ask of an end: its node type (a place in `types_`, or none) and the place of its
    // group in the structure (none outside it). Kept by the node's place among the graph's nodes
    // when the node is asked about, else found when an edge first asks.
    struct End {
        static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t type = none;
        std::uint32_t groupAt = none;
        bool known = false;
        friend bool operator==(const End&, const End&) = default;
    };

public:
    /// An edge's type as `graph.edgeType(edge)` gives it, its number among the edge types met, and
    /// what the other questions about the edge ask of its ends.
    struct EdgeTypeOf {
        const EdgeTypeId& id;
        std::uint32_t number;
        End from;
        End to;
    };
    /// ZError edgeTypeNotFoundForEdge.
    [[nodiscard]] EdgeTypeOf edgeType(const GraphExportOrderPreservation::HeldEdge& edge);
    /// `graph.getAttributes(edge.id)` for a held edge, given what `edgeType(edge)` gave, in order of id.
    [[nodiscard]] const std::vector<Entry>& of(const GraphExportOrderPreservation::HeldEdge& edge, const EdgeTypeOf& type);

    /// The element's own values; empty when it has no item entry.
    [[nodiscard]] const ItemValues& own(std::string_view id) const { return own(IdKey(id)); }
    [[nodiscard]] const ItemValues& own(IdKey id) const;
    [[nodiscard]] const Facts& facts(const AttributeId& id);
    /// Whether `graph.getAllEdgeTypes(edge.from, edge.to)` holds exactly one type, with its failures;
    /// `type` is what `edgeType(edge)` gave.
    [[nodiscard]] bool exactlyOneEdgeType(const GraphExportOrderPreservation::HeldEdge& edge, const EdgeTypeOf& type);

    [[nodiscard]] const ZGraph& graph() const { return graph_; }

    /// Throws std::logic_error naming the first rule that what the service keeps breaks against
    /// the graph: for the tests, after questions.
    void checkInvariants() const;

private:
    End found(const NodeId& node);
    End end(std::int32_t vertex, const NodeId& node);
    End& endAt(std::size_t vertex);
    // The type's place in `types_`; none for a type the metagraph lacks.
    std::optional<std::uint32_t> typeSlot(const NodeTypeId& type);
    // What is known by a pair of numbers that count from 0: a row per first number, each grown as asked.
    template <typename T> struct ByPair {
        std::vector<std::vector<std::optional<T>>> rows;
        std::optional<T>& operator()(std::uint32_t first, std::uint32_t second) {
            if (first >= rows.size()) rows.resize(first + 1);
            std::vector<std::optional<T>>& row = rows[first];
            if (second >= row.size()) row.resize(second + 1);
            return row[second];
        }
    };
    // A type's values and a group layer merged, with the group layer they were made from; kept by
    // the type's number and the layer's (`InheritedValues::layerNumber`) where it has one, else
    // made in `scratch_`.
    struct Merged {
        std::vector<Entry> entries;
        const ValueTable* layer = nullptr;
    };
    using Layers = ByPair<Merged>;
    // `groups()` gives the group layer.
    template <typename Groups>
    const std::vector<Entry>& layers(Layers& known, std::uint32_t type, std::optional<std::uint32_t> layer,
                                     const ItemValues& typeValues, const Groups& groups);
    // Calls `visit(id, value, typeValue)` for each id of the merge, in order of id.
    template <typename Visit> static void overlay(const ItemValues& typeValues, const ValueTable& layer, Visit&& visit);
    const std::vector<Entry>& merge(const std::vector<Entry>& layers, const ItemValues& own);

    const ZGraph& graph_;
    InheritedValues inherited_;
    struct Walked {
        Group group;
        std::optional<std::size_t> at; // the place in the structure
        const ItemValues* own;
    };
    std::vector<Walked> walk_; // innermost last
    std::vector<bool> walking_; // by place: whether the walk is in the group
    const ItemValues none_;
    // By canonical text, as the definitions are.
    std::unordered_map<std::string, Facts, text::Hash, text::Equal> facts_;
    std::vector<End> ends_;
    struct TypeSlot {
        NodeTypeId id;
        const ItemValues* values;
    };
    std::vector<TypeSlot> types_; // the node types met, with their own values
    struct EdgeTypeSlot {
        EdgeTypeId held; // as the edge type mapping holds it
        EdgeType type;
        const ItemValues* values;
    };
    std::vector<EdgeTypeSlot> edgeTypes_;
    // `one(edge)` of the edge type mapping, whose entries edges visited in the order they were
    // added meet one after another.
    InOrderCursor<TypedGraph::EdgeTypeMapping::BackView> edgeTypeEntries_;
    Layers nodeLayers_;
    Layers edgeLayers_;
    Merged scratch_;
    ByPair<bool> oneEdgeType_; // by the node types' places in `types_`
    std::vector<Entry> entries_;
};

} // namespace zgraph
