#pragma once
// An abseil hash table (map or set) that is never left to grow or copy itself. The packaged abseil
// takes a table's new capacity before it allocates the memory for it, so a growth or a copy that
// runs out of memory leaves a table that cannot even be destroyed. Here a table grows only by
// building a larger one aside and swapping it in, and a copy is built the same way: after
// `reserveMore(n)`, n insertions of values made outside the table allocate nothing in it, and no
// failure leaves the table other than it was.
#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace zgraph {

template <typename Table> class SafeHashTable {
public:
    using value_type = typename Table::value_type;
    using iterator = typename Table::iterator;
    using const_iterator = typename Table::const_iterator;

    SafeHashTable() = default;
    // A copy keeps room for an eighth more entries: copies are made to be edited.
    SafeHashTable(const SafeHashTable& other) : table_(built(other.table_, other.size() + other.size() / 8)) {}
    SafeHashTable(SafeHashTable&&) noexcept = default;
    SafeHashTable& operator=(const SafeHashTable& other) {
        if (this != &other)
            *this = SafeHashTable(other);
        return *this;
    }
    SafeHashTable& operator=(SafeHashTable&&) noexcept = default;
    ~SafeHashTable() = default;

    [[nodiscard]] std::size_t size() const noexcept { return table_.size(); }
    [[nodiscard]] bool empty() const noexcept { return table_.empty(); }
    [[nodiscard]] const_iterator begin() const noexcept { return table_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return table_.end(); }
    [[nodiscard]] iterator begin() noexcept { return table_.begin(); }
    [[nodiscard]] iterator end() noexcept { return table_.end(); }
    template <typename Key> [[nodiscard]] const_iterator find(const Key& key) const { return table_.find(key); }
    template <typename Key> [[nodiscard]] iterator find(const Key& key) { return table_.find(key); }
    template <typename Key> [[nodiscard]] bool contains(const Key& key) const { return table_.contains(key); }
    void erase(const_iterator entry) noexcept { table_.erase(entry); }
    void erase(iterator entry) noexcept { table_.erase(entry); }
    void swap(SafeHashTable& other) noexcept { table_.swap(other.table_); }

    /// Room for `more` insertions that allocate nothing in the table; strong guarantee.
    void reserveMore(std::size_t more) {
        if (!roomy(table_.capacity(), table_.size() + more)) {
            Table grown = built(table_, table_.size() + more);
            table_.swap(grown);
        }
    }
    /// Inserts the value, made outside the table, unless an equal key is there (after
    /// `reserveMore`): then nothing below can fail.
    std::pair<iterator, bool> insert(value_type&& value) {
        assert(roomy(table_.capacity(), table_.size() + 1));
        return table_.insert(std::move(value));
    }
    template <typename Key, typename Mapped> std::pair<iterator, bool> try_emplace(Key&& key, Mapped mapped) {
        static_assert(std::is_nothrow_move_constructible_v<std::decay_t<Key>>);
        assert(roomy(table_.capacity(), table_.size() + 1));
        return table_.try_emplace(std::forward<Key>(key), mapped);
    }

    friend bool operator==(const SafeHashTable& a, const SafeHashTable& b) { return a.table_ == b.table_; }

private:
    // This abseil allocates in inserting only into a table of up to 16 slots, or one more than
    // 25/32 full; below that it makes room by clearing erased slots in place.
    [[nodiscard]] static bool roomy(std::size_t capacity, std::size_t size) noexcept {
        return capacity > 16 && size * 32 <= capacity * 25;
    }
    // A table with room for `room` entries holding `from`'s. Each entry is copied outside the new
    // table: a copy that failed inside it would leave a hole that its destruction would free.
    [[nodiscard]] static Table built(const Table& from, std::size_t room) {
        if (room == 0)
            return Table();
        std::size_t capacity = 31;
        while (!roomy(capacity, room))
            capacity = 2 * capacity + 1;
        Table to(capacity); // a constructor that fails leaves nothing behind
        for (const auto& entry : from) {
            if constexpr (requires { typename Table::mapped_type; }) {
                static_assert(std::is_nothrow_copy_constructible_v<typename Table::mapped_type>);
                typename Table::key_type key = entry.first;
                to.try_emplace(std::move(key), entry.second);
            } else {
                value_type value = entry;
                to.insert(std::move(value));
            }
        }
        return to;
    }

    Table table_;
};

} // namespace zgraph
