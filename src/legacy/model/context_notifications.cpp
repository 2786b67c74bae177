/*
 * Typed views over a context's raw notifications, each holding the notification it wraps. Object
 * lists are read through notifiedObjects with the matching user-information key, and the posting
 * context is recovered by contextOf from the std::any sender, which must hold a non-null
 * ManagedObjectContext pointer. Only the did-save view checks the notification's name when it is
 * built; the other two views accept any notification.
 */
#include "legacy/model/context_notifications.hpp"

#include "legacy/model/fatal_error.hpp"

#include <any>
#include <cstdio>

namespace ZembrelDataModel {
namespace {

using objectstore::ManagedObject;
using objectstore::ManagedObjectContext;
using objectstore::Notification;

ManagedObjectContext& contextOf(const Notification& note) {
    // The pointer form of any_cast gives null when the sender holds another type; the stored
    // pointer itself can also be null.
    auto* const* context = std::any_cast<ManagedObjectContext*>(&note.object);
    // Both cases stop the process, so the returned reference is never null.
    if (!context || !*context) fatalError("Invalid notification object");
    return **context;
}

} // namespace

ContextDidSaveNotification::ContextDidSaveNotification(Notification note) : notification(std::move(note)) {
    // A name mismatch stops the process at construction, so every later accessor may assume a
    // did-save notification.
    if (notification.name != objectstore::ManagedObjectContextDidSaveNotification) fatalError("");
}

std::vector<ManagedObject*> ContextDidSaveNotification::insertedObjects() const {
    return objectstore::notifiedObjects(notification, objectstore::InsertedObjectsKey);
}
std::vector<ManagedObject*> ContextDidSaveNotification::updatedObjects() const {
    return objectstore::notifiedObjects(notification, objectstore::UpdatedObjectsKey);
}
std::vector<ManagedObject*> ContextDidSaveNotification::deletedObjects() const {
    return objectstore::notifiedObjects(notification, objectstore::DeletedObjectsKey);
}
ManagedObjectContext& ContextDidSaveNotification::managedObjectContext() const { return contextOf(notification); }

std::string ContextDidSaveNotification::debugDescription() const {
    char address[32];
    // The context's address is formatted with %p; snprintf truncates instead of overflowing the
    // 32-byte buffer.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&managedObjectContext()));
    std::string text = notification.name + " <ManagedObjectContext: " + address + ">";
    // Each list is fetched once per call and walked in the order inserted, updated, deleted.
    for (auto [label, objects] : {std::pair{"inserted", insertedObjects()}, std::pair{"updated", updatedObjects()},
                                  std::pair{"deleted", deletedObjects()}}) {
        text += std::string(" ") + label + ": {";
        for (std::size_t i = 0; i < objects.size(); ++i)
            text += (i ? ", " : "") + objects[i]->objectID().uriRepresentation();
        text += "})";
    }
    return text;
}

ManagedObjectContext& ContextWillSaveNotification::managedObjectContext() const { return contextOf(notification); }

std::vector<ManagedObject*> ObjectsDidChangeNotification::insertedObjects() const {
    return objectstore::notifiedObjects(notification, objectstore::InsertedObjectsKey);
}
std::vector<ManagedObject*> ObjectsDidChangeNotification::updatedObjects() const {
    return objectstore::notifiedObjects(notification, objectstore::UpdatedObjectsKey);
}
std::vector<ManagedObject*> ObjectsDidChangeNotification::deletedObjects() const {
    return objectstore::notifiedObjects(notification, objectstore::DeletedObjectsKey);
}
std::vector<ManagedObject*> ObjectsDidChangeNotification::refreshedObjects() const {
    return objectstore::notifiedObjects(notification, objectstore::RefreshedObjectsKey);
}
std::vector<ManagedObject*> ObjectsDidChangeNotification::invalidatedObjects() const {
    return objectstore::notifiedObjects(notification, objectstore::InvalidatedObjectsKey);
}
bool ObjectsDidChangeNotification::invalidatedAllObjects() const {
    // Only the key's presence counts, and its value is ignored; a notification without user
    // information gives false.
    return notification.userInfo && notification.userInfo->contains(objectstore::InvalidatedAllObjectsKey);
}
ManagedObjectContext& ObjectsDidChangeNotification::managedObjectContext() const { return contextOf(notification); }

} // namespace ZembrelDataModel
