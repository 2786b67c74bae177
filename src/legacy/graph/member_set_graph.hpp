#pragma once
// MemberSetGraph: the base of the graphs that keep their members in sets of their own (a sub-graph,
// the placeholder) instead of reading a document's relationships. The sets are plain fields: they
// change by assignment and by what the graph itself adds or takes out.
#include "legacy/model/graph.hpp"

#include <utility>

namespace ZembrelDataModel {

class MemberSetGraph : public MutableGraph {
public:
    EntitySet<Edge> edges() const override { return edges_; }
    void setEdges(EntitySet<Edge> edges) { edges_ = std::move(edges); }
    EntitySet<Node> nodes() const override { return nodes_; }
    void setNodes(EntitySet<Node> nodes) { nodes_ = std::move(nodes); }
    EntitySet<Cluster> clusters() const override { return clusters_; }
    void setClusters(EntitySet<Cluster> clusters) { clusters_ = std::move(clusters); }

protected:
    // Each adds the member to the set of its kind, or takes it out; nothing when it is already in, or
    // not in.
    void insert(Edge& edge);
    void insert(Node& node);
    void insert(Cluster& cluster);
    void remove(Edge& edge);
    void remove(Node& node);
    void remove(Cluster& cluster);

private:
    EntitySet<Edge> edges_;
    EntitySet<Node> nodes_;
    EntitySet<Cluster> clusters_;
};

} // namespace ZembrelDataModel
