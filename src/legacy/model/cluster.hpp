#pragma once
// Cluster: a named, foldable group of nodes in a legacy document; clusters nest inside clusters.
// Its stored sets hold direct members only; the member sets and containment tests include nested
// clusters. Every walk over the nesting visits a cluster at most once and keeps its own work list,
// so a parent cycle made in memory ends and no depth of nesting overflows the stack.
//
// A cluster is also a graph of its own: its direct nodes and child clusters, the edges among its
// direct nodes, and everything else asked of its parent graph (the enclosing cluster, or the
// document for a top-level one). New nodes and clusters made through it land directly inside it.
// Grouping through a cluster graph (createNewCluster with nodes and clusters) looks for the new
// cluster's parent among the direct child clusters only; when none holds everything given, the new
// cluster ends at the top level of the document, outside this cluster.
// A cluster with neither parent nor document is its own parent graph: it keeps its nodes and
// clusters, reads as an empty graph otherwise, ignores settings, and refuses to create anything.
#include "foundation/readable_names.hpp"
#include "legacy/model/graph.hpp"
#include "legacy/model/unique_items.hpp"
#include "legacy/model/xq_managed_object.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace ZembrelDataModel {

class Database;
class Node;

class Cluster : public XQManagedObject, public MutableGraph {
public:
    static constexpr std::string_view entityName = "Cluster";

    /// Derived from isFolded of the cluster and its ancestors each time it is asked; never stored.
    enum class FoldingState { normal, folded, hidden };

    [[nodiscard]] static objectstore::FetchRequest fetchRequest() { return {.entityName = std::string(entityName)}; }
    /// A new cluster of the document, labelled "Cluster" and numbered from its counter, in one undo
    /// group on the database; no parent, nodes or child clusters. Throws
    /// objectstore::ObjectStoreError when the database is in another context, std::overflow_error
    /// when the counter is exhausted (inserting nothing).
    static Cluster& insertIntoContext(objectstore::ManagedObjectContext& context, Database& database);

    std::optional<std::string> annotation() const { return optionalText("annotation"); }
    void setAnnotation(std::optional<std::string> value) { setText("annotation", std::move(value)); }
    std::optional<std::string> label() const { return optionalText("label"); }
    void setLabel(std::optional<std::string> value) { setText("label", std::move(value)); }
    std::int64_t uid() const { return integer("uid"); }
    void setUid(std::int64_t value) { setInteger("uid", value); }
    /// The directly nested clusters.
    EntitySet<Cluster> clusters() const override;
    Database* database() const;
    void setDatabase(Database* database);
    /// The nodes placed directly in the cluster.
    EntitySet<Node> nodes() const override;
    /// The enclosing cluster; absent for a top-level cluster.
    Cluster* parent() const;
    /// Moves the cluster under the parent (none: to the top level) in one undo group on the cluster
    /// and sweeps the new parent chain; the same parent does nothing. The former parent is left in
    /// place even when the move empties it. Throws objectstore::ObjectStoreError invalidOperation,
    /// changing nothing, for a parent of another context.
    void setParent(Cluster* parent);
    bool isFolded() const { return flag("isFolded"); }
    void setIsFolded(bool value) { setFlag("isFolded", value); }
    std::optional<objectstore::ArchivedColor> color() const { return archivedColor("color"); }
    void setColor(const std::optional<objectstore::ArchivedColor>& value) { setArchivedColor("color", value); }
    std::optional<objectstore::ArchivedFont> font() const { return archivedFont("font"); }
    void setFont(const std::optional<objectstore::ArchivedFont>& value) { setArchivedFont("font", value); }

    /// Lifts a uid below the cluster range into it.
    void awakeFromFetch() override;

    /// Hidden as soon as a cluster above is folded; otherwise folded or normal by its own flag.
    [[nodiscard]] FoldingState foldingState() const;
    /// The number of cluster levels nested below this one.
    [[nodiscard]] std::int64_t layersBelow() const;
    /// "Cluster" and the uid.
    [[nodiscard]] std::string name() const { return "Cluster" + std::to_string(uid()); }
    [[nodiscard]] std::size_t nodeCount() const;
    [[nodiscard]] std::size_t clusterCount() const;
    /// The nodes of this cluster and of every cluster nested in it, each once.
    [[nodiscard]] std::vector<Node*> allNodes() const;
    /// Every cluster nested in this one, at any depth, each once; never this cluster.
    [[nodiscard]] std::vector<Cluster*> allClusters() const;
    /// Whether the node is in this cluster or in one nested in it.
    [[nodiscard]] bool contains(const Node& node) const;
    /// Whether the cluster is nested in this one at any depth; never for this cluster itself.
    [[nodiscard]] bool contains(const Cluster& cluster) const;
    /// Whether every node and every cluster is contained; true for two empty lists.
    [[nodiscard]] bool contains(const std::vector<Node*>& nodes, const std::vector<Cluster*>& clusters) const;
    /// Whether this cluster is in the other's parent chain; false for none and for a top-level one.
    [[nodiscard]] bool isAncestor(const Cluster* other) const;
    /// Not an ancestor of the would-be parent (the cluster itself is not refused).
    [[nodiscard]] bool canBeChildCluster(const Cluster* parent) const { return !isAncestor(parent); }
    /// Deletes the cluster when it holds no node and no cluster any more, then applies the same test
    /// up the parent chain (also when this one stays).
    void deleteIfEmpty();

    /// "Cluster<uid>, label: <label or ->, foldingState: <state>, nodes: <n>, clusters: <n>".
    std::string debugDescription() const override;
    std::string description() const override { return debugDescription(); }

    // The cluster as a graph.
    /// The label; "unnamed cluster" without one.
    std::string graphName() const override { return label().value_or("unnamed cluster"); }
    void setGraphName(std::string name) override { setLabel(std::move(name)); }
    /// The document's edges whose ends are both direct members; none without a document.
    EntitySet<Edge> edges() const override;
    /// The direct child clusters whose own flag is folded.
    EntitySet<Cluster> foldedClusters() const override;
    /// The enclosing cluster; the document for a top-level cluster; the cluster itself with neither.
    MutableGraph& parentGraph() const override;
    // Asked of the parent graph; without a document at the end of the chain: no types, no logic,
    // strict directed, both switches on, empty texts, and writes do nothing.
    EntitySet<NodeType> nodeTypes() const override;
    GraphLogic logic() const override;
    void setLogic(GraphLogic logic) override;
    GraphType graphType() const override;
    void setGraphType(GraphType type) override;
    bool careAboutMultiplicity() const override;
    void setCareAboutMultiplicity(bool value) override;
    bool careAboutRecommendations() const override;
    void setCareAboutRecommendations(bool value) override;
    bool ignoreRecommendations() const override { return !careAboutRecommendations(); }
    std::string docAuthor() const override;
    void setDocAuthor(std::optional<std::string> text) override;
    std::string docVersion() const override;
    void setDocVersion(std::optional<std::string> text) override;
    std::string docComments() const override;
    void setDocComments(std::optional<std::string> text) override;
    /// The label; without one "Cluster (" + the parent graph's docName + ")".
    std::string docName() const override;
    void setDocName(std::optional<std::string> text) override;

    void processPendingChanges() override { XQManagedObject::processPendingChanges(); }
    void beginUndoGrouping() override { XQManagedObject::beginUndoGrouping(); }
    void endUndoGrouping() override { XQManagedObject::endUndoGrouping(); }
    std::optional<bool> withinUndoGroup() const override { return XQManagedObject::withinUndoGroup(); }
    /// The document's; none without a document.
    objectstore::UndoManager* undoManager() const override;

    // Edits. Those that create throw CoreDataStorageError noDatabase when there is no document to
    // create in; errors of the document pass unchanged.
    /// A node made by the document, placed directly in this cluster.
    Node& createNewNode(NodeType& nodeType) override;
    /// A new cluster of the document nested in the given cluster, or in this one when none is
    /// given. Throws noCoreDataContext when the document is in no context.
    Cluster& createNewCluster(Cluster* parentCluster) override;
    Edge& createNewEdge(Node& from, Node& to) override;
    Domain& createNewDomain() override;
    /// Makes the node a direct member of this cluster (leaving the cluster it was in).
    void addNode(Node& node) override;
    /// Nests the cluster directly in this one. Throws objectstore::ObjectStoreError
    /// invalidOperation, changing nothing, for this cluster itself or one that encloses it.
    void addCluster(Cluster& cluster) override;
    /// The document's; throws noDatabase without a document.
    void anchorTypelessNodes() override;

private:
    /// The document at the end of the parent chain; none when the chain ends without one. A parent
    /// cycle made in memory ends at this cluster's own document.
    Database* chainDocument() const;
    /// Visits the clusters nested below, depth first in the sets' order, each once, until the
    /// visitor answers true; whether it did.
    template <class Visit> bool anyDescendant(Visit visit) const;
};

/// The clusters in ascending uid order.
template <std::ranges::input_range R> [[nodiscard]] std::vector<Cluster*> sortedByUID(const R& clusters) {
    std::vector<Cluster*> sorted(std::ranges::begin(clusters), std::ranges::end(clusters));
    std::ranges::sort(sorted, [](const Cluster* a, const Cluster* b) { return a->uid() < b->uid(); });
    return sorted;
}

/// The nodes of every cluster, nested ones included, each once.
template <std::ranges::input_range R> [[nodiscard]] std::vector<Node*> allNodes(const R& clusters) {
    std::vector<Node*> nodes;
    for (const Cluster* cluster : clusters) std::ranges::copy(cluster->allNodes(), std::back_inserter(nodes));
    return uniqueItemsArrayMaintainedOrder(nodes);
}

/// The clusters nested in any of them, each once; one of them only when it is nested in another.
template <std::ranges::input_range R> [[nodiscard]] std::vector<Cluster*> allChildren(const R& clusters) {
    std::vector<Cluster*> children;
    for (const Cluster* cluster : clusters) std::ranges::copy(cluster->allClusters(), std::back_inserter(children));
    return uniqueItemsArrayMaintainedOrder(children);
}

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::Cluster::FoldingState> {
    static constexpr std::string_view typeName = "FoldingState";
    using F = ZembrelDataModel::Cluster::FoldingState;
    static constexpr std::array<zgraph::ReadableCase<F>, 3> cases{{
        {.case_ = F::normal, .readableName = "normal"},
        {.case_ = F::folded, .readableName = "folded"},
        {.case_ = F::hidden, .readableName = "hidden"},
    }};
};

namespace ZembrelDataModel {

/// Only the normal state shows a cluster's content.
[[nodiscard]] constexpr bool contentVisible(Cluster::FoldingState state) noexcept {
    return state == Cluster::FoldingState::normal;
}

} // namespace ZembrelDataModel
