#pragma once
// What a writer asks of one graph, element after element: each element's effective values as
// `ZGraph::getAttributes` gives them (its own over its groups' over its type's), each with what the
// type holds itself, the id's definition and the key it is written under; and the type facts a
// document may leave out (a pair of node types joined by exactly one edge type). The group layers
// come from `InheritedValues`, worked out once per group.
//
//     EffectiveValues values(graph);
//     for (const EffectiveValues::Entry& entry : values.of(node, type)) ...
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

    /// What a writer needs of an attribute id: its definition (nullptr: none) and its written key
    /// (empty without a definition).
    struct Facts {
        const AttributeDefinition* definition = nullptr;
        std::string key;
    };
    /// One effective value, by id in the spelling of the outermost layer that holds it.
    struct Entry {
        const AttributeId* id = nullptr;
        const Facts* facts = nullptr;
        std::string_view value;
        std::optional<std::string_view> typeValue; // what the type holds itself
        bool own = false; // the element's own value
    };

    /// `graph.getAttributes(node)` for a node of the type, in order of id. Valid until the next call.
    [[nodiscard]] const std::vector<Entry>& of(const NodeId& node, const NodeTypeId& type);
    /// `graph.getAttributes(edge.id)` for a held edge of the type.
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
    // group in the structure (none outside it), found once per node by the node's place.
    struct End {
        static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t type = none;
        std::uint32_t groupAt = none;
        bool known = false;
    };
    const End& end(std::int32_t vertex, const NodeId& node);
    const ItemValues& typeValues(std::string_view id);
    const std::vector<Entry>& merge(const ItemValues& type, const ValueTable& groups, const ItemValues& own);

    const ZGraph& graph_;
    InheritedValues inherited_;
    const ItemValues none_;
    // By canonical text, as the definitions are.
    std::unordered_map<std::string, Facts, text::Hash, text::Equal> facts_;
    std::vector<End> ends_;
    End scratchEnd_;
    std::vector<NodeTypeId> types_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, bool> oneEdgeType_;
    // The group layer of the nodes of the group the walk was last asked about.
    std::optional<Group> lastGroup_;
    const ValueTable* lastGroupLayer_ = nullptr;
    std::string lastTypeId_;
    const ItemValues* lastType_ = nullptr;
    std::vector<Entry> entries_;
};

} // namespace zgraph
