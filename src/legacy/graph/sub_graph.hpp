#pragma once
// SubGraph: a view on a chosen part of a document: a set of nodes with their clusters and the edges
// among them. It keeps its own membership sets and hands every edit and every document-level
// question to the graph it was made from. What it creates through that graph, or is given, joins
// its sets; entities made or deleted elsewhere join or leave only when the host delivers their
// notifications to the handlers it registers.
//
// Sub-graphs are shared objects (make them with the static `make` functions). A sub-graph keeps a
// sub-graph or placeholder parent alive; an entity parent (a document or a cluster) must live as
// long as the sub-graph is used, which it does as long as its context.
#include "legacy/graph/member_set_graph.hpp"
#include "legacy/graph/related_node_selector.hpp"
#include "legacy/model/graph.hpp"
#include "legacy/model/identifier.hpp"
#include "objectstore/notification_center.hpp"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZembrelDataModel {

class Database;

class SubGraph : public MemberSetGraph, public std::enable_shared_from_this<SubGraph> {
    struct Token {};

public:
    /// The given nodes, made from `db`: their clusters (not the clusters around those), the edges
    /// of `db` with both ends among them, named "Subgraph of " + the name of `db`.
    [[nodiscard]] static std::shared_ptr<SubGraph> make(EntitySet<Node> set, MutableGraph& db);
    /// The same with a list (repeats count once).
    [[nodiscard]] static std::shared_ptr<SubGraph> make(const std::vector<Node*>& nodes, MutableGraph& db);
    /// The nodes of the document whose type is one of the list (typeless nodes never).
    [[nodiscard]] static std::shared_ptr<SubGraph> make(Database& db, const std::vector<NodeType*>& onlyNodeTypes);
    /// The nodes of the graph whose type is one of the list, made from the graph's parent graph.
    [[nodiscard]] static std::shared_ptr<SubGraph> make(MutableGraph& graph, const std::vector<NodeType*>& onlyNodeTypes);
    /// As make(db, onlyNodeTypes) with the types the notations know for the identifiers, in the
    /// identifiers' order; an identifier no notation knows is skipped.
    [[nodiscard]] static std::shared_ptr<SubGraph> make(Database& db, const Database& domains,
                                                        std::span<const Identifier<NodeType>> onlyNodeTypesID);
    /// The nodes of the graph's parent graph (not of the graph itself) whose type the notations know
    /// for one of the identifiers, made from that parent graph.
    [[nodiscard]] static std::shared_ptr<SubGraph> make(MutableGraph& graph, const Database& domains,
                                                        std::span<const Identifier<NodeType>> onlyNodeTypesID);
    /// The nodes related to `node` in the graph as the selector asks, made from the graph's parent
    /// graph.
    [[nodiscard]] static std::shared_ptr<SubGraph> make(MutableGraph& graph, Node& node, RelatedNodeSelector showRelated);
    /// The node's predecessor tree (the node and every node that leads to it), made from `db`.
    [[nodiscard]] static std::shared_ptr<SubGraph> make(Database& db, Node& predecessorTreeOf);

    explicit SubGraph(Token) {}
    SubGraph(const SubGraph&) = delete;
    SubGraph& operator=(const SubGraph&) = delete;

    // The fields (the member sets are MemberSetGraph's).
    std::string graphName() const override { return graphName_; }
    void setGraphName(std::string name) override { graphName_ = std::move(name); }
    MutableGraph& parentGraph() const override { return *parentGraph_; }
    /// Throws std::invalid_argument, changing nothing, for a graph whose parent chain leads back to
    /// this sub-graph (which would forward every question in a loop).
    void setParentGraph(MutableGraph& graph);

    // Asked of the parent graph (the logic, graph kind and switches through the protocol's defaults).
    EntitySet<NodeType> nodeTypes() const override { return parentGraph_->nodeTypes(); }
    EdgeTypeDeterminor determineNewEdgeType() const override { return parentGraph_->determineNewEdgeType(); }
    void setDetermineNewEdgeType(EdgeTypeDeterminor rule) override { parentGraph_->setDetermineNewEdgeType(std::move(rule)); }
    void processPendingChanges() override { parentGraph_->processPendingChanges(); }
    void beginUndoGrouping() override { parentGraph_->beginUndoGrouping(); }
    void endUndoGrouping() override { parentGraph_->endUndoGrouping(); }
    std::optional<bool> withinUndoGroup() const override { return parentGraph_->withinUndoGroup(); }
    objectstore::UndoManager* undoManager() const override { return parentGraph_->undoManager(); }
    void anchorTypelessNodes() override { parentGraph_->anchorTypelessNodes(); }
    Domain& createNewDomain() override { return parentGraph_->createNewDomain(); }
    std::string docAuthor() const override { return parentGraph_->docAuthor(); }
    void setDocAuthor(std::optional<std::string> text) override { parentGraph_->setDocAuthor(std::move(text)); }
    std::string docVersion() const override { return parentGraph_->docVersion(); }
    void setDocVersion(std::optional<std::string> text) override { parentGraph_->setDocVersion(std::move(text)); }
    std::string docComments() const override { return parentGraph_->docComments(); }
    void setDocComments(std::optional<std::string> text) override { parentGraph_->setDocComments(std::move(text)); }
    /// "Part of " + the parent graph's docName.
    std::string docName() const override { return "Part of " + parentGraph_->docName(); }
    void setDocName(std::optional<std::string> text) override { parentGraph_->setDocName(std::move(text)); }

    /// Its clusters whose own flag is folded.
    EntitySet<Cluster> foldedClusters() const override;

    // Edits: the parent graph makes or takes the element first; only when it succeeds does the
    // element join this sub-graph.
    Node& createNewNode(NodeType& nodeType) override;
    Cluster& createNewCluster(Cluster* parentCluster) override;
    Edge& createNewEdge(Node& from, Node& to) override;
    void addNode(Node& node) override;
    void addCluster(Cluster& cluster) override;

    // Following the document. A notification whose object is a node, edge or cluster (posted as a
    // pointer to the entity or to one of its bases) adds it to, or removes it from, the set of its
    // kind; any other notification is ignored.
    void onObjectCreated(const objectstore::Notification& notification);
    void onObjectDeleted(const objectstore::Notification& notification);
    /// The handler for the message name "onObjectCreated:" or "onObjectDeleted:", for the host to
    /// register with its notification centre. It holds the sub-graph weakly: once the sub-graph is
    /// gone it does nothing. Throws std::invalid_argument for any other name.
    [[nodiscard]] objectstore::NotificationCenter::Handler handler(std::string_view name);

private:
    /// The one initialiser every `make` ends in.
    [[nodiscard]] static std::shared_ptr<SubGraph> init(EntitySet<Node> set, MutableGraph& db);

    MutableGraph* parentGraph_ = nullptr;
    /// Set when the parent is a shared graph (a sub-graph or a placeholder), to keep it alive.
    std::shared_ptr<MutableGraph> parentOwner_;
    std::string graphName_;
};

} // namespace ZembrelDataModel
