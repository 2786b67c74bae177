#include "legacy/graph/member_set_graph.hpp"

#include "legacy/model/cluster.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"

#include <vector>

namespace ZembrelDataModel {

namespace {

// A computed set is never changed in place (copies of it may be held elsewhere): each edit makes a
// new one.
template <class T> EntitySet<T> inserting(const EntitySet<T>& set, T& member) {
    if (set.contains(&member)) return set;
    std::vector<T*> members = set.asArray();
    members.push_back(&member);
    return EntitySet<T>(members);
}

template <class T> EntitySet<T> removing(const EntitySet<T>& set, T& member) {
    if (!set.contains(&member)) return set;
    std::vector<T*> members = set.asArray();
    std::erase(members, &member);
    return EntitySet<T>(members);
}

} // namespace

void MemberSetGraph::insert(Edge& edge) { edges_ = inserting(edges_, edge); }
void MemberSetGraph::insert(Node& node) { nodes_ = inserting(nodes_, node); }
void MemberSetGraph::insert(Cluster& cluster) { clusters_ = inserting(clusters_, cluster); }
void MemberSetGraph::remove(Edge& edge) { edges_ = removing(edges_, edge); }
void MemberSetGraph::remove(Node& node) { nodes_ = removing(nodes_, node); }
void MemberSetGraph::remove(Cluster& cluster) { clusters_ = removing(clusters_, cluster); }

} // namespace ZembrelDataModel
