#pragma once
// Finds the entries of a table by key where callers mostly ask for them in the table's own order,
// as a writer does with elements that were added one after another: the few entries after the last
// one found are read before the table is searched, since other kinds of elements may lie between.
#include "foundation/identifier.hpp"
#include "text/text.hpp"

#include <string_view>
#include <type_traits>

namespace zgraph {

namespace detail {
[[nodiscard]] inline std::string_view keyText(std::string_view text) noexcept { return text; }
template <typename T> [[nodiscard]] std::string_view keyText(const Identifier<T>& id) noexcept { return id.id; }
} // namespace detail

/// `Entries` is the table (a reference) or a view of it (a value): its elements are pairs of a key
/// and what the table holds for it, and `find(key)` searches it.
template <typename Entries> class InOrderCursor {
public:
    explicit InOrderCursor(Entries entries) : entries_(entries), next_(entries_.begin()) {}

    /// What the table holds for the key; nullptr when it holds nothing.
    template <typename Key> [[nodiscard]] auto* find(const Key& key) {
        const std::string_view wanted = detail::keyText(key);
        auto at = next_;
        int ahead = 0;
        while (ahead < lookAhead && at != entries_.end() && !text::sameBytes(detail::keyText((*at).first), wanted)) {
            ++at;
            ++ahead;
        }
        if (ahead == lookAhead || at == entries_.end()) at = entries_.find(key);
        using Held = decltype(&(*at).second);
        if (at == entries_.end()) return Held{nullptr};
        const Held held = &(*at).second;
        next_ = ++at;
        return held;
    }

private:
    // Keys are unique, so a key met in the same bytes is the entry sought.
    static constexpr int lookAhead = 4;

    Entries entries_;
    typename std::remove_cvref_t<Entries>::const_iterator next_;
};

} // namespace zgraph
