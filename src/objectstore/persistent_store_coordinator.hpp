#pragma once
// PersistentStoreCoordinator: the stores a context saves to, with the model they share.
#include "objectstore/model.hpp"
#include "objectstore/persistent_store.hpp"

#include <memory>
#include <vector>

namespace objectstore {

class PersistentStoreCoordinator {
public:
    explicit PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model) : model_(std::move(model)) {}
    PersistentStoreCoordinator(const PersistentStoreCoordinator&) = delete;
    PersistentStoreCoordinator& operator=(const PersistentStoreCoordinator&) = delete;

    const ManagedObjectModel& managedObjectModel() const { return *model_; }
    /// In the order they were added; new objects are saved to the first.
    std::vector<PersistentStore*> persistentStores() const {
        std::vector<PersistentStore*> out;
        for (const auto& s : stores_) out.push_back(s.get());
        return out;
    }
    PersistentStore& addPersistentStore(std::unique_ptr<PersistentStore> store) {
        stores_.push_back(std::move(store));
        return *stores_.back();
    }
    const PropertyList& metadata(const PersistentStore& store) const { return store.metadata(); }
    /// Takes effect on the next save of a context on this coordinator.
    void setMetadata(PropertyList metadata, PersistentStore& store) const { store.changeMetadata(std::move(metadata)); }

private:
    std::shared_ptr<const ManagedObjectModel> model_;
    std::vector<std::unique_ptr<PersistentStore>> stores_;
};

} // namespace objectstore
