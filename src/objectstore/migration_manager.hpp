#pragma once
// MigrationManager: moves the objects of a SQLite store of one model into a new SQLite store of
// another, through a mapping model. The source is read as the store reader reads it (never
// written); the objects keep their primary keys and versions; the destination is a new file.
#include "objectstore/mapping_model.hpp"
#include "objectstore/model.hpp"
#include "objectstore/store_contents.hpp"

#include <filesystem>
#include <memory>

namespace objectstore {

class MigrationManager {
public:
    MigrationManager(std::shared_ptr<const ManagedObjectModel> sourceModel,
                     std::shared_ptr<const ManagedObjectModel> destinationModel);

    [[nodiscard]] const ManagedObjectModel& sourceModel() const { return *source_; }
    [[nodiscard]] const ManagedObjectModel& destinationModel() const { return *destination_; }

    /// Writes the objects of the SQLite store at `sourceURL`, mapped, into a new SQLite store at
    /// `destinationURL`, where nothing may be yet. The mapping must be one between this manager's
    /// models. Throws ObjectStoreError (the source's read errors, damagedStore, storeWriteFailed,
    /// and validationFailed, with nothing written, when the destination model refuses the mapped
    /// objects as a save would); a destination written in part is removed.
    void migrateStore(const std::filesystem::path& sourceURL, const MappingModel& mapping,
                      const std::filesystem::path& destinationURL) const;

    /// The mapped contents of a source store's contents (validated, as a context receives them).
    [[nodiscard]] StoreContents mapContents(StoreContents source, const MappingModel& mapping) const;

private:
    std::shared_ptr<const ManagedObjectModel> source_;
    std::shared_ptr<const ManagedObjectModel> destination_;
};

} // namespace objectstore
