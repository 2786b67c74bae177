#pragma once
// PersistentContainer: a model, the stores described for it and the view context in which their
// objects live. loadPersistentStores reads each described store synchronously into the view
// context and reports each outcome to the handler; a store that fails to load changes nothing.
#include "objectstore/managed_object_context.hpp"
#include "objectstore/model.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/persistent_store.hpp"
#include "objectstore/persistent_store_coordinator.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace objectstore {

class PersistentContainer {
public:
    /// Called once per described store: the description, and the error, or nullptr on success.
    using LoadHandler = std::function<void(const PersistentStoreDescription&, const ObjectStoreError*)>;

    PersistentContainer(std::string name, std::shared_ptr<const ManagedObjectModel> model);
    virtual ~PersistentContainer() = default;
    PersistentContainer(const PersistentContainer&) = delete;
    PersistentContainer& operator=(const PersistentContainer&) = delete;

    const std::string& name() const { return name_; }
    const ManagedObjectModel& managedObjectModel() const { return *model_; }
    const std::shared_ptr<const ManagedObjectModel>& sharedManagedObjectModel() const { return model_; }

    /// Initially one SQLite description without location, which fails to load until a location
    /// is given.
    const std::vector<PersistentStoreDescription>& persistentStoreDescriptions() const { return descriptions_; }
    void setPersistentStoreDescriptions(std::vector<PersistentStoreDescription> descriptions) {
        descriptions_ = std::move(descriptions);
    }

    virtual void loadPersistentStores(const LoadHandler& handler);

    ManagedObjectContext& viewContext() { return *viewContext_; }
    PersistentStoreCoordinator& persistentStoreCoordinator() { return *coordinator_; }

private:
    std::string name_;
    std::shared_ptr<const ManagedObjectModel> model_;
    std::vector<PersistentStoreDescription> descriptions_;
    // Declared after the coordinator so that the context, whose objects name its stores, goes first.
    std::unique_ptr<PersistentStoreCoordinator> coordinator_;
    std::unique_ptr<ManagedObjectContext> viewContext_;
};

} // namespace objectstore
