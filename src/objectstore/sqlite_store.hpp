#pragma once
// The SQLite store, in the persistence framework's layout:
//   - one table per entity, "Z" + the upper-cased entity name, with Z_PK (primary key), Z_ENT
//     (entity number), Z_OPT (version) and a column per attribute and per to-one relationship
//     ("Z" + the upper-cased name, with a number appended where two names meet);
//   - a to-one relationship holds the destination's Z_PK; a to-many relationship with a to-one
//     inverse is stored through that inverse; many-to-many relationships (and to-many ones without
//     inverse) through join tables "Z_<n><RELATIONSHIP>" with one column per side;
//   - Z_PRIMARYKEY maps entity names to entity numbers and holds each entity's highest key;
//   - Z_METADATA holds the store identifier and a binary property list of metadata;
//   - dates are seconds since 2001-01-01, Booleans 0 and 1, data and transformable values BLOBs;
//     stores are written in WAL mode.
// The reader discovers tables and columns from the file and matches them through the model by
// name, so entity numbers may differ from ours, a missing column reads as the attribute's
// default, and unknown tables and columns (Z_MODELCACHE among them) are ignored; this is how
// documents of older model versions open. It never writes to the file: a store without pending
// journal content is opened immutable; one with a -wal or -journal file beside it is read from a
// private copy of both (in a fresh directory of its own), so that the latest rows count. SQLite
// reads through a VFS confined to the directory of the file it opens, and a copied rollback
// journal has its super-journal record cleared first (objectstore/sqlite_confinement.hpp): no
// journal makes SQLite open, probe or delete any other file; a journal that tries fails the read.
#include "objectstore/persistent_store.hpp"

#include <cstddef>

namespace objectstore {

/// The longest path SQLite takes for a store file or one of its companions (its default VFS's
/// limit, 512 bytes on Unix).
std::size_t sqliteMaximumPathLength() noexcept;

class SQLiteStore : public PersistentStore {
public:
    using PersistentStore::PersistentStore;
    std::string_view type() const override { return SQLiteStoreType; }
    StoreContents readAll(const ManagedObjectModel& model) override;
    /// Rewrites the store in one transaction: the tables of the model's entities, the join tables
    /// and the bookkeeping tables are replaced; other tables are left alone.
    void writeAll(const ManagedObjectModel& model, const StoreContents& contents) override;
};

/// Whether the SQLite store at `url` holds exactly the structure the writer lays out for the
/// model: the same entity tables with the same attribute and relationship columns, and the same
/// join tables (bookkeeping tables and columns left out). Reads the schema only, never writes.
/// Throws ObjectStoreError when there is no store file or it cannot be read as a SQLite store.
[[nodiscard]] bool sqliteStoreFits(const std::filesystem::path& url, const ManagedObjectModel& model);

/// Writes a consistent snapshot of the SQLite store at `from` (read as the reader reads, never
/// written) into a new single-file store at `to`, where nothing may be yet. Throws ObjectStoreError.
void copySQLiteStore(const std::filesystem::path& from, const std::filesystem::path& to);

/// Replaces the SQLite store at `target` (if any) by a copy of the store at `source`: the copy is
/// made beside the target and then takes its place, the target's journal and log removed. When
/// the copy fails the target is untouched. Throws ObjectStoreError.
void replaceSQLiteStore(const std::filesystem::path& target, const std::filesystem::path& source);

/// Removes the SQLite store at `url` with its -wal, -shm and -journal files; what is missing is
/// not an error. Throws ObjectStoreError::storeWriteFailed when a file cannot be removed.
void destroySQLiteStore(const std::filesystem::path& url);

} // namespace objectstore
