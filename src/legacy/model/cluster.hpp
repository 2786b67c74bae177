#pragma once
// Cluster: a named, foldable group of nodes in a legacy document; clusters nest inside clusters.
// Its stored sets hold direct members only; the member sets and containment tests include nested
// clusters. Every walk over the nesting visits a cluster at most once and keeps its own work list,
// so a parent cycle made in memory ends and no depth of nesting overflows the stack.
#include "foundation/readable_names.hpp"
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

class Cluster : public XQManagedObject {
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
    EntitySet<Cluster> clusters() const;
    Database* database() const;
    void setDatabase(Database* database);
    /// The nodes placed directly in the cluster.
    EntitySet<Node> nodes() const;
    /// The enclosing cluster; absent for a top-level cluster.
    Cluster* parent() const;
    /// Moves the cluster under the parent (none: to the top level) in one undo group on the cluster
    /// and sweeps the new parent chain; the same parent does nothing. The former parent is left in
    /// place even when the move empties it.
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

private:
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
