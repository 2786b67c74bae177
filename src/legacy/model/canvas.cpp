#include "legacy/model/canvas.hpp"

#include "legacy/model/database.hpp"

namespace ZembrelDataModel {

Database* Canvas::database() const { return entityCast<Database>(toOne("database")); }
void Canvas::setDatabase(Database* database) { setToOne("database", database); }

} // namespace ZembrelDataModel
