/*
 * Reads and writes a canvas's to-one link to its database, and inserts a canvas already linked to
 * the database passed in.
 */
#include "legacy/model/canvas.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/managed.hpp"

namespace ZembrelDataModel {

Database* Canvas::database() const { return entityCast<Database>(toOne("database")); }
void Canvas::setDatabase(Database* database) { setToOne("database", database); }

Canvas& Canvas::insertIntoContext(objectstore::ManagedObjectContext& context, Database& database) {
    Canvas& canvas = insertObject<Canvas>(context);
    canvas.setDatabase(&database);
    return canvas;
}

} // namespace ZembrelDataModel
