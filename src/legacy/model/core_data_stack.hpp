#pragma once
// CoreDataStack: a legacy document that lives only in memory, for tests and previews. It loads one
// store of the given type into a fresh container, makes a document root in the view context and
// hands it to an optional filler; it can empty the document and fill it again, and empties it
// before it goes.
#include "objectstore/managed_object_context.hpp"
#include "objectstore/model.hpp"
#include "objectstore/persistent_container.hpp"

#include <spdlog/logger.h>

#include <functional>
#include <memory>
#include <string>

namespace ZembrelDataModel {

class Database;

class CoreDataStack {
public:
    /// Populates a new document; may throw.
    using Filler = std::function<void(Database&)>;

    /// Loads the store (synchronously; returns once the document root exists and the filler ran).
    /// A store that does not load stops the process with "Failed to load Core Data stack: " and the
    /// error; a throwing filler is logged at error level and leaves the document as it got it.
    CoreDataStack(std::shared_ptr<const objectstore::ManagedObjectModel> mom, Filler filler, std::string type);
    /// The current document model and the in-memory store type.
    explicit CoreDataStack(Filler filler);
    /// Empties the document first.
    ~CoreDataStack();
    CoreDataStack(const CoreDataStack&) = delete;
    CoreDataStack& operator=(const CoreDataStack&) = delete;

    /// The container's view context.
    [[nodiscard]] objectstore::ManagedObjectContext& ctx() { return container->viewContext(); }

    /// Empties the document and runs the filler again; false without document or filler, or when
    /// the filler throws (its error is dropped).
    bool refresh();
    /// Empties the document and lets go of it and of the filler.
    void prepareDeinit();

    /// "com.zembrel.coreDataStack", shared by all stacks.
    static spdlog::logger& logger();

    /// The document root; none after prepareDeinit.
    Database* db = nullptr;
    std::unique_ptr<objectstore::PersistentContainer> container;
    Filler filler;
};

} // namespace ZembrelDataModel
