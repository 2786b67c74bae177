#include "legacy/model/cluster.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/node.hpp"

namespace ZembrelDataModel {

EntitySet<Cluster> Cluster::clusters() const { return EntitySet<Cluster>(toMany("clusters")); }
Database* Cluster::database() const { return entityCast<Database>(toOne("database")); }
void Cluster::setDatabase(Database* database) { setToOne("database", database); }
EntitySet<Node> Cluster::nodes() const { return EntitySet<Node>(toMany("nodes")); }
Cluster* Cluster::parent() const { return entityCast<Cluster>(toOne("parent")); }
void Cluster::setParent(Cluster* parent) { setToOne("parent", parent); }

void Cluster::awakeFromFetch() { liftIntoRange("uid", Database::firstCountCluster); }

} // namespace ZembrelDataModel
