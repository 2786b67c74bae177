#pragma once
// Managed: how an entity class states how it is stored (its entity name, default sort order and
// default filter), and the typed fetches built on it for the editing logic: requests, fetch,
// count, find in memory or in the store, find or create, and a single-object fetch served from
// the context's cache. Every legacy entity class conforms through XQManagedObject's defaults.
//
// Stores load every object at once, so there are no faults: nothing is ever left to fire, and the
// batch size and faulting settings of a request change no result.
#include "legacy/model/context_helpers.hpp"
#include "legacy/model/fatal_error.hpp"
#include "legacy/model/xq_managed_object.hpp"
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/managed_object.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/model.hpp"
#include "objectstore/predicate.hpp"

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace ZembrelDataModel {

template <class T>
concept Managed = std::derived_from<T, objectstore::ManagedObject> && requires(const T& object) {
    { object.managedObjectContext() } -> std::same_as<objectstore::ManagedObjectContext*>;
    { T::entityName } -> std::convertible_to<std::string_view>;
    { T::defaultSortDescriptors() } -> std::convertible_to<std::vector<objectstore::SortDescriptor>>;
    { T::defaultPredicate() } -> std::convertible_to<objectstore::Predicate>;
};

using FetchConfiguration = std::function<void(objectstore::FetchRequest&)>;

/// The class's entity in the shared document model.
template <Managed T> [[nodiscard]] const objectstore::EntityDescription& entity() {
    return ZPersistentContainer::managedObjectModel()->entityNamed(T::entityName);
}

/// A request on the class's entity with its default sort order and filter.
template <Managed T> [[nodiscard]] objectstore::FetchRequest sortedFetchRequest() {
    return {.entityName = std::string(T::entityName), .predicate = T::defaultPredicate(),
            .sortDescriptors = T::defaultSortDescriptors()};
}

/// The default filter and the given one.
template <Managed T> [[nodiscard]] objectstore::Predicate predicate(objectstore::Predicate predicate) {
    return objectstore::Predicate::andPredicate({T::defaultPredicate(), std::move(predicate)});
}

template <Managed T>
[[nodiscard]] objectstore::Predicate predicate(std::string_view format,
                                               std::vector<objectstore::PredicateValue> arguments = {}) {
    return predicate<T>(objectstore::Predicate::format(format, std::move(arguments)));
}

/// sortedFetchRequest whose filter also asks for the given predicate. (A request always has a
/// predicate here, TRUEPREDICATE at least, so there is none to be missing.)
template <Managed T> [[nodiscard]] objectstore::FetchRequest sortedFetchRequest(objectstore::Predicate predicate) {
    auto request = sortedFetchRequest<T>();
    request.predicate = objectstore::Predicate::andPredicate({std::move(request.predicate), std::move(predicate)});
    return request;
}

/// A request for the document root with the class's default sort order and filter.
template <Managed T> [[nodiscard]] objectstore::FetchRequest dbs() {
    return {.entityName = "Database",
            .predicate = T::defaultPredicate(),
            .sortDescriptors = T::defaultSortDescriptors()};
}

/// A new object of the class's entity in the context; fatal "Wrong object type: not <entity>" when
/// the entity is bound to another class.
template <Managed T> T& insertObject(objectstore::ManagedObjectContext& context) {
    return *entityCast<T>(&context.insertNewObject(T::entityName));
}

/// The objects of the class's entity that the configured request selects.
template <Managed T>
[[nodiscard]] std::vector<T*> fetch(objectstore::ManagedObjectContext& context,
                                    const FetchConfiguration& configure = {}) {
    objectstore::FetchRequest request{.entityName = std::string(T::entityName)};
    if (configure) configure(request);
    std::vector<T*> objects;
    for (objectstore::ManagedObject* o : context.fetch(request)) objects.push_back(entityCast<T>(o));
    return objects;
}

template <Managed T>
[[nodiscard]] std::size_t count(objectstore::ManagedObjectContext& context, const FetchConfiguration& configure = {}) {
    objectstore::FetchRequest request{.entityName = std::string(T::entityName)};
    if (configure) configure(request);
    return context.count(request);
}

/// The first object the context holds, in its own order, that is a T and satisfies the predicate;
/// the store is not asked.
template <Managed T>
[[nodiscard]] T* materializedObject(objectstore::ManagedObjectContext& context,
                                    const objectstore::Predicate& predicate) {
    for (objectstore::ManagedObject* o : context.registeredObjects())
        if (auto* typed = dynamic_cast<T*>(o); typed && !o->isFault() && predicate.evaluate(*o)) return typed;
    return nullptr;
}

template <Managed T>
[[nodiscard]] T* findOrFetch(objectstore::ManagedObjectContext& context, const objectstore::Predicate& predicate) {
    if (T* found = materializedObject<T>(context, predicate)) return found;
    const auto fetched = fetch<T>(context, [&](objectstore::FetchRequest& request) {
        request.predicate = predicate;
        request.returnsObjectsAsFaults = false;
        request.fetchLimit = 1;
    });
    return fetched.empty() ? nullptr : fetched.front();
}

/// The object the predicate finds, or a new one handed to `configure` first.
template <Managed T>
T& findOrCreate(objectstore::ManagedObjectContext& context, const objectstore::Predicate& predicate,
                const std::function<void(T&)>& configure) {
    if (T* found = findOrFetch<T>(context, predicate)) return *found;
    T& created = insertObject<T>(context);
    if (configure) configure(created);
    return created;
}

/// The one object the configured request finds, or none; a second one breaks the caller's promise
/// and stops the process.
template <Managed T>
[[nodiscard]] T* fetchSingleObject(objectstore::ManagedObjectContext& context, const FetchConfiguration& configure) {
    const auto found = fetch<T>(context, [&](objectstore::FetchRequest& request) {
        if (configure) configure(request);
        request.fetchLimit = 2;
    });
    if (found.size() > 1) fatalError("Returned multiple objects, expected max 1");
    return found.empty() ? nullptr : found.front();
}

/// fetchSingleObject, served from the context's single-object cache under the key; the cache
/// remembers the answer (and forgets the key for none).
template <Managed T>
[[nodiscard]] T* fetchSingleObject(objectstore::ManagedObjectContext& context, const std::string& cacheKey,
                                   const FetchConfiguration& configure) {
    if (auto* cached = dynamic_cast<T*>(objectForSingleObjectCacheKey(context, cacheKey))) return cached;
    T* result = fetchSingleObject<T>(context, configure);
    setForSingleObjectCacheKey(context, result, cacheKey);
    return result;
}

/// Fires the faults among the objects; there never are any, so it only checks that the first
/// object is in a context ("Managed object must have context").
void fetchFaults(const std::vector<objectstore::ManagedObject*>& objects);

/// Writes the object's entity, attributes (in model order) and relationships to standard output,
/// the objects it leads to through to-one relationships first. An object already being dumped
/// further up is not dumped again, so a cycle of to-one links ends.
void logProperties(const objectstore::ManagedObject& object);

/// Whether one of the objects is the very object given (not merely an equal one).
template <std::ranges::input_range R, class U>
[[nodiscard]] bool containsObjectIdentical(R&& objects, const U* object) {
    // Compared as whole objects: an entity class may have more than one base.
    const void* wanted = object ? dynamic_cast<const void*>(object) : nullptr;
    for (const auto* element : objects)
        if (element && dynamic_cast<const void*>(element) == wanted) return true;
    return false;
}

/// A request on the entity with the given filter (TRUEPREDICATE for none) and batch size.
[[nodiscard]] objectstore::FetchRequest fetchRequest(const objectstore::EntityDescription& entity,
                                                     std::optional<objectstore::Predicate> predicate,
                                                     std::size_t batchSize);

} // namespace ZembrelDataModel
