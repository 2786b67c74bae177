#include "legacy/model/domain.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/node_type.hpp"

namespace ZembrelDataModel {

Database* Domain::database() const { return entityCast<Database>(toOne("database")); }
void Domain::setDatabase(Database* database) { setToOne("database", database); }
EntitySet<NodeType> Domain::nodeTypes() const { return EntitySet<NodeType>(toMany("nodeTypes")); }

void Domain::setId(const Identifier<Domain>& id) {
    if (id != this->id()) setDomainID(id.string());
}

void Domain::awakeFromFetch() { liftIntoRange("uid", Database::firstCountNotations); }

} // namespace ZembrelDataModel
