#pragma once
// The graph protocols of the legacy model, as far as the entities answer them so far, and the
// standard rule for the kind of a newly drawn edge.
#include "legacy/model/edge_type.hpp"
#include "legacy/model/layout_enumerations.hpp"

#include <functional>

namespace ZembrelDataModel {

class Node;

/// A legacy graph: a document or a cluster.
class Graph {
public:
    virtual ~Graph() = default;
    /// The stored logic, its number unchecked.
    virtual GraphLogic logic() const = 0;
};

/// A legacy graph that can be edited.
class MutableGraph : public Graph {
public:
    /// The stored graph kind, its number unchecked.
    virtual GraphType graphType() const = 0;
};

/// Gives a new edge from the first node to the second its kind.
using EdgeTypeDeterminor = std::function<EdgeType(MutableGraph&, Node&, Node&)>;

/// The module-wide rule for the kind of a new edge; a host may replace it. Initially it ignores the
/// nodes and answers from the graph's kind: Directed for the directed kinds (raw 0 and 1),
/// Bi-directional for the others (raw 2 and 3), and Directed for a number that is no graph kind.
EdgeTypeDeterminor& stdEdgeTypeDeterminor();

} // namespace ZembrelDataModel
