#include "legacy/model/edge.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/node.hpp"

namespace ZembrelDataModel {

Database* Edge::database() const { return entityCast<Database>(toOne("database")); }
void Edge::setDatabase(Database* database) { setToOne("database", database); }
Node* Edge::nodeFrom() const { return entityCast<Node>(toOne("nodeFrom")); }
void Edge::setNodeFrom(Node* node) { setToOne("nodeFrom", node); }
Node* Edge::nodeTo() const { return entityCast<Node>(toOne("nodeTo")); }
void Edge::setNodeTo(Node* node) { setToOne("nodeTo", node); }

void Edge::awakeFromFetch() { liftIntoRange("uid", Database::firstCountEdges); }

} // namespace ZembrelDataModel
