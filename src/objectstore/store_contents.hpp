#pragma once
// StoreContents: everything a store holds, independent of the store's kind. Store readers produce
// it, contexts are filled from it, and store writers receive it; a new kind of store only
// translates between its file and this form.
#include "objectstore/model.hpp"
#include "objectstore/object_arena.hpp"
#include "objectstore/property_list.hpp"
#include "objectstore/small_vector.hpp"
#include "objectstore/values.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace objectstore {

/// The positions one relationship of a record refers to. One is kept inside, so that the to-one
/// relationships of a large store cost no allocation each.
using References = SmallVector<std::size_t, 1>;

/// Records' values (or lists of references) made in bulk, in memory of their own that is never
/// moved or given back before the arena goes: a large store's values then take neither an
/// allocation each nor small pages. Destroys what it made.
class ValueArena {
public:
    ValueArena() = default;
    ValueArena(ValueArena&&) noexcept = default;
    ValueArena& operator=(ValueArena&& other) noexcept {
        destroyAll();
        memory_ = std::move(other.memory_);
        bytes_ = std::move(other.bytes_);
        values_ = std::move(other.values_);
        references_ = std::move(other.references_);
        return *this;
    }
    ~ValueArena() { destroyAll(); }

    /// `count` values without a value.
    [[nodiscard]] std::span<StoredValue> makeValues(std::size_t count);
    /// A copy of the bytes that lives as long as the arena, for values that borrow it.
    [[nodiscard]] std::string_view keep(std::string_view bytes);
    /// `count` empty lists of references.
    [[nodiscard]] std::span<References> makeReferences(std::size_t count);

private:
    void destroyAll() noexcept;

    /// The values, made one after another: each list holds a run of them per chunk.
    ObjectArena memory_;
    std::vector<std::span<StoredValue>> values_;
    std::vector<std::span<References>> references_;
    /// What values borrow.
    ObjectArena bytes_;
};

struct ObjectRecord {
    const EntityDescription* entity = nullptr;
    /// Positive and unique within the entity.
    std::int64_t primaryKey = 0;
    /// Optimistic-lock version: 1 after the first save, one more after each saved change.
    std::int64_t version = 1;
    /// One value per attribute of the entity, in its order, in StoreContents::values (a writer's
    /// may lie with the objects saved).
    std::span<StoredValue> attributeValues{};
    /// One entry per relationship of the entity, in its order: the positions in
    /// StoreContents::objects of the related objects (at most one for a to-one relationship).
    /// Writers receive every relationship. Readers need fill only the persisted side of each
    /// inverse pair (RelationshipDescription::isPersisted); the other side is derived from it and
    /// whatever a reader puts there is ignored.
    /// In StoreContents::references.
    std::span<References> relationshipValues{};
    /// Whether the reader conformed the values as it read them (conformValue): validation then
    /// takes them as they are.
    bool conformed = false;
};

struct StoreContents {
    StoreContents() = default;
    /// The copy's records lie in arenas of its own.
    StoreContents(const StoreContents& other);
    StoreContents& operator=(const StoreContents& other) { return *this = StoreContents(other); }
    StoreContents(StoreContents&&) noexcept = default;
    StoreContents& operator=(StoreContents&&) noexcept = default;

    /// A dictionary; NSStoreType and NSStoreUUID are always present after a read.
    PropertyList metadata{};
    std::vector<ObjectRecord> objects{};
    /// The records' values; it goes with them.
    ValueArena values{};
    /// The records' lists of references: apart from the values, as these go once the records are
    /// read.
    ValueArena references{};

    /// A new record of `entity`, its values without a value and its lists empty, in this contents'
    /// arenas.
    [[nodiscard]] ObjectRecord makeRecord(const EntityDescription& entity, std::int64_t primaryKey) {
        return {.entity = &entity,
                .primaryKey = primaryKey,
                .attributeValues = values.makeValues(entity.attributes().size()),
                .relationshipValues = references.makeReferences(entity.relationships().size())};
    }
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
