#pragma once
// A small legacy document for the suggestion tests: notations with labelled types of unbounded
// multiplicity, nodes, edges and clusters made in code, and the two switches of the document.
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/identifier.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_style.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/in_memory_document.hpp"
#include "objectstore/undo_manager.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zgtest {

class SuggestionDocument : public InMemoryDocument {
public:
    SuggestionDocument() {
        database().setCareAboutMultiplicity(true);
        database().setCareAboutRecommendations(true);
    }

    ZembrelDataModel::Domain& ibis = domain("IBIS");

    /// A type of the notation (IBIS unless another is given), part of the model, without bounds.
    ZembrelDataModel::NodeType& type(const std::string& label, ZembrelDataModel::Domain* in = nullptr) {
        ZembrelDataModel::Domain& notation = in ? *in : ibis;
        ZembrelDataModel::NodeType& t = notation.createNewNodeType();
        t.setLabel(label);
        t.setId(ZembrelDataModel::Identifier<ZembrelDataModel::NodeType>::withDomainID(notation.id(), label));
        t.setPartOfModel(true);
        t.setMultiplicities(-1, -1, -1, -1);
        return t;
    }
    /// A type of the notation without a label.
    ZembrelDataModel::NodeType& unlabelledType() {
        ZembrelDataModel::NodeType& t = type("Unlabelled");
        const std::optional<std::string> none;
        t.setLabel(none);
        return t;
    }
    ZembrelDataModel::NodeType& junctorType(const std::string& label) {
        ZembrelDataModel::NodeType& t = type(label);
        t.setNodeStyle(ZembrelDataModel::NodeStyle::junctor);
        return t;
    }
    /// A node of the type, in the cluster when one is given; a typeless node of the document for none.
    ZembrelDataModel::Node& node(ZembrelDataModel::NodeType* type, ZembrelDataModel::Cluster* in = nullptr) {
        ZembrelDataModel::Node* n = nullptr;
        if (type) {
            n = &type->createNewNode();
        } else {
            n = &ZembrelDataModel::insertObject<ZembrelDataModel::Node>(context());
            n->setUid(database().nextNodeID());
            n->setDatabase(&database());
        }
        n->setCluster(in);
        return *n;
    }
    /// An edge of the document from one node to the other (missing ends allowed).
    ZembrelDataModel::Edge& edge(ZembrelDataModel::Node* from, ZembrelDataModel::Node* to) {
        auto& e = ZembrelDataModel::insertObject<ZembrelDataModel::Edge>(context());
        e.setDatabase(&database());
        e.setUid(database().nextEdgeID());
        e.setDrawingOrder(e.uid());
        e.setNodeFrom(from);
        e.setNodeTo(to);
        return e;
    }
    ZembrelDataModel::Cluster& cluster() { return ZembrelDataModel::Cluster::insertIntoContext(context(), database()); }

    /// Ends the open undo step, so that the next edit is a step of its own.
    void closeStep() {
        context().processPendingChanges();
        context().undoManager()->beginUndoGrouping();
        context().undoManager()->endUndoGrouping();
    }
    void undo() {
        closeStep();
        context().undoManager()->undo();
        context().processPendingChanges();
    }
    std::size_t count(std::string_view entity) { return context().count({.entityName = std::string(entity)}); }
};

template <class T> std::vector<T*> sorted(std::vector<T*> items) {
    std::ranges::sort(items);
    return items;
}

inline std::vector<std::string> labels(const std::vector<ZembrelDataModel::NodeType*>& types) {
    std::vector<std::string> texts;
    for (const auto* t : types) texts.push_back(t->label().value_or("(none)"));
    return texts;
}

} // namespace zgtest
