#pragma once
// The structure of a graph document: the instance graph of nodes and edges, the metagraph of node
// types and edge types, and the mappings that give every node its type and every edge its edge
// type. It knows nothing of attributes, groups or notations.
//
// Every edit checks in a fixed order and throws the first failing ZError before it changes
// anything, so a caller whose edit fails keeps the graph it had; `const&` edits return a changed
// copy, `&&` edits change in place and move out. Copies share the four collections until an edit
// changes one. The graph document adds and deletes in two steps (`prepare...`, `commit`): the
// prepare step unshares the collections the edit changes and holds what their own prepare steps
// reserve; the commit cannot fail.
#include "foundation/base_edge.hpp"
#include "foundation/copy_on_write.hpp"
#include "foundation/identifier.hpp"
#include "foundation/notation.hpp"
#include "foundation/weighted_graph.hpp"
#include "model/one_to_many_lookup.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zgraph {

class TypedGraph {
public:
    using NodeTypeMapping = OneToManyLookup<NodeTypeId, NodeId>;
    using EdgeTypeMapping = OneToManyLookup<EdgeTypeId, EdgeId>;

    struct Counts {
        std::int64_t nodes = 0;
        std::int64_t edges = 0;
        std::int64_t nodeTypes = 0;
        std::int64_t edgeTypes = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    /// Fields to replace in a copy; an absent one keeps the old field.
    struct Replacements {
        std::optional<WeightedGraph<Node_>> graph = std::nullopt;
        std::optional<WeightedGraph<NodeType_>> metagraph = std::nullopt;
        std::optional<NodeTypeMapping> nodeTypes = std::nullopt;
        std::optional<EdgeTypeMapping> edgeTypes = std::nullopt;
    };

    TypedGraph() = default;
    TypedGraph(const TypedGraph& previous, Replacements replacements);
    TypedGraph(const TypedGraph&) = default;
    TypedGraph(TypedGraph&&) noexcept = default;
    TypedGraph& operator=(const TypedGraph&) = default;
    TypedGraph& operator=(TypedGraph&&) noexcept = default;

    /// The other graph's metagraph with no instances and no mappings.
    [[nodiscard]] static TypedGraph withMetagraphFrom(const TypedGraph& other);
    [[nodiscard]] TypedGraph updatedSelfWith(Replacements replacements) const&;
    [[nodiscard]] TypedGraph updatedSelfWith(Replacements replacements) &&;

    // ---- Reading ----

    [[nodiscard]] const WeightedGraph<Node_>& graph() const noexcept { return *graph_; }
    [[nodiscard]] const WeightedGraph<NodeType_>& metagraph() const noexcept { return *metagraph_; }
    [[nodiscard]] const NodeTypeMapping& nodeTypeMapping() const noexcept { return *nodeTypeMapping_; }
    [[nodiscard]] const EdgeTypeMapping& edgeTypeMapping() const noexcept { return *edgeTypeMapping_; }

    [[nodiscard]] const std::vector<NodeId>& nodes() const noexcept { return graph_->vertices(); }
    [[nodiscard]] std::vector<Edge> edges() const { return graph_->getEdges(); }
    [[nodiscard]] const std::vector<NodeTypeId>& nodeTypes() const noexcept { return metagraph_->vertices(); }
    [[nodiscard]] std::vector<EdgeType> edgeTypes() const { return metagraph_->getEdges(); }

    [[nodiscard]] bool has(const NodeId& node) const { return graph_->has(node); }
    [[nodiscard]] bool has(const EdgeId& edge) const { return graph_->findRecord(edge) != nullptr; }
    [[nodiscard]] bool has(const NodeTypeId& nodeType) const { return metagraph_->has(nodeType); }
    [[nodiscard]] bool has(const EdgeTypeId& edgeType) const { return metagraph_->findRecord(edgeType) != nullptr; }
    [[nodiscard]] bool hasNodeTypeName(std::string name) const { return has(NodeTypeId(std::move(name))); }
    [[nodiscard]] bool hasEdgeTypeId(std::string id) const { return has(EdgeTypeId(std::move(id))); }

    /// The first edge with that id.
    [[nodiscard]] std::optional<Edge> get(const EdgeId& edge) const { return graph_->get(edge); }
    /// The edge type record with that id.
    [[nodiscard]] std::optional<EdgeType> get(const EdgeTypeId& edgeType) const { return metagraph_->get(edgeType); }

    /// The node type the node is mapped to, while that type is in the metagraph.
    [[nodiscard]] std::optional<NodeTypeId> nodeType(const NodeId& node) const;
    /// The same type with the index of its vertex in the metagraph.
    struct PlacedNodeType {
        NodeTypeId type;
        WeightedGraph<NodeType_>::Index vertex;
    };
    [[nodiscard]] std::optional<PlacedNodeType> placedNodeType(const NodeId& node) const;
    /// The edge type record the edge id is mapped to, while that record is in the metagraph.
    [[nodiscard]] std::optional<EdgeType> edgeType(const EdgeId& edge) const;

    [[nodiscard]] Counts counts() const noexcept;

    /// Every cycle of the instance graph as its edges, without a length bound.
    [[nodiscard]] std::vector<std::vector<Edge>> detectRawCycles() const;
    /// At most `limit` of those cycles, in the same order, and whether they are all.
    [[nodiscard]] CycleListing<Edge> detectRawCycles(std::size_t limit) const;

    [[nodiscard]] std::string debugDescription() const;
    [[nodiscard]] std::string debugSummary() const;
    /// The parts of the debug description after its header: the node type and edge type sections,
    /// and the node and edge sections. The graph document's description is built from them too.
    [[nodiscard]] std::string debugTypeSections() const;
    [[nodiscard]] std::string debugInstanceSections() const;

    // ---- Checks ----

    /// Each throws what the delete of the same type would throw and changes nothing.
    void checkDelete(const NodeTypeId& nodeType) const;
    void checkDelete(const EdgeTypeId& edgeType) const;

    void ensureExists(const NodeId& node) const;
    void ensureExists(const EdgeId& edge) const;
    void ensureExists(const NodeTypeId& nodeType) const;
    void ensureExists(const EdgeTypeId& edgeType) const;

    /// Each throws what the add of the same arguments would throw and changes nothing, so that an
    /// edit spanning more than the typed graph can check everything before it changes anything.
    void checkAdd(const NodeTypeId& nodeType) const;
    void checkAdd(const EdgeType& edgeType) const;
    void checkAdd(const NodeId& node, const NodeTypeId& type) const;
    void checkAdd(const Edge& edge, const EdgeTypeId& type) const {
        (void)checkEdgeFits(edge, type, nodeType(edge.from), nodeType(edge.to));
    }

    // ---- Edits ----

    [[nodiscard]] TypedGraph add(const NodeTypeId& nodeType, const Notation& notation) const&;
    [[nodiscard]] TypedGraph add(const NodeTypeId& nodeType, const Notation& notation) &&;
    [[nodiscard]] TypedGraph add(const EdgeType& edgeType, const Notation& notation) const&;
    [[nodiscard]] TypedGraph add(const EdgeType& edgeType, const Notation& notation) &&;
    [[nodiscard]] TypedGraph add(const NodeId& node, const NodeTypeId& type) const&;
    [[nodiscard]] TypedGraph add(const NodeId& node, const NodeTypeId& type) &&;
    [[nodiscard]] TypedGraph add(const Edge& edge, const EdgeTypeId& type) const&;
    [[nodiscard]] TypedGraph add(const Edge& edge, const EdgeTypeId& type) &&;

    [[nodiscard]] TypedGraph delete_(const NodeId& node) const&;
    [[nodiscard]] TypedGraph delete_(const NodeId& node) &&;
    /// Removes the nodes as deleting them one after the other would, in one pass over the instance
    /// graph; a node listed twice goes once. Checks every node (in list order) before anything
    /// changes: ZError nodeNotFound, nodeWithoutNodeType.
    [[nodiscard]] TypedGraph delete_(const std::vector<NodeId>& nodes) const&;
    [[nodiscard]] TypedGraph delete_(const std::vector<NodeId>& nodes) &&;
    [[nodiscard]] TypedGraph delete_(const EdgeId& edge) const&;
    [[nodiscard]] TypedGraph delete_(const EdgeId& edge) &&;
    [[nodiscard]] TypedGraph delete_(const NodeTypeId& nodeType) const&;
    [[nodiscard]] TypedGraph delete_(const NodeTypeId& nodeType) &&;
    [[nodiscard]] TypedGraph delete_(const EdgeTypeId& edgeType) const&;
    [[nodiscard]] TypedGraph delete_(const EdgeTypeId& edgeType) &&;

    /// Moves the edge with the given edge's id to the given edge's ends, keeping its edge type.
    [[nodiscard]] TypedGraph redirect(const Edge& edge) const&;
    [[nodiscard]] TypedGraph redirect(const Edge& edge) &&;

    /// An edge's new ends (the edge of that id as it is to be) and its new edge type.
    struct EdgeMove {
        Edge edge;
        EdgeTypeId type;
    };
    /// What `setEdgeType(move.edge.id, move.type).redirect(move.edge)` gives for each move in
    /// turn, without taking any edge out of an index and putting it back. Checks every move (in
    /// list order, each as that pair of edits would) before anything changes: ZError
    /// edgeTypeNotFound, edgeNotFound, nodeNotFound, edgeTypeNodeTypeMismatch.
    [[nodiscard]] TypedGraph redirect(const std::vector<EdgeMove>& moves) const&;
    [[nodiscard]] TypedGraph redirect(const std::vector<EdgeMove>& moves) &&;

    [[nodiscard]] TypedGraph setNodeType(const NodeId& node, const NodeTypeId& type) const&;
    [[nodiscard]] TypedGraph setNodeType(const NodeId& node, const NodeTypeId& type) &&;
    [[nodiscard]] TypedGraph setEdgeType(const EdgeId& edge, const EdgeTypeId& type) const&;
    [[nodiscard]] TypedGraph setEdgeType(const EdgeId& edge, const EdgeTypeId& type) &&;

    /// Adds the fallback node type when it is missing.
    [[nodiscard]] TypedGraph ensureUnknownNodeType() const&;
    [[nodiscard]] TypedGraph ensureUnknownNodeType() &&;
    /// Adds the fallback edge type from `from` to `to` (and either node type) when missing, and
    /// returns it with the graph.
    [[nodiscard]] std::pair<TypedGraph, EdgeType> ensureUnknownEdgeType(const NodeTypeId& from,
                                                          const NodeTypeId& to) const&;
    [[nodiscard]] std::pair<TypedGraph, EdgeType> ensureUnknownEdgeType(const NodeTypeId& from, const NodeTypeId& to) &&;

    [[nodiscard]] TypedGraph add(const Notation& notation) const&;
    [[nodiscard]] TypedGraph add(const Notation& notation) &&;
    [[nodiscard]] TypedGraph delete_(const Notation& notation) const&;
    [[nodiscard]] TypedGraph delete_(const Notation& notation) &&;

    /// Throws std::logic_error naming the first broken rule: for the tests, after every edit.
    void checkInvariants() const;

    friend bool operator==(const TypedGraph& a, const TypedGraph& b);

private:
    // The graph document makes the checks of `checkAdd` among its own before it changes anything,
    // then adds and deletes nodes and edges in two steps, with the changes of its other stores.
    friend struct ZGraph;

    // Each checks, then changes in place; a failed check throws before anything changes. They
    // take their arguments by value, since an argument may refer into the graph being changed.
    void addNodeTypeInPlace(NodeTypeId nodeType);
    void addEdgeTypeInPlace(EdgeType edgeType);
    void addNodeInPlace(NodeId node, NodeTypeId type);
    // ZError nodeTypeNotFound, nodeAlreadyExists.
    void checkAdd(Key<NodeId> node, Key<NodeTypeId> type) const;
    [[nodiscard]] std::optional<PlacedNodeType> placedNodeType(IdKey node) const;
    void addEdgeInPlace(Edge edge, EdgeTypeId type);
    // The vertices of an edge's ends, as its checks found them for the add that follows.
    struct EdgeEnds {
        WeightedGraph<Node_>::Index from;
        WeightedGraph<Node_>::Index to;
    };
    // The same as looked up: none for an end the graph lacks.
    struct FoundEnds {
        std::optional<WeightedGraph<Node_>::Index> from;
        std::optional<WeightedGraph<Node_>::Index> to;
    };
    [[nodiscard]] FoundEnds findEnds(IdKey from, IdKey to) const;
    // The type `placedNodeType` gives, where the mapping holds it (valid while the mapping is not
    // edited), or nullptr. `vertex` is the node's vertex where found: the mapping's entry there is
    // looked at first.
    [[nodiscard]] const NodeTypeId* heldNodeType(IdKey node, std::optional<WeightedGraph<Node_>::Index> vertex) const;
    // ZError nodeNotFound (from, then to), edgeTypeNotFound, edgeTypeNodeTypeMismatch; the types
    // are the ends' `nodeType`s.
    [[nodiscard]] EdgeEnds checkEdgeFits(const Edge& edge, const EdgeTypeId& type,
                                         const std::optional<NodeTypeId>& fromType,
                                         const std::optional<NodeTypeId>& toType) const;
    // ZError nodeNotFound, from, then to.
    [[nodiscard]] static EdgeEnds endsOf(const Edge& edge, const FoundEnds& found);
    // Whether the record joins the ends' types (ZError edgeTypeNodeTypeMismatch): the types as
    // pointers, nullptr for an end without one; `record` is the edge type's in the metagraph.
    void checkEndTypes(const Edge& edge, const WeightedGraph<NodeType_>::Record& record, const NodeTypeId* fromType,
                       const NodeTypeId* toType) const;

    // Adds and deletes in two steps, for an edit of several structures that changes all or none:
    // `prepare` unshares the parts the change takes, finds what it changes and makes the texts
    // and the room it needs, which may fail and changes nothing observable; `commit` of what it
    // gave cannot fail, and comes before any other edit of the graph. Each holds the parts it
    // changes. Adds are not checked (see the checks above); an edge's id is not checked for
    // novelty, since the graph document keeps its ids unique itself. The keys' texts are read
    // by `prepare` alone and must not lie in this graph's own lists.
    template <typename Store, typename Step> struct Prepared {
        Store* store = nullptr;
        Step step;
    };
    struct PreparedNode {
        Prepared<WeightedGraph<Node_>, WeightedGraph<Node_>::PreparedVertex> vertex;
        Prepared<NodeTypeMapping, NodeTypeMapping::PreparedJoin> type;
    };
    struct PreparedEdge {
        Prepared<WeightedGraph<Node_>, WeightedGraph<Node_>::PreparedLine> record;
        Prepared<EdgeTypeMapping, EdgeTypeMapping::PreparedJoin> type;
    };
    // The ids of the edges that go are `graph.step.edges`.
    struct PreparedRemoval {
        Prepared<WeightedGraph<Node_>, WeightedGraph<Node_>::PreparedRemoval> graph;
        Prepared<NodeTypeMapping, NodeTypeMapping::PreparedRemoval> nodeTypes;
        Prepared<EdgeTypeMapping, EdgeTypeMapping::PreparedRemoval> edgeTypes;
    };
    using PreparedNodeType = Prepared<WeightedGraph<NodeType_>, WeightedGraph<NodeType_>::PreparedVertex>;
    using PreparedEdgeType = Prepared<WeightedGraph<NodeType_>, WeightedGraph<NodeType_>::PreparedLine>;
    using PreparedTypeRemoval = Prepared<WeightedGraph<NodeType_>, WeightedGraph<NodeType_>::PreparedRemoval>;
    [[nodiscard]] PreparedNodeType prepareType(const NodeTypeId& nodeType);
    [[nodiscard]] PreparedEdgeType prepareType(const EdgeType& edgeType);
    // The checks of `checkDelete` come first. The edge types that go with a node type are
    // `step.edges`; their edges keep their mappings.
    [[nodiscard]] PreparedTypeRemoval prepareDelete(const NodeTypeId& nodeType);
    [[nodiscard]] PreparedTypeRemoval prepareDelete(const EdgeTypeId& edgeType);
    template <typename Store, typename Step> static void commit(Prepared<Store, Step>&& prepared) noexcept {
        if (prepared.store)
            (void)prepared.store->commit(std::move(prepared.step));
    }
    [[nodiscard]] PreparedNode prepareNode(Key<NodeId> node, Key<NodeTypeId> type);
    [[nodiscard]] PreparedEdge prepareEdge(const Edge& edge, Key<EdgeId> id, Key<EdgeTypeId> type, EdgeEnds ends);
    // ZError nodeNotFound, nodeWithoutNodeType, before anything else. The list must not be the
    // graph's own.
    [[nodiscard]] PreparedRemoval prepareDelete(const std::vector<NodeId>& nodes);
    // ZError edgeNotFound; an unmapped edge is removed all the same.
    [[nodiscard]] PreparedRemoval prepareDelete(const EdgeId& edge);
    static void commit(PreparedNode&& prepared) noexcept;
    static void commit(PreparedEdge&& prepared) noexcept;
    static void commit(PreparedRemoval&& prepared) noexcept;
    void deleteNodeInPlace(NodeId node);
    void deleteEdgeInPlace(EdgeId edge);
    void redirectInPlace(Edge edge);
    void redirectInPlace(const std::vector<EdgeMove>& moves);
    void setNodeTypeInPlace(NodeId node, NodeTypeId type);
    void setEdgeTypeInPlace(EdgeId edge, EdgeTypeId type);
    void ensureUnknownNodeTypeInPlace();
    EdgeType ensureUnknownEdgeTypeInPlace(NodeTypeId from, NodeTypeId to);
    // The placeholder edge type, which the metagraph lacks, with either end type it lacks: made on
    // a copy of the metagraph (types are few), which takes the metagraph's place without failing.
    struct PreparedMetagraph {
        TypedGraph* graph;
        CopyOnWrite<WeightedGraph<NodeType_>> metagraph;
    };
    [[nodiscard]] PreparedMetagraph prepareUnknownEdgeType(const EdgeType& fallback);
    static void commit(PreparedMetagraph&& prepared) noexcept;

    // Each shared between copies until an edit changes it: adding a node copies neither the
    // metagraph nor the edge mapping.
    CopyOnWrite<WeightedGraph<Node_>> graph_;
    CopyOnWrite<WeightedGraph<NodeType_>> metagraph_;
    CopyOnWrite<NodeTypeMapping> nodeTypeMapping_;
    CopyOnWrite<EdgeTypeMapping> edgeTypeMapping_;
};

} // namespace zgraph

template <> struct std::hash<zgraph::TypedGraph::Counts> {
    [[nodiscard]] std::size_t operator()(const zgraph::TypedGraph::Counts& counts) const noexcept;
};

template <> struct std::hash<zgraph::TypedGraph> {
    [[nodiscard]] std::size_t operator()(const zgraph::TypedGraph& graph) const noexcept;
};
