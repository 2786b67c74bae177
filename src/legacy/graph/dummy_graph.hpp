#pragma once
// DummyGraph: an empty placeholder graph for where an interface needs some graph and no document is
// at hand. It keeps everything in plain fields and touches no document. What it creates are real
// entities of a private context of its own (made on first use, living as long as the placeholder),
// in no document and in none of its sets. Placeholders are shared objects (DummyGraph::make).
#include "foundation/geometry.hpp"
#include "legacy/graph/member_set_graph.hpp"

#include <memory>
#include <optional>
#include <string>

namespace objectstore {
class ManagedObjectContext;
}

namespace ZembrelDataModel {

class DummyGraph : public MemberSetGraph, public std::enable_shared_from_this<DummyGraph> {
    struct Token {};

public:
    [[nodiscard]] static std::shared_ptr<DummyGraph> make() { return std::make_shared<DummyGraph>(Token{}); }

    /// The rule the module holds now, both switches on.
    explicit DummyGraph(Token);
    ~DummyGraph() override;
    DummyGraph(const DummyGraph&) = delete;
    DummyGraph& operator=(const DummyGraph&) = delete;

    // The fields (the member sets are MemberSetGraph's).
    std::string graphName() const override { return graphName_; }
    void setGraphName(std::string name) override { graphName_ = std::move(name); }
    [[nodiscard]] ZGraphBias bias() const { return bias_; }
    void setBias(ZGraphBias bias) { bias_ = bias; }
    [[nodiscard]] zgraph::ZSize maxNodeSize() const { return maxNodeSize_; }
    void setMaxNodeSize(zgraph::ZSize size) { maxNodeSize_ = size; }
    [[nodiscard]] zgraph::ZSize nodeViewSize() const { return nodeViewSize_; }
    void setNodeViewSize(zgraph::ZSize size) { nodeViewSize_ = size; }
    GraphType graphType() const override { return graphType_; }
    void setGraphType(GraphType type) override { graphType_ = type; }
    GraphLogic logic() const override { return logic_; }
    void setLogic(GraphLogic logic) override { logic_ = logic; }
    objectstore::UndoManager* undoManager() const override { return undoManager_; }
    void setUndoManager(objectstore::UndoManager* undoManager) { undoManager_ = undoManager; }
    std::optional<bool> withinUndoGroup() const override { return withinUndoGroup_; }
    void setWithinUndoGroup(std::optional<bool> value) { withinUndoGroup_ = value; }
    EntitySet<Cluster> foldedClusters() const override { return foldedClusters_; }
    void setFoldedClusters(EntitySet<Cluster> clusters) { foldedClusters_ = std::move(clusters); }
    EdgeTypeDeterminor determineNewEdgeType() const override { return determineNewEdgeType_; }
    void setDetermineNewEdgeType(EdgeTypeDeterminor rule) override { determineNewEdgeType_ = std::move(rule); }
    // Stored here: the placeholder is its own parent, so asking the parent would never end.
    bool careAboutMultiplicity() const override { return careAboutMultiplicity_; }
    void setCareAboutMultiplicity(bool value) override { careAboutMultiplicity_ = value; }
    bool careAboutRecommendations() const override { return careAboutRecommendations_; }
    void setCareAboutRecommendations(bool value) override { careAboutRecommendations_ = value; }
    bool ignoreRecommendations() const override { return !careAboutRecommendations_; }

    /// The placeholder itself.
    MutableGraph& parentGraph() const override { return const_cast<DummyGraph&>(*this); }
    /// The types of its nodes; typeless nodes add none.
    EntitySet<NodeType> nodeTypes() const override;

    // Nothing to do.
    void processPendingChanges() override {}
    void beginUndoGrouping() override {}
    void endUndoGrouping() override {}
    void anchorTypelessNodes() override {}

    // A new entity of the private context with the model's defaults; the arguments are ignored and
    // nothing fails.
    Node& createNewNode(NodeType& nodeType) override;
    Cluster& createNewCluster(Cluster* parentCluster) override;
    Edge& createNewEdge(Node& from, Node& to) override;
    Domain& createNewDomain() override;

    void addNode(Node& node) override { insert(node); }
    void addCluster(Cluster& cluster) override { insert(cluster); }

    // The texts: empty, but for the comments "just a dummy graph"; writes do nothing.
    std::string docAuthor() const override { return {}; }
    void setDocAuthor(std::optional<std::string>) override {}
    std::string docVersion() const override { return {}; }
    void setDocVersion(std::optional<std::string>) override {}
    std::string docName() const override { return {}; }
    void setDocName(std::optional<std::string>) override {}
    std::string docComments() const override { return "just a dummy graph"; }
    void setDocComments(std::optional<std::string>) override {}

private:
    objectstore::ManagedObjectContext& context();

    std::string graphName_ = "DummyGraph - do not use";
    ZGraphBias bias_ = ZGraphBias::sourceModelDirection;
    zgraph::ZSize maxNodeSize_{};
    zgraph::ZSize nodeViewSize_{};
    GraphType graphType_ = GraphType::nonStrictDirected;
    GraphLogic logic_ = GraphLogic::necessaryCondition;
    objectstore::UndoManager* undoManager_ = nullptr;
    std::optional<bool> withinUndoGroup_ = false;
    EntitySet<Cluster> foldedClusters_;
    EdgeTypeDeterminor determineNewEdgeType_;
    bool careAboutMultiplicity_ = true;
    bool careAboutRecommendations_ = true;
    std::unique_ptr<objectstore::ManagedObjectContext> context_;
};

} // namespace ZembrelDataModel
