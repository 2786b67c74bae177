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
// A failing edit throws ZError and leaves the receiver as it was.
//
// Definition and value tables are ordered by id text; the item table is a hash table in insertion
// order (changed by deletions), which is deterministic, and nothing writes it out in that order.
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_target.hpp"
#include "foundation/attribute_type.hpp"
#include "foundation/flat_hash.hpp"
#include "foundation/hash.hpp"
#include "foundation/identifier.hpp"
#include "foundation/zerror.hpp"
#include "text/small_text.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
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

/// Attribute ids by number, for the whole process: an id's bytes are kept once, under a number
/// given on first sight, and never change or move, so any thread reads them without a lock. Ids
/// are few (they come from definitions); a number is four bytes where an id text takes 32.
class InternedAttributeIds {
public:
    /// No id.
    static constexpr std::uint32_t none = 0;

    /// The number of the id's exact bytes; bytes seen for the first time get the next one.
    [[nodiscard, gnu::always_inline]] static std::uint32_t numberOf(const AttributeId& id) {
        // Inline, the hit of this thread's entry: ids are mostly numbered again and again.
        if (const Recent* known = recent(id.id))
            return known->number;
        return numberElsewhere(id);
    }

    /// The id under a number that `numberOf` gave.
    [[nodiscard]] static const AttributeId& id(std::uint32_t number) noexcept { return at(number).id; }
    /// Its canonical (NFC) form: ids compare as their canonical forms compare byte by byte.
    [[nodiscard]] static std::string_view canonical(std::uint32_t number) noexcept { return at(number).canonical; }

    /// What this thread last learned of an id text, by where the text lay: the number of its
    /// bytes, and where a store's definition and used tables last held it. Values are mostly set
    /// and read under the ids of a few long-lived definitions, so a hit compares an address and
    /// the bytes, kept here for short ids (numbered bytes never change, so a long one is compared
    /// with its interned text). A place only tells where to look first: the entry there is
    /// compared by its bytes, so a table changed in between costs a walk, never a wrong answer.
    struct Recent {
        static constexpr std::size_t kept = 16;
        static constexpr std::int8_t nowhere = -128;

        const char* at = nullptr;
        std::size_t size = 0;
        char bytes[kept] = {};
        std::uint32_t number = none;
        // Steps from the first entry, or (negative) from the end.
        std::int8_t definitionAt = nowhere;
        std::int8_t usedAt = nowhere;

        [[nodiscard]] bool holds(std::string_view id) const noexcept;
        void remember(std::string_view id, std::uint32_t numbered) noexcept;
    };

    /// This thread's entry for the id's bytes, none when it has none. Never numbers the id.
    [[nodiscard, gnu::always_inline]] static Recent* recent(std::string_view id) noexcept {
        // Inline, the hit on an id of 8 to 16 bytes where it was last seen: two words compare it.
        Recent& slot = recentSlot(id);
        const std::size_t n = id.size();
        if (slot.at == id.data() && slot.size == n && n >= 8 && n <= Recent::kept) {
            auto word = [](const char* at) {
                std::uint64_t w;
                std::memcpy(&w, at, sizeof w);
                return w;
            };
            if (word(slot.bytes) == word(id.data()) && word(slot.bytes + n - 8) == word(id.data() + n - 8))
                return &slot;
        }
        return recentElsewhere(id);
    }
    /// The entry the id's address maps to, to be overwritten with what is learned of it.
    [[nodiscard]] static Recent& recentSlot(std::string_view id) noexcept {
        return recent_[(reinterpret_cast<std::uintptr_t>(id.data()) >> 3) % recentCount];
    }

private:
    struct Interned {
        AttributeId id;
        std::string canonical;
    };

    static const Interned& at(std::uint32_t number) noexcept {
        // Block b holds the numbers from 2^b on, 2^b of them: blocks never move once made. (The
        // mask only tells the compiler that the block is one of the 32.)
        const auto block = static_cast<unsigned>(std::bit_width(number) - 1) & 31u;
        return blocks_[block][number - (std::uint32_t{1} << block)];
    }

    static constexpr std::size_t recentCount = 8;
    static constinit thread_local Recent recent_[recentCount];
    [[gnu::noinline]] static Recent* recentElsewhere(std::string_view id) noexcept;
    // `numberOf` without an entry of this thread: under the lock of the numbers.
    [[gnu::noinline]] static std::uint32_t numberElsewhere(const AttributeId& id);

    // Plain pointers: a block's pointer is written once, before any number in it is given out,
    // and a thread reads it only for a number that reached it after that (through the lock or
    // through the values that hold the number), so reads never race the one write. Unlike atomic
    // loads, a read whose id goes unused costs nothing.
    static inline const Interned* blocks_[32]{};
};

/// One element's values as the store keeps them: the entries of a ValueTable in the same order
/// (by id), each an interned id number and the text. Two values, the item order every node, edge
/// and group carries and one more, sit in the object itself and take no allocation of their own;
/// from three on, the entries are held in one array. Inserting or erasing invalidates iterators.
///
/// Iterators yield an entry by value whose `first` (the id) and `second` (the text) refer into
/// the table and the interned ids.
class ItemValues {
public:
    using key_type = AttributeId;
    using mapped_type = text::SmallText;

    template <bool Const> struct Entry {
        const AttributeId& first;
        std::conditional_t<Const, const text::SmallText&, text::SmallText&> second;
    };

    template <bool Const> class Iterator {
    public:
        using Text = std::conditional_t<Const, const text::SmallText, text::SmallText>;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry<Const>;
        using difference_type = std::ptrdiff_t;
        using reference = Entry<Const>;
        struct pointer {
            Entry<Const> entry;
            const Entry<Const>* operator->() const noexcept { return &entry; }
        };

        Iterator() = default;
        Iterator(const std::uint32_t* number, Text* text) noexcept : number_(number), text_(text) {}
        operator Iterator<true>() const noexcept
            requires(!Const)
        {
            return {number_, text_};
        }

        reference operator*() const noexcept { return {InternedAttributeIds::id(*number_), *text_}; }
        pointer operator->() const noexcept { return {**this}; }
        Iterator& operator++() noexcept {
            ++number_;
            ++text_;
            return *this;
        }
        Iterator operator++(int) noexcept {
            Iterator was = *this;
            ++*this;
            return was;
        }
        Iterator operator+(std::ptrdiff_t n) const noexcept { return {number_ + n, text_ + n}; }
        friend std::ptrdiff_t operator-(const Iterator& a, const Iterator& b) noexcept { return a.number_ - b.number_; }
        friend bool operator==(const Iterator& a, const Iterator& b) noexcept { return a.number_ == b.number_; }

        /// The interned number of the entry's id.
        [[nodiscard]] std::uint32_t number() const noexcept { return *number_; }

    private:
        const std::uint32_t* number_ = nullptr;
        Text* text_ = nullptr;
    };

    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    ItemValues() noexcept {}
    explicit ItemValues(const ValueTable& table);
    /// One entry: the id under that number from `InternedAttributeIds::numberOf`, with the text
    /// `text()` returns, made in its place. An element's first value takes no search.
    template <typename MakeText>
        requires std::is_invocable_r_v<std::string, MakeText&>
    ItemValues(std::uint32_t number, MakeText&& text) {
        new (&texts_[0]) text::SmallText(text());
        numbers_[0] = number;
    }
    ItemValues(const ItemValues& other);
    ItemValues(ItemValues&& other) noexcept;
    ItemValues& operator=(const ItemValues& other);
    ItemValues& operator=(ItemValues&& other) noexcept;
    ~ItemValues() { clear(); }

    // Inline: every lookup of a value starts with these.
    [[nodiscard]] std::size_t size() const noexcept {
        if (numbers_[0] == many)
            return numbers_[1];
        return static_cast<std::size_t>(numbers_[0] != InternedAttributeIds::none) +
               static_cast<std::size_t>(numbers_[1] != InternedAttributeIds::none);
    }
    [[nodiscard]] bool empty() const noexcept { return numbers_[0] == InternedAttributeIds::none; }
    iterator begin() noexcept {
        return numbers_[0] == many ? iterator(heap_.numbers, heap_.texts) : iterator(numbers_, texts_);
    }
    iterator end() noexcept { return begin() + static_cast<std::ptrdiff_t>(size()); }
    [[nodiscard]] const_iterator begin() const noexcept { return const_cast<ItemValues&>(*this).begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return begin() + static_cast<std::ptrdiff_t>(size()); }

    iterator find(const AttributeId& id) { return begin() + (std::as_const(*this).find(id) - std::as_const(*this).begin()); }
    [[nodiscard]] const_iterator find(const AttributeId& id) const {
        // A value is mostly read under the very id it was stored with, and an entry of the same
        // bytes is the id's own (keys are canonically distinct): its number, when this thread
        // knows it, else its bytes find it.
        if (const InternedAttributeIds::Recent* recent = InternedAttributeIds::recent(id.id)) {
            const bool inHeap = numbers_[0] == many;
            const std::uint32_t* numbers = inHeap ? heap_.numbers : numbers_;
            const std::size_t count = inHeap ? numbers_[1] : 2;
            for (std::size_t k = 0; k < count && numbers[k] != InternedAttributeIds::none; ++k)
                if (numbers[k] == recent->number)
                    return const_iterator(numbers + k, inHeap ? heap_.texts + k : texts_ + k);
            return findCanonical(id);
        }
        return findByBytes(id);
    }
    [[nodiscard]] bool contains(const AttributeId& id) const { return find(id) != end(); }

    /// The entry of the id, made with `value` when there is none; an existing one is left alone.
    std::pair<iterator, bool> emplace(const AttributeId& id, std::string_view value) {
        return insertAt(InternedAttributeIds::numberOf(id), value, false);
    }
    std::pair<iterator, bool> insert_or_assign(const AttributeId& id, std::string_view value) {
        return insertAt(InternedAttributeIds::numberOf(id), value, true);
    }
    /// The same under the id's number from `InternedAttributeIds::numberOf`.
    std::pair<iterator, bool> insert_or_assign(std::uint32_t number, std::string_view value) {
        return insertAt(number, value, true);
    }
    std::size_t erase(const AttributeId& id);

    /// The same entries as a table.
    [[nodiscard]] ValueTable table() const;

    friend bool operator==(const ItemValues& a, const ItemValues& b);
    friend bool operator==(const ItemValues& a, const ValueTable& b);

private:
    // In the first number: the entries are in the array.
    static constexpr std::uint32_t many = ~std::uint32_t{0};

    struct Heap {
        text::SmallText* texts;    // `capacity` of them, the first `numbers_[1]` made
        std::uint32_t* numbers;    // after the texts, in the same allocation
        std::size_t capacity;
    };

    // The entry canonically equal to the id, whose bytes differ, else the end.
    [[nodiscard]] const_iterator findCanonical(const AttributeId& id) const;
    // The entry of the same bytes, found by them, else `findCanonical`'s.
    [[nodiscard]] const_iterator findByBytes(const AttributeId& id) const;
    // The entry of the id under that number (canonically equal), else where it would go, and
    // whether it is there.
    [[nodiscard]] std::pair<std::size_t, bool> locate(std::uint32_t number) const;
    std::pair<iterator, bool> insertAt(std::uint32_t number, std::string_view value, bool assign);
    // The new entry at the place that `locate` gave.
    std::pair<iterator, bool> insertNew(std::size_t position, std::uint32_t number, text::SmallText&& value);
    [[nodiscard]] static Heap allocate(std::size_t capacity);
    static void release(const Heap& heap, std::size_t made) noexcept;
    void clear() noexcept;

    // Inline: the numbers of up to two ids in order, none for a free place, with their texts.
    // In the array: `many`, then the count; the texts and numbers are in `heap_`.
    std::uint32_t numbers_[2] = {InternedAttributeIds::none, InternedAttributeIds::none};
    union {
        text::SmallText texts_[2];
        Heap heap_;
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

namespace detail {

/// The id of an entry of an ordered table of ids (definitions, used ids).
template <typename Ordered> [[nodiscard]] const AttributeId& keyAt(typename Ordered::const_iterator at) noexcept {
    if constexpr (std::same_as<typename Ordered::value_type, AttributeId>)
        return *at;
    else
        return at->first;
}

/// The entry at `place`, when that is the first (0) or the last (-1) of such a table and has the
/// id's bytes; else the end.
template <typename Ordered>
[[nodiscard, gnu::always_inline]] inline typename Ordered::const_iterator
entryAtAnEnd(const Ordered& table, std::int8_t place, std::string_view id) {
    if ((place != 0 && place != -1) || table.empty())
        return table.end();
    const auto at = place == 0 ? table.begin() : std::prev(table.end());
    return text::sameBytes(keyAt<Ordered>(at).id, id) ? at : table.end();
}

} // namespace detail

struct AttributeStore {
    struct Counts {
        std::int64_t definitions = 0;
        std::int64_t items = 0;
        std::int64_t used = 0;
        /// Values over all elements.
        std::int64_t entries = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    /// Element id text to its values; ids compare canonically. A hash table: graphs register
    /// elements one by one by the ten thousand.
    using ItemTable = FlatHashMap<text::SmallText, ItemValues, text::Hash, text::Equal>;

    /// Registered definitions. Writing here directly bypasses the checks of `define`.
    DefinitionTable definitions;
    /// One entry per registered element; an element without values has an empty table.
    ItemTable items;
    /// Every definition that has received a value here; it only grows.
    std::set<AttributeId> used;

    /// Registers an element with no values; ZError idCollision when the id is registered.
    [[nodiscard]] AttributeStore createItem(std::string_view id) const&;
    [[nodiscard]] AttributeStore createItem(std::string_view id) &&;

    /// Removes the element and its values; an unknown id changes nothing.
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

    /// Whether a definition is registered under the id. Values are mostly set under the ids of the
    /// definitions themselves, so a small table is first walked comparing bytes.
    [[nodiscard, gnu::always_inline]] bool hasDefinition(const AttributeId& id) const {
        // Inline, the hit at the first or last entry, where this thread last found the id: the
        // stamp of every new element asks this.
        const InternedAttributeIds::Recent* recent = InternedAttributeIds::recent(id.id);
        return (recent && detail::entryAtAnEnd(definitions, recent->definitionAt, id.id) != definitions.end()) ||
               hasDefinitionByWalk(id);
    }
    /// Marks the id used (once), found by its bytes first in the same way.
    [[gnu::always_inline]] void markUsed(const AttributeId& id) {
        const InternedAttributeIds::Recent* recent = InternedAttributeIds::recent(id.id);
        if (!recent || detail::entryAtAnEnd(used, recent->usedAt, id.id) == used.end())
            markUsedByWalk(id);
    }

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

    /// The element's values, found with the target's hash given (`text::hash` of it); ZError
    /// unknownItem when the element is not registered. Valid until the store changes.
    [[nodiscard, gnu::always_inline]] const ItemValues& itemValues(std::string_view target, KeyHash targetHash) const {
        const auto item = recentItem_.next(items, target, textBytes);
        return item != items.end() ? item->second : itemValuesByProbe(target, targetHash);
    }

    /// The element's values whose registered definition has the target (empty for an unknown
    /// element); values of unregistered definitions are left out.
    [[nodiscard]] ValueTable getAllAttributes(std::string_view target, AttributeTarget for_) const;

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

    friend bool operator==(const AttributeStore& a, const AttributeStore& b);

private:
    // `hasDefinition` and `markUsed` past the entry where the id was last found.
    [[nodiscard]] bool hasDefinitionByWalk(const AttributeId& id) const;
    void markUsedByWalk(const AttributeId& id);

    // `itemValues` by the hash table.
    [[nodiscard]] const ItemValues& itemValuesByProbe(std::string_view target, KeyHash targetHash) const;

    // Where this thread last found an element in an item table: lookups mostly walk the elements
    // in the order they were registered (a walk over a graph's nodes, then its edges).
    static constinit thread_local RecentPlace recentItem_;
    static constexpr auto textBytes = [](std::string_view text) { return text; };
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
