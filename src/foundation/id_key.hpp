#pragma once
// An id as the graph core looks it up: its text with its canonical hash, computed once where the
// id enters the core and handed to every index that holds the id, so that one edit hashes each
// id once however many stores it touches. The hash is made from the text here and nowhere else:
// no caller can pair a text with another text's hash. A key views the text, so it lives no
// longer than the id it was made from.
#include "foundation/identifier.hpp"
#include "text/text.hpp"

#include <concepts>
#include <cstddef>
#include <string_view>

namespace zgraph {

class IdKey {
public:
    explicit IdKey(std::string_view text) : text_(text), hash_(text::hash(text)) {}
    template <typename T> explicit IdKey(const Identifier<T>& id) : IdKey(std::string_view(id.id)) {}

    [[nodiscard]] std::string_view text() const noexcept { return text_; }
    /// The canonical hash: canonically equal texts have the same.
    [[nodiscard]] std::size_t hash() const noexcept { return hash_; }
    /// Whether a held id is this one, under canonical equivalence.
    [[nodiscard, gnu::always_inline]] bool matches(std::string_view held) const { return text::equal(held, text_); }

private:
    std::string_view text_;
    std::size_t hash_;
};

/// The text of an id: an identifier's, or that of a value that carries one (a group).
template <typename Id> [[nodiscard]] std::string_view idText(const Id& id) noexcept {
    if constexpr (requires { { id.id.id } -> std::convertible_to<std::string_view>; })
        return id.id.id;
    else
        return id.id;
}

/// The key of a typed id, which it keeps at hand for a store that holds the id itself.
template <typename Id> class Key : public IdKey {
public:
    explicit Key(const Id& id) : IdKey(idText(id)), id_(&id) {}
    [[nodiscard]] const Id& id() const noexcept { return *id_; }

private:
    const Id* id_;
};

} // namespace zgraph
