#include "legacy/model/node_type.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node.hpp"

namespace ZembrelDataModel {

Domain* NodeType::domain() const { return entityCast<Domain>(toOne("domain")); }
void NodeType::setDomain(Domain* domain) { setToOne("domain", domain); }
EntitySet<Node> NodeType::nodes() const { return EntitySet<Node>(toMany("nodes")); }
Database* NodeType::startingPointMarker() const { return entityCast<Database>(toOne("startingPointMarker")); }
void NodeType::setStartingPointMarker(Database* database) { setToOne("startingPointMarker", database); }
EntitySet<NodeType> NodeType::suggestedOutgoing() const { return EntitySet<NodeType>(toMany("suggestedOutgoing")); }
EntitySet<NodeType> NodeType::suggestedIncoming() const { return EntitySet<NodeType>(toMany("suggestedIncoming")); }

void NodeType::setId(const Identifier<NodeType>& id) {
    if (id != this->id()) setNodeTypeID(id.string());
}

void NodeType::awakeFromFetch() { liftIntoRange("uid", Database::firstCountNodeTypes); }

} // namespace ZembrelDataModel
