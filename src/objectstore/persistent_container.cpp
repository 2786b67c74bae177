/*
 * Builds the coordinator and the view context over one model and links them at construction.
 * Loading then handles the descriptions one by one, in order.
 */
#include "objectstore/persistent_container.hpp"

#include <new>

namespace objectstore {

PersistentContainer::PersistentContainer(std::string name, std::shared_ptr<const ManagedObjectModel> model)
    : name_(std::move(name)), model_(std::move(model)), descriptions_(1),
      coordinator_(std::make_unique<PersistentStoreCoordinator>(model_)),
      viewContext_(std::make_unique<ManagedObjectContext>(model_)) {
    viewContext_->setPersistentStoreCoordinator(coordinator_.get());
}

void PersistentContainer::loadPersistentStores(const LoadHandler& handler) {
    for (const PersistentStoreDescription& description : descriptions_) {
        std::optional<ObjectStoreError> failure;
        try {
            // The store is added to the coordinator only after readAll and loadObjects have
            // returned; when either throws, the store is never added.
            auto store = makePersistentStore(description);
            StoreContents contents = store->readAll(*model_);
            viewContext_->loadObjects(*store, std::move(contents));
            coordinator_->addPersistentStore(std::move(store));
        } catch (const ObjectStoreError& e) {
            failure = e;
        } catch (const std::bad_alloc&) {
            // Running out of memory is reported as storeReadFailed, so the handler still hears of
            // this description and the loop goes on.
            failure = ObjectStoreError::storeReadFailed(description.url, "out of memory");
        }
        if (handler) handler(description, failure ? &*failure : nullptr);
    }
}

} // namespace objectstore
