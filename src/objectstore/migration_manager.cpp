/*
 * Migrates a store between two models. migrateStore reads every object of the source SQLite store
 * under the source model, validates it, passes it to mapContents, checks the result as a save
 * would, and writes it in one go to a new file, which it removes if the write throws. mapContents
 * first completes the derived sides of inverse relationships. It then places objects one entity
 * mapping at a time, and only afterwards rewires relationships through a table from source
 * positions to destination positions.
 */
#include "objectstore/migration_manager.hpp"

#include "objectstore/object_store_error.hpp"
#include "objectstore/save_validation.hpp"
#include "objectstore/sqlite_store.hpp"

#include <algorithm>
#include <limits>
#include <system_error>

namespace objectstore {
namespace {

// Marks a source object that no entity mapping placed; no real position in a vector can reach the
// largest size_t.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// Readers fill only the persisted side of each inverse pair; a mapping may take either side, so
// both are filled before mapping.
void fillDerivedSides(StoreContents& contents) {
    auto& objects = contents.objects;
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (const RelationshipDescription& rel : objects[i].entity->relationships()) {
            // Only persisted sides with a distinct inverse are walked: derived sides are what is
            // being filled, a relationship without inverse has nothing to fill, and a relationship
            // that is its own inverse keeps both directions in its one list.
            if (!rel.isPersisted || !rel.inverseRelationship || rel.inverseRelationship == &rel) continue;
            // Values are positions in objects, so a link from object 4 to object 9 appends 4 to
            // object 9's list for the inverse relationship.
            for (std::size_t t : objects[i].relationshipValues[rel.index])
                objects[t].relationshipValues[rel.inverseRelationship->index].push_back(i);
        }
    // Keeps every list ascending, whatever order the links above were appended in.
    for (ObjectRecord& r : objects)
        for (auto& targets : r.relationshipValues) std::sort(targets.begin(), targets.end());
}

} // namespace

MigrationManager::MigrationManager(std::shared_ptr<const ManagedObjectModel> sourceModel,
                                   std::shared_ptr<const ManagedObjectModel> destinationModel)
    : source_(std::move(sourceModel)), destination_(std::move(destinationModel)) {}

// Takes the contents by value because fillDerivedSides changes them in place.
StoreContents MigrationManager::mapContents(StoreContents source, const MappingModel& mapping) const {
    // Compares addresses, not names, so the mapping must have been built on these exact model
    // objects.
    if (&mapping.sourceModel() != source_.get() || &mapping.destinationModel() != destination_.get())
        throw ObjectStoreError::invalidOperation("the mapping model is not one between the migration's models");
    fillDerivedSides(source);

    StoreContents out;
    // One maximum per destination entity; an entity that no mapping targets keeps 0.
    out.primaryKeyMaxima.assign(destination_->entities().size(), 0);
    std::vector<std::size_t> position(source.objects.size(), none);
    // Objects in the destination's entity order, each entity's objects in the source's order.
    for (const EntityMapping& em : mapping.entityMappings()) {
        out.primaryKeyMaxima[em.destination->index()] = source.primaryKeyMaxima[em.source->index()];
        for (std::size_t i = 0; i < source.objects.size(); ++i) {
            const ObjectRecord& from = source.objects[i];
            if (from.entity != em.source) continue;
            // The destination record keeps the source object's primary key, and the next line
            // keeps its version.
            ObjectRecord to = out.makeRecord(*em.destination, from.primaryKey);
            to.version = from.version;
            for (const AttributeDescription& a : em.destination->attributes()) {
                const AttributeMapping& am = em.attributes[a.index];
                // A destination attribute with no source attribute takes the mapping's constant.
                AttributeValue value = am.source ? from.attributeValues[am.source->index].value() : am.constant;
                // May rewrite the value: an integer 3 going into a Double attribute becomes 3.0. A
                // failure names the source object, as in "Note 12: title: text is expected".
                if (auto problem = conformValue(a, value))
                    throw ObjectStoreError::damagedStore({}, from.entity->name() + " " + std::to_string(from.primaryKey) +
                                                                 ": " + a.name + ": " + *problem);
                to.attributeValues[a.index] = StoredValue(value);
            }
            // Taken before the push, so it is the new record's index in out.objects.
            position[i] = out.objects.size();
            out.objects.push_back(std::move(to));
        }
    }
    // Relationships once every object has its place; objects that were not mapped drop out.
    for (const EntityMapping& em : mapping.entityMappings())
        for (std::size_t i = 0; i < source.objects.size(); ++i) {
            if (source.objects[i].entity != em.source) continue;
            // The first pass placed every object of em.source under this same mapping, so
            // position[i] is set here.
            ObjectRecord& to = out.objects[position[i]];
            for (const RelationshipDescription& r : em.destination->relationships()) {
                const RelationshipDescription* from = em.relationships[r.index];
                // A destination relationship that the mapping feeds from no source relationship
                // stays empty.
                if (!from) continue;
                for (std::size_t t : source.objects[i].relationshipValues[from->index])
                    if (position[t] != none) to.relationshipValues[r.index].push_back(position[t]);
            }
        }
    // A store built with a default description is used only to turn the source's metadata into
    // metadata for the destination model.
    SQLiteStore store(PersistentStoreDescription{});
    store.setMetadata(std::move(source.metadata));
    out.metadata = store.metadataForWriting(*destination_);
    return out;
}

void MigrationManager::migrateStore(const std::filesystem::path& sourceURL, const MappingModel& mapping,
                                    const std::filesystem::path& destinationURL) const {
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link at the destination counts as
    // taken; an error in the check leaves the path treated as free.
    if (std::filesystem::exists(std::filesystem::symlink_status(destinationURL, ec)))
        throw ObjectStoreError::storeWriteFailed(destinationURL, "a file is already there");
    // Opened read-only, so the migration cannot alter the source.
    SQLiteStore source(PersistentStoreDescription{.url = sourceURL, .isReadOnly = true});
    StoreContents contents = source.readAll(*source_);
    // Validated before mapping, since mapContents expects contents as a context receives them.
    validateStoreContents(*source_, contents, sourceURL);
    StoreContents mapped = mapContents(std::move(contents), mapping);
    // A store the destination model refuses would fail every later save of its objects.
    if (auto error = validationErrorForSaving(mapped)) throw ObjectStoreError::validationFailed(std::move(*error));
    SQLiteStore destination(PersistentStoreDescription{.url = destinationURL});
    try {
        // The whole mapped contents are written in one call; anything it throws is handled below.
        destination.writeAll(*destination_, mapped);
    } catch (...) {
        try {
            // Removes the partly written destination so a failed migration leaves no file behind.
            destroySQLiteStore(destinationURL);
        } catch (const ObjectStoreError&) {
            // The write's error is the one to report.
        }
        // Rethrows the write's own exception, whatever its type.
        throw;
    }
}

} // namespace objectstore
