#pragma once
// The attribute store: a graph's registered attribute definitions and, per element, the table of
// values set explicitly on it. Inherited and default values are never stored; lookups compute them.
//
// Elements are known by their bare id text only: nodes, node types, edges, edge types, groups,
// group types and the root group share one keyspace, and registering an id that any element holds
// fails with idCollision. That is how a graph keeps ids unique across element kinds.
//
// The store is a value. Every edit returns a new store: on an lvalue it copies, on an rvalue it
// changes in place, so chained building costs what the change costs:
//     store = std::move(store).createItem("n1").define(label).setAttribute("n1", attr);
// A failing edit throws ZError and leaves the receiver as it was; so does one that runs out of
// memory (std::bad_alloc). Reading writes nothing, so threads may read one store at once.
//
// Definition and value tables are ordered by id text. The item table holds its entries in a
// vector in registration order (changed by deletions), which is deterministic, and finds them
// through one hash table of positions; nothing writes them out in that order.
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_target.hpp"
#include "foundation/attribute_type.hpp"
#include "foundation/chunked_vector.hpp"
#include "foundation/edit_count.hpp"
#include "foundation/hash.hpp"
#include "foundation/identifier.hpp"
#include "foundation/id_key.hpp"
#include "foundation/position_index.hpp"
#include "foundation/zerror.hpp"
#include "text/small_text.hpp"
#include "text/text.hpp"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace zgraph {

/// The values of one element, each in its value type's text form.
using ValueTable = std::map<AttributeId, std::string>;

/// Definitions by their ids.
using DefinitionTable = std::map<AttributeId, AttributeDefinition>;

// --- value tables ---

/// A copy in which the definition's id maps to its default text.
[[nodiscard]] ValueTable add(const ValueTable& table, const AttributeDefinition& definition);
/// A copy in which the definition's id maps to `value`.
[[nodiscard]] ValueTable add(const ValueTable& table, const AttributeDefinition& definition, std::string value);
/// Same ids mapped to canonically equal texts.
[[nodiscard]] bool isEqual(const ValueTable& a, const ValueTable& b);
/// The text under the id, or absent.
[[nodiscard]] std::optional<std::string> value(const ValueTable& table, const AttributeId& id);

/// The text under the definition's id read as `T`; the typed default when there is none or it
/// does not read. Never fails.
template <AttributeType T> [[nodiscard]] T value(const ValueTable& table, const TypedAttributeDefinition<T>& definition) {
    auto found = table.find(definition.id);
    if (found == table.end())
        return definition.defaultValue;
    try {
        return zgraph::fromString<T>(found->second);
    } catch (const ZError&) {
        return definition.defaultValue;
    }
}

/// A copy of the parent with every entry of the child set: the child wins.
[[nodiscard]] ValueTable combine(const ValueTable& parent, const ValueTable& child);

// --- the values of one registered element ---

/// One element's values as the store keeps them: the entries of a ValueTable in the same order
/// (by id), each an id with its text. Two values, the item order every node, edge and group
/// carries and one more, sit in the object itself; from three on, the entries are held in one
/// array. Inserting or erasing invalidates iterators; every edit either completes or, when memory
/// runs out, leaves the values as they were.
class ItemValues {
public:
    using key_type = AttributeId;
    using mapped_type = text::SmallText;
    using value_type = std::pair<AttributeId, text::SmallText>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    ItemValues() noexcept {}
    explicit ItemValues(const ValueTable& table);
    /// One entry: the id with the text `text()` returns, made only here.
    template <typename MakeText>
        requires std::is_invocable_r_v<std::string, MakeText&>
    ItemValues(const AttributeId& id, MakeText&& text) {
        new (&inline_[0]) value_type(id, text::SmallText(text()));
        size_ = 1;
    }
    ItemValues(const ItemValues& other);
    ItemValues(ItemValues&& other) noexcept { takeFrom(other); }
    ItemValues& operator=(const ItemValues& other);
    ItemValues& operator=(ItemValues&& other) noexcept;
    ~ItemValues() { clear(); }

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + size_; }
    [[nodiscard]] const_iterator begin() const noexcept { return data(); }
    [[nodiscard]] const_iterator end() const noexcept { return data() + size_; }

    iterator find(const AttributeId& id);
    [[nodiscard]] const_iterator find(const AttributeId& id) const;
    [[nodiscard]] bool contains(const AttributeId& id) const { return find(id) != end(); }

    /// The entry of the id, made with `value` when there is none; an existing one is left alone.
    std::pair<iterator, bool> emplace(const AttributeId& id, std::string_view value) {
        return insert(id, value, false);
    }
    /// The same, with an existing entry's text replaced (its id keeps its spelling).
    std::pair<iterator, bool> insert_or_assign(const AttributeId& id, std::string_view value) {
        return insert(id, value, true);
    }
    std::size_t erase(const AttributeId& id);
    /// Room for `capacity` values in all: an edit that sets several at once grows the array once.
    void reserve(std::size_t capacity);

    /// The same entries as a table.
    [[nodiscard]] ValueTable table() const;

    friend bool operator==(const ItemValues& a, const ItemValues& b);
    friend bool operator==(const ItemValues& a, const ValueTable& b);

private:
    static constexpr std::uint32_t inlineCount = 2;

    [[nodiscard]] bool inHeap() const noexcept { return capacity_ > inlineCount; }
    value_type* data() noexcept { return inHeap() ? heap_ : inline_; }
    [[nodiscard]] const value_type* data() const noexcept { return inHeap() ? heap_ : inline_; }
    // Where the id's entry is or would go, and whether it is there.
    [[nodiscard]] std::pair<std::size_t, bool> locate(const AttributeId& id) const;
    std::pair<iterator, bool> insert(const AttributeId& id, std::string_view value, bool assign);
    [[nodiscard]] static value_type* allocate(std::size_t capacity);
    // Into values that hold nothing.
    void takeFrom(ItemValues& other) noexcept;
    void clear() noexcept;

    std::uint32_t size_ = 0;
    // Above `inlineCount`: the entries are in `heap_`.
    std::uint32_t capacity_ = inlineCount;
    union {
        value_type inline_[inlineCount];
        value_type* heap_;
    };
};

/// Same ids mapped to canonically equal texts.
[[nodiscard]] bool isEqual(const ItemValues& a, const ItemValues& b);
/// The text under the id, or absent.
[[nodiscard]] std::optional<std::string> value(const ItemValues& values, const AttributeId& id);

// --- definition tables ---

/// A copy in which the definition's id maps to it, replacing any definition there.
[[nodiscard]] DefinitionTable add(const DefinitionTable& table, const AttributeDefinition& definition);
/// A copy of the parent with every definition of the child set: the child wins.
[[nodiscard]] DefinitionTable combine(const DefinitionTable& parent, const DefinitionTable& child);

// --- attribute modules ---

/// A named set of definitions registered in a store at once: anything with a readable and
/// writable `definitions` table (the store itself and the standard catalogues).
template <typename M>
concept AttributeModule = requires(M& module) {
    { module.definitions } -> std::same_as<DefinitionTable&>;
};

/// Sets the definition in the module in place, replacing any with its id (no conflict test).
template <AttributeModule M> void add(M& module, const AttributeDefinition& definition) {
    module.definitions.insert_or_assign(definition.id, definition);
}

template <AttributeModule M, AttributeType T>
void add(M& module, const TypedAttributeDefinition<T>& definition) {
    add(module, definition.asDefinition());
}

// --- the store ---

/// The registered elements' values by element id, compared canonically. The entries lie in a
/// chunked vector (appending moves none) in the order the elements were registered, changed by
/// erasures (each moves the last entry into the hole): the order of iteration and of
/// `find(id) - begin()`. A position index finds an entry by 32 bits of its id's hash, so the id's
/// text is held once, in its entry. Every edit either completes or, when memory runs out, changes
/// nothing. For a caller that changes other stores with it, a new entry and erasures come in two
/// steps: preparing an entry makes it aside and reserves its slot in the entries and the index;
/// preparing erasures copies each entry's id and the hash its index keeps.
class ItemTable {
public:
    using key_type = text::SmallText;
    using mapped_type = ItemValues;
    using value_type = std::pair<text::SmallText, ItemValues>;
    using iterator = ChunkedVector<value_type>::iterator;
    using const_iterator = ChunkedVector<value_type>::const_iterator;

    ItemTable() = default;
    ItemTable(const ItemTable& other);
    ItemTable(ItemTable&& other) noexcept;
    ItemTable& operator=(const ItemTable& other);
    ItemTable& operator=(ItemTable&& other) noexcept;

    [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }
    [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
    iterator begin() noexcept { return entries_.begin(); }
    iterator end() noexcept { return entries_.end(); }
    [[nodiscard]] const_iterator begin() const noexcept { return entries_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return entries_.end(); }

    iterator find(std::string_view id) { return begin() + offset(positionOf(id)); }
    [[nodiscard]] const_iterator find(std::string_view id) const { return begin() + offset(positionOf(id)); }
    /// The same, given the id's key.
    [[nodiscard]] const_iterator find(IdKey id) const { return begin() + offset(positionOf(id)); }
    [[nodiscard]] bool contains(std::string_view id) const { return positionOf(id) != size(); }
    /// The id's values; std::out_of_range when it has no entry.
    ItemValues& at(std::string_view id);
    [[nodiscard]] const ItemValues& at(std::string_view id) const;

    /// The id's entry; when it has none, a new last one with the values `ItemValues(args...)`.
    template <typename... Args> std::pair<iterator, bool> try_emplace(std::string_view id, Args&&... args) {
        const IdKey key(id);
        if (const std::size_t at = positionOf(key); at != size())
            return {begin() + offset(at), false};
        return {emplaceNew(key, std::forward<Args>(args)...), true};
    }
    /// Whether the id has no entry.
    [[nodiscard]] bool isFree(IdKey id) const { return positionOf(id) == size(); }
    /// A new last entry for an id that `isFree` found free: an edit that checks first and inserts
    /// later hashes the id once. Nothing may have entered the table between.
    template <typename... Args> iterator emplaceNew(IdKey id, Args&&... args) {
        commit(prepareNew(id, std::forward<Args>(args)...));
        return end() - 1;
    }
    /// `emplaceNew` in two steps, for an edit of several structures that changes all or none:
    /// `prepareNew` makes the entry in its place past the last, where no reader sees it, and room
    /// for it in the index, which may fail and changes nothing observable; `commit` of what it
    /// gave cannot fail, and comes before any other edit of the table. Dropped uncommitted, the
    /// prepared entry unmakes the entry.
    class PreparedEntry {
    public:
        /// The most entries one prepared change makes: a placeholder edge type's, with its ends'.
        static constexpr std::size_t most = 3;

        PreparedEntry(PreparedEntry&& other) noexcept
            : table_(std::exchange(other.table_, nullptr)), at_(other.at_), count_(other.count_), hashes_(other.hashes_) {}
        PreparedEntry& operator=(PreparedEntry&&) = delete;
        ~PreparedEntry() {
            if (table_)
                for (std::size_t k = 0; k < count_; ++k)
                    table_->entries_.dropAside();
        }

    private:
        friend class ItemTable;
        PreparedEntry(ItemTable* table, std::uint64_t at) noexcept : table_(table), at_(at) {}
        ItemTable* table_; // null once committed or moved from
        std::uint64_t at_; // the table's edit count when prepared
        std::size_t count_ = 0;
        std::array<std::size_t, most> hashes_{}; // of the ids, in the order their entries were made
    };
    template <typename... Args> [[nodiscard]] PreparedEntry prepareNew(IdKey id, Args&&... args) {
        index_.reserve(1);
        entries_.emplaceAside(std::piecewise_construct, std::forward_as_tuple(id.text()),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        PreparedEntry made(this, edits_.now());
        made.hashes_[made.count_++] = id.hash();
        return made;
    }
    /// `prepareNew` of several free ids (at most `PreparedEntry::most`) as one change, the k-th
    /// entry with the values `values(k)`; their commit appends them in the order given.
    template <typename Values> [[nodiscard]] PreparedEntry prepareNewEach(std::span<const IdKey> ids, Values&& values) {
        if (ids.size() > PreparedEntry::most)
            throw std::length_error("ItemTable: too many entries in one change");
        index_.reserve(ids.size());
        PreparedEntry made(this, edits_.now()); // unmakes the entries made so far if one fails
        for (const IdKey& id : ids) {
            entries_.emplaceAside(std::piecewise_construct, std::forward_as_tuple(id.text()),
                                  std::forward_as_tuple(values(made.count_)));
            made.hashes_[made.count_++] = id.hash();
        }
        return made;
    }
    void commit(PreparedEntry&& made) noexcept {
        edits_.expect(made.at_, "ItemTable");
        edits_.advance();
        for (std::size_t k = 0; k < made.count_; ++k) {
            entries_.keepAside();
            index_.push(made.hashes_[k]);
        }
        made.table_ = nullptr;
    }

    /// Erases the id's entry, if any. An entry looked up by the bytes it was made with is found
    /// by them first, and then erasing it cannot fail: an entry just made can be undone so.
    std::size_t erase(std::string_view id);
    /// `erase(keyAt(i))` for every i below `count`, in order, with `erased(i)` (which must not
    /// fail) called for each key that was held. Every key is looked up before anything changes,
    /// so keys may refer into the table, and a failure changes nothing.
    template <typename KeyAt, typename Erased = void (*)(std::size_t)>
    std::size_t eraseEach(std::size_t count, KeyAt&& keyAt, Erased&& erased = [](std::size_t) {}) {
        return commit(prepareEraseEach(count, keyAt), erased);
    }
    /// `eraseEach` in two steps, for an edit of several structures that changes all or none: the
    /// entries of the keys are found, which may fail and changes nothing; then they are erased,
    /// which cannot fail and comes before any other edit of the table.
    struct Held {
        std::size_t i;
        text::SmallText id;      // as the entry holds it
        PositionIndex::Kept hash; // found again without hashing the text
    };
    struct PreparedErasure {
        std::vector<Held> held;
        std::uint64_t at = 0; // the table's edit count when prepared
    };
    template <typename KeyAt> [[nodiscard]] PreparedErasure prepareEraseEach(std::size_t count, KeyAt&& keyAt) const {
        PreparedErasure prepared{{}, edits_.now()};
        for (std::size_t i = 0; i < count; ++i)
            if (const std::size_t at = positionOf(keyAt(i)); at != size())
                prepared.held.push_back(Held{i, entries_[at].first, index_.keptAt(static_cast<std::uint32_t>(at))});
        return prepared;
    }
    template <typename Erased = void (*)(std::size_t)>
    std::size_t commit(const PreparedErasure& prepared, Erased&& erased = [](std::size_t) {}) noexcept {
        edits_.expect(prepared.at, "ItemTable");
        if (!prepared.held.empty())
            edits_.advance();
        std::size_t done = 0;
        for (const auto& [i, id, hash] : prepared.held)
            if (const std::size_t at = positionOfBytes(id, hash); at != size()) { // gone when met again
                eraseAt(at);
                erased(i);
                ++done;
            }
        return done;
    }

    void reserve(std::size_t n);

    /// Throws std::logic_error naming the first broken rule: for the tests, after every edit.
    void checkInvariants() const;

private:
    [[nodiscard]] static std::ptrdiff_t offset(std::size_t position) noexcept {
        return static_cast<std::ptrdiff_t>(position);
    }
    // The position of the id's entry, `size()` when there is none: canonically equal ids match,
    // or, for a lookup that cannot fail, only the same bytes.
    [[nodiscard]] std::size_t positionOf(std::string_view id) const { return positionOf(IdKey(id)); }
    [[nodiscard]] std::size_t positionOf(IdKey id) const;
    template <typename Hash> [[nodiscard]] std::size_t positionOfBytes(std::string_view id, Hash hash) const noexcept {
        const std::uint32_t at =
            index_.find(hash, [&](std::uint32_t k) { return text::sameBytes(std::string_view(entries_[k].first), id); });
        return at == PositionIndex::none ? size() : at;
    }
    // Moves the last entry into the hole.
    void eraseAt(std::size_t position) noexcept;

    ChunkedVector<value_type> entries_;
    PositionIndex index_; // by the entries' positions
    // Of the entries, not of their values; no part of equality.
    EditCount edits_;
};

struct AttributeStore {
    struct Counts {
        std::int64_t definitions = 0;
        std::int64_t items = 0;
        std::int64_t used = 0;
        /// Values over all elements.
        std::int64_t entries = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    using ItemTable = zgraph::ItemTable;

    AttributeStore() = default;
    AttributeStore(const AttributeStore&) = default;
    AttributeStore(AttributeStore&&) noexcept = default;
    // Made whole first: a failing copy leaves the store as it was.
    AttributeStore& operator=(const AttributeStore& other) { return *this = AttributeStore(other); }
    AttributeStore& operator=(AttributeStore&&) noexcept = default;

    /// Registered definitions. Writing here directly bypasses the checks of `define`.
    DefinitionTable definitions;
    /// One entry per registered element; an element without values has an empty table.
    ItemTable items;
    /// Every definition that has received a value here; it only grows.
    std::set<AttributeId> used;

    /// Registers an element with no values; ZError idCollision when the id is registered.
    [[nodiscard]] AttributeStore createItem(std::string_view id) const&;
    [[nodiscard]] AttributeStore createItem(std::string_view id) &&;

    /// Removes the element and its values; an unknown id changes nothing. Removing an element
    /// just registered, under the id text it was registered with, never fails (its undo).
    [[nodiscard]] AttributeStore deleteItem(std::string_view id) const&;
    [[nodiscard]] AttributeStore deleteItem(std::string_view id) &&;

    /// Registers the definition. Defining an equal one again changes nothing; a different one
    /// under a registered id fails with ZError definitionAlreadyExists.
    [[nodiscard]] AttributeStore define(const AttributeDefinition& definition) const&;
    [[nodiscard]] AttributeStore define(const AttributeDefinition& definition) &&;

    template <AttributeType T> [[nodiscard]] AttributeStore define(const TypedAttributeDefinition<T>& definition) const& {
        return define(definition.asDefinition());
    }
    template <AttributeType T> [[nodiscard]] AttributeStore define(const TypedAttributeDefinition<T>& definition) && {
        return std::move(*this).define(definition.asDefinition());
    }

    /// Registers every definition; one that conflicts with a registered different one is skipped
    /// and the registered one stays. Never fails.
    [[nodiscard]] AttributeStore define(const DefinitionTable& table) const&;
    [[nodiscard]] AttributeStore define(const DefinitionTable& table) &&;

    template <AttributeModule M> [[nodiscard]] AttributeStore define(const M& module) const& {
        return define(module.definitions);
    }
    template <AttributeModule M> [[nodiscard]] AttributeStore define(const M& module) && {
        return std::move(*this).define(module.definitions);
    }

    /// Whether a definition is registered under the id.
    [[nodiscard]] bool hasDefinition(const AttributeId& id) const { return definitions.contains(id); }

    /// Stores the attribute's text (unchecked) on the element under its definition's id and marks
    /// the definition used. ZError attributeNotFound when the definition is not registered (tested
    /// first), unknownItem when the element is not.
    [[nodiscard]] AttributeStore setAttribute(std::string_view target, const Attribute& attribute) const&;
    [[nodiscard]] AttributeStore setAttribute(std::string_view target, const Attribute& attribute) &&;
    /// The same edit on the store where it lies: a holder that edits in place does not move the
    /// whole store out and back for each value.
    void setAttributeInPlace(std::string_view target, const Attribute& attribute);
    /// The edit of a holder that registers a definition on its first use: ZError unknownItem when
    /// the element is not registered; else the attribute's definition is registered when none is
    /// under its id (a registered one stays, also when it differs), and the value is stored as
    /// `setAttributeInPlace` stores it.
    void defineAndSetInPlace(std::string_view target, const Attribute& attribute);

    /// Removes one value; a missing value or element changes nothing. `used` stays as it is.
    [[nodiscard]] AttributeStore deleteAttribute(std::string_view target, const AttributeId& attribute) const&;
    [[nodiscard]] AttributeStore deleteAttribute(std::string_view target, const AttributeId& attribute) &&;

    /// The element's explicit value, absent when it has none (no default applies); ZError
    /// unknownItem when the element is not registered.
    [[nodiscard]] std::optional<std::string> getAttribute(std::string_view target, const AttributeId& attribute) const;

    /// The element's values; ZError unknownItem when the element is not registered. Valid until
    /// the store changes.
    [[nodiscard]] const ItemValues& itemValues(std::string_view target) const;

    /// The element's values whose registered definition has the target (empty for an unknown
    /// element); values of unregistered definitions are left out.
    [[nodiscard]] ValueTable getAllAttributes(std::string_view target, AttributeTarget for_) const;
    /// The same of an element's values, found already.
    [[nodiscard]] ValueTable getAllAttributes(const ItemValues& values, AttributeTarget for_) const;

    /// For every registered definition with the target, its id mapped to its default text; with
    /// `includeNonUsed` false, only the definitions in `used`.
    [[nodiscard]] ValueTable getDefinitions(AttributeTarget target, bool includeNonUsed) const;

    [[nodiscard]] std::optional<AttributeDefinition> find(const AttributeId& attributeId) const;

    [[nodiscard]] Counts counts() const;

    /// The element ids in ascending order of their value for the attribute's definition (their own
    /// text, else the registered default), compared by the definition's `isLessThan`; a stable
    /// sort. ZError attributeNotFound for an unregistered definition, unknownItem for the first
    /// unregistered element, or the comparison's failure.
    [[nodiscard]] std::vector<std::string> sort(std::vector<std::string> nodes, const Attribute& by) const;

    /// Throws std::logic_error naming the first broken rule: for the tests, after every edit.
    void checkInvariants() const;

    friend bool operator==(const AttributeStore& a, const AttributeStore& b);
};

static_assert(AttributeModule<AttributeStore>);

namespace Attributes {

/// The `Attributes` module itself: `Attributes` names the standard catalogues, which
/// are nested in it (`Attributes::Node::Module`, `Attributes::Edge::Module`,
/// `Attributes::Group::Module`), and is an attribute module of its own whose `definitions` table
/// starts empty. A caller may add definitions to it and register it like any other module.
struct Module {
    DefinitionTable definitions;
};

static_assert(AttributeModule<Module>);

} // namespace Attributes

} // namespace zgraph

template <> struct std::hash<zgraph::AttributeStore::Counts> {
    [[nodiscard]] std::size_t operator()(const zgraph::AttributeStore::Counts& c) const noexcept {
        using zgraph::hashCombine;
        std::size_t h = std::hash<std::int64_t>{}(c.definitions);
        h = hashCombine(h, std::hash<std::int64_t>{}(c.items));
        h = hashCombine(h, std::hash<std::int64_t>{}(c.used));
        return hashCombine(h, std::hash<std::int64_t>{}(c.entries));
    }
};
