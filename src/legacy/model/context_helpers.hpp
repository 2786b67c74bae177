#pragma once
// Conveniences on a managed object context for the legacy editing logic: a cache of well-known
// single objects kept in the context's user information, the store's metadata, changes run on the
// context's queue followed by save-or-rollback, merging another context's save, and registering
// handlers for the context's notifications. Typed insertion is insertObject (managed.hpp).
//
// The scheduled operations return at once; their work runs, in the order it was scheduled, when
// the context's queue runs (ManagedObjectContext::runPendingWork).
#include "legacy/model/context_notifications.hpp"
#include "objectstore/managed_object.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/notification_center.hpp"
#include "objectstore/property_list.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

/// The key of the single-object cache in the context's user information.
inline constexpr std::string_view singleObjectCacheKey = "SingleObjectCache";

/// The object cached under the key; none also when the context holds no cache, or something else
/// under its key.
[[nodiscard]] objectstore::ManagedObject* objectForSingleObjectCacheKey(objectstore::ManagedObjectContext& context,
                                                                        const std::string& key);
/// Caches the object under the key, or forgets the key for none.
void setForSingleObjectCacheKey(objectstore::ManagedObjectContext& context, objectstore::ManagedObject* object,
                                const std::string& key);

/// The metadata of the context's store (the first of its coordinator), read now. Fatal "must have
/// PSC" without coordinator, "No Store" without store.
[[nodiscard]] objectstore::PropertyList metaData(objectstore::ManagedObjectContext& context);
/// Schedules replacing the store's metadata by the given dictionary, followed by a save.
void setMetaData(objectstore::ManagedObjectContext& context, objectstore::PropertyList metaData);
/// Reads the metadata now, sets the key (removes it for none) and schedules writing it all back.
void setMetaData(objectstore::ManagedObjectContext& context, std::optional<objectstore::PropertyList> object,
                 const std::string& key);

/// Schedules the block followed by saveOrRollback.
void performChanges(objectstore::ManagedObjectContext& context, std::function<void()> block);
/// Saves; when the save fails, logs the error, rolls the unsaved changes back and answers false.
bool saveOrRollback(objectstore::ManagedObjectContext& context);
void performSaveOrRollback(objectstore::ManagedObjectContext& context);
/// Schedules merging another context's save into this one. What was saved is taken now, so that
/// the merge brings exactly that, whatever the other context does meanwhile.
void performMergeChanges(objectstore::ManagedObjectContext& context, const ContextDidSaveNotification& note);

// Handlers for the context's notifications on the default centre, called on the posting thread.
// The caller removes the registration (NotificationCenter::removeObserver) when done.
[[nodiscard]] objectstore::NotificationCenter::Token
addContextDidSaveNotificationObserver(objectstore::ManagedObjectContext& context,
                                      std::function<void(const ContextDidSaveNotification&)> handler);
[[nodiscard]] objectstore::NotificationCenter::Token
addContextWillSaveNotificationObserver(objectstore::ManagedObjectContext& context,
                                       std::function<void(const ContextWillSaveNotification&)> handler);
[[nodiscard]] objectstore::NotificationCenter::Token
addObjectsDidChangeNotificationObserver(objectstore::ManagedObjectContext& context,
                                        std::function<void(const ObjectsDidChangeNotification&)> handler);

} // namespace ZembrelDataModel
