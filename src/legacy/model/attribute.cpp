#include "legacy/model/attribute.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"

namespace ZembrelDataModel {

Node* Attribute::node() const { return entityCast<Node>(toOne("node")); }
void Attribute::setNode(Node* node) { setToOne("node", node); }
Edge* Attribute::edge() const { return entityCast<Edge>(toOne("edge")); }
void Attribute::setEdge(Edge* edge) { setToOne("edge", edge); }
Database* Attribute::database() const { return entityCast<Database>(toOne("database")); }
void Attribute::setDatabase(Database* database) { setToOne("database", database); }

} // namespace ZembrelDataModel
