/*
 * Builds an in-memory document for tests and previews. The constructor configures one store
 * description, loads it synchronously and, inside the load handler, prepares the view context,
 * inserts the document root and runs the filler once. refresh and prepareDeinit both reset the
 * stored root; prepareDeinit also drops the root and the filler, and the destructor calls it.
 */
#include "legacy/model/core_data_stack.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/fatal_error.hpp"
#include "legacy/model/graph.hpp"
#include "legacy/model/loggers.hpp"
#include "legacy/model/model_version.hpp"
#include "legacy/model/version.hpp"
#include "objectstore/persistent_store.hpp"
#include "objectstore/undo_manager.hpp"

#include <exception>
#include <utility>

namespace ZembrelDataModel {

spdlog::logger& CoreDataStack::logger() {
    // A function-local static is created once, on first use, and shared by every stack.
    static const auto logger = labelledLogger("com.zembrel.coreDataStack");
    return *logger;
}

CoreDataStack::CoreDataStack(std::shared_ptr<const objectstore::ManagedObjectModel> mom, Filler filler,
                             std::string type)
    : container(std::make_unique<objectstore::PersistentContainer>("temp", std::move(mom))) {
    objectstore::PersistentStoreDescription description;
    description.type = std::move(type);
    // The constructor relies on this: the handler below captures locals by reference and must run
    // before the constructor returns.
    description.shouldAddStoreAsynchronously = false;
    container->setPersistentStoreDescriptions({std::move(description)});
    // Stores load synchronously: the handler has run when this returns.
    container->loadPersistentStores([&](const objectstore::PersistentStoreDescription&,
                                        const objectstore::ObjectStoreError* error) {
        if (error) fatalError("Failed to load Core Data stack: " + error->description());
        auto& context = container->viewContext();
        context.setRetainsRegisteredObjects(true);
        // An undo manager is installed only when the context has none.
        if (!context.undoManager()) context.setUndoManager(std::make_unique<objectstore::UndoManager>());
        // The root is stored before the filler runs, so a failing filler still leaves db set.
        db = &Database::insertIntoContext(context);
        this->filler = std::move(filler);
        // An empty filler is still stored, and refresh later answers false for it.
        if (!this->filler) return;
        try {
            this->filler(*db);
        } catch (const std::exception& e) {
            // std::exception is logged with its message; any other thrown type gets a fixed text.
            logger().error("{}", e.what());
        } catch (...) {
            logger().error("the filler failed");
        }
    });
}

CoreDataStack::CoreDataStack(Filler filler)
    : CoreDataStack(managedObjectModel(Version::version_18), std::move(filler),
                    std::string(objectstore::InMemoryStoreType)) {}

CoreDataStack::~CoreDataStack() { prepareDeinit(); }

bool CoreDataStack::refresh() {
    // Without a root or a filler nothing is reset.
    if (!db || !filler) return false;
    reset(*db);
    try {
        filler(*db);
        return true;
    } catch (...) {
        return false;
    }
}

void CoreDataStack::prepareDeinit() {
    if (db) reset(*db);
    // With both cleared, a second call, such as the one from the destructor, does nothing.
    db = nullptr;
    filler = nullptr;
}

} // namespace ZembrelDataModel
