#pragma once
// Typed views of a context's three notifications: did-save, will-save and objects-did-change.
// Object lists come from the notification's user information; a missing list reads as empty, and
// a list ends at its first null element.
#include "objectstore/managed_object.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/notification_center.hpp"

#include <string>
#include <vector>

namespace ZembrelDataModel {

class ContextDidSaveNotification {
public:
    /// Fatal (without message) for a notification of another name.
    explicit ContextDidSaveNotification(objectstore::Notification note);

    [[nodiscard]] std::vector<objectstore::ManagedObject*> insertedObjects() const;
    [[nodiscard]] std::vector<objectstore::ManagedObject*> updatedObjects() const;
    [[nodiscard]] std::vector<objectstore::ManagedObject*> deletedObjects() const;
    /// The posting context; fatal "Invalid notification object" when the poster is none.
    [[nodiscard]] objectstore::ManagedObjectContext& managedObjectContext() const;
    /// The name, the context, then "inserted: {", "updated: {" and "deleted: {" each with the ids
    /// of its objects joined by ", " and closed by "})", all joined by blanks.
    [[nodiscard]] std::string debugDescription() const;

    objectstore::Notification notification;
};

class ContextWillSaveNotification {
public:
    explicit ContextWillSaveNotification(objectstore::Notification note) : notification(std::move(note)) {}

    /// Fatal "Invalid notification object" when the poster is no context.
    [[nodiscard]] objectstore::ManagedObjectContext& managedObjectContext() const;

    objectstore::Notification notification;
};

class ObjectsDidChangeNotification {
public:
    explicit ObjectsDidChangeNotification(objectstore::Notification note) : notification(std::move(note)) {}

    [[nodiscard]] std::vector<objectstore::ManagedObject*> insertedObjects() const;
    [[nodiscard]] std::vector<objectstore::ManagedObject*> updatedObjects() const;
    [[nodiscard]] std::vector<objectstore::ManagedObject*> deletedObjects() const;
    [[nodiscard]] std::vector<objectstore::ManagedObject*> refreshedObjects() const;
    [[nodiscard]] std::vector<objectstore::ManagedObject*> invalidatedObjects() const;
    /// Whether the user information holds anything under the invalidate-all key.
    [[nodiscard]] bool invalidatedAllObjects() const;
    /// Fatal "Invalid notification object" when the poster is no context.
    [[nodiscard]] objectstore::ManagedObjectContext& managedObjectContext() const;

    objectstore::Notification notification;
};

} // namespace ZembrelDataModel
