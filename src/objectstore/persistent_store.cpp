/*
 * Holds what every store kind shares: its identifier, the metadata it writes, the check for a file
 * to read, the factory that picks a store class by type, and the in-memory store, which keeps its
 * last written contents instead of a file.
 */
#include "objectstore/persistent_store.hpp"

#include "objectstore/binary_store.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/sqlite_store.hpp"
#include "objectstore/uuid.hpp"

#include <system_error>

namespace objectstore {

std::string PersistentStore::identifier() const {
    // Empty when the metadata has no UUID text; metadataForWriting then creates one.
    const PropertyList* id = metadata_.find(StoreUUIDKey);
    const auto* text = id ? id->as<std::string>() : nullptr;
    return text ? *text : std::string();
}

PropertyList PersistentStore::metadataForWriting(const ManagedObjectModel& model) const {
    // Metadata that is not a dictionary is dropped instead of edited.
    PropertyList metadata = metadata_.is<PropertyList::Dictionary>() ? metadata_ : PropertyList();
    metadata.set(std::string(StoreTypeKey), std::string(type()));
    if (identifier().empty()) metadata.set(std::string(StoreUUIDKey), makeUUIDString());
    PropertyList::Array identifiers;
    for (const auto& id : model.versionIdentifiers()) identifiers.emplace_back(id);
    metadata.set(std::string(StoreModelVersionIdentifiersKey), std::move(identifiers));
    // The version hash keys are erased, so the version identifiers set above are all the written
    // metadata says of the model.
    for (const char* key : {"NSStoreModelVersionHashes", "NSStoreModelVersionHashesVersion",
                            "NSStoreModelVersionHashesDigest", "NSStoreModelVersionChecksumKey"})
        metadata.erase(key);
    return metadata;
}

bool PersistentStore::hasFileToRead() const {
    std::error_code ec;
    const auto status = std::filesystem::status(url(), ec);
    // For a writable store a missing file just means there is nothing to read; a read-only store
    // throws storeNotFound.
    if (!std::filesystem::exists(status)) {
        if (isReadOnly()) throw ObjectStoreError::storeNotFound(url());
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) throw ObjectStoreError::notAStore(url(), "it is not a regular file");
    return true;
}

std::unique_ptr<PersistentStore> makePersistentStore(const PersistentStoreDescription& description) {
    // The in-memory type is checked before the location because it needs none. Any other type
    // without a url throws missingStoreLocation before its type is tested, even an unknown type.
    if (description.type == InMemoryStoreType) return std::make_unique<InMemoryStore>(description);
    if (description.url.empty()) throw ObjectStoreError::missingStoreLocation();
    if (description.type == SQLiteStoreType) return std::make_unique<SQLiteStore>(description);
    if (description.type == BinaryStoreType) return std::make_unique<BinaryStore>(description);
    throw ObjectStoreError::unsupportedStoreType(description.type);
}

StoreContents InMemoryStore::readAll(const ManagedObjectModel& model) {
    // Empty contents for the model before any write; a copy of the last written contents after
    // one.
    if (contents_) return *contents_;
    return emptyStoreContents(model, type());
}

void InMemoryStore::writeAll(const ManagedObjectModel&, const StoreContents& contents) { contents_ = contents; }

} // namespace objectstore
