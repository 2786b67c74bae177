#pragma once
// The Annotation extension: two free-standing node types, Annotation (a note about an element) and
// Warning (a caution about one), laid over whatever notation a graph has, with a pair of edge types
// from every other node type of the graph to them, so any node can carry a note or a warning.
//
//     graph = Notations::Annotation::addNodeTypes(std::move(graph));   // after the notation's types
//     graph = Notations::Annotation::addEdgeTypes(std::move(graph));   // "annotates__Question", …
//
// The registry offers it as the extension "Annotation".
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"

#include <vector>

namespace zgraph::Notations {

struct Annotation {
    [[nodiscard]] static const NodeTypeId& annotation();
    [[nodiscard]] static const NodeTypeId& warning();

    struct NodeTypes {
        /// Annotation, Warning.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
    };
    /// Empty: the edge types are derived from the graph's node types when they are added.
    struct EdgeTypes {
        [[nodiscard]] static std::vector<EdgeType> all() { return {}; }
    };
    using GroupTypes = NoGroupTypes;

    /// Adds Annotation and draws it as a note card, then Warning as a warning card. ZError
    /// nodeTypeAlreadyExists, idCollision, at the first failure; the caller keeps its graph.
    [[nodiscard]] static ZGraph addNodeTypes(ZGraph to);
    /// For every node type present now, in the order it was added, but Annotation, Warning and the
    /// fallback types ("__UNKNOWN…"): "annotates__" + T from T to Annotation, then "warns__" + T
    /// from T to Warning. Types added later get none. ZError nodeTypeNotFound (before
    /// `addNodeTypes`), edgeTypeAlreadyExists, idCollision; the caller keeps its graph.
    [[nodiscard]] static ZGraph addEdgeTypes(ZGraph to);
};

static_assert(NotationExtension<Annotation>);

} // namespace zgraph::Notations
