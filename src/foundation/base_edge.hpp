#pragma once
// The edge record: an edge between nodes, or an edge type between node types.
#include "foundation/identifier.hpp"

namespace zgraph {

template <typename T>
struct BaseEdge {
    Identifier<BaseEdge<T>> id;
    Identifier<T> from;
    Identifier<T> to;

    friend bool operator==(const BaseEdge& a, const BaseEdge& b) {
        return a.id == b.id && a.from == b.from && a.to == b.to;
    }
};

using Edge = BaseEdge<Node_>;
using EdgeType = BaseEdge<NodeType_>;

} // namespace zgraph
