#pragma once
// The graph protocols of the legacy model: what a document or a cluster answers when it is opened
// as a graph, the standard rule for the kind of a newly drawn edge, and the two graph operations
// the entities themselves need (the strictness test and emptying a graph).
#include "legacy/model/edge_type.hpp"
#include "legacy/model/layout_enumerations.hpp"
#include "legacy/model/xq_managed_object.hpp"

#include <functional>
#include <optional>
#include <string>

namespace objectstore {
class UndoManager;
}

namespace ZembrelDataModel {

class Cluster;
class Domain;
class Edge;
class MutableGraph;
class Node;
class NodeType;

/// Gives a new edge from the first node to the second its kind.
using EdgeTypeDeterminor = std::function<EdgeType(MutableGraph&, Node&, Node&)>;

/// A legacy graph: a document or a cluster.
class Graph {
public:
    virtual ~Graph() = default;
    [[nodiscard]] virtual std::string graphName() const = 0;
    [[nodiscard]] virtual EntitySet<Edge> edges() const = 0;
    [[nodiscard]] virtual EntitySet<Node> nodes() const = 0;
    [[nodiscard]] virtual EntitySet<Cluster> clusters() const = 0;
    /// The stored logic, its number unchecked.
    [[nodiscard]] virtual GraphLogic logic() const = 0;
    [[nodiscard]] virtual EntitySet<Cluster> foldedClusters() const = 0;
    [[nodiscard]] virtual EntitySet<NodeType> nodeTypes() const = 0;
    /// The rule for the kind of a new edge; unless a graph keeps its own, the module-wide rule as it
    /// is at the time of asking.
    [[nodiscard]] virtual EdgeTypeDeterminor determineNewEdgeType() const;
};

/// A legacy graph that can be edited.
class MutableGraph : public Graph {
public:
    // The logic, graph kind and the two switches are the parent graph's unless a graph supplies its
    // own: a graph that is its own parent must.
    [[nodiscard]] GraphLogic logic() const override;
    virtual void setLogic(GraphLogic logic);
    virtual void setGraphName(std::string name) = 0;
    /// The graph this one is part of; the graph itself at the top.
    [[nodiscard]] virtual MutableGraph& parentGraph() const = 0;
    /// The stored graph kind, its number unchecked.
    [[nodiscard]] virtual GraphType graphType() const;
    virtual void setGraphType(GraphType type);
    [[nodiscard]] virtual bool careAboutMultiplicity() const;
    virtual void setCareAboutMultiplicity(bool value);
    [[nodiscard]] virtual bool careAboutRecommendations() const;
    virtual void setCareAboutRecommendations(bool value);
    [[nodiscard]] virtual bool ignoreRecommendations() const;
    virtual void processPendingChanges() = 0;
    virtual void beginUndoGrouping() = 0;
    virtual void endUndoGrouping() = 0;
    /// None without an undo manager.
    [[nodiscard]] virtual std::optional<bool> withinUndoGroup() const = 0;
    /// Throws CoreDataStorageError when there is no context to create the object in.
    virtual Node& createNewNode(NodeType& nodeType) = 0;
    /// Throws CoreDataStorageError when there is no context to create the object in.
    virtual Cluster& createNewCluster(Cluster* parentCluster) = 0;
    /// The edge that already leads from the first node to the second, or a new one. Throws
    /// CoreDataStorageError when there is no context to create the object in.
    virtual Edge& createNewEdge(Node& from, Node& to) = 0;
    virtual void addNode(Node& node) = 0;
    virtual void addCluster(Cluster& cluster) = 0;
    /// Throws CoreDataStorageError when there is no context to create the object in.
    virtual Domain& createNewDomain() = 0;
    /// Gives every node without a type the Basics notation's generic type.
    virtual void anchorTypelessNodes() = 0;
    /// None without context or undo manager.
    [[nodiscard]] virtual objectstore::UndoManager* undoManager() const = 0;
    // The document texts; the empty text when none is stored, none as a value removes the text.
    [[nodiscard]] virtual std::string docAuthor() const = 0;
    virtual void setDocAuthor(std::optional<std::string> text) = 0;
    [[nodiscard]] virtual std::string docVersion() const = 0;
    virtual void setDocVersion(std::optional<std::string> text) = 0;
    [[nodiscard]] virtual std::string docName() const = 0;
    virtual void setDocName(std::optional<std::string> text) = 0;
    [[nodiscard]] virtual std::string docComments() const = 0;
    virtual void setDocComments(std::optional<std::string> text) = 0;
    /// Unless a graph keeps its own rule, assigning one does nothing.
    virtual void setDetermineNewEdgeType(EdgeTypeDeterminor rule);
};

/// The module-wide rule for the kind of a new edge; a host may replace it. Initially it ignores the
/// nodes and answers from the graph's kind: Directed for the directed kinds (raw 0 and 1),
/// Bi-directional for the others (raw 2 and 3), and Directed for a number that is no graph kind.
EdgeTypeDeterminor& stdEdgeTypeDeterminor();

/// Whether an edge from the first node to the second may be added: both must be nodes of the graph,
/// and in a strict graph no edge may lead from the first to the second yet (an edge the other way
/// does not count). A stored graph kind that is no case counts as strict.
[[nodiscard]] bool isStrictConform(const MutableGraph& graph, const Node& from, const Node& to);

/// Deletes every node, edge and cluster of the graph in one undo group. Each set is taken once,
/// before its deletions start; a node or edge in no context is left alone.
void reset(MutableGraph& graph);

} // namespace ZembrelDataModel
