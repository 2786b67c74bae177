#pragma once
// ManagedObjectObserver: watches one managed object through its context's objects-did-change
// notifications and reports when it is deleted or changed. An object that falls out of its class's
// default filter counts as deleted: that is reported once, and further changes outside the filter
// are not; a change that brings it back in is an update again. The observer reports until it is
// destroyed.
#include "legacy/model/context_notifications.hpp"
#include "legacy/model/managed.hpp"
#include "objectstore/managed_object.hpp"
#include "objectstore/notification_center.hpp"
#include "objectstore/predicate.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace ZembrelDataModel {

class ManagedObjectObserver {
public:
    enum class ChangeType { delete_, update };
    using ChangeHandler = std::function<void(ChangeType)>;

    /// None when the object is in no context.
    template <Managed T>
    [[nodiscard]] static std::unique_ptr<ManagedObjectObserver> make(T& object, ChangeHandler handler) {
        return make(object, T::defaultPredicate(), std::move(handler));
    }
    ~ManagedObjectObserver();
    ManagedObjectObserver(const ManagedObjectObserver&) = delete;
    ManagedObjectObserver& operator=(const ManagedObjectObserver&) = delete;

private:
    ManagedObjectObserver(objectstore::ManagedObject& object, objectstore::Predicate defaultPredicate,
                          ChangeHandler handler);
    static std::unique_ptr<ManagedObjectObserver> make(objectstore::ManagedObject& object,
                                                       objectstore::Predicate defaultPredicate, ChangeHandler handler);
    [[nodiscard]] std::optional<ChangeType> changeType(const ObjectsDidChangeNotification& note) const;

    objectstore::ManagedObject* object_;
    objectstore::Predicate defaultPredicate_;
    ChangeHandler handler_;
    std::optional<objectstore::NotificationCenter::Token> token_;
    bool objectHasBeenDeleted_ = false;
};

} // namespace ZembrelDataModel
