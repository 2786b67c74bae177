/*
 * Implements a cluster's stored relationships, the walks over its nesting, and its part as a
 * graph. Each walk over the parent chain or the nested clusters keeps a seen set and its own work
 * list, so a cycle ends and deep nesting needs no recursion. Graph settings and document texts are
 * passed to the document that chainDocument finds at the end of the parent chain, with fixed
 * answers when there is none. Creation is done by the document, and the result is then linked into
 * this cluster. Edits made of several changes run inside one undo group, which is closed on every
 * path, throws included.
 */
#include "legacy/model/cluster.hpp"

#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "objectstore/object_store_error.hpp"

#include <unordered_set>

namespace ZembrelDataModel {

EntitySet<Cluster> Cluster::clusters() const { return EntitySet<Cluster>(toMany("clusters")); }
Database* Cluster::database() const { return entityCast<Database>(toOne("database")); }
void Cluster::setDatabase(Database* database) { setToOne("database", database); }
EntitySet<Node> Cluster::nodes() const { return EntitySet<Node>(*this, "nodes"); }
Cluster* Cluster::parent() const { return entityCast<Cluster>(toOne("parent")); }

// Runs on every fetch, so a stored cluster whose uid is below the cluster numbering is moved into
// it before anything reads it.
void Cluster::awakeFromFetch() { liftIntoRange("uid", Database::firstCountCluster); }

Cluster& Cluster::insertIntoContext(objectstore::ManagedObjectContext& context, Database& database) {
    // Checked before the undo group opens, so a mismatch throws with no group left open.
    if (database.managedObjectContext() != &context)
        throw objectstore::ObjectStoreError::invalidOperation("the document of a new cluster is in another context");
    database.beginUndoGrouping();
    // Any exception still closes the group, and the rethrow passes the original error on
    // unchanged.
    try {
        // Numbered before the insertion, so that an exhausted counter leaves no object behind.
        const std::int64_t uid = database.nextClusterID();
        // Insertion, document link, uid and label all fall in the one group, so a single undo
        // removes the whole cluster.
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
    // Giving the same parent again returns before a group opens, so it records no undo step.
    if (this->parent() == parent) return;
    // Refused before the undo group opens, so that nothing is left open or half done.
    if (parent && parent->managedObjectContext() != managedObjectContext())
        throw objectstore::ObjectStoreError::invalidOperation("a cluster's parent must be in its context");
    beginUndoGrouping();
    setToOne("parent", parent);
    // The new parent chain is swept for clusters left empty; the former parent is not swept.
    if (parent) parent->deleteIfEmpty();
    endUndoGrouping();
}

Cluster::FoldingState Cluster::foldingState() const {
    // Hidden exactly when some cluster above is folded: the state of a folded or hidden parent.
    std::unordered_set<const Cluster*> seen{this};
    // Stops at a repeated cluster, so a parent cycle ends. For example, with A folded, B under A
    // and C under B, C sees B (not folded) and then A (folded), giving hidden. A itself has no
    // parent and gives folded.
    for (const Cluster* above = parent(); above && seen.insert(above).second; above = above->parent())
        if (above->isFolded()) return FoldingState::hidden;
    return isFolded() ? FoldingState::folded : FoldingState::normal;
}

// Seeding seen with this cluster means a cycle leading back to it never visits it.
template <class Visit> bool Cluster::anyDescendant(Visit visit) const {
    std::unordered_set<const Cluster*> seen{this};
    std::vector<Cluster*> stack;
    // Each child is pushed once over the whole walk; the seen set stops a child reached twice from
    // being visited twice.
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
        // The children are read even when the visit then stops the walk.
        pushChildren(*current);
        if (visit(*current)) return true;
    }
    return false;
}

std::int64_t Cluster::layersBelow() const {
    std::unordered_set<const Cluster*> seen{this};
    std::vector<const Cluster*> level{this};
    // Starts at -1 because the first pass counts this cluster's own level. A leaf gives 0. A
    // cluster with a child that has a grandchild passes through {this}, {child} and {grandchild},
    // then an empty level, giving 2.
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
    // Direct nodes come first, then each nested cluster's nodes in the depth-first order of
    // anyDescendant. The visitor returns false, so the walk never stops early.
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
    // Direct members are tested first, without a walk; after that, the first nested cluster that
    // holds the node ends the walk.
    if (nodes().contains(&node)) return true;
    return anyDescendant([&](Cluster& cluster) { return cluster.nodes().contains(&node); });
}

bool Cluster::contains(const Cluster& cluster) const {
    // Clusters are compared by address, and the walk stops at the first match.
    return anyDescendant([&](Cluster& nested) { return &nested == &cluster; });
}

bool Cluster::contains(const std::vector<Node*>& nodes, const std::vector<Cluster*>& clusters) const {
    // Both all_of calls stop at the first miss. Each element starts its own walk, so the cost
    // grows with list length times the size of the nesting.
    return std::ranges::all_of(nodes, [&](const Node* node) { return contains(*node); }) &&
           std::ranges::all_of(clusters, [&](const Cluster* cluster) { return contains(*cluster); });
}

bool Cluster::isAncestor(const Cluster* other) const {
    if (!other) return false;
    // Seeding with other stops a chain that cycles back to other. A cycle without this, such as B,
    // A, B, returns false when B repeats.
    std::unordered_set<const Cluster*> seen{other};
    for (const Cluster* above = other->parent(); above; above = above->parent()) {
        if (above == this) return true;
        if (!seen.insert(above).second) return false;
    }
    return false;
}

void Cluster::deleteIfEmpty() {
    std::unordered_set<const Cluster*> seen;
    // The seen set ends a cyclic chain. For example, take C empty under B, B holding only C, and A
    // holding a node. C is deleted. Then B, once its pending changes show C gone, is deleted too.
    // A stays, and the walk goes on to A's parent.
    for (Cluster* current = this; current && seen.insert(current).second;) {
        // Deletions just made (of a child one level down) must show in the sets.
        current->processPendingChanges();
        // The parent is read before any deletion, so the walk can go on upward from a deleted
        // cluster.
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

// The cluster as a graph.

EntitySet<Edge> Cluster::edges() const {
    const Database* document = database();
    if (!document) return {};
    const EntitySet<Node> members = nodes();
    const EntitySet<Edge> documentEdges = document->edges();
    // Walking the members' outgoing edges costs what the cluster holds, not the document's size.
    std::vector<Edge*> inside;
    for (const Node* node : members)
        for (Edge* edge : node->outgoing())
            if (members.contains(edge->nodeTo()) && documentEdges.contains(edge)) inside.push_back(edge);
    return EntitySet<Edge>(inside);
}

EntitySet<Cluster> Cluster::foldedClusters() const {
    std::vector<Cluster*> folded;
    for (Cluster* child : clusters())
        if (child->isFolded()) folded.push_back(child);
    return EntitySet<Cluster>(folded);
}

MutableGraph& Cluster::parentGraph() const {
    if (Cluster* above = parent()) return *above;
    if (Database* document = database()) return *document;
    // With neither parent nor document, the cluster returns itself. The const_cast lets a const
    // method hand out a mutable graph.
    return const_cast<Cluster&>(*this);
}

// Every enclosing cluster passes these questions on unchanged, so the document at the end of the
// chain answers them directly; a deep or cyclic chain costs no recursion.
Database* Cluster::chainDocument() const {
    std::unordered_set<const Cluster*> seen{this};
    const Cluster* top = this;
    while (const Cluster* above = top->parent()) {
        // On a cycle, falls back to this cluster's own document. For A→B→A, the walk reaches B,
        // meets A again, and returns A's database.
        if (!seen.insert(above).second) return database();
        top = above;
    }
    return top->database();
}

EntitySet<NodeType> Cluster::nodeTypes() const {
    const Database* document = chainDocument();
    return document ? document->nodeTypes() : EntitySet<NodeType>();
}

GraphLogic Cluster::logic() const {
    const Database* document = chainDocument();
    return document ? document->logic() : GraphLogic::noLogic;
}

void Cluster::setLogic(GraphLogic logic) {
    if (Database* document = chainDocument()) document->setLogic(logic);
}

GraphType Cluster::graphType() const {
    const Database* document = chainDocument();
    return document ? document->graphType() : GraphType::strictDirected;
}

void Cluster::setGraphType(GraphType type) {
    if (Database* document = chainDocument()) document->setGraphType(type);
}

// Without a document both switches are on: an object without a document enforces both.
bool Cluster::careAboutMultiplicity() const {
    const Database* document = chainDocument();
    return !document || document->careAboutMultiplicity();
}

void Cluster::setCareAboutMultiplicity(bool value) {
    if (Database* document = chainDocument()) document->setCareAboutMultiplicity(value);
}

bool Cluster::careAboutRecommendations() const {
    const Database* document = chainDocument();
    return !document || document->careAboutRecommendations();
}

void Cluster::setCareAboutRecommendations(bool value) {
    if (Database* document = chainDocument()) document->setCareAboutRecommendations(value);
}

std::string Cluster::docAuthor() const {
    const Database* document = chainDocument();
    return document ? document->docAuthor() : std::string();
}

void Cluster::setDocAuthor(std::optional<std::string> text) {
    if (Database* document = chainDocument()) document->setDocAuthor(std::move(text));
}

std::string Cluster::docVersion() const {
    const Database* document = chainDocument();
    return document ? document->docVersion() : std::string();
}

void Cluster::setDocVersion(std::optional<std::string> text) {
    if (Database* document = chainDocument()) document->setDocVersion(std::move(text));
}

std::string Cluster::docComments() const {
    const Database* document = chainDocument();
    return document ? document->docComments() : std::string();
}

void Cluster::setDocComments(std::optional<std::string> text) {
    if (Database* document = chainDocument()) document->setDocComments(std::move(text));
}

std::string Cluster::docName() const {
    // Each unlabelled cluster up the chain wraps the name of the graph above it.
    std::string opening;
    std::string closing;
    std::unordered_set<const Cluster*> seen;
    for (const Cluster* current = this; seen.insert(current).second;) {
        if (auto label = current->label()) return opening + *label + closing;
        opening += "Cluster (";
        closing += ")";
        const Cluster* above = current->parent();
        if (!above) {
            const Database* document = current->database();
            return opening + (document ? document->docName() : std::string()) + closing;
        }
        current = above;
    }
    // Reached only on a cycle of unlabelled clusters. For A→B→A this is "Cluster (Cluster ())".
    return opening + closing;
}

void Cluster::setDocName(std::optional<std::string> text) {
    if (Database* document = chainDocument()) document->setDocName(std::move(text));
}

objectstore::UndoManager* Cluster::undoManager() const {
    // Only this cluster's own document is asked, not the one at the end of the chain.
    const Database* document = database();
    return document ? document->undoManager() : nullptr;
}

Node& Cluster::createNewNode(NodeType& nodeType) {
    Database* document = chainDocument();
    if (!document) throw CoreDataStorageError::noDatabase();
    // The document creates the node before it is linked here, so if the document throws, nothing
    // is added to this cluster.
    Node& node = document->createNewNode(nodeType);
    addToMany("nodes", node);
    return node;
}

Cluster& Cluster::createNewCluster(Cluster* parentCluster) {
    // Needs this cluster's own document, not the chain's. Insertion and reparenting run as two
    // separate undo groups.
    Database* document = database();
    if (!document) throw CoreDataStorageError::noDatabase();
    objectstore::ManagedObjectContext* context = document->managedObjectContext();
    if (!context) throw CoreDataStorageError::noCoreDataContext();
    Cluster* parent = parentCluster ? parentCluster : this;
    // Checked first, so that a parent the new cluster cannot link to leaves no cluster behind.
    if (parent->managedObjectContext() != context)
        throw objectstore::ObjectStoreError::invalidOperation("the parent of a new cluster is in another context");
    Cluster& cluster = insertIntoContext(*context, *document);
    cluster.setParent(parent);
    return cluster;
}

Edge& Cluster::createNewEdge(Node& from, Node& to) {
    Database* document = chainDocument();
    if (!document) throw CoreDataStorageError::noDatabase();
    return document->createNewEdge(from, to);
}

Domain& Cluster::createNewDomain() {
    Database* document = chainDocument();
    if (!document) throw CoreDataStorageError::noDatabase();
    return document->createNewDomain();
}

// The document holds every node and cluster already, and each enclosing cluster that takes the
// member on the way down would hand it on to the next: only this cluster keeps it.
void Cluster::addNode(Node& node) {
    // Adding a node that is already a direct member does nothing.
    if (!nodes().contains(&node)) addToMany("nodes", node);
}

void Cluster::addCluster(Cluster& cluster) {
    // isAncestor(this) asks whether the given cluster is in this cluster's parent chain. For
    // example, with B nested in A, B.addCluster(A) throws.
    if (&cluster == this || cluster.isAncestor(this))
        throw objectstore::ObjectStoreError::invalidOperation("a cluster cannot be nested in itself");
    if (!clusters().contains(&cluster)) addToMany("clusters", cluster);
}

void Cluster::anchorTypelessNodes() {
    // Only this cluster's own document is used, not the one at the end of the parent chain.
    Database* document = database();
    if (!document) throw CoreDataStorageError::noDatabase();
    document->anchorTypelessNodes();
}

} // namespace ZembrelDataModel
