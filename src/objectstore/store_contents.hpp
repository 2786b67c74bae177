#pragma once
// StoreContents: everything a store holds, independent of the store's kind. Store readers produce
// it, contexts are filled from it, and store writers receive it; a new kind of store only
// translates between its file and this form.
#include "objectstore/model.hpp"
#include "objectstore/property_list.hpp"
#include "objectstore/values.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace objectstore {

struct ObjectRecord {
    const EntityDescription* entity = nullptr;
    /// Positive and unique within the entity.
    std::int64_t primaryKey = 0;
    /// Optimistic-lock version: 1 after the first save, one more after each saved change.
    std::int64_t version = 1;
    /// One value per attribute of the entity, in its order.
    std::vector<AttributeValue> attributeValues{};
    /// One entry per relationship of the entity, in its order: the positions in
    /// StoreContents::objects of the related objects (at most one for a to-one relationship).
    /// Writers receive every relationship. Readers need fill only the persisted side of each
    /// inverse pair (RelationshipDescription::isPersisted); the other side is derived from it and
    /// whatever a reader puts there is ignored.
    std::vector<std::vector<std::size_t>> relationshipValues{};
};

struct StoreContents {
    /// A dictionary; NSStoreType and NSStoreUUID are always present after a read.
    PropertyList metadata{};
    std::vector<ObjectRecord> objects{};
    /// One per entity of the model: the highest primary key handed out so far (never reused).
    std::vector<std::int64_t> primaryKeyMaxima{};
};

/// Empty contents of a new store of the given kind: fresh metadata with a new store identifier.
StoreContents emptyStoreContents(const ManagedObjectModel& model, std::string_view storeType);

/// Checks contents read from the store at `url` before they reach a context, and brings values
/// into their canonical form: record shapes, unique positive primary keys, attribute values that
/// fit (conformValue), references to existing objects of the destination entity and at most one
/// partner in one-to-one pairs. A cycle in a hierarchy (a to-one relationship of an entity to
/// itself whose inverse is to-many, such as a parent) loads as stored. Duplicate references in a
/// to-many relationship are merged. Throws ObjectStoreError::damagedStore.
void validateStoreContents(const ManagedObjectModel& model, StoreContents& contents, const std::filesystem::path& url);

/// Metadata keys.
inline constexpr std::string_view StoreTypeKey = "NSStoreType";
inline constexpr std::string_view StoreUUIDKey = "NSStoreUUID";
inline constexpr std::string_view StoreModelVersionIdentifiersKey = "NSStoreModelVersionIdentifiers";

} // namespace objectstore
