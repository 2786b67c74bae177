#include "foundation/attribute_store.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

namespace zgraph {

// --- value tables ---

ValueTable add(const ValueTable& table, const AttributeDefinition& definition) {
    return add(table, definition, definition.defaultValue);
}

ValueTable add(const ValueTable& table, const AttributeDefinition& definition, std::string value) {
    ValueTable copy = table;
    copy.insert_or_assign(definition.id, std::move(value));
    return copy;
}

namespace {

// Tables and item values alike: both find by id.
template <typename Values> bool sameValues(const Values& a, const Values& b) {
    if (a.size() != b.size())
        return false;
    return std::all_of(a.begin(), a.end(), [&](const auto& entry) {
        auto other = b.find(entry.first);
        return other != b.end() && text::equal(entry.second, other->second);
    });
}

template <typename Values> std::optional<std::string> valueIn(const Values& values, const AttributeId& id) {
    auto found = values.find(id);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

} // namespace

bool isEqual(const ValueTable& a, const ValueTable& b) {
    return sameValues(a, b);
}

std::optional<std::string> value(const ValueTable& table, const AttributeId& id) {
    return valueIn(table, id);
}

ValueTable combine(const ValueTable& parent, const ValueTable& child) {
    ValueTable combined = parent;
    for (const auto& [id, text] : child)
        combined.insert_or_assign(id, text);
    return combined;
}

// --- the values of one registered element ---

namespace {

// Of each interned id, the first eight bytes of its canonical form, zero-padded, read as a
// big-endian number: ids whose keys differ are in the order of their keys, so placing a value
// mostly takes no comparison of texts. Numbered and kept in blocks as the ids are.
std::atomic<const std::uint64_t*> orderKeyBlocks[32]{};

std::uint64_t orderKeyOf(std::string_view canonical) noexcept {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, canonical.data(), std::min<std::size_t>(sizeof bytes, canonical.size()));
    std::uint64_t key = 0;
    for (const unsigned char byte : bytes)
        key = key << 8 | byte;
    return key;
}

[[gnu::always_inline]] inline std::uint64_t orderKey(std::uint32_t number) noexcept {
    const auto block = static_cast<unsigned>(std::bit_width(number) - 1) & 31u;
    return orderKeyBlocks[block].load(std::memory_order_acquire)[number - (std::uint32_t{1} << block)];
}

} // namespace

// The entry of this thread for the id's bytes, moved to the slot of its address; else none.
InternedAttributeIds::Recent* InternedAttributeIds::recentElsewhere(std::string_view id) noexcept {
    Recent& slot = recentSlot(id);
    if (slot.at == id.data() && slot.holds(id))
        return &slot;
    for (Recent& other : recent_)
        if (other.holds(id)) {
            if (&other != &slot) {
                slot = other;
                slot.at = id.data();
            }
            return &slot;
        }
    return nullptr;
}

bool InternedAttributeIds::Recent::holds(std::string_view id) const noexcept {
    if (number == none || size != id.size())
        return false;
    if (size <= kept)
        return text::sameBytes(std::string_view(bytes, size), id);
    return text::sameBytes(InternedAttributeIds::id(number).id, id);
}

void InternedAttributeIds::Recent::remember(std::string_view id, std::uint32_t numbered) noexcept {
    at = id.data();
    size = id.size();
    std::memcpy(bytes, id.data(), std::min(kept, id.size()));
    number = numbered;
    definitionAt = usedAt = nowhere;
}

namespace {

using RecentId = InternedAttributeIds::Recent;

// The entry for the id, numbering it first when no entry has its bytes.
[[gnu::noinline]] RecentId& numberedNow(const AttributeId& id) {
    const std::uint32_t number = InternedAttributeIds::numberOf(id);
    RecentId& slot = InternedAttributeIds::recentSlot(id.id);
    slot.remember(id.id, number);
    return slot;
}

RecentId& recentNumbered(const AttributeId& id) {
    if (RecentId* recent = InternedAttributeIds::recent(id.id))
        return *recent;
    return numberedNow(id);
}

} // namespace

constinit thread_local InternedAttributeIds::Recent InternedAttributeIds::recent_[InternedAttributeIds::recentCount];

std::uint32_t InternedAttributeIds::numberElsewhere(const AttributeId& id) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::uint32_t> numbers;
    std::scoped_lock locked(lock);
    auto [at, added] = numbers.try_emplace(id.id, none);
    if (added) {
        try {
            const auto number = static_cast<std::uint32_t>(numbers.size());
            const auto block = static_cast<unsigned>(std::bit_width(number) - 1) & 31u;
            const std::uint32_t first = std::uint32_t{1} << block;
            Interned made{id, text::nfc(id.id)};
            auto* slots = const_cast<Interned*>(blocks_[block]);
            auto* keys = const_cast<std::uint64_t*>(orderKeyBlocks[block].load(std::memory_order_relaxed));
            if (number == first) {
                // Never freed: the ids live as long as the process, which readers rely on.
                keys = static_cast<std::uint64_t*>(::operator new(sizeof(std::uint64_t) * first));
                orderKeyBlocks[block].store(keys, std::memory_order_release);
                slots = static_cast<Interned*>(::operator new(sizeof(Interned) * first));
                blocks_[block] = slots;
            }
            keys[number - first] = orderKeyOf(made.canonical);
            new (slots + (number - first)) Interned(std::move(made));
            at->second = number;
        } catch (...) {
            numbers.erase(at);
            throw;
        }
    }
    recentSlot(id.id).remember(id.id, at->second);
    return at->second;
}

ItemValues::ItemValues(const ValueTable& table) {
    try {
        for (const auto& [id, text] : table)
            emplace(id, text);
    } catch (...) {
        clear(); // no destructor runs for a constructor that fails
        throw;
    }
}

ItemValues::ItemValues(const ItemValues& other) {
    const std::size_t n = other.size();
    if (n <= 2) {
        // Made one by one, so a failure leaves no value made.
        if (n >= 1)
            new (&texts_[0]) text::SmallText(other.texts_[0]);
        if (n == 2) {
            try {
                new (&texts_[1]) text::SmallText(other.texts_[1]);
            } catch (...) {
                texts_[0].~SmallText();
                throw;
            }
        }
        numbers_[0] = other.numbers_[0];
        numbers_[1] = other.numbers_[1];
        return;
    }
    const Heap heap = allocate(n);
    std::size_t made = 0;
    try {
        for (; made < n; ++made)
            new (heap.texts + made) text::SmallText(other.heap_.texts[made]);
    } catch (...) {
        release(heap, made);
        throw;
    }
    std::copy_n(other.heap_.numbers, n, heap.numbers);
    new (&heap_) Heap(heap);
    numbers_[0] = many;
    numbers_[1] = static_cast<std::uint32_t>(n);
}

ItemValues::ItemValues(ItemValues&& other) noexcept {
    numbers_[0] = other.numbers_[0];
    numbers_[1] = other.numbers_[1];
    if (other.numbers_[0] == many) {
        new (&heap_) Heap(other.heap_);
        other.numbers_[0] = other.numbers_[1] = InternedAttributeIds::none;
    } else {
        const std::size_t n = other.size();
        for (std::size_t k = 0; k < n; ++k)
            new (&texts_[k]) text::SmallText(std::move(other.texts_[k]));
        other.clear();
    }
}

ItemValues& ItemValues::operator=(const ItemValues& other) {
    if (this != &other)
        *this = ItemValues(other);
    return *this;
}

ItemValues& ItemValues::operator=(ItemValues&& other) noexcept {
    if (this != &other) {
        clear();
        new (this) ItemValues(std::move(other));
    }
    return *this;
}

ItemValues::Heap ItemValues::allocate(std::size_t capacity) {
    static_assert(alignof(text::SmallText) >= alignof(std::uint32_t));
    auto* texts = static_cast<text::SmallText*>(
        ::operator new(capacity * (sizeof(text::SmallText) + sizeof(std::uint32_t))));
    return Heap{texts, reinterpret_cast<std::uint32_t*>(texts + capacity), capacity};
}

void ItemValues::release(const Heap& heap, std::size_t made) noexcept {
    std::destroy_n(heap.texts, made);
    ::operator delete(heap.texts);
}

void ItemValues::clear() noexcept {
    if (numbers_[0] == many) {
        release(heap_, numbers_[1]);
    } else {
        std::destroy_n(texts_, size());
    }
    numbers_[0] = numbers_[1] = InternedAttributeIds::none;
}

ValueTable ItemValues::table() const {
    ValueTable table;
    for (const auto& [id, text] : *this)
        table.emplace_hint(table.end(), id, text);
    return table;
}

bool operator==(const ItemValues& a, const ItemValues& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && x.second == y.second;
           });
}

bool operator==(const ItemValues& a, const ValueTable& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && x.second == y.second;
           });
}

ItemValues::const_iterator ItemValues::findByBytes(const AttributeId& id) const {
    const bool inHeap = numbers_[0] == many;
    const std::uint32_t* numbers = inHeap ? heap_.numbers : numbers_;
    const text::SmallText* texts = inHeap ? heap_.texts : texts_;
    const std::size_t count = inHeap ? numbers_[1] : 2;
    for (std::size_t k = 0; k < count && numbers[k] != InternedAttributeIds::none; ++k) {
        const std::string_view key = InternedAttributeIds::id(numbers[k]).id;
        if (text::sameBytes(key, id.id)) {
            InternedAttributeIds::recentSlot(id.id).remember(id.id, numbers[k]);
            return const_iterator(numbers + k, texts + k);
        }
    }
    return findCanonical(id);
}

namespace {

// Where a key goes among `count` ordered ones, and whether an equal one is there, given the
// three-way comparison of the key at a place with it. One comparison per step; an element holds a
// few values, so short arrays are walked.
template <typename Compare> std::pair<std::size_t, bool> orderedPlace(std::size_t count, Compare compareAt) {
    constexpr std::size_t walked = 8;
    std::size_t first = 0;
    std::size_t left = count;
    while (left > walked) {
        const std::size_t half = left / 2;
        const int c = compareAt(first + half);
        if (c == 0)
            return {first + half, true};
        if (c < 0) {
            first += half + 1;
            left -= half + 1;
        } else {
            left = half;
        }
    }
    for (const std::size_t last = first + left; first != last; ++first)
        if (const int c = compareAt(first); c >= 0)
            return {first, c == 0};
    return {first, false};
}

} // namespace

ItemValues::const_iterator ItemValues::findCanonical(const AttributeId& id) const {
    // Ordered as the map orders its keys: canonically equal ids are one key.
    const const_iterator entries = begin();
    const auto [at, found] = orderedPlace(size(), [&](std::size_t k) {
        return text::compare(InternedAttributeIds::id((entries + static_cast<std::ptrdiff_t>(k)).number()).id, id.id);
    });
    return found ? entries + static_cast<std::ptrdiff_t>(at) : end();
}

namespace {

// The place of a number among `count` ordered ones, none of them the number.
[[gnu::noinline]] std::pair<std::size_t, bool> placeByOrder(const std::uint32_t* numbers, std::size_t count,
                                                            std::uint32_t number) {
    const std::uint64_t key = orderKey(number);
    return orderedPlace(count, [&](std::size_t k) {
        if (const std::uint64_t other = orderKey(numbers[k]); other != key)
            return other < key ? -1 : 1;
        return InternedAttributeIds::canonical(numbers[k]).compare(InternedAttributeIds::canonical(number));
    });
}

} // namespace

// Inline in the edits below: the common cases take a few instructions.
[[gnu::always_inline]] inline std::pair<std::size_t, bool> ItemValues::locate(std::uint32_t number) const {
    // The same number is the same bytes: values are mostly set under the ids they were stored
    // with. Else the interned canonical forms give the place, by their order keys first.
    const std::uint32_t* numbers = numbers_[0] == many ? heap_.numbers : numbers_;
    const std::size_t count = size();
    for (std::size_t k = 0; k < count; ++k)
        if (numbers[k] == number)
            return {k, true};
    if (count == 1) // the common second value: one order key decides, mostly
        if (const std::uint64_t other = orderKey(numbers[0]), key = orderKey(number); other != key)
            return {static_cast<std::size_t>(other < key), false};
    return placeByOrder(numbers, count, number);
}

std::pair<ItemValues::iterator, bool> ItemValues::insertAt(std::uint32_t number, std::string_view value, bool assign) {
    // Everything that may fail comes first: the id's number (the caller's), then the copy of the
    // text, made before anything moves (`value` may be another entry's text).
    const auto [position, found] = locate(number);
    if (found) {
        auto at = begin() + static_cast<std::ptrdiff_t>(position);
        if (assign)
            at->second = value; // a failing copy leaves the text as it was
        return {at, false};
    }
    if (const std::size_t n = size(); n < 2 && position == n) {
        // Into the free inline place: nothing moves, and a failing copy changes nothing.
        new (&texts_[n]) text::SmallText(value);
        numbers_[n] = number;
        return {begin() + static_cast<std::ptrdiff_t>(n), true};
    }
    return insertNew(position, number, text::SmallText(value));
}

std::pair<ItemValues::iterator, bool> ItemValues::insertNew(std::size_t position, std::uint32_t number,
                                                            text::SmallText&& value) {
    const std::size_t n = size();
    if (n < 2) {
        if (position < n) { // before the one entry
            new (&texts_[1]) text::SmallText(std::move(texts_[0]));
            texts_[0] = std::move(value);
            numbers_[1] = numbers_[0];
        } else {
            new (&texts_[n]) text::SmallText(std::move(value));
        }
        numbers_[position] = number;
        return {begin() + static_cast<std::ptrdiff_t>(position), true};
    }
    const bool inHeap = numbers_[0] == many;
    if (!inHeap || n == heap_.capacity) {
        // Into a new array, twice as large as the one left (four for the two inline values).
        const Heap grown = allocate(inHeap ? 2 * n : 4);
        text::SmallText* from = inHeap ? heap_.texts : texts_;
        const std::uint32_t* fromNumbers = inHeap ? heap_.numbers : numbers_;
        for (std::size_t k = 0, to = 0; k < n; ++k, ++to) {
            if (k == position)
                ++to;
            new (grown.texts + to) text::SmallText(std::move(from[k]));
            grown.numbers[to] = fromNumbers[k];
        }
        new (grown.texts + position) text::SmallText(std::move(value));
        grown.numbers[position] = number;
        if (inHeap)
            release(heap_, n);
        else
            std::destroy_n(texts_, n);
        new (&heap_) Heap(grown);
        numbers_[0] = many;
    } else {
        // Shifted one place up in the array.
        text::SmallText* texts = heap_.texts;
        if (position == n) {
            new (texts + n) text::SmallText(std::move(value));
        } else {
            new (texts + n) text::SmallText(std::move(texts[n - 1]));
            std::move_backward(texts + position, texts + n - 1, texts + n);
            texts[position] = std::move(value);
        }
        std::copy_backward(heap_.numbers + position, heap_.numbers + n, heap_.numbers + n + 1);
        heap_.numbers[position] = number;
    }
    numbers_[1] = static_cast<std::uint32_t>(n + 1);
    return {begin() + static_cast<std::ptrdiff_t>(position), true};
}

std::size_t ItemValues::erase(const AttributeId& id) {
    const const_iterator at = find(id);
    if (at == end())
        return 0;
    const auto position = static_cast<std::size_t>(at - begin());
    const std::size_t n = size();
    if (numbers_[0] != many) {
        if (position == 0 && n == 2) {
            texts_[0] = std::move(texts_[1]);
            numbers_[0] = numbers_[1];
        }
        texts_[n - 1].~SmallText();
        numbers_[n - 1] = InternedAttributeIds::none;
        return 1;
    }
    const Heap heap = heap_;
    if (n == 3) {
        // Back to the two inline values.
        std::uint32_t kept[2];
        heap_.~Heap();
        for (std::size_t k = 0, to = 0; k < n; ++k) {
            if (k == position)
                continue;
            new (&texts_[to]) text::SmallText(std::move(heap.texts[k]));
            kept[to++] = heap.numbers[k];
        }
        release(heap, n);
        numbers_[0] = kept[0];
        numbers_[1] = kept[1];
        return 1;
    }
    std::move(heap.texts + position + 1, heap.texts + n, heap.texts + position);
    heap.texts[n - 1].~SmallText();
    std::copy(heap.numbers + position + 1, heap.numbers + n, heap.numbers + position);
    numbers_[1] = static_cast<std::uint32_t>(n - 1);
    return 1;
}

bool isEqual(const ItemValues& a, const ItemValues& b) {
    return sameValues(a, b);
}

std::optional<std::string> value(const ItemValues& values, const AttributeId& id) {
    return valueIn(values, id);
}

// --- definition tables ---

DefinitionTable add(const DefinitionTable& table, const AttributeDefinition& definition) {
    DefinitionTable copy = table;
    copy.insert_or_assign(definition.id, definition);
    return copy;
}

DefinitionTable combine(const DefinitionTable& parent, const DefinitionTable& child) {
    DefinitionTable combined = parent;
    for (const auto& [id, definition] : child)
        combined.insert_or_assign(id, definition);
    return combined;
}

// --- the store ---

namespace {

// The entry of a small ordered table (definitions, used ids) whose key has the same bytes as
// `id`, else the end. Values are set under the ids of the definitions themselves, so a few byte
// comparisons mostly answer where a tree walk orders canonical forms at each step; a larger
// table answers by its own lookup. Sets `place` to where it finds the entry (steps from the
// first entry, or negative from the end).
template <typename Ordered>
[[gnu::noinline]] typename Ordered::const_iterator walkBytes(const Ordered& table, const AttributeId& id,
                                                             std::int8_t& place) {
    constexpr std::size_t scanned = 8;
    const std::size_t size = table.size();
    if (size > scanned)
        return table.end();
    std::size_t k = 0;
    for (auto at = table.begin(); at != table.end(); ++at, ++k)
        if (text::sameBytes(detail::keyAt<Ordered>(at).id, id.id)) {
            place = static_cast<std::int8_t>(k < size - k ? static_cast<std::ptrdiff_t>(k)
                                                           : -static_cast<std::ptrdiff_t>(size - k));
            return at;
        }
    return table.end();
}

// The same, looking first at the entry where this thread last found the id in such a table, in
// a table of any size: mostly the first or the last entry, found without a walk.
template <typename Ordered>
[[gnu::always_inline]] inline typename Ordered::const_iterator sameBytesEntry(const Ordered& table, const AttributeId& id,
                                                                              std::int8_t& place) {
    if (place == 0 || place == -1) {
        if (const auto at = detail::entryAtAnEnd(table, place, id.id); at != table.end())
            return at;
    } else if (place != RecentId::nowhere) {
        const std::size_t steps = place >= 0 ? static_cast<std::size_t>(place) : static_cast<std::size_t>(-place) - 1;
        if (steps < table.size()) {
            const auto at = place >= 0 ? std::next(table.begin(), place) : std::prev(table.end(), -place);
            if (text::sameBytes(detail::keyAt<Ordered>(at).id, id.id))
                return at;
        }
    }
    return walkBytes(table, id, place);
}

// The place this thread remembers for the id in one kind of table, or a scratch one.
[[gnu::always_inline]] inline std::int8_t& rememberedPlace(std::string_view id, std::int8_t RecentId::*table,
                                                           std::int8_t& scratch) noexcept {
    RecentId* recent = InternedAttributeIds::recent(id);
    return recent ? recent->*table : scratch;
}

} // namespace

bool AttributeStore::hasDefinitionByWalk(const AttributeId& id) const {
    std::int8_t scratch = RecentId::nowhere;
    std::int8_t& place = rememberedPlace(id.id, &RecentId::definitionAt, scratch);
    return sameBytesEntry(definitions, id, place) != definitions.end() || definitions.contains(id);
}

void AttributeStore::markUsedByWalk(const AttributeId& id) {
    std::int8_t scratch = RecentId::nowhere;
    if (sameBytesEntry(used, id, rememberedPlace(id.id, &RecentId::usedAt, scratch)) == used.end())
        used.insert(id);
}

// Each edit is written once, in place on an rvalue; the lvalue form edits a copy. Every in-place
// edit checks everything before it changes anything.

AttributeStore AttributeStore::createItem(std::string_view id) const& {
    return AttributeStore(*this).createItem(id);
}

AttributeStore AttributeStore::createItem(std::string_view id) && {
    // One lookup: graphs are built by long runs of these.
    if (!items.try_emplace(std::string(id)).second)
        throw ZError::idCollision(std::string(id));
    return std::move(*this);
}

AttributeStore AttributeStore::deleteItem(std::string_view id) const& {
    return AttributeStore(*this).deleteItem(id);
}

AttributeStore AttributeStore::deleteItem(std::string_view id) && {
    items.erase(std::string(id));
    return std::move(*this);
}

AttributeStore AttributeStore::define(const AttributeDefinition& definition) const& {
    return AttributeStore(*this).define(definition);
}

AttributeStore AttributeStore::define(const AttributeDefinition& definition) && {
    if (auto found = definitions.find(definition.id); found != definitions.end()) {
        if (found->second == definition)
            return std::move(*this);
        throw ZError::definitionAlreadyExists(definition.id);
    }
    definitions.emplace(definition.id, definition);
    return std::move(*this);
}

AttributeStore AttributeStore::define(const DefinitionTable& table) const& {
    return AttributeStore(*this).define(table);
}

AttributeStore AttributeStore::define(const DefinitionTable& table) && {
    // Each definition under its own id: the table's keys play no part.
    for (const auto& entry : table)
        definitions.try_emplace(entry.second.id, entry.second);
    return std::move(*this);
}

AttributeStore AttributeStore::setAttribute(std::string_view target, const Attribute& attribute) const& {
    return AttributeStore(*this).setAttribute(target, attribute);
}

AttributeStore AttributeStore::setAttribute(std::string_view target, const Attribute& attribute) && {
    setAttributeInPlace(target, attribute);
    return std::move(*this);
}

constinit thread_local RecentPlace AttributeStore::recentItem_;

void AttributeStore::setAttributeInPlace(std::string_view target, const Attribute& attribute) {
    if (!hasDefinition(attribute.id()))
        throw ZError::attributeNotFound(attribute.id());
    auto item = recentItem_.find(items, target, textBytes, [&] { return items.find(target); });
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    item->second.insert_or_assign(attribute.id(), attribute.stringValue());
    markUsed(attribute.id());
}

void AttributeStore::defineAndSetInPlace(std::string_view target, const Attribute& attribute) {
    auto item = recentItem_.find(items, target, textBytes, [&] { return items.find(target); });
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    // A registered definition is mostly found by its bytes; else one walk finds it or the place
    // of the new one.
    const AttributeId& id = attribute.id();
    // The id's number comes first, so a failure to give one changes nothing; what this thread
    // remembers of the id then points at its definition and its used entry.
    RecentId& recent = recentNumbered(id);
    const std::uint32_t number = recent.number;
    if (sameBytesEntry(definitions, id, recent.definitionAt) == definitions.end())
        if (auto at = definitions.lower_bound(id); at == definitions.end() || id < at->first)
            definitions.emplace_hint(at, id, attribute.definition());
    item->second.insert_or_assign(number, attribute.stringValue());
    if (sameBytesEntry(used, id, recent.usedAt) == used.end())
        used.insert(id);
}

AttributeStore AttributeStore::deleteAttribute(std::string_view target, const AttributeId& attribute) const& {
    return AttributeStore(*this).deleteAttribute(target, attribute);
}

AttributeStore AttributeStore::deleteAttribute(std::string_view target, const AttributeId& attribute) && {
    if (auto item = items.find(target); item != items.end())
        item->second.erase(attribute);
    return std::move(*this);
}

std::optional<std::string> AttributeStore::getAttribute(std::string_view target,
                                                        const AttributeId& attribute) const {
    // By the hash table alone: lookups through groups and types, between the reads of a walk over
    // elements, would move the walk's place in the table.
    auto item = items.find(target);
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    return value(item->second, attribute);
}

const ItemValues& AttributeStore::itemValuesByProbe(std::string_view target, KeyHash targetHash) const {
    auto item = recentItem_.find(items, target, textBytes, [&] { return items.find(target, targetHash); });
    if (item == items.end())
        throw ZError::unknownItem(std::string(target));
    return item->second;
}

ValueTable AttributeStore::getAllAttributes(std::string_view target, AttributeTarget for_) const {
    ValueTable result;
    auto item = items.find(target);
    if (item == items.end())
        return result;
    for (const auto& [id, text] : item->second) {
        auto definition = definitions.find(id);
        if (definition != definitions.end() && definition->second.target == for_)
            result.emplace(id, text);
    }
    return result;
}

ValueTable AttributeStore::getDefinitions(AttributeTarget target, bool includeNonUsed) const {
    ValueTable result;
    for (const auto& [id, definition] : definitions)
        if (definition.target == target && (includeNonUsed || used.contains(id)))
            result.emplace(id, definition.defaultValue);
    return result;
}

std::optional<AttributeDefinition> AttributeStore::find(const AttributeId& attributeId) const {
    auto found = definitions.find(attributeId);
    if (found == definitions.end())
        return std::nullopt;
    return found->second;
}

AttributeStore::Counts AttributeStore::counts() const {
    Counts c;
    c.definitions = static_cast<std::int64_t>(definitions.size());
    c.items = static_cast<std::int64_t>(items.size());
    c.used = static_cast<std::int64_t>(used.size());
    for (const auto& entry : items)
        c.entries += static_cast<std::int64_t>(entry.second.size());
    return c;
}

std::vector<std::string> AttributeStore::sort(std::vector<std::string> nodes, const Attribute& by) const {
    auto found = definitions.find(by.id());
    if (found == definitions.end())
        throw ZError::attributeNotFound(by.id());
    const AttributeDefinition& definition = found->second;

    // Every element's sort value first, so an unknown element fails before any comparison.
    struct Keyed {
        std::string id;
        std::string value;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(nodes.size());
    for (std::string& id : nodes) {
        auto item = items.find(id);
        if (item == items.end())
            throw ZError::unknownItem(id);
        auto explicitValue = item->second.find(definition.id);
        std::string sortValue =
            explicitValue != item->second.end() ? explicitValue->second : definition.defaultValue;
        keyed.push_back(Keyed{std::move(id), std::move(sortValue)});
    }
    // A comparison that throws leaves only this local copy half sorted.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const Keyed& a, const Keyed& b) { return definition.isLessThan(a.value, b.value); });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (Keyed& k : keyed)
        sorted.push_back(std::move(k.id));
    return sorted;
}

bool operator==(const AttributeStore& a, const AttributeStore& b) {
    if (a.definitions != b.definitions || a.used != b.used || a.items.size() != b.items.size())
        return false;
    return std::all_of(a.items.begin(), a.items.end(), [&](const auto& x) {
        auto y = b.items.find(x.first);
        return y != b.items.end() && isEqual(x.second, y->second);
    });
}

} // namespace zgraph
