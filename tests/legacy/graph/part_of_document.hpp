#pragma once
// A graph of some of a document's nodes, as a part of a document is; only its nodes matter to the
// walks and neighbourhood queries, so everything else is empty.
#include "legacy/model/graph.hpp"
#include "legacy/model/node.hpp"

#include <string>
#include <vector>

namespace zgtest {

class PartOfDocument : public ZembrelDataModel::Graph {
public:
    explicit PartOfDocument(const std::vector<ZembrelDataModel::Node*>& nodes) : nodes_(nodes) {}
    std::string graphName() const override { return "part"; }
    ZembrelDataModel::EntitySet<ZembrelDataModel::Edge> edges() const override { return {}; }
    ZembrelDataModel::EntitySet<ZembrelDataModel::Node> nodes() const override { return nodes_; }
    ZembrelDataModel::EntitySet<ZembrelDataModel::Cluster> clusters() const override { return {}; }
    ZembrelDataModel::GraphLogic logic() const override { return ZembrelDataModel::GraphLogic::noLogic; }
    ZembrelDataModel::EntitySet<ZembrelDataModel::Cluster> foldedClusters() const override { return {}; }
    ZembrelDataModel::EntitySet<ZembrelDataModel::NodeType> nodeTypes() const override { return {}; }

private:
    ZembrelDataModel::EntitySet<ZembrelDataModel::Node> nodes_;
};

} // namespace zgtest
