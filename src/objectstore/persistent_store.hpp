#pragma once
// Persistent stores. A store reads all objects of a file at once and writes all objects of a
// context at once, through the kind-neutral StoreContents; a new kind of store implements the two
// operations and is added to makePersistentStore. Reading never writes to the file.
#include "objectstore/model.hpp"
#include "objectstore/property_list.hpp"
#include "objectstore/store_contents.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace objectstore {

/// Store type names, as the persistence framework spells them.
inline constexpr std::string_view SQLiteStoreType = "SQLite";
inline constexpr std::string_view BinaryStoreType = "Binary";
inline constexpr std::string_view InMemoryStoreType = "InMemory";

/// Option naming the archived classes a binary store may decode.
inline constexpr std::string_view BinaryStoreSecureDecodingClassesKey = "NSBinaryStoreSecureDecodingClasses";

using StoreOptionValue = std::variant<bool, std::int64_t, std::string, std::vector<std::string>>;
using StoreOptions = std::map<std::string, StoreOptionValue, std::less<>>;

struct PersistentStoreDescription {
    std::filesystem::path url{};
    std::string type = std::string(SQLiteStoreType);
    /// A read-only store refuses to save.
    bool isReadOnly = false;
    /// Stores are always added synchronously; kept for callers that state it.
    bool shouldAddStoreAsynchronously = false;
    /// Stores are always read through the current model, matching tables and columns by name,
    /// which is how older model versions open; the two flags are kept for callers that state them.
    bool shouldInferMappingModelAutomatically = true;
    bool shouldMigrateStoreAutomatically = true;
    StoreOptions options{};

    void setOption(StoreOptionValue value, std::string key) { options[std::move(key)] = std::move(value); }
};

class PersistentStore {
public:
    explicit PersistentStore(PersistentStoreDescription description) : description_(std::move(description)) {}
    virtual ~PersistentStore() = default;
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    virtual std::string_view type() const = 0;
    /// Every object of the store. A store file that does not exist yet reads as empty (it is
    /// made by the first save) unless the store is read-only. Throws ObjectStoreError.
    virtual StoreContents readAll(const ManagedObjectModel& model) = 0;
    /// Replaces the whole content of the store. Throws ObjectStoreError.
    virtual void writeAll(const ManagedObjectModel& model, const StoreContents& contents) = 0;

    const PersistentStoreDescription& description() const { return description_; }
    const std::filesystem::path& url() const { return description_.url; }
    bool isReadOnly() const { return description_.isReadOnly; }

    /// The metadata as last read or written: a dictionary with NSStoreType, NSStoreUUID and the
    /// model version identifiers among others.
    const PropertyList& metadata() const { return metadata_; }
    /// The metadata as read or written (not a change of it).
    void setMetadata(PropertyList metadata) {
        metadata_ = std::move(metadata);
        metadataChanged_ = false;
    }
    /// New metadata, written by the next save even when no object changed.
    void changeMetadata(PropertyList metadata) {
        metadata_ = std::move(metadata);
        metadataChanged_ = true;
    }
    bool hasChangedMetadata() const { return metadataChanged_; }
    /// The store's identifier (NSStoreUUID).
    std::string identifier() const;
    /// The metadata to write with the given model: NSStoreType of this store, an identifier,
    /// the model's version identifiers, and no version hashes (they cannot be computed here, and
    /// stale ones would misdescribe the store).
    PropertyList metadataForWriting(const ManagedObjectModel& model) const;

    /// Per entity of the model, the highest primary key handed out.
    std::vector<std::int64_t>& primaryKeyMaxima() { return primaryKeyMaxima_; }

protected:
    /// For stores kept in a file, before reading: true when there is a regular file to read, false
    /// when there is none yet (the store is made by the first save). Throws ObjectStoreError:
    /// storeNotFound when a read-only store has no file, notAStore when the location is no file.
    bool hasFileToRead() const;

private:
    PersistentStoreDescription description_;
    PropertyList metadata_;
    bool metadataChanged_ = false;
    std::vector<std::int64_t> primaryKeyMaxima_;
};

/// A store of the description's type. Throws ObjectStoreError (unsupportedStoreType,
/// missingStoreLocation).
std::unique_ptr<PersistentStore> makePersistentStore(const PersistentStoreDescription& description);

/// A store that lives in memory: it reads what was last written to it.
class InMemoryStore : public PersistentStore {
public:
    using PersistentStore::PersistentStore;
    std::string_view type() const override { return InMemoryStoreType; }
    StoreContents readAll(const ManagedObjectModel& model) override;
    void writeAll(const ManagedObjectModel& model, const StoreContents& contents) override;

private:
    std::optional<StoreContents> contents_;
};

} // namespace objectstore
