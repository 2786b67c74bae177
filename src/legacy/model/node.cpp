#include "legacy/model/node.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/date_text.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node_type.hpp"
#include "objectstore/object_store_error.hpp"

namespace ZembrelDataModel {

Database* Node::database() const { return entityCast<Database>(toOne("database")); }
void Node::setDatabase(Database* database) { setToOne("database", database); }
EntitySet<Edge> Node::incoming() const { return EntitySet<Edge>(toMany("incoming")); }
EntitySet<Edge> Node::outgoing() const { return EntitySet<Edge>(toMany("outgoing")); }
NodeType* Node::nodeType() const { return entityCast<NodeType>(toOne("nodeType")); }
void Node::setNodeType(NodeType* nodeType) { setToOne("nodeType", nodeType); }
Cluster* Node::cluster() const { return entityCast<Cluster>(toOne("cluster")); }
void Node::setCluster(Cluster* cluster) { setToOne("cluster", cluster); }

Node& Node::insertIntoContext(objectstore::ManagedObjectContext& context, NodeType& nodeType) {
    Domain* domain = nodeType.domain();
    Database* database = domain ? domain->database() : nullptr;
    if (!database) throw CoreDataStorageError::noDatabase();
    if (nodeType.managedObjectContext() != &context)
        throw objectstore::ObjectStoreError::invalidOperation("the type of a new node is in another context");
    // Numbered before the insertion, so that an exhausted counter leaves no object behind.
    const std::int64_t uid = database->nextNodeID();
    Node& node = insertObject<Node>(context);
    node.setNodeType(&nodeType);
    node.setDatabase(database);
    node.setUid(uid);
    node.setDrawingOrder(uid);
    const auto dummyText = nodeType.dummyText();
    node.setLabel(dummyText ? *dummyText : "Node" + std::to_string(uid));
    node.setAnnotation(std::string());
    node.setCreated(currentDate());
    return node;
}

void Node::awakeFromFetch() { liftIntoRange("uid", Database::firstCountNodes); }

} // namespace ZembrelDataModel
