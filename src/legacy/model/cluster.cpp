#include "legacy/model/cluster.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "objectstore/object_store_error.hpp"

#include <unordered_set>

namespace ZembrelDataModel {

EntitySet<Cluster> Cluster::clusters() const { return EntitySet<Cluster>(toMany("clusters")); }
Database* Cluster::database() const { return entityCast<Database>(toOne("database")); }
void Cluster::setDatabase(Database* database) { setToOne("database", database); }
EntitySet<Node> Cluster::nodes() const { return EntitySet<Node>(toMany("nodes")); }
Cluster* Cluster::parent() const { return entityCast<Cluster>(toOne("parent")); }

void Cluster::awakeFromFetch() { liftIntoRange("uid", Database::firstCountCluster); }

Cluster& Cluster::insertIntoContext(objectstore::ManagedObjectContext& context, Database& database) {
    if (database.managedObjectContext() != &context)
        throw objectstore::ObjectStoreError::invalidOperation("the document of a new cluster is in another context");
    database.beginUndoGrouping();
    try {
        // Numbered before the insertion, so that an exhausted counter leaves no object behind.
        const std::int64_t uid = database.nextClusterID();
        Cluster& cluster = insertObject<Cluster>(context);
        cluster.setDatabase(&database);
        cluster.setUid(uid);
        cluster.setLabel(std::string("Cluster"));
        database.endUndoGrouping();
        return cluster;
    } catch (...) {
        database.endUndoGrouping();
        throw;
    }
}

void Cluster::setParent(Cluster* parent) {
    if (this->parent() == parent) return;
    beginUndoGrouping();
    setToOne("parent", parent);
    if (parent) parent->deleteIfEmpty();
    endUndoGrouping();
}

Cluster::FoldingState Cluster::foldingState() const {
    // Hidden exactly when some cluster above is folded: the state of a folded or hidden parent.
    std::unordered_set<const Cluster*> seen{this};
    for (const Cluster* above = parent(); above && seen.insert(above).second; above = above->parent())
        if (above->isFolded()) return FoldingState::hidden;
    return isFolded() ? FoldingState::folded : FoldingState::normal;
}

template <class Visit> bool Cluster::anyDescendant(Visit visit) const {
    std::unordered_set<const Cluster*> seen{this};
    std::vector<Cluster*> stack;
    auto pushChildren = [&](const Cluster& cluster) {
        const std::vector<Cluster*> children = cluster.clusters().asArray();
        // Pushed in reverse, so that children are visited in their set's order.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (seen.insert(*child).second) stack.push_back(*child);
    };
    pushChildren(*this);
    while (!stack.empty()) {
        Cluster* current = stack.back();
        stack.pop_back();
        pushChildren(*current);
        if (visit(*current)) return true;
    }
    return false;
}

std::int64_t Cluster::layersBelow() const {
    std::unordered_set<const Cluster*> seen{this};
    std::vector<const Cluster*> level{this};
    std::int64_t layers = -1;
    while (!level.empty()) {
        ++layers;
        std::vector<const Cluster*> below;
        for (const Cluster* cluster : level)
            for (Cluster* child : cluster->clusters())
                if (seen.insert(child).second) below.push_back(child);
        level = std::move(below);
    }
    return layers;
}

std::size_t Cluster::nodeCount() const { return nodes().size(); }
std::size_t Cluster::clusterCount() const { return clusters().size(); }

std::vector<Node*> Cluster::allNodes() const {
    std::vector<Node*> all = nodes().asArray();
    (void)anyDescendant([&](Cluster& cluster) {
        for (Node* node : cluster.nodes()) all.push_back(node);
        return false;
    });
    return all;
}

std::vector<Cluster*> Cluster::allClusters() const {
    std::vector<Cluster*> all;
    (void)anyDescendant([&](Cluster& cluster) {
        all.push_back(&cluster);
        return false;
    });
    return all;
}

bool Cluster::contains(const Node& node) const {
    if (nodes().contains(&node)) return true;
    return anyDescendant([&](Cluster& cluster) { return cluster.nodes().contains(&node); });
}

bool Cluster::contains(const Cluster& cluster) const {
    return anyDescendant([&](Cluster& nested) { return &nested == &cluster; });
}

bool Cluster::contains(const std::vector<Node*>& nodes, const std::vector<Cluster*>& clusters) const {
    return std::ranges::all_of(nodes, [&](const Node* node) { return contains(*node); }) &&
           std::ranges::all_of(clusters, [&](const Cluster* cluster) { return contains(*cluster); });
}

bool Cluster::isAncestor(const Cluster* other) const {
    if (!other) return false;
    std::unordered_set<const Cluster*> seen{other};
    for (const Cluster* above = other->parent(); above; above = above->parent()) {
        if (above == this) return true;
        if (!seen.insert(above).second) return false;
    }
    return false;
}

void Cluster::deleteIfEmpty() {
    std::unordered_set<const Cluster*> seen;
    for (Cluster* current = this; current && seen.insert(current).second;) {
        // Deletions just made (of a child one level down) must show in the sets.
        current->processPendingChanges();
        Cluster* parent = current->parent();
        if (current->nodes().empty() && current->clusters().empty()) current->deleteYourself();
        current = parent;
    }
}

std::string Cluster::debugDescription() const {
    return name() + ", label: " + label().value_or("-") + ", foldingState: " +
           std::string(zgraph::readableName(foldingState())) + ", nodes: " + std::to_string(nodeCount()) +
           ", clusters: " + std::to_string(clusterCount());
}

} // namespace ZembrelDataModel
