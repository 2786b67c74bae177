#pragma once
// What a writer asks of one graph, element after element: each element's effective values as
// `ZGraph::getAttributes` gives them (its own over its groups' over its type's), each with what the
// type holds itself, the id's definition and the key it is written under; and the type facts a
// document may leave out (a pair of node types joined by exactly one edge type). The group layers
// come from `InheritedValues`, worked out once per group.
//
//     EffectiveValues values(graph);
//     const auto [type, entries] = values.of(node, group);
//
// The graph must outlive the service and must not change while it is used. Not for several threads.
#include "model/graph_export_order_preservation.hpp"
#include "model/inherited_values.hpp"
#include "model/zgraph.hpp"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zgraph {

class EffectiveValues {
public:
    explicit EffectiveValues(const ZGraph& graph) : graph_(graph), inherited_(graph) {}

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
    /// `graph.getAttributes(edge.id)` for a held edge of the type, in order of id.
    [[nodiscard]] const std::vector<Entry>& of(const GraphExportOrderPreservation::HeldEdge& edge, const EdgeTypeId& type);

    /// The element's own values; empty when it has no item entry.
    [[nodiscard]] const ItemValues& own(std::string_view id) const;
    [[nodiscard]] const Facts& facts(const AttributeId& id);
    /// Whether `graph.getAllEdgeTypes(edge.from, edge.to)` holds exactly one type, with its failures.
    [[nodiscard]] bool exactlyOneEdgeType(const GraphExportOrderPreservation::HeldEdge& edge);

    /// What groups inherit, for the group lines.
    [[nodiscard]] InheritedValues& inherited() { return inherited_; }
    [[nodiscard]] const ZGraph& graph() const { return graph_; }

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
    End found(const NodeId& node);
    End end(std::int32_t vertex, const NodeId& node);
    End& endAt(std::size_t vertex);
    // The type's place in `types_`; none for a type the metagraph lacks.
    std::optional<std::uint32_t> typeSlot(const NodeTypeId& type);
    const std::vector<Entry>& merge(const ItemValues& type, const ValueTable& groups, const ItemValues& own);

    const ZGraph& graph_;
    InheritedValues inherited_;
    const ItemValues none_;
    // By canonical text, as the definitions are.
    std::unordered_map<std::string, Facts, text::Hash, text::Equal> facts_;
    std::vector<End> ends_;
    struct TypeSlot {
        NodeTypeId id;
        const ItemValues* values;
    };
    std::vector<TypeSlot> types_; // the node types met, with their own values
    std::map<std::pair<std::uint32_t, std::uint32_t>, bool> oneEdgeType_;
    std::vector<Entry> entries_;
};

} // namespace zgraph
