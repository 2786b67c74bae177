/*
 * Helpers around a managed object context: a cache of single objects kept as a std::map in the
 * context's user information, the metadata of the coordinator's first store, blocks scheduled on
 * the context's queue that end in save-or-rollback, merging of another context's save, and typed
 * registration of notification handlers. The cache is always read as a copy and written back whole
 * under singleObjectCacheKey. Metadata writes go through performChanges, so they take effect only
 * when the queue runs, with saveOrRollback right after them. The three observer helpers share one
 * template that wraps each raw notification in its typed view before the handler sees it.
 */
#include "legacy/model/context_helpers.hpp"

#include "legacy/model/fatal_error.hpp"
#include "legacy/model/xq_managed_object.hpp"
#include "objectstore/persistent_store.hpp"
#include "objectstore/persistent_store_coordinator.hpp"

#include <any>
#include <map>
#include <exception>
#include <memory>
#include <utility>

namespace ZembrelDataModel {
namespace {

using objectstore::ManagedObject;
using objectstore::ManagedObjectContext;
using objectstore::NotificationCenter;
using objectstore::PropertyList;
using SingleObjectCache = std::map<std::string, ManagedObject*>;

/// The cache as stored; an empty one when the context holds none or something else.
SingleObjectCache cacheOf(ManagedObjectContext& context) {
    const auto& info = context.userInfo();
    // A missing key gives an empty map, so callers never have to tell "no cache" apart from "empty
    // cache".
    const auto it = info.find(singleObjectCacheKey);
    if (it == info.end()) return {};
    // The pointer form of any_cast yields null when the stored value has another type, and that
    // case also reads as empty.
    const auto* cache = std::any_cast<SingleObjectCache>(&it->second);
    return cache ? *cache : SingleObjectCache{};
}

/// The context's store: the first of its coordinator.
objectstore::PersistentStore& storeOf(ManagedObjectContext& context) {
    auto* coordinator = context.persistentStoreCoordinator();
    // Both failures stop the process; an empty store list is checked before front() is
    // dereferenced.
    if (!coordinator) fatalError("PSC missing");
    const auto stores = coordinator->persistentStores();
    if (stores.empty()) fatalError("No Store");
    return *stores.front();
}

// The context's address is passed as the sender, so the handler only hears notifications posted by
// this context.
template <class Wrapper>
NotificationCenter::Token addObserver(ManagedObjectContext& context, std::string_view name,
                                      std::function<void(const Wrapper&)> handler) {
    return NotificationCenter::defaultCenter().addObserver(
        std::string(name), &context,
        [handler = std::move(handler)](const objectstore::Notification& note) { handler(Wrapper(note)); });
}

} // namespace

ManagedObject* objectForSingleObjectCacheKey(ManagedObjectContext& context, const std::string& key) {
    // The lookup runs on a copy, so a missing key gives nullptr and changes nothing.
    const auto cache = cacheOf(context);
    const auto it = cache.find(key);
    return it == cache.end() ? nullptr : it->second;
}

void setForSingleObjectCacheKey(ManagedObjectContext& context, ManagedObject* object, const std::string& key) {
    // The copy is changed and then written back, so a value of another type under the key is
    // replaced by a fresh cache.
    auto cache = cacheOf(context);
    if (object)
        cache[key] = object;
    else
        cache.erase(key);
    context.userInfo().insert_or_assign(std::string(singleObjectCacheKey), std::move(cache));
}

PropertyList metaData(ManagedObjectContext& context) {
    if (!context.persistentStoreCoordinator()) fatalError("must have PSC");
    return storeOf(context).metadata();
}

void setMetaData(ManagedObjectContext& context, PropertyList metaData) {
    // The dictionary is moved into the block so it lives until the queue runs; the context is
    // captured by reference and must outlive the scheduled work.
    performChanges(context, [&context, metaData = std::move(metaData)] {
        auto* coordinator = context.persistentStoreCoordinator();
        // The coordinator is checked again here because the block runs later, when it may be gone.
        if (!coordinator) fatalError("PSC missing");
        coordinator->setMetadata(metaData, storeOf(context));
    });
}

void setMetaData(ManagedObjectContext& context, std::optional<PropertyList> object, const std::string& key) {
    if (!context.persistentStoreCoordinator()) fatalError("must have PSC");
    PropertyList data = metaData(context);
    // Anything that is not a dictionary is replaced by a default PropertyList before the key is
    // set.
    if (!data.is<PropertyList::Dictionary>()) data = PropertyList();
    if (object)
        data.set(key, std::move(*object));
    else
        data.erase(key);
    setMetaData(context, std::move(data));
}

void performChanges(ManagedObjectContext& context, std::function<void()> block) {
    context.perform([&context, block = std::move(block)] {
        // The block's changes are saved at once; the result of saveOrRollback is dropped.
        block();
        (void)saveOrRollback(context);
    });
}

bool saveOrRollback(ManagedObjectContext& context) {
    try {
        // Only std::exception is caught, so any other thrown type leaves this function without a
        // rollback.
        context.save();
        return true;
    } catch (const std::exception& error) {
        // Said here, as nothing else would: the rollback drops the user's edits.
        XQManagedObject::logger().error("Save failed, changes rolled back: {}", error.what());
        context.rollback();
        return false;
    }
}

void performSaveOrRollback(ManagedObjectContext& context) {
    // The save runs only when the queue runs, not now.
    context.perform([&context] { (void)saveOrRollback(context); });
}

void performMergeChanges(ManagedObjectContext& context, const ContextDidSaveNotification& note) {
    // The context is captured by reference and has to outlive the scheduled merge.
    context.perform([&context, changes = objectstore::SavedChanges::fromContextDidSave(note.notification)] {
        context.mergeChanges(changes);
    });
}

NotificationCenter::Token addContextDidSaveNotificationObserver(
    ManagedObjectContext& context, std::function<void(const ContextDidSaveNotification&)> handler) {
    return addObserver(context, objectstore::ManagedObjectContextDidSaveNotification, std::move(handler));
}

NotificationCenter::Token addContextWillSaveNotificationObserver(
    ManagedObjectContext& context, std::function<void(const ContextWillSaveNotification&)> handler) {
    return addObserver(context, objectstore::ManagedObjectContextWillSaveNotification, std::move(handler));
}

NotificationCenter::Token addObjectsDidChangeNotificationObserver(
    ManagedObjectContext& context, std::function<void(const ObjectsDidChangeNotification&)> handler) {
    return addObserver(context, objectstore::ManagedObjectContextObjectsDidChangeNotification, std::move(handler));
}

} // namespace ZembrelDataModel
