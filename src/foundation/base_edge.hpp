#pragma once
// The edge record: an edge between nodes, or an edge type between node types. The record is an
// identity with two ends; whether the ends exist is the graph's business, never the record's.
#include "foundation/hash.hpp"
#include "foundation/identifier.hpp"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zgraph {

template <typename T> struct BaseEdge {
    Identifier<BaseEdge<T>> id;
    Identifier<T> from;
    Identifier<T> to;

    BaseEdge() = default;
    BaseEdge(Identifier<BaseEdge<T>> edgeId, Identifier<T> source, Identifier<T> target)
        : id(std::move(edgeId)), from(std::move(source)), to(std::move(target)) {}

    /// The id given as a text value (a literal goes through the identifier form above).
    template <typename S>
    requires std::same_as<std::remove_cvref_t<S>, std::string> ||
        std::same_as<std::remove_cvref_t<S>, std::string_view>
        BaseEdge(S&& edgeId, Identifier<T> source, Identifier<T> target)
        : id(std::string(std::forward<S>(edgeId))), from(std::move(source)), to(std::move(target)) {}

    /// The re-ended copy: `base`'s id, and each end replaced where one is given.
    BaseEdge(const BaseEdge& base, std::optional<Identifier<T>> source, std::optional<Identifier<T>> target)
        : id(base.id), from(source ? std::move(*source) : base.from),
          to(target ? std::move(*target) : base.to) {}

    /// All three parts given as texts, each wrapped unchanged.
    [[nodiscard]] static BaseEdge withString(std::string edgeId, std::string source, std::string target) {
        return BaseEdge(Identifier<BaseEdge<T>>(std::move(edgeId)), Identifier<T>(std::move(source)),
                        Identifier<T>(std::move(target)));
    }

    // Equal only when id and both ends are equal, although graphs find edges by id alone.
    friend bool operator==(const BaseEdge& a, const BaseEdge& b) {
        return a.id == b.id && a.from == b.from && a.to == b.to;
    }
};

using Edge = BaseEdge<Node_>;
using EdgeType = BaseEdge<NodeType_>;

} // namespace zgraph

template <typename T> struct std::hash<zgraph::BaseEdge<T>> {
    [[nodiscard]] std::size_t operator()(const zgraph::BaseEdge<T>& edge) const noexcept {
        std::size_t h = std::hash<zgraph::Identifier<zgraph::BaseEdge<T>>>{}(edge.id);
        h = zgraph::hashCombine(h, std::hash<zgraph::Identifier<T>>{}(edge.from));
        return zgraph::hashCombine(h, std::hash<zgraph::Identifier<T>>{}(edge.to));
    }
};
