#pragma once
// Helpers of the store tests: loading a store into a fresh container, running SQL on a file.
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/persistent_container.hpp"
#include "objectstore/sqlite_database.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace objectstore::fixtures {

/// The legacy document model, from the bundle beside the test program.
inline const std::shared_ptr<const ManagedObjectModel>& documentModel() {
    return ZembrelDataModel::ZPersistentContainer::managedObjectModel();
}

/// A store loaded into a fresh container (a store file that does not exist yet loads empty).
struct Loaded {
    std::unique_ptr<PersistentContainer> container;
    std::optional<ObjectStoreError> error;

    ManagedObjectContext& context() { return container->viewContext(); }
    std::vector<ManagedObject*> all(const std::string& entity) { return context().fetch({.entityName = entity}); }
};

inline Loaded load(const std::filesystem::path& url, std::shared_ptr<const ManagedObjectModel> model,
                   std::string type = std::string(SQLiteStoreType), bool readOnly = false) {
    Loaded loaded{std::make_unique<PersistentContainer>("test", std::move(model)), std::nullopt};
    loaded.container->setPersistentStoreDescriptions({{.url = url, .type = std::move(type), .isReadOnly = readOnly}});
    int calls = 0;
    loaded.container->loadPersistentStores([&](const PersistentStoreDescription&, const ObjectStoreError* error) {
        ++calls;
        if (error) loaded.error = *error;
    });
    if (calls != 1) throw std::logic_error("the load handler ran " + std::to_string(calls) + " times");
    return loaded;
}

/// Runs SQL on a database file (made if missing); the connection is closed afterwards, which
/// folds a WAL into the file.
inline void sql(const std::filesystem::path& url, const std::string& statements) {
    sqlite::Database db(url.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.execute(statements);
}

/// The first column of the first row of a query, as text.
inline std::string query(const std::filesystem::path& url, const std::string& statement) {
    sqlite::Database db(url.string(), SQLITE_OPEN_READONLY);
    auto st = db.prepare(statement);
    if (!st.step()) return "";
    return std::string(st.columnText(0));
}

} // namespace objectstore::fixtures
