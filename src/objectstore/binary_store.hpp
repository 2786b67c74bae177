#pragma once
// The binary store. Binary store files start with the eight bytes "CoreData"; the persistence
// framework's own layout after them is not public, so this layer writes and reads a layout of its
// own behind the magic, and refuses every other one. Integers are little-endian; u64/i64 are
// unsigned/signed 64-bit, f64 an IEEE 754 double.
//
//   offset   size  content
//   0        8     "CoreData"
//   8        4     "ZGBS", the tag of this layout (another tag: a binary store of another layout)
//   12       4     u32 layout version, 1 (another version: refused)
//   16       8     u64 length P of the property-list part
//   24       8     u64 length O of the object part
//   32       P     property-list part: a binary property list (bplist00) of a dictionary
//                    metadata    dictionary: the store metadata (NSStoreType "Binary", NSStoreUUID,
//                                NSStoreModelVersionIdentifiers, ...)
//                    entities    array, one dictionary per entity, in the order of the object part:
//                      name            text, the entity's name
//                      attributes      array of texts: the attributes each record holds, in order
//                      relationships   array of texts: the relationships each record holds, in
//                                      order (the persisted side of each inverse pair only)
//                      primaryKeyMax   integer: the highest primary key handed out for the entity
//   32+P     O     object part: per entity of the list, in order, a u64 record count and the records:
//                    i64 primary key, i64 version (optimistic-lock count),
//                    per attribute a kind byte and its value:
//                      0 no value        1 integer: i64     2 real: f64       3 Boolean: 1 byte, 0 or 1
//                      4 text: u64 length + UTF-8    5 date: f64 seconds since 2001-01-01
//                      6 data: u64 length + bytes (binary data, and transformable values as stored)
//                    per relationship a u64 count and that many u64 object numbers: the place of a
//                    related record in the object part, counting from 0 across all entities
//   32+P+O   4     u32 CRC-32 (the checksum of zlib and PNG) of all bytes before it
//
// The reader matches entities, attributes and relationships by name through the model, as the
// SQLite reader matches tables and columns: an attribute the file lacks reads as its default, and
// entities, attributes and relationships the model lacks are skipped; this is how stores of older
// model versions open. It checks every length and count against the bytes that are there before it
// allocates, so damaged files fail with an error and no count in a file makes memory grow beyond
// the file's own size.
//
// Secure decoding: when the store description names classes under
// BinaryStoreSecureDecodingClassesKey, every value of a transformable attribute that keeps keyed
// archives must be an archive of one of those classes (of the ones this layer decodes, NSColor and
// NSFont), or of nil, on reading (else the store is damaged) and on writing (else the save fails), so
// the store never holds what it would refuse to load.
#include "objectstore/persistent_store.hpp"

#include <cstdint>
#include <filesystem>
#include <span>

namespace objectstore {

class BinaryStore : public PersistentStore {
public:
    using PersistentStore::PersistentStore;
    std::string_view type() const override { return BinaryStoreType; }
    /// Reads the whole file; never writes to it. Throws ObjectStoreError: notAStore without the
    /// magic, unsupportedStoreLayout for a binary store of another layout or layout version,
    /// damagedStore for a damaged one, storeReadFailed when the file cannot be read.
    StoreContents readAll(const ManagedObjectModel& model) override;
    /// Writes the whole store to a new file beside the old one, which then takes its place.
    void writeAll(const ManagedObjectModel& model, const StoreContents& contents) override;
};

/// The bytes of a binary store file holding the contents. Throws ObjectStoreError::storeWriteFailed
/// (naming `url`) for contents that do not fit the model.
Bytes encodeBinaryStore(const ManagedObjectModel& model, const StoreContents& contents,
                        const std::filesystem::path& url = {});

/// The contents of a binary store file, read through the model; errors as BinaryStore::readAll,
/// naming `url`. Loading a store checks the result further (validateStoreContents).
StoreContents decodeBinaryStore(std::span<const std::uint8_t> bytes, const ManagedObjectModel& model,
                                const std::filesystem::path& url = {});

/// CRC-32 (reflected polynomial 0xEDB88320, as zlib's crc32), the checksum ending a binary store.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

} // namespace objectstore
