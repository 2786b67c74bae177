#pragma once
// Small legacy documents for the graph operation tests: an in-memory document with one notation,
// nodes, edges and clusters made in code; a snapshot of everything live in the context, to compare a
// document before an edit and after its undo; and a cluster seen as a part of its document.
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/in_memory_document.hpp"
#include "objectstore/model.hpp"

#include <algorithm>
#include <optional>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zgtest {

class GraphDocument : public InMemoryDocument {
public:
    GraphDocument() : notation_(domain("Test")), type_(notation_.createNewNodeType()) {
        type_.setNodeTypeID(std::string("com.zembrel.domains.test.thing"));
    }

    ZembrelDataModel::Domain& notation() { return notation_; }
    ZembrelDataModel::NodeType& type() { return type_; }

    /// A node of the test type, labelled, in the cluster when one is given.
    ZembrelDataModel::Node& node(const std::string& label, ZembrelDataModel::Cluster* in = nullptr) {
        ZembrelDataModel::Node& n = ZembrelDataModel::Node::insertIntoContext(context(), type_);
        n.setLabel(label);
        n.setCluster(in);
        return n;
    }
    ZembrelDataModel::Edge& edge(ZembrelDataModel::Node& from, ZembrelDataModel::Node& to) {
        return database().createNewEdge(from, to);
    }
    ZembrelDataModel::Cluster& cluster(ZembrelDataModel::Cluster* parent = nullptr, bool folded = false) {
        ZembrelDataModel::Cluster& c = database().createNewCluster(parent);
        c.setIsFolded(folded);
        return c;
    }
    /// Sets the document's graph kind, making its canvas first.
    void setGraphType(ZembrelDataModel::GraphType type) {
        (void)database().theCanvas();
        database().setGraphType(type);
    }
    /// Ends the open undo step, so that the next edit is a step of its own.
    void closeStep() {
        context().processPendingChanges();
        context().undoManager()->beginUndoGrouping();
        context().undoManager()->endUndoGrouping();
    }

    /// Every live object of the context: its entity, values and the related objects (by entity and
    /// uid), one line each, sorted.
    std::vector<std::string> snapshot() {
        context().processPendingChanges();
        std::vector<std::string> lines;
        for (objectstore::ManagedObject* object : context().registeredObjects()) {
            if (object->isDeleted()) continue;
            std::string line = identity(*object);
            for (const auto& attribute : object->entity().attributes())
                line += " " + attribute.name + "=" + valueText(object->value(attribute.name));
            for (const auto& relationship : object->entity().relationships()) {
                line += " " + relationship.name + "->";
                if (relationship.isToMany()) {
                    std::vector<std::string> related;
                    for (objectstore::ManagedObject* other : object->toMany(relationship.name)) related.push_back(identity(*other));
                    std::ranges::sort(related);
                    for (const auto& r : related) line += r + ";";
                } else if (auto* other = object->toOne(relationship.name)) {
                    line += identity(*other);
                }
            }
            lines.push_back(std::move(line));
        }
        std::ranges::sort(lines);
        return lines;
    }

private:
    static std::string identity(const objectstore::ManagedObject& object) {
        std::string text = object.entity().name();
        if (object.entity().attribute("uid")) text += "#" + valueText(object.value("uid"));
        return text;
    }
    static std::string valueText(const objectstore::AttributeValue& value) {
        return std::visit(
            [](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>)
                    return "-";
                else if constexpr (std::is_same_v<V, std::string>)
                    return "'" + v + "'";
                else if constexpr (std::is_same_v<V, objectstore::Date>)
                    return std::to_string(v.timeIntervalSinceReferenceDate);
                else if constexpr (std::is_same_v<V, objectstore::Bytes>)
                    return std::to_string(v.size()) + " bytes";
                else
                    return std::to_string(v);
            },
            value);
    }

    ZembrelDataModel::Domain& notation_;
    ZembrelDataModel::NodeType& type_;
};

/// A cluster with everything nested in it (and the edges between those nodes), seen as a part of
/// its document: what a cluster offers
/// as a graph, as far as the graph operation tests need it. Settings come from the document through
/// the protocol's defaults.
class ClusterPart : public ZembrelDataModel::MutableGraph {
public:
    explicit ClusterPart(ZembrelDataModel::Cluster& cluster) : cluster_(cluster) {}

    std::string graphName() const override { return cluster_.label().value_or("unnamed cluster"); }
    ZembrelDataModel::EntitySet<ZembrelDataModel::Edge> edges() const override {
        std::vector<ZembrelDataModel::Edge*> inside;
        for (ZembrelDataModel::Edge* edge : database().edges())
            if (edge->nodeFrom() && edge->nodeTo() && cluster_.contains(*edge->nodeFrom()) &&
                cluster_.contains(*edge->nodeTo()))
                inside.push_back(edge);
        return ZembrelDataModel::EntitySet<ZembrelDataModel::Edge>(inside);
    }
    ZembrelDataModel::EntitySet<ZembrelDataModel::Node> nodes() const override {
        return ZembrelDataModel::EntitySet<ZembrelDataModel::Node>(cluster_.allNodes());
    }
    ZembrelDataModel::EntitySet<ZembrelDataModel::Cluster> clusters() const override {
        return ZembrelDataModel::EntitySet<ZembrelDataModel::Cluster>(cluster_.allClusters());
    }
    ZembrelDataModel::EntitySet<ZembrelDataModel::Cluster> foldedClusters() const override {
        std::vector<ZembrelDataModel::Cluster*> folded;
        for (ZembrelDataModel::Cluster* c : cluster_.allClusters())
            if (c->isFolded()) folded.push_back(c);
        return ZembrelDataModel::EntitySet<ZembrelDataModel::Cluster>(folded);
    }
    ZembrelDataModel::EntitySet<ZembrelDataModel::NodeType> nodeTypes() const override { return database().nodeTypes(); }
    void setGraphName(std::string name) override { cluster_.setLabel(std::move(name)); }
    ZembrelDataModel::MutableGraph& parentGraph() const override { return database(); }
    void processPendingChanges() override { cluster_.processPendingChanges(); }
    void beginUndoGrouping() override { cluster_.beginUndoGrouping(); }
    void endUndoGrouping() override { cluster_.endUndoGrouping(); }
    std::optional<bool> withinUndoGroup() const override { return cluster_.withinUndoGroup(); }
    ZembrelDataModel::Node& createNewNode(ZembrelDataModel::NodeType& type) override {
        ZembrelDataModel::Node& node = database().createNewNode(type);
        node.setCluster(&cluster_);
        return node;
    }
    /// Nested in the given cluster, or else in this one.
    ZembrelDataModel::Cluster& createNewCluster(ZembrelDataModel::Cluster* parent) override {
        return database().createNewCluster(parent ? parent : &cluster_);
    }
    ZembrelDataModel::Edge& createNewEdge(ZembrelDataModel::Node& from, ZembrelDataModel::Node& to) override {
        return database().createNewEdge(from, to);
    }
    void addNode(ZembrelDataModel::Node& node) override { node.setCluster(&cluster_); }
    void addCluster(ZembrelDataModel::Cluster& cluster) override { cluster.setParent(&cluster_); }
    ZembrelDataModel::Domain& createNewDomain() override { return database().createNewDomain(); }
    void anchorTypelessNodes() override { database().anchorTypelessNodes(); }
    objectstore::UndoManager* undoManager() const override { return database().undoManager(); }
    std::string docAuthor() const override { return database().docAuthor(); }
    void setDocAuthor(std::optional<std::string> text) override { database().setDocAuthor(std::move(text)); }
    std::string docVersion() const override { return database().docVersion(); }
    void setDocVersion(std::optional<std::string> text) override { database().setDocVersion(std::move(text)); }
    std::string docName() const override { return database().docName(); }
    void setDocName(std::optional<std::string> text) override { database().setDocName(std::move(text)); }
    std::string docComments() const override { return database().docComments(); }
    void setDocComments(std::optional<std::string> text) override { database().setDocComments(std::move(text)); }

private:
    ZembrelDataModel::Database& database() const { return *cluster_.database(); }

    ZembrelDataModel::Cluster& cluster_;
};

} // namespace zgtest
