#pragma once
// Multiplicity bounds: how many edges a notation allows. Per edge type: how many edges of the type
// may leave one source node, enter one target node, or join one ordered pair of nodes; per node
// type: how many edges of any type may leave or enter one node of the type. The bounds are
// whole-number attributes of the standard catalogues, set on the types (or on the graph as a whole
// for every type without its own value); a negative value means no bound, and a minimum of 0 has
// no effect.
//
//     Multiplicity::edgeBound("PERSOURCEMAX")     &Attributes::Edge::perSourceMax()
//     GenericQualityChecks::multiplicityBounds(graph)   every violated bound as findings
#include "foundation/attribute_definition.hpp"
#include "foundation/identifier.hpp"
#include "foundation/quality.hpp"
#include "model/zgraph.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace zgraph::Multiplicity {

inline constexpr std::int64_t unbounded = -1;

using BoundDefinition = TypedAttributeDefinition<std::int64_t>;

/// A bound's name, as documents write it, with the catalogue's definition of it.
struct NamedBound {
    std::string_view name;
    std::reference_wrapper<const BoundDefinition> definition;
};

/// perSourceMin, perSourceMax, perTargetMin, perTargetMax, samePairMin, samePairMax.
[[nodiscard]] const std::array<NamedBound, 6>& edgeBounds();
/// totalOutMin, totalOutMax, totalInMin, totalInMax.
[[nodiscard]] const std::array<NamedBound, 4>& nodeBounds();

/// The definition of the first row whose name equals the text, both lower-cased; nullptr when no
/// row's does.
[[nodiscard]] const BoundDefinition* lookup(std::string_view name, std::span<const NamedBound> table);
[[nodiscard]] const BoundDefinition* edgeBound(std::string_view name);
[[nodiscard]] const BoundDefinition* nodeBound(std::string_view name);

/// The type's bound: its own value, else the graph's, else the default; `unbounded` when it cannot
/// be read (no such type, a text that is no whole number).
[[nodiscard]] std::int64_t read(const ZGraph& graph, const NodeTypeId& type, const BoundDefinition& bound);
[[nodiscard]] std::int64_t read(const ZGraph& graph, const EdgeTypeId& type, const BoundDefinition& bound);

} // namespace zgraph::Multiplicity

namespace zgraph {

/// The six bounds of one edge type, read for one check run; a bound that cannot be read (no such
/// type, a text that is no whole number) is unbounded.
struct EdgeTypeBounds {
    std::int64_t perSourceMin = Multiplicity::unbounded;
    std::int64_t perSourceMax = Multiplicity::unbounded;
    std::int64_t perTargetMin = Multiplicity::unbounded;
    std::int64_t perTargetMax = Multiplicity::unbounded;
    std::int64_t samePairMin = Multiplicity::unbounded;
    std::int64_t samePairMax = Multiplicity::unbounded;

    [[nodiscard]] static EdgeTypeBounds read(const ZGraph& graph, const EdgeTypeId& edgeType);
    /// Whether any of the six is a bound (not negative).
    [[nodiscard]] bool any() const noexcept;

    friend bool operator==(const EdgeTypeBounds&, const EdgeTypeBounds&) = default;
};

} // namespace zgraph

namespace zgraph::GenericQualityChecks {

/// Every violated bound of the graph: first each edge type in metagraph order (excess per source,
/// per target and per pair, as errors on the edges beyond the bound; then shortfall per source,
/// per target and per pair, as warnings), then each node type in metagraph order, node by node
/// (outgoing excess, outgoing shortfall, incoming excess, incoming shortfall). Nodes whose type
/// cannot be resolved are left out, and so are edges whose type cannot be resolved from the
/// edge-type counts (a node's totals count every edge at it). Never fails.
[[nodiscard]] std::vector<MessageWithSeverity> multiplicityBounds(const ZGraph& graph);

} // namespace zgraph::GenericQualityChecks
