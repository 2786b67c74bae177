#include "legacy/model/context_notifications.hpp"

#include "legacy/model/fatal_error.hpp"

#include <any>
#include <cstdio>
#include <string_view>

namespace ZembrelDataModel {
namespace {

using objectstore::ManagedObject;
using objectstore::ManagedObjectContext;
using objectstore::Notification;

std::vector<ManagedObject*> objectsUnder(const Notification& note, std::string_view key) {
    if (!note.userInfo) return {};
    const auto it = note.userInfo->find(key);
    if (it == note.userInfo->end()) return {};
    const auto* objects = std::any_cast<std::vector<ManagedObject*>>(&it->second);
    if (!objects) return {};
    std::vector<ManagedObject*> out;
    for (ManagedObject* o : *objects) {
        if (!o) break;
        out.push_back(o);
    }
    return out;
}

ManagedObjectContext& contextOf(const Notification& note) {
    auto* const* context = std::any_cast<ManagedObjectContext*>(&note.object);
    if (!context || !*context) fatalError("Invalid notification object");
    return **context;
}

} // namespace

ContextDidSaveNotification::ContextDidSaveNotification(Notification note) : notification(std::move(note)) {
    if (notification.name != objectstore::ManagedObjectContextDidSaveNotification) fatalError("");
}

std::vector<ManagedObject*> ContextDidSaveNotification::insertedObjects() const {
    return objectsUnder(notification, objectstore::InsertedObjectsKey);
}
std::vector<ManagedObject*> ContextDidSaveNotification::updatedObjects() const {
    return objectsUnder(notification, objectstore::UpdatedObjectsKey);
}
std::vector<ManagedObject*> ContextDidSaveNotification::deletedObjects() const {
    return objectsUnder(notification, objectstore::DeletedObjectsKey);
}
ManagedObjectContext& ContextDidSaveNotification::managedObjectContext() const { return contextOf(notification); }

std::string ContextDidSaveNotification::debugDescription() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&managedObjectContext()));
    std::string text = notification.name + " <ManagedObjectContext: " + address + ">";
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
    return objectsUnder(notification, objectstore::InsertedObjectsKey);
}
std::vector<ManagedObject*> ObjectsDidChangeNotification::updatedObjects() const {
    return objectsUnder(notification, objectstore::UpdatedObjectsKey);
}
std::vector<ManagedObject*> ObjectsDidChangeNotification::deletedObjects() const {
    return objectsUnder(notification, objectstore::DeletedObjectsKey);
}
std::vector<ManagedObject*> ObjectsDidChangeNotification::refreshedObjects() const {
    return objectsUnder(notification, objectstore::RefreshedObjectsKey);
}
std::vector<ManagedObject*> ObjectsDidChangeNotification::invalidatedObjects() const {
    return objectsUnder(notification, objectstore::InvalidatedObjectsKey);
}
bool ObjectsDidChangeNotification::invalidatedAllObjects() const {
    return notification.userInfo && notification.userInfo->contains(objectstore::InvalidatedAllObjectsKey);
}
ManagedObjectContext& ObjectsDidChangeNotification::managedObjectContext() const { return contextOf(notification); }

} // namespace ZembrelDataModel
