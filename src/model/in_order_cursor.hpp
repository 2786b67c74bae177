#pragma once
// Finds the entries of a table by key where callers mostly ask for them in the table's own order,
// as a writer does with elements that were added one after another: the entry after the last one
// found is read before the table is searched.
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
        auto at = next_ != entries_.end() && text::sameBytes(detail::keyText((*next_).first), detail::keyText(key))
                      ? next_
                      : entries_.find(key);
        using Held = decltype(&(*at).second);
        if (at == entries_.end()) return Held{nullptr};
        const Held held = &(*at).second;
        next_ = ++at;
        return held;
    }

private:
    Entries entries_;
    typename std::remove_cvref_t<Entries>::const_iterator next_;
};

} // namespace zgraph
