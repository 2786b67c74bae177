#include "legacy/model/node.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node_type.hpp"

namespace ZembrelDataModel {

Database* Node::database() const { return entityCast<Database>(toOne("database")); }
void Node::setDatabase(Database* database) { setToOne("database", database); }
EntitySet<Edge> Node::incoming() const { return EntitySet<Edge>(toMany("incoming")); }
EntitySet<Edge> Node::outgoing() const { return EntitySet<Edge>(toMany("outgoing")); }
NodeType* Node::nodeType() const { return entityCast<NodeType>(toOne("nodeType")); }
void Node::setNodeType(NodeType* nodeType) { setToOne("nodeType", nodeType); }
Cluster* Node::cluster() const { return entityCast<Cluster>(toOne("cluster")); }
void Node::setCluster(Cluster* cluster) { setToOne("cluster", cluster); }

void Node::awakeFromFetch() { liftIntoRange("uid", Database::firstCountNodes); }

} // namespace ZembrelDataModel
