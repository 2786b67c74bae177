/*
 * Watches one managed object for deletion or update by registering a closure with its context's
 * objects-did-change notifications. make builds the observer first and only then stores the
 * registration token. The destructor removes that registration, so the closure, which holds only a
 * raw pointer to the observer, is not left registered after the observer is gone. Each
 * notification goes through changeType, and objectHasBeenDeleted_ carries the last verdict between
 * notifications.
 */
#include "legacy/model/managed_object_observer.hpp"

#include "legacy/model/context_helpers.hpp"

namespace ZembrelDataModel {

ManagedObjectObserver::ManagedObjectObserver(objectstore::ManagedObject& object,
                                             objectstore::Predicate defaultPredicate, ChangeHandler handler)
    : object_(&object), defaultPredicate_(std::move(defaultPredicate)), handler_(std::move(handler)),
      objectHasBeenDeleted_(!defaultPredicate_.evaluate(object)) {}

std::unique_ptr<ManagedObjectObserver> ManagedObjectObserver::make(objectstore::ManagedObject& object,
                                                                   objectstore::Predicate defaultPredicate,
                                                                   ChangeHandler handler) {
    auto* context = object.managedObjectContext();
    // Without a context there are no notifications to observe.
    if (!context) return nullptr;
    std::unique_ptr<ManagedObjectObserver> observer(
        new ManagedObjectObserver(object, std::move(defaultPredicate), std::move(handler)));
    // The handler only points at the observer, which ends the registration when it goes.
    observer->token_ = addObjectsDidChangeNotificationObserver(
        *context, [self = observer.get()](const ObjectsDidChangeNotification& note) {
            const auto change = self->changeType(note);
            if (!change) return;
            // Stored before the handler runs, so the next notification is judged against this
            // verdict.
            self->objectHasBeenDeleted_ = *change == ChangeType::delete_;
            // A copy: the handler may release the observer, and with it the original.
            const auto handler = self->handler_;
            handler(*change);
        });
    return observer;
}

ManagedObjectObserver::~ManagedObjectObserver() {
    if (token_) objectstore::NotificationCenter::defaultCenter().removeObserver(*token_);
}

std::optional<ManagedObjectObserver::ChangeType>
ManagedObjectObserver::changeType(const ObjectsDidChangeNotification& note) const {
    // Objects are matched by identity; invalidating every object counts as deleting this one.
    if (note.invalidatedAllObjects() || containsObjectIdentical(note.deletedObjects(), object_) ||
        containsObjectIdentical(note.invalidatedObjects(), object_))
        return ChangeType::delete_;
    if (!containsObjectIdentical(note.updatedObjects(), object_) &&
        !containsObjectIdentical(note.refreshedObjects(), object_))
        return std::nullopt;
    // Example: an update drops the object out of the filter, giving delete_ and setting the flag.
    // A later update still outside gives nothing. An update back inside gives update and clears
    // the flag.
    if (defaultPredicate_.evaluate(*object_)) return ChangeType::update;
    if (!objectHasBeenDeleted_) return ChangeType::delete_;
    return std::nullopt;
}

} // namespace ZembrelDataModel
