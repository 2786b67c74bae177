#pragma once
// StoreContents: everything a store holds, independent of the store's kind. Store readers produce
// it, contexts are filled from it, and store writers receive it; a new kind of store only
// translates between its file and this form.
#include "objectstore/model.hpp"
#include "objectstore/object_arena.hpp"
#include "objectstore/property_list.hpp"
#include "objectstore/values.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace objectstore {

/// The positions one relationship of a record refers to. One is kept inside, so that the to-one
/// relationships of a large store cost no allocation each.
class References {
public:
    using iterator = std::size_t*;
    using const_iterator = const std::size_t*;

    References() = default;
    References(std::initializer_list<std::size_t> positions) {
        reserve(positions.size());
        for (std::size_t p : positions) push_back(p);
    }
    References(const References& other) : References() { *this = other; }
    References(References&& other) noexcept { steal(other); }
    References& operator=(const References& other) {
        if (this != &other) {
            clear();
            reserve(other.size_);
            std::copy(other.begin(), other.end(), begin());
            size_ = other.size_;
        }
        return *this;
    }
    References& operator=(References&& other) noexcept {
        if (this != &other) {
            release();
            steal(other);
        }
        return *this;
    }
    ~References() { release(); }

    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t& front() { return *data(); }
    std::size_t front() const { return *data(); }
    std::size_t& operator[](std::size_t i) { return data()[i]; }
    std::size_t operator[](std::size_t i) const { return data()[i]; }
    /// Throws std::out_of_range past the end.
    std::size_t at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("References::at");
        return data()[i];
    }

    void push_back(std::size_t position) {
        if (size_ == capacity_) reserve(2 * std::size_t{capacity_});
        data()[size_++] = position;
    }
    void reserve(std::size_t capacity) {
        if (capacity <= capacity_) return;
        if (capacity > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("References::reserve");
        auto* grown = new std::size_t[capacity];
        std::copy(begin(), end(), grown);
        if (!isInline()) delete[] heap_;
        heap_ = grown;
        capacity_ = static_cast<std::uint32_t>(capacity);
    }
    void clear() { size_ = 0; }
    /// Removes [first, end()), as after std::unique or std::remove.
    void erase(const_iterator first, const_iterator last) {
        if (last != end()) {
            std::copy(last, const_iterator(end()), begin() + (first - begin()));
        }
        size_ -= static_cast<std::uint32_t>(last - first);
    }

    friend bool operator==(const References& a, const References& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool isInline() const { return capacity_ == 1; }
    std::size_t* data() { return isInline() ? &one_ : heap_; }
    const std::size_t* data() const { return isInline() ? &one_ : heap_; }
    void release() {
        if (!isInline()) delete[] heap_;
        capacity_ = 1;
        size_ = 0;
    }
    void steal(References& other) {
        size_ = other.size_;
        capacity_ = other.capacity_;
        if (other.isInline()) one_ = other.one_;
        else heap_ = other.heap_;
        other.capacity_ = 1;
        other.size_ = 0;
    }

    union {
        std::size_t one_ = 0;
        std::size_t* heap_;
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 1;
};

/// Attribute values (or records' lists of references) made in bulk by a store reader, in memory
/// of their own that is never moved or given back before the arena goes: a large store's values
/// then take neither an allocation each nor small pages. Destroys what it made.
class ValueArena {
public:
    ValueArena() = default;
    /// Empty: a copy of a record holds copies of its values itself.
    ValueArena(const ValueArena&) {}
    ValueArena& operator=(const ValueArena& other) {
        if (this != &other) *this = ValueArena();
        return *this;
    }
    ValueArena(ValueArena&&) noexcept = default;
    ValueArena& operator=(ValueArena&& other) noexcept {
        destroyAll();
        memory_ = std::move(other.memory_);
        bytes_ = std::move(other.bytes_);
        made_ = std::move(other.made_);
        stored_ = std::move(other.stored_);
        references_ = std::move(other.references_);
        return *this;
    }
    ~ValueArena() { destroyAll(); }

    /// `count` values without a value.
    [[nodiscard]] std::span<AttributeValue> make(std::size_t count);
    /// `count` values in the compact form objects hold, without a value.
    [[nodiscard]] std::span<StoredValue> makeStored(std::size_t count);
    /// A copy of the bytes that lives as long as the arena, for values that borrow it.
    [[nodiscard]] std::string_view keep(std::string_view bytes);
    /// `count` empty lists of references.
    [[nodiscard]] std::span<References> makeReferences(std::size_t count);

private:
    void destroyAll() noexcept;

    /// The values, made one after another: each list holds a run of them per chunk.
    ObjectArena memory_;
    std::vector<std::span<AttributeValue>> made_;
    std::vector<std::span<StoredValue>> stored_;
    std::vector<std::span<References>> references_;
    /// What values borrow.
    ObjectArena bytes_;
};

/// One value per attribute of a record's entity, in its order: held by the record, or placed in
/// a ValueArena, which then holds them (for the record's contents and whoever takes them over).
/// Changing the number of values of placed ones moves them into the record. Values a reader
/// placed in compact form (storedIn) are read through valueAt; the other accessors, and copies,
/// first turn them into values the record holds.
class RecordValues {
public:
    RecordValues() = default;
    RecordValues(std::initializer_list<AttributeValue> values) : own_(values) {}
    RecordValues(const RecordValues& other) { copyFrom(other); }
    RecordValues(RecordValues&& other) noexcept
        : own_(std::move(other.own_)), placed_(std::exchange(other.placed_, {})),
          stored_(std::exchange(other.stored_, {})) {}
    RecordValues& operator=(const RecordValues& other) {
        if (this != &other) copyFrom(other);
        return *this;
    }
    RecordValues& operator=(RecordValues&& other) noexcept {
        own_ = std::move(other.own_);
        placed_ = std::exchange(other.placed_, {});
        stored_ = std::exchange(other.stored_, {});
        return *this;
    }

    /// `count` values without a value, placed in `arena`.
    [[nodiscard]] static RecordValues placedIn(ValueArena& arena, std::size_t count) {
        RecordValues values;
        values.placed_ = arena.make(count);
        return values;
    }
    /// `count` values without a value, placed in `arena` in the compact form objects hold. The
    /// values put there are taken as they are: validation does not conform them again.
    [[nodiscard]] static RecordValues storedIn(ValueArena& arena, std::size_t count) {
        RecordValues values;
        values.stored_ = arena.makeStored(count);
        return values;
    }
    /// Whether an arena holds the values.
    bool isPlaced() const { return placed_.data() != nullptr || isStored(); }
    /// Whether they are in compact form.
    bool isStored() const { return stored_.data() != nullptr; }
    std::span<StoredValue> stored() { return stored_; }

    AttributeValue* data() {
        held();
        return placed_.data() ? placed_.data() : own_.data();
    }
    /// Not for values in compact form.
    const AttributeValue* data() const { return placed_.data() ? placed_.data() : own_.data(); }
    std::size_t size() const { return isStored() ? stored_.size() : placed_.data() ? placed_.size() : own_.size(); }
    bool empty() const { return size() == 0; }
    AttributeValue* begin() { return data(); }
    AttributeValue* end() { return data() + size(); }
    const AttributeValue* begin() const { return data(); }
    const AttributeValue* end() const { return data() + size(); }
    AttributeValue& operator[](std::size_t i) { return data()[i]; }
    const AttributeValue& operator[](std::size_t i) const { return data()[i]; }
    operator std::span<const AttributeValue>() const { return {data(), size()}; }
    /// The value at `i`, in whatever form it is held.
    [[nodiscard]] AttributeValue valueAt(std::size_t i) const { return isStored() ? stored_[i].value() : data()[i]; }
    /// Calls `f` with each value in order, in whatever form it is held.
    template <class F> void forEachValue(F f) const {
        if (!isStored()) {
            for (const AttributeValue& v : *this) f(v);
            return;
        }
        for (const StoredValue& v : stored_) f(v.value());
    }
    bool hasValueAt(std::size_t i) const { return isStored() ? stored_[i].hasValue() : hasValue(data()[i]); }

    void resize(std::size_t count) {
        held();
        moveIntoRecord();
        own_.resize(count);
    }
    void push_back(AttributeValue value) {
        held();
        moveIntoRecord();
        own_.push_back(std::move(value));
    }
    template <class Iterator> void assign(Iterator first, Iterator last) {
        placed_ = {};
        stored_ = {};
        own_.assign(first, last);
    }

private:
    void copyFrom(const RecordValues& other) {
        std::vector<AttributeValue> values;
        values.reserve(other.size());
        for (std::size_t i = 0; i < other.size(); ++i) values.push_back(other.valueAt(i));
        placed_ = {};
        stored_ = {};
        own_ = std::move(values);
    }
    /// Turns values in compact form into values the record holds.
    void held() {
        if (!isStored()) return;
        std::vector<AttributeValue> values;
        values.reserve(stored_.size());
        for (const StoredValue& v : stored_) values.push_back(v.value());
        stored_ = {};
        own_ = std::move(values);
    }
    /// Moves placed values into the record.
    void moveIntoRecord() {
        if (!placed_.data()) return;
        own_.assign(std::make_move_iterator(placed_.begin()), std::make_move_iterator(placed_.end()));
        placed_ = {};
    }

    std::vector<AttributeValue> own_;
    std::span<AttributeValue> placed_;
    std::span<StoredValue> stored_;
};

/// One list of references per relationship of a record's entity, in its order: held by the
/// record, or placed in a ValueArena by a reader, so that a large store's records take no
/// allocation each. Resizing placed lists moves them into the record; copies hold their own.
class RecordReferences {
public:
    RecordReferences() = default;
    RecordReferences(const RecordReferences& other) { *this = other; }
    RecordReferences(RecordReferences&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          owned_(std::exchange(other.owned_, false)) {}
    RecordReferences& operator=(const RecordReferences& other) {
        if (this != &other) {
            RecordReferences copy;
            copy.resize(other.size());
            std::copy(other.begin(), other.end(), copy.begin());
            *this = std::move(copy);
        }
        return *this;
    }
    RecordReferences& operator=(RecordReferences&& other) noexcept {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            owned_ = std::exchange(other.owned_, false);
        }
        return *this;
    }
    ~RecordReferences() { release(); }

    /// `count` empty lists placed in `arena`.
    [[nodiscard]] static RecordReferences placedIn(ValueArena& arena, std::size_t count) {
        RecordReferences references;
        const std::span<References> placed = arena.makeReferences(count);
        references.data_ = placed.data();
        references.size_ = static_cast<std::uint32_t>(placed.size());
        return references;
    }

    References* begin() { return data_; }
    References* end() { return data_ + size_; }
    const References* begin() const { return data_; }
    const References* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    References& operator[](std::size_t i) { return data_[i]; }
    const References& operator[](std::size_t i) const { return data_[i]; }

    void resize(std::size_t count) {
        if (count == size_) return;
        if (count > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("RecordReferences::resize");
        auto* grown = count == 0 ? nullptr : new References[count];
        std::move(begin(), begin() + std::min<std::size_t>(count, size_), grown);
        release();
        data_ = grown;
        size_ = static_cast<std::uint32_t>(count);
        owned_ = grown != nullptr;
    }

private:
    void release() noexcept {
        if (owned_) delete[] data_;
        data_ = nullptr;
        size_ = 0;
        owned_ = false;
    }

    References* data_ = nullptr;
    std::uint32_t size_ = 0;
    bool owned_ = false;
};

struct ObjectRecord {
    const EntityDescription* entity = nullptr;
    /// Positive and unique within the entity.
    std::int64_t primaryKey = 0;
    /// Optimistic-lock version: 1 after the first save, one more after each saved change.
    std::int64_t version = 1;
    /// One value per attribute of the entity, in its order.
    RecordValues attributeValues{};
    /// One entry per relationship of the entity, in its order: the positions in
    /// StoreContents::objects of the related objects (at most one for a to-one relationship).
    /// Writers receive every relationship. Readers need fill only the persisted side of each
    /// inverse pair (RelationshipDescription::isPersisted); the other side is derived from it and
    /// whatever a reader puts there is ignored.
    RecordReferences relationshipValues{};
};

struct StoreContents {
    /// A dictionary; NSStoreType and NSStoreUUID are always present after a read.
    PropertyList metadata{};
    std::vector<ObjectRecord> objects{};
    /// Where a reader may place the records' values; it goes with them.
    ValueArena values{};
    /// Where a reader may place the records' lists of references: apart from the values, as
    /// these go once the records are read.
    ValueArena references{};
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
