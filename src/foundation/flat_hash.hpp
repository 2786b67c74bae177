#pragma once
// Hash maps and sets for the graph's indexes: the entries sit in insertion order in chunks of
// positions and an open-addressing table of 32-bit slots finds them. A slot holds the entry's
// position in its low bits, as many as the table has slots, and the hash's bits above those in
// the rest, so a lookup reads one slot and, on a match of those bits, one entry; an insert
// allocates only when a chunk or the slot array grows, and moving a container moves two arrays.
// Entries never move as a table grows: a large index neither copies its entries at each doubling
// nor holds two arrays of them at once. A slot does not keep the bits of its home, so growing the
// slots and closing the gap an erasure leaves hash the keys they move again.
//
// A caller that knows a key is new may append its entry unplaced: the next lookup places the run
// of such entries at once, fetching their slots ahead, where placing each as it came would wait
// on a slot's memory per entry in a table larger than the cache.
//
// Erasing moves the last entry into the hole, so the order of iteration is the insertion order
// changed by erasures: deterministic, but not sorted. Inserting or erasing invalidates iterators,
// pointers and references into the container.
#include "foundation/hash.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace zgraph {

/// Where a key was last found in a table, for lookups that mostly walk a table in the order it
/// was filled (a graph's nodes, then its edges; an element's values one after another): such a
/// lookup compares the entry at that place and the two after it with its key first, by their
/// bytes, and a hit reads the entries in order rather than a slot anywhere in the table. Only an
/// entry of the key's very bytes is taken and keys are unique, so any remembered place gives the
/// answer the table's own search gives. Tables are told apart by address: a place in a table that
/// is gone costs a compare, nothing more. Kept per thread by its users.
struct RecentPlace {
    const void* table = nullptr;
    std::size_t position = 0;

    /// The entry of `key` when it is the one at the place in `table` or one of the two after it,
    /// else the end; `bytesOf` gives the bytes of the key and of an entry's key.
    template <typename Table, typename Key, typename BytesOf>
    [[gnu::always_inline]] auto next(Table& table, const Key& key, BytesOf&& bytesOf) -> decltype(table.begin()) {
        if (this->table == &table)
            for (std::size_t step = 0; step <= 2; ++step)
                if (const std::size_t at = position + step; at < table.size())
                    if (auto entry = table.begin() + static_cast<std::ptrdiff_t>(at);
                        text::sameBytes(bytesOf(entry->first), bytesOf(key))) {
                        position = at;
                        return entry;
                    }
        return table.end();
    }
    /// `next`, else what `search()` finds, remembered when it is an entry.
    template <typename Table, typename Key, typename BytesOf, typename Search>
    [[gnu::always_inline]] auto find(Table& table, const Key& key, BytesOf&& bytesOf, Search&& search)
        -> decltype(table.begin()) {
        if (auto at = next(table, key, bytesOf); at != table.end())
            return at;
        auto at = search();
        if (at != table.end()) {
            this->table = &table;
            position = static_cast<std::size_t>(at - table.begin());
        }
        return at;
    }
};

namespace detail {

/// A sequence of entries by position, kept in chunks of `chunkSize`: the first chunk grows as a
/// vector does, so that a small table stays small; later chunks are allocated whole and never
/// move. Only the last entry is ever removed. Chunks are large (32,768 entries by default, about
/// a megabyte for the entries of the big tables): with small ones a big table's entries lie
/// scattered among other allocations, and lookups into it were measured slower, and graphs built
/// one after another in a process were measured to fault their memory in afresh each time.
template <typename Entry, std::size_t chunkBits = 15> class ChunkedEntries {

public:
    static constexpr std::size_t chunkSize = std::size_t{1} << chunkBits;

    template <bool Const> class Iterator {
        using Owner = std::conditional_t<Const, const ChunkedEntries, ChunkedEntries>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const Entry*, Entry*>;
        using reference = std::conditional_t<Const, const Entry&, Entry&>;

        Iterator() = default;
        Iterator(Owner* owner, std::size_t position) : owner_(owner), position_(position) {}
        // An iterator converts to its const form.
        operator Iterator<true>() const requires(!Const) { return Iterator<true>(owner_, position_); }

        reference operator*() const { return (*owner_)[position_]; }
        pointer operator->() const { return &(*owner_)[position_]; }
        reference operator[](difference_type n) const { return *(*this + n); }

        Iterator& operator++() { ++position_; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++position_; return old; }
        Iterator& operator--() { --position_; return *this; }
        Iterator operator--(int) { Iterator old = *this; --position_; return old; }
        Iterator& operator+=(difference_type n) { position_ = static_cast<std::size_t>(static_cast<difference_type>(position_) + n); return *this; }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return static_cast<difference_type>(a.position_) - static_cast<difference_type>(b.position_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.position_ == b.position_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.position_ <=> b.position_; }

    private:
        Owner* owner_ = nullptr;
        std::size_t position_ = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    ChunkedEntries() = default;
    ChunkedEntries(const ChunkedEntries& other) : chunks_(other.chunks_), size_(other.size_) { locateChunks(); }
    ChunkedEntries(ChunkedEntries&&) noexcept = default;
    ChunkedEntries& operator=(const ChunkedEntries& other) {
        if (this != &other) {
            chunks_ = other.chunks_;
            size_ = other.size_;
            locateChunks();
        }
        return *this;
    }
    ChunkedEntries& operator=(ChunkedEntries&&) noexcept = default;

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    iterator begin() noexcept { return iterator(this, 0); }
    iterator end() noexcept { return iterator(this, size_); }
    [[nodiscard]] const_iterator begin() const noexcept { return const_iterator(this, 0); }
    [[nodiscard]] const_iterator end() const noexcept { return const_iterator(this, size_); }

    Entry& operator[](std::size_t i) noexcept { return starts_[i >> chunkBits][i & (chunkSize - 1)]; }
    const Entry& operator[](std::size_t i) const noexcept { return starts_[i >> chunkBits][i & (chunkSize - 1)]; }

    /// Room for `n` entries in the first chunk; later chunks are whole anyway.
    void reserve(std::size_t n) {
        if (chunks_.empty()) {
            chunks_.emplace_back();
            starts_.push_back(nullptr);
        }
        chunks_.front().reserve(std::min(n, chunkSize));
        starts_.front() = chunks_.front().data();
    }
    void clear() noexcept {
        chunks_.clear();
        starts_.clear();
        size_ = 0;
    }
    void push_back(Entry entry) {
        emplaceMade([&]() -> Entry&& { return std::move(entry); });
    }
    /// Appends the entry `make()` returns, made in its place: a key text is not moved once more
    /// on its way in.
    template <typename Make> void emplaceMade(Make&& make) {
        // Most appends go into room the last chunk has already: no chunk is made and none moves.
        if (!chunks_.empty()) {
            std::vector<Entry>& last = chunks_.back();
            if (last.size() != last.capacity() && last.size() != chunkSize) {
                last.emplace_back(Made<Make>{make});
                ++size_;
                return;
            }
        }
        emplaceGrowing(make);
    }
    void pop_back() {
        chunks_.back().pop_back();
        --size_;
        if (chunks_.back().empty() && chunks_.size() > 1) {
            chunks_.pop_back();
            starts_.pop_back();
        }
    }

private:
    // Converts to the entry `make()` gives, so that `emplace_back` initializes the new element
    // from that call directly.
    template <typename Make> struct Made {
        Make& make;
        operator Entry() const { return make(); }
    };

    // `emplaceMade` where a chunk is made or the first one grows.
    template <typename Make> [[gnu::noinline]] void emplaceGrowing(Make& make) {
        const bool newChunk = chunks_.empty() || chunks_.back().size() == chunkSize;
        if (newChunk) {
            std::vector<Entry> chunk;
            if (!chunks_.empty())
                chunk.reserve(chunkSize);
            starts_.reserve(chunks_.size() + 1);
            chunks_.push_back(std::move(chunk));
            starts_.push_back(nullptr);
        }
        try {
            chunks_.back().emplace_back(Made<Make>{make});
        } catch (...) {
            if (newChunk) { // no empty chunk stays behind a failed append
                chunks_.pop_back();
                starts_.pop_back();
            }
            throw;
        }
        starts_.back() = chunks_.back().data(); // the first chunk may have moved as it grew
        ++size_;
    }

    void locateChunks() {
        starts_.resize(chunks_.size());
        for (std::size_t c = 0; c < chunks_.size(); ++c)
            starts_[c] = chunks_[c].data();
    }

    std::vector<std::vector<Entry>> chunks_; // all but the last hold `chunkSize` entries
    // Where each chunk's entries start: a lookup reads one pointer from this short array (kept in
    // the cache by use) rather than a vector's header.
    std::vector<Entry*> starts_;
    std::size_t size_ = 0;
};

/// A table's slots, zero for an empty one. Made by calloc: zeroed as one block (or not written
/// at all when they come as fresh pages) rather than slot by slot.
class SlotArray {
public:
    SlotArray() = default;
    explicit SlotArray(std::size_t size) : data_(allocate(size, true)), size_(size) {}
    SlotArray(const SlotArray& other) : data_(allocate(other.size_, false)), size_(other.size_) {
        if (size_ != 0)
            std::memcpy(data_, other.data_, size_ * sizeof(Slot));
    }
    SlotArray(SlotArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    SlotArray& operator=(SlotArray other) noexcept {
        swap(other);
        return *this;
    }
    ~SlotArray() { std::free(data_); }
    void swap(SlotArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

    using Slot = std::uint32_t;

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    Slot& operator[](std::size_t i) noexcept { return data_[i]; }
    const Slot& operator[](std::size_t i) const noexcept { return data_[i]; }
    Slot* begin() noexcept { return data_; }
    Slot* end() noexcept { return data_ + size_; }
    [[nodiscard]] const Slot* begin() const noexcept { return data_; }
    [[nodiscard]] const Slot* end() const noexcept { return data_ + size_; }
    void clear() noexcept { SlotArray().swap(*this); }

private:
    static Slot* allocate(std::size_t size, bool zeroed) {
        if (size == 0)
            return nullptr;
        void* made = zeroed ? std::calloc(size, sizeof(Slot)) : std::malloc(size * sizeof(Slot));
        if (!made)
            throw std::bad_alloc();
        return static_cast<Slot*>(made);
    }

    Slot* data_ = nullptr;
    std::size_t size_ = 0;
};

/// How many of a table's entries have their slots; those past it were appended unplaced. A
/// lookup on a table shared between threads may place them from any of them, so the count is
/// read with acquire ordering and written with release, under `placingLock` where a lookup places.
class PlacedCount {
public:
    PlacedCount() = default;
    PlacedCount(const PlacedCount& other) noexcept : count_(other.get()) {}
    PlacedCount& operator=(const PlacedCount& other) noexcept {
        set(other.get());
        return *this;
    }

    [[nodiscard]] std::size_t get() const noexcept { return count_.load(std::memory_order_acquire); }
    void set(std::size_t count) noexcept { count_.store(count, std::memory_order_release); }

private:
    std::atomic<std::size_t> count_{0};
};

inline std::mutex& placingLock() {
    static std::mutex lock;
    return lock;
}

template <typename Entry, typename Key, typename KeyOf, typename Hash, typename Eq> class FlatHashTable {
public:
    using iterator = typename ChunkedEntries<Entry>::iterator;
    using const_iterator = typename ChunkedEntries<Entry>::const_iterator;

    FlatHashTable() = default;
    // A copy places the source's unplaced entries first: another thread's lookup may be placing them.
    FlatHashTable(const FlatHashTable& other)
        : entries_(settled(other).entries_), slots_(other.slots_), placed_(other.placed_) {}
    FlatHashTable(FlatHashTable&&) noexcept = default;
    FlatHashTable& operator=(const FlatHashTable& other) {
        if (this != &other)
            *this = FlatHashTable(other);
        return *this;
    }
    FlatHashTable& operator=(FlatHashTable&&) noexcept = default;

    [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }
    [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
    iterator begin() noexcept { return entries_.begin(); }
    iterator end() noexcept { return entries_.end(); }
    [[nodiscard]] const_iterator begin() const noexcept { return entries_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return entries_.end(); }

    // Lookups take the key type, or any type the hash and equality accept (transparent ones).
    template <typename Q = Key> iterator find(const Q& key) { return at(indexOf(key, hashOf(key))); }
    template <typename Q = Key> [[nodiscard]] const_iterator find(const Q& key) const { return at(indexOf(key, hashOf(key))); }
    template <typename Q = Key> [[nodiscard]] bool contains(const Q& key) const { return indexOf(key, hashOf(key)) != none; }
    template <typename Q = Key> [[nodiscard]] std::size_t count(const Q& key) const { return contains(key) ? 1 : 0; }
    // The same with the key's hash given.
    /// Whether a key of that hash satisfies `matches`, a test that the table's equality agrees with
    /// (a key of another type is looked up without making a key of this one).
    template <typename Matches> [[nodiscard]] bool containsWhere(KeyHash h, Matches&& matches) const {
        return slotWhere(folded(h), matches) != none;
    }
    template <typename Q = Key> iterator find(const Q& key, KeyHash h) { return at(indexOf(key, hashOf(key, h))); }
    template <typename Q = Key> [[nodiscard]] const_iterator find(const Q& key, KeyHash h) const {
        return at(indexOf(key, hashOf(key, h)));
    }
    /// Starts fetching the slot where a lookup of a key of that hash begins: a caller about to
    /// probe another table first lets both reads from memory overlap. Changes nothing.
    void prefetch(KeyHash h) const noexcept {
        if (!slots_.empty() && placed_.get() == entries_.size())
            __builtin_prefetch(&slots_[folded(h) & (slots_.size() - 1)]);
    }

    /// Looks up `keyAt(i)` for every i below `count`, in order, and calls `visit(i, found)` with
    /// the entry's iterator or end(). Answers as `find` would, key by key; the slots and entries of
    /// keys further on are fetched ahead, so that a long run of lookups into a table larger than
    /// the cache waits on many memory reads at once rather than on each in turn. `keyAt` is called
    /// up to three times per key and must answer the same each time.
    template <typename KeyAt, typename Visit> void findEach(std::size_t count, KeyAt&& keyAt, Visit&& visit) const {
        settle();
        constexpr std::size_t ahead = 64; // keys whose slot is fetched; half as many for entries
        std::uint32_t hashes[2 * ahead] = {};
        const std::size_t mask = slots_.empty() ? 0 : slots_.size() - 1;
        auto fetchSlot = [&](std::size_t i) {
            const std::uint32_t h = hashOf(keyAt(i));
            hashes[i % (2 * ahead)] = h;
            if (!slots_.empty())
                __builtin_prefetch(&slots_[h & mask]);
        };
        auto fetchEntry = [&](std::size_t i) {
            if (slots_.empty())
                return;
            const std::uint32_t h = hashes[i % (2 * ahead)];
            const Slot slot = slots_[h & mask];
            if (slot != 0 && hashMatches(slot, h))
                __builtin_prefetch(&entries_[indexIn(slot)]);
        };
        for (std::size_t i = 0; i < std::min(count, ahead); ++i)
            fetchSlot(i);
        for (std::size_t i = 0; i < std::min(count, ahead / 2); ++i)
            fetchEntry(i);
        for (std::size_t i = 0; i < count; ++i) {
            if (i + ahead < count)
                fetchSlot(i + ahead);
            if (i + ahead / 2 < count)
                fetchEntry(i + ahead / 2);
            visit(i, at(indexOf(keyAt(i), hashes[i % (2 * ahead)])));
        }
    }

    void reserve(std::size_t n) {
        settleOwn();
        entries_.reserve(n);
        if (n > capacityFor(slots_.size()))
            rehash(slotsFor(n));
    }
    void clear() noexcept {
        entries_.clear();
        slots_.clear();
        placed_.set(0);
    }

    /// The entry of the key, made by `make()` and appended when there is none.
    template <typename Make> std::pair<iterator, bool> findOrAppend(const Key& key, Make&& make) {
        return findOrAppend(key, KeyHash{Hash{}(key)}, std::forward<Make>(make));
    }
    template <typename Q, typename Make> std::pair<iterator, bool> findOrAppend(const Q& key, KeyHash given, Make&& make) {
        settleOwn();
        const std::uint32_t h = hashOf(key, given);
        // The probe for the key ends at the empty slot the new entry takes, unless the slots grow.
        std::size_t s = none;
        if (!slots_.empty()) {
            const auto [ended, found] = probe(h, [&](const Key& held) { return Eq{}(held, key); });
            if (found)
                return {at(indexIn(slots_[ended])), false};
            s = ended;
        }
        if (entries_.size() >= maxSize)
            throw std::length_error("hash table too large");
        if (entries_.size() + 1 > capacityFor(slots_.size()))
            return appendGrowing(h, make);
        entries_.emplaceMade(make);
        slots_[s] = slotValue(h, entries_.size() - 1);
        placed_.set(entries_.size());
        return {entries_.end() - 1, true};
    }

    /// Appends the entry `make()` gives, for a key the caller knows the table does not hold. Its
    /// slot waits for the next lookup, which places a run of such entries with their slots
    /// fetched ahead: a long run of appends to a table larger than the cache then does not wait
    /// on a slot's memory at each one. The slots grow here as `findOrAppend` grows them, so that
    /// placing never allocates.
    template <typename Make> iterator appendNew(Make&& make) {
        static_assert(std::is_nothrow_invocable_v<Hash, const Key&>, "a lookup places unplaced entries and must not fail");
        if (entries_.size() >= maxSize)
            throw std::length_error("hash table too large");
        if (entries_.size() + 1 > capacityFor(slots_.size()))
            rehash(slotsFor(entries_.size() + 1));
        entries_.emplaceMade(make);
        return entries_.end() - 1;
    }

    template <typename Q = Key> std::size_t erase(const Q& key) {
        settleOwn();
        const std::uint32_t h = hashOf(key);
        const std::size_t slot = slotOf(key, h);
        if (slot == none)
            return 0;
        eraseSlot(slot);
        return 1;
    }
    void erase(const_iterator position) {
        settleOwn();
        const Key& key = KeyOf{}(*position);
        eraseSlot(slotOf(key, hashOf(key)));
    }

    /// Erases `keyAt(i)` for every i below `count`, in order, and calls `erased(i)` for each that
    /// was held: the same entries, in the same order, as `erase` key after key (a key not held, or
    /// met again, erases nothing). Every key is read before anything changes, so keys may refer
    /// into the table. A batch taking a large share of the table finds its keys with fetches
    /// ahead, moves the entries as `erase` would and places the slots once, rather than repairing
    /// a probe run and finding a moved entry's slot per key.
    template <typename KeyAt, typename Erased> std::size_t eraseEach(std::size_t count, KeyAt&& keyAt, Erased&& erased) {
        settleOwn();
        const std::size_t size = entries_.size();
        if (count == 0 || size == 0)
            return 0;
        // Placing the slots again costs what the slot array holds, which erasures never shrink.
        if (count < slots_.size() / 8) {
            std::vector<Key> keys;
            keys.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                keys.emplace_back(keyAt(i));
            // Key after key, a window at a time: the window's slots, then its entries, are fetched
            // first, so that erasing from a table larger than the cache waits on the window's
            // memory reads at once rather than on each in turn.
            constexpr std::size_t window = 32;
            std::uint32_t hashes[window];
            const std::size_t mask = slots_.size() - 1;
            std::size_t done = 0;
            for (std::size_t start = 0; start < count; start += window) {
                const std::size_t stop = std::min(count, start + window);
                for (std::size_t i = start; i < stop; ++i) {
                    const std::uint32_t h = hashOf(keys[i]);
                    hashes[i - start] = h;
                    __builtin_prefetch(&slots_[h & mask]);
                }
                for (std::size_t i = start; i < stop; ++i) {
                    const std::uint32_t h = hashes[i - start];
                    const Slot slot = slots_[h & mask];
                    if (slot != 0 && hashMatches(slot, h))
                        __builtin_prefetch(&entries_[indexIn(slot)]);
                }
                for (std::size_t i = start; i < stop; ++i) {
                    if (const std::size_t slot = slotOf(keys[i], hashes[i - start]); slot != none) {
                        eraseSlot(slot);
                        erased(i);
                        ++done;
                    }
                }
            }
            return done;
        }
        // The original position of each key.
        std::vector<std::uint32_t> original(count, gonePlace);
        findEach(count, keyAt, [&](std::size_t i, const_iterator found) {
            if (found != end())
                original[i] = static_cast<std::uint32_t>(found - begin());
        });
        return erasePlaces(original, erased);
    }

    /// What `eraseEach` gives for the keys of the entries at positions `placeAt(i)`, each a place in
    /// the order of iteration as it stands before the call (`size()` or more: none), for a caller
    /// that has found the entries already: a large batch then looks nothing up again.
    template <typename PlaceAt, typename Erased> std::size_t eraseAt(std::size_t count, PlaceAt&& placeAt, Erased&& erased) {
        settleOwn();
        const std::size_t size = entries_.size();
        if (count == 0 || size == 0)
            return 0;
        if (count < slots_.size() / 8) {
            std::vector<std::size_t> listed; // the i that name an entry
            for (std::size_t i = 0; i < count; ++i)
                if (placeAt(i) < size)
                    listed.push_back(i);
            // The keys are read before anything changes.
            return eraseEach(
                listed.size(), [&](std::size_t j) -> const Key& { return KeyOf{}(entries_[placeAt(listed[j])]); },
                [&](std::size_t j) { erased(listed[j]); });
        }
        std::vector<std::uint32_t> original(count, gonePlace);
        for (std::size_t i = 0; i < count; ++i)
            if (const std::size_t place = placeAt(i); place < size)
                original[i] = static_cast<std::uint32_t>(place);
        return erasePlaces(original, erased);
    }

    /// Same entries, whatever their order; `same` compares two entries of equal keys.
    template <typename Same> [[nodiscard]] bool sameEntries(const FlatHashTable& other, Same same) const {
        if (size() != other.size())
            return false;
        return std::all_of(begin(), end(), [&](const Entry& entry) {
            auto found = other.find(KeyOf{}(entry));
            return found != other.end() && same(entry, *found);
        });
    }

private:
    static constexpr auto gonePlace = static_cast<std::uint32_t>(-1);

    // `findOrAppend` of a new key when the slots are full: out of line, so that the common path
    // keeps few registers.
    template <typename Make> [[gnu::noinline]] std::pair<iterator, bool> appendGrowing(std::uint32_t h, Make& make) {
        rehash(slotsFor(entries_.size() + 1));
        entries_.emplaceMade(make);
        place(h, entries_.size() - 1);
        placed_.set(entries_.size());
        return {entries_.end() - 1, true};
    }

    // The large batch of `eraseEach` by the entries' original places (`gonePlace`: none): where each
    // original entry stands is followed as the entries move.
    template <typename Erased> std::size_t erasePlaces(const std::vector<std::uint32_t>& original, Erased& erased) {
        constexpr auto gone = gonePlace;
        const std::size_t size = entries_.size();
        const std::size_t count = original.size();
        std::vector<std::uint32_t> position(size), holder(size);
        for (std::size_t k = 0; k < size; ++k)
            position[k] = holder[k] = static_cast<std::uint32_t>(k);
        std::size_t left = size;
        constexpr std::size_t ahead = 16; // the hole of the key this far on is fetched, as it stands
        for (std::size_t i = 0; i < count; ++i) {
            if (i + ahead < count && original[i + ahead] != gone && position[original[i + ahead]] != gone)
                __builtin_prefetch(&entries_[position[original[i + ahead]]]);
            const std::uint32_t o = original[i];
            if (o == gone || position[o] == gone)
                continue;
            const std::uint32_t at = position[o];
            const auto last = static_cast<std::uint32_t>(--left);
            if (at != last) {
                entries_[at] = std::move(entries_[last]);
                holder[at] = holder[last];
                position[holder[at]] = at;
            }
            position[o] = gone;
            erased(i);
        }
        if (left == size)
            return 0;
        while (entries_.size() > left)
            entries_.pop_back();
        // The slots again, from the remaining entries' keys.
        std::fill(slots_.begin(), slots_.end(), 0);
        placeAll();
        return size - left;
    }

    using Slot = SlotArray::Slot;
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    // A slot holds position + 1, so that 0 is empty, and fewer entries than slots are held.
    static constexpr std::size_t maxSize = std::size_t{1} << 31;
    static constexpr std::size_t minSlots = 8;

    template <typename Q> [[nodiscard]] static std::uint32_t hashOf(const Q& key) { return hashOf(key, KeyHash{Hash{}(key)}); }
    template <typename Q> [[nodiscard]] static std::uint32_t hashOf([[maybe_unused]] const Q& key, KeyHash given) {
        assert(given.value == Hash{}(key));
        return folded(given);
    }
    [[nodiscard]] static std::uint32_t folded(KeyHash given) {
        const auto h = static_cast<std::uint64_t>(given.value);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    // The bits of a slot that hold the position: those of a slot's number. The hash's bits below
    // them choose the home slot, so the bits above them are the ones worth comparing.
    [[nodiscard]] Slot positionBits() const noexcept { return static_cast<Slot>(slots_.size() - 1); }
    [[nodiscard]] Slot slotValue(std::uint32_t h, std::size_t index) const noexcept {
        return (h & ~positionBits()) | static_cast<Slot>(index + 1);
    }
    [[nodiscard]] std::size_t indexIn(Slot slot) const noexcept { return static_cast<std::size_t>(slot & positionBits()) - 1; }
    [[nodiscard]] bool hashMatches(Slot slot, std::uint32_t h) const noexcept { return ((slot ^ h) & ~positionBits()) == 0; }
    [[nodiscard]] std::uint32_t hashAt(std::size_t index) const { return hashOf(KeyOf{}(entries_[index])); }
    // At most three quarters of the slots are used: probe runs stay within a cache line or two,
    // and the slot array, a large share of a big index's memory, stays small.
    [[nodiscard]] static std::size_t capacityFor(std::size_t slots) { return slots / 4 * 3; }
    [[nodiscard]] static std::size_t slotsFor(std::size_t n) {
        std::size_t slots = minSlots;
        while (capacityFor(slots) < n)
            slots *= 2;
        return slots;
    }

    iterator at(std::size_t i) { return i == none ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(i); }
    [[nodiscard]] const_iterator at(std::size_t i) const {
        return i == none ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(i);
    }

    template <typename Q> [[nodiscard]] std::size_t slotOf(const Q& key, std::uint32_t h) const {
        return slotWhere(h, [&](const Key& held) { return Eq{}(held, key); });
    }
    template <typename Matches> [[nodiscard]] std::size_t slotWhere(std::uint32_t h, Matches&& matches) const {
        settle();
        if (slots_.empty())
            return none;
        const auto [ended, found] = probe(h, matches);
        return found ? ended : none;
    }
    // The slot of the first key of that hash that `matches` accepts, with true; else the empty slot
    // that ended the probe, where a new key of that hash goes, with false. The slots are not empty.
    template <typename Matches>
    [[nodiscard]] std::pair<std::size_t, bool> probe(std::uint32_t h, Matches&& matches) const {
        const std::size_t mask = slots_.size() - 1;
        const auto positions = static_cast<Slot>(mask); // positionBits(), read once for the loop
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            const Slot slot = slots_[s];
            if (slot == 0)
                return {s, false};
            if (((slot ^ h) & ~positions) == 0 && matches(KeyOf{}(entries_[(slot & positions) - 1])))
                return {s, true};
        }
    }
    template <typename Q> [[nodiscard]] std::size_t indexOf(const Q& key, std::uint32_t h) const {
        const std::size_t s = slotOf(key, h);
        return s == none ? none : indexIn(slots_[s]);
    }

    // Writes only the slots: a const lookup places the entries appended unplaced.
    void place(std::uint32_t h, std::size_t index) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = h & mask;
        while (slots_[s] != 0)
            s = (s + 1) & mask;
        slots_[s] = slotValue(h, index);
    }

    void rehash(std::size_t slots) {
        slots_ = SlotArray(slots); // the old slots go first: their bits are of no use to the new
        placeAll();
    }

    // Every lookup starts here: it places the entries appended unplaced first. Lookups on a
    // const table may run at once in several threads; the first to take the lock places them.
    void settle() const {
        if (placed_.get() != entries_.size()) [[unlikely]]
            placeUnplaced();
    }
    [[gnu::noinline]] void placeUnplaced() const noexcept {
        const std::lock_guard<std::mutex> lock(placingLock());
        if (const std::size_t placed = placed_.get(); placed != entries_.size())
            placeFrom(placed);
    }
    // The same for an edit, which has the table to itself: no lock.
    void settleOwn() {
        if (const std::size_t placed = placed_.get(); placed != entries_.size()) [[unlikely]]
            placeFrom(placed);
    }
    static const FlatHashTable& settled(const FlatHashTable& table) {
        table.settle();
        return table;
    }

    // Places every entry in the empty slots by its key's hash.
    void placeAll() { placeFrom(0); }
    // Places the entries from `first` on. A debug build checks that the keys of those appended
    // unplaced are new, as their appender vouched.
    void placeFrom(std::size_t first) const {
        [[maybe_unused]] const std::size_t vouched = placed_.get();
        // Each entry's home slot is fetched while the entries before it are placed: a large
        // table's slots lie far outside the cache, and the writes would each wait on memory.
        constexpr std::size_t ahead = 16;
        std::uint32_t hashes[ahead];
        const std::size_t mask = slots_.size() - 1;
        const std::size_t count = entries_.size();
        auto fetch = [&](std::size_t i) {
            hashes[i % ahead] = hashAt(i);
            __builtin_prefetch(&slots_[hashes[i % ahead] & mask], 1);
        };
        for (std::size_t i = first; i < count && i < first + ahead; ++i)
            fetch(i);
        for (std::size_t i = first; i < count; ++i) {
            const std::uint32_t h = hashes[i % ahead];
            if (i + ahead < count)
                fetch(i + ahead);
            assert(i < vouched || !probe(h, [&](const Key& held) { return Eq{}(held, KeyOf{}(entries_[i])); }).second);
            place(h, i);
        }
        placed_.set(count);
    }

    // Empties the slot (shifting later slots of the run back, so no lookup stops early) and
    // moves the last entry into the erased one's place.
    void eraseSlot(std::size_t hole) {
        const std::size_t index = indexIn(slots_[hole]);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t next = (hole + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
            const std::size_t home = hashAt(indexIn(slots_[next])) & mask;
            // The entry may move to the hole when its home does not lie in (hole, next].
            const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (!stays) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = 0;

        const std::size_t last = entries_.size() - 1;
        if (index != last) {
            const std::uint32_t h = hashOf(KeyOf{}(entries_[last]));
            for (std::size_t s = h & mask;; s = (s + 1) & mask) {
                if (slots_[s] != 0 && indexIn(slots_[s]) == last) {
                    slots_[s] = slotValue(h, index);
                    break;
                }
            }
            entries_[index] = std::move(entries_[last]);
        }
        entries_.pop_back();
        placed_.set(entries_.size());
    }

    ChunkedEntries<Entry> entries_;
    // A power of two in size, or empty. Both are written by a const lookup that places the entries
    // appended unplaced, which changes no answer.
    mutable SlotArray slots_;
    mutable PlacedCount placed_;
};

struct PairKey {
    template <typename P> [[nodiscard]] const auto& operator()(const P& entry) const noexcept { return entry.first; }
};
struct SelfKey {
    template <typename K> [[nodiscard]] const K& operator()(const K& entry) const noexcept { return entry; }
};

} // namespace detail

/// A hash map with the lookups and edits of std::unordered_map that the indexes use. Entries are
/// pairs with a mutable key: changing a key through an iterator breaks the map.
template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>> class FlatHashMap {
    using Table = detail::FlatHashTable<std::pair<K, V>, K, detail::PairKey, Hash, Eq>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename Table::iterator;
    using const_iterator = typename Table::const_iterator;

    FlatHashMap() = default;
    FlatHashMap(std::initializer_list<value_type> entries) {
        table_.reserve(entries.size());
        for (const auto& entry : entries)
            try_emplace(entry.first, entry.second);
    }

    [[nodiscard]] std::size_t size() const noexcept { return table_.size(); }
    [[nodiscard]] bool empty() const noexcept { return table_.empty(); }
    iterator begin() noexcept { return table_.begin(); }
    iterator end() noexcept { return table_.end(); }
    [[nodiscard]] const_iterator begin() const noexcept { return table_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return table_.end(); }

    iterator find(const K& key) { return table_.find(key); }
    [[nodiscard]] const_iterator find(const K& key) const { return table_.find(key); }
    [[nodiscard]] bool contains(const K& key) const { return table_.contains(key); }
    [[nodiscard]] std::size_t count(const K& key) const { return table_.count(key); }
    // The same with the key's hash given.
    iterator find(const K& key, KeyHash h) { return table_.find(key, h); }
    [[nodiscard]] const_iterator find(const K& key, KeyHash h) const { return table_.find(key, h); }
    [[nodiscard]] bool contains(const K& key, KeyHash h) const { return find(key, h) != end(); }
    void prefetch(KeyHash h) const noexcept { table_.prefetch(h); }
    // With a transparent hash and equality, other key forms (text views) look up without a copy.
    template <typename Q>
        requires requires { typename Hash::is_transparent; }
    iterator find(const Q& key) { return table_.find(key); }
    template <typename Q>
        requires requires { typename Hash::is_transparent; }
    [[nodiscard]] const_iterator find(const Q& key) const { return table_.find(key); }
    template <typename Q>
        requires requires { typename Hash::is_transparent; }
    [[nodiscard]] bool contains(const Q& key) const { return table_.contains(key); }
    template <typename Q>
        requires requires { typename Hash::is_transparent; }
    iterator find(const Q& key, KeyHash h) { return table_.find(key, h); }
    template <typename Q>
        requires requires { typename Hash::is_transparent; }
    [[nodiscard]] const_iterator find(const Q& key, KeyHash h) const { return table_.find(key, h); }
    /// `find(keyAt(i))` for every i below `count`, in order, given to `visit(i, found)`; faster
    /// than one `find` after another when the map is larger than the cache.
    template <typename KeyAt, typename Visit> void findEach(std::size_t count, KeyAt&& keyAt, Visit&& visit) const {
        table_.findEach(count, std::forward<KeyAt>(keyAt), std::forward<Visit>(visit));
    }
    template <typename Q = K>
        requires std::same_as<Q, K> || requires { typename Hash::is_transparent; }
    [[nodiscard]] const V& at(const Q& key) const {
        auto found = find(key);
        if (found == end())
            throw std::out_of_range("FlatHashMap::at");
        return found->second;
    }
    template <typename Q = K>
        requires std::same_as<Q, K> || requires { typename Hash::is_transparent; }
    V& at(const Q& key) {
        auto found = find(key);
        if (found == end())
            throw std::out_of_range("FlatHashMap::at");
        return found->second;
    }

    void reserve(std::size_t n) { table_.reserve(n); }
    void clear() noexcept { table_.clear(); }

    template <typename... Args> std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        return table_.findOrAppend(key, [&] {
            return value_type(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        });
    }
    template <typename... Args> std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
        return table_.findOrAppend(key, [&] {
            return value_type(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        });
    }
    template <typename... Args> std::pair<iterator, bool> try_emplace(KeyHash h, const K& key, Args&&... args) {
        return table_.findOrAppend(key, h, [&] {
            return value_type(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        });
    }
    template <typename... Args> std::pair<iterator, bool> try_emplace(KeyHash h, K&& key, Args&&... args) {
        return table_.findOrAppend(key, h, [&] {
            return value_type(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        });
    }
    // With a transparent hash and equality, the key is made from another form (a text view) only
    // for a new entry.
    template <typename Q, typename... Args>
        requires requires { typename Hash::is_transparent; } && (!std::same_as<Q, K>) && std::constructible_from<K, const Q&>
    std::pair<iterator, bool> try_emplace(const Q& key, Args&&... args) {
        return try_emplace(KeyHash{Hash{}(key)}, key, std::forward<Args>(args)...);
    }
    template <typename Q, typename... Args>
        requires requires { typename Hash::is_transparent; } && (!std::same_as<Q, K>) && std::constructible_from<K, const Q&>
    std::pair<iterator, bool> try_emplace(KeyHash h, const Q& key, Args&&... args) {
        return table_.findOrAppend(key, h, [&] {
            return value_type(std::piecewise_construct, std::forward_as_tuple(K(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        });
    }
    /// Appends an entry for a key the caller knows the map does not hold, without looking it up
    /// (see `FlatHashTable::appendNew`).
    template <typename Key, typename... Args>
        requires std::same_as<std::remove_cvref_t<Key>, K>
    iterator emplaceNew(Key&& key, Args&&... args) {
        return table_.appendNew([&] {
            return value_type(std::piecewise_construct, std::forward_as_tuple(std::forward<Key>(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        });
    }
    template <typename Key, typename M>
        requires std::same_as<std::remove_cvref_t<Key>, K>
    std::pair<iterator, bool> insert_or_assign(KeyHash h, Key&& key, M&& value) {
        auto result = try_emplace(h, std::forward<Key>(key), std::forward<M>(value));
        if (!result.second)
            result.first->second = std::forward<M>(value);
        return result;
    }
    template <typename M> std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        auto result = try_emplace(key, std::forward<M>(value));
        if (!result.second)
            result.first->second = std::forward<M>(value);
        return result;
    }
    template <typename M> std::pair<iterator, bool> insert_or_assign(K&& key, M&& value) {
        auto result = try_emplace(std::move(key), std::forward<M>(value));
        if (!result.second)
            result.first->second = std::forward<M>(value);
        return result;
    }
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    std::size_t erase(const K& key) { return table_.erase(key); }
    template <typename Q>
        requires requires { typename Hash::is_transparent; } && (!std::same_as<Q, K>) &&
                 (!std::convertible_to<const Q&, const_iterator>)
    std::size_t erase(const Q& key) {
        return table_.erase(key);
    }
    void erase(const_iterator position) { table_.erase(position); }
    /// `erase(keyAt(i))` for every i below `count`, in order, with `erased(i)` called for each key
    /// that was held; the same result, faster for a large share of the map. Returns how many went.
    template <typename KeyAt, typename Erased = void (*)(std::size_t)>
    std::size_t eraseEach(std::size_t count, KeyAt&& keyAt, Erased&& erased = [](std::size_t) {}) {
        return table_.eraseEach(count, std::forward<KeyAt>(keyAt), std::forward<Erased>(erased));
    }
    /// `eraseEach` of the keys of the entries at the given places in the order of iteration (as
    /// `find(key) - begin()` gives them before the call; `size()` or more for none).
    template <typename PlaceAt, typename Erased = void (*)(std::size_t)>
    std::size_t eraseAt(std::size_t count, PlaceAt&& placeAt, Erased&& erased = [](std::size_t) {}) {
        return table_.eraseAt(count, std::forward<PlaceAt>(placeAt), std::forward<Erased>(erased));
    }

    friend bool operator==(const FlatHashMap& a, const FlatHashMap& b) {
        return a.table_.sameEntries(b.table_, [](const value_type& x, const value_type& y) { return x.second == y.second; });
    }

private:
    Table table_;
};

/// A hash set with the lookups and edits of std::unordered_set that the indexes use.
template <typename K, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>> class FlatHashSet {
    using Table = detail::FlatHashTable<K, K, detail::SelfKey, Hash, Eq>;

public:
    using key_type = K;
    using value_type = K;
    using iterator = typename Table::const_iterator; // members cannot change in place
    using const_iterator = typename Table::const_iterator;

    FlatHashSet() = default;
    FlatHashSet(std::initializer_list<K> members) : FlatHashSet(members.begin(), members.end()) {}
    template <typename It> FlatHashSet(It first, It last) {
        for (; first != last; ++first)
            insert(*first);
    }

    [[nodiscard]] std::size_t size() const noexcept { return table_.size(); }
    [[nodiscard]] bool empty() const noexcept { return table_.empty(); }
    [[nodiscard]] const_iterator begin() const noexcept { return table_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return table_.end(); }

    [[nodiscard]] const_iterator find(const K& key) const { return table_.find(key); }
    [[nodiscard]] bool contains(const K& key) const { return table_.contains(key); }
    [[nodiscard]] std::size_t count(const K& key) const { return table_.count(key); }
    // The same with the key's hash given.
    [[nodiscard]] bool contains(const K& key, KeyHash h) const { return table_.find(key, h) != end(); }
    /// Whether a member of that hash satisfies `matches`, a test the set's equality agrees with.
    template <typename Matches> [[nodiscard]] bool containsWhere(KeyHash h, Matches&& matches) const {
        return table_.containsWhere(h, std::forward<Matches>(matches));
    }

    void reserve(std::size_t n) { table_.reserve(n); }
    void clear() noexcept { table_.clear(); }

    std::pair<const_iterator, bool> insert(KeyHash h, const K& key) {
        return table_.findOrAppend(key, h, [&] { return key; });
    }
    std::pair<const_iterator, bool> insert(KeyHash h, K&& key) {
        return table_.findOrAppend(key, h, [&] { return std::move(key); });
    }
    std::pair<const_iterator, bool> insert(const K& key) {
        return table_.findOrAppend(key, [&] { return key; });
    }
    std::pair<const_iterator, bool> insert(K&& key) {
        return table_.findOrAppend(key, [&] { return std::move(key); });
    }

    std::size_t erase(const K& key) { return table_.erase(key); }
    void erase(const_iterator position) { table_.erase(position); }
    /// As `FlatHashMap::eraseEach`.
    template <typename KeyAt, typename Erased = void (*)(std::size_t)>
    std::size_t eraseEach(std::size_t count, KeyAt&& keyAt, Erased&& erased = [](std::size_t) {}) {
        return table_.eraseEach(count, std::forward<KeyAt>(keyAt), std::forward<Erased>(erased));
    }
    /// As `FlatHashMap::eraseAt`.
    template <typename PlaceAt, typename Erased = void (*)(std::size_t)>
    std::size_t eraseAt(std::size_t count, PlaceAt&& placeAt, Erased&& erased = [](std::size_t) {}) {
        return table_.eraseAt(count, std::forward<PlaceAt>(placeAt), std::forward<Erased>(erased));
    }

    friend bool operator==(const FlatHashSet& a, const FlatHashSet& b) {
        return a.table_.sameEntries(b.table_, [](const K&, const K&) { return true; });
    }

private:
    Table table_;
};

} // namespace zgraph
