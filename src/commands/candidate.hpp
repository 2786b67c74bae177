#pragma once
// Candidate records of the candidate queries: how to add a related node, split an edge, or which
// edge types an edge may take after its end is retyped.
#include "foundation/base_edge.hpp"
#include "foundation/identifier.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zgraph {

/// One way to add a related node: the edge type connecting it and the new node's type.
struct ZCandidate {
    EdgeType edgeType;
    NodeTypeId nodeType;
    std::string title;

    friend bool operator==(const ZCandidate&, const ZCandidate&) = default;
};

/// The first candidate, in list order, whose edge type has the id.
[[nodiscard]] std::optional<ZCandidate> joined(std::span<const ZCandidate> candidates, const EdgeTypeId& by);

/// One way to split an edge by a new node in its middle.
struct ZSplitCandidate {
    /// From the split edge's source type to the new node's type.
    EdgeType incoming;
    /// From the new node's type to the split edge's target type.
    EdgeType outgoing;
    std::string title;

    /// The type of the node that would be inserted.
    [[nodiscard]] const NodeTypeId& nodeType() const noexcept { return incoming.to; }
    /// "<incoming id>><outgoing id>".
    [[nodiscard]] std::string id() const { return incoming.id.id + ">" + outgoing.id.id; }

    friend bool operator==(const ZSplitCandidate&, const ZSplitCandidate&) = default;
};

/// An edge whose type can no longer be chosen automatically when one of its ends is retyped.
struct ZAmbiguousEdge {
    std::string edgeId;
    /// The question naming the edge's two ends.
    std::string prompt;
    /// The edge types that fit the edge after the retype, two or more.
    std::vector<EdgeType> options;

    friend bool operator==(const ZAmbiguousEdge&, const ZAmbiguousEdge&) = default;
};

} // namespace zgraph
