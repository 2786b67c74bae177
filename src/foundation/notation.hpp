#pragma once
// A notation's identity. The graph model takes notations as arguments and reads nothing of them;
// the notation framework builds everything else on this one value.
#include "foundation/identifier.hpp"

#include <compare>
#include <utility>

namespace zgraph {

struct Notation {
    NotationId id;

    Notation() = default;
    explicit Notation(NotationId notationId) : id(std::move(notationId)) {}
    [[nodiscard]] static Notation fromRawValue(NotationId notationId) { return Notation(std::move(notationId)); }

    friend bool operator==(const Notation& a, const Notation& b) { return a.id == b.id; }
    friend std::weak_ordering operator<=>(const Notation& a, const Notation& b) { return a.id <=> b.id; }
};

} // namespace zgraph

template <> struct std::hash<zgraph::Notation> {
    [[nodiscard]] std::size_t operator()(const zgraph::Notation& notation) const noexcept {
        return std::hash<zgraph::NotationId>{}(notation.id);
    }
};
