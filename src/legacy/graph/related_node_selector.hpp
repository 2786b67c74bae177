#pragma once
// RelatedNodeSelector: which parts of a node's surroundings a "related to this node" view shows,
// as an option set over a signed 64-bit raw value.
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace ZembrelDataModel {

class RelatedNodeSelector {
public:
    std::int64_t rawValue = 0;

    /// The start node itself.
    static const RelatedNodeSelector node;
    /// The start node's incoming nodes.
    static const RelatedNodeSelector predecessors;
    /// The start node's outgoing nodes.
    static const RelatedNodeSelector successors;
    /// Everything reached over incoming edges, the start node included.
    static const RelatedNodeSelector predecessorTree;
    /// Everything reached over outgoing edges, the start node included.
    static const RelatedNodeSelector successorTree;
    /// The predecessors of the start node's predecessors.
    static const RelatedNodeSelector predecessorsRange2;
    /// The successors of the start node's successors.
    static const RelatedNodeSelector successorsRange2;

    constexpr RelatedNodeSelector() = default;
    constexpr explicit RelatedNodeSelector(std::int64_t raw) : rawValue(raw) {}
    /// The union of the listed options.
    constexpr RelatedNodeSelector(std::initializer_list<RelatedNodeSelector> options) {
        for (const RelatedNodeSelector o : options) rawValue |= o.rawValue;
    }

    [[nodiscard]] constexpr bool isEmpty() const { return rawValue == 0; }
    [[nodiscard]] constexpr bool contains(RelatedNodeSelector o) const { return (rawValue & o.rawValue) == o.rawValue; }
    [[nodiscard]] constexpr bool isSubset(RelatedNodeSelector of) const { return (rawValue & ~of.rawValue) == 0; }
    [[nodiscard]] constexpr bool isDisjoint(RelatedNodeSelector with) const { return (rawValue & with.rawValue) == 0; }

    [[nodiscard]] constexpr RelatedNodeSelector union_(RelatedNodeSelector o) const { return RelatedNodeSelector(rawValue | o.rawValue); }
    [[nodiscard]] constexpr RelatedNodeSelector intersection(RelatedNodeSelector o) const { return RelatedNodeSelector(rawValue & o.rawValue); }
    [[nodiscard]] constexpr RelatedNodeSelector symmetricDifference(RelatedNodeSelector o) const { return RelatedNodeSelector(rawValue ^ o.rawValue); }
    [[nodiscard]] constexpr RelatedNodeSelector subtracting(RelatedNodeSelector o) const { return RelatedNodeSelector(rawValue & ~o.rawValue); }

    /// Adds the option; whether it was missing before.
    constexpr bool insert(RelatedNodeSelector o) {
        const bool missing = !contains(o);
        rawValue |= o.rawValue;
        return missing;
    }
    /// Takes the option out; what of it was present, none when nothing was.
    constexpr std::optional<RelatedNodeSelector> remove(RelatedNodeSelector o) {
        const RelatedNodeSelector present = intersection(o);
        rawValue &= ~o.rawValue;
        if (present.isEmpty()) return std::nullopt;
        return present;
    }
    /// Adds the option; what of it was present before, none when nothing was.
    constexpr std::optional<RelatedNodeSelector> update(RelatedNodeSelector o) {
        const RelatedNodeSelector present = intersection(o);
        rawValue |= o.rawValue;
        if (present.isEmpty()) return std::nullopt;
        return present;
    }

    friend constexpr bool operator==(RelatedNodeSelector, RelatedNodeSelector) = default;
};

inline constexpr RelatedNodeSelector RelatedNodeSelector::node{1};
inline constexpr RelatedNodeSelector RelatedNodeSelector::predecessors{2};
inline constexpr RelatedNodeSelector RelatedNodeSelector::successors{4};
inline constexpr RelatedNodeSelector RelatedNodeSelector::predecessorTree{8};
inline constexpr RelatedNodeSelector RelatedNodeSelector::successorTree{16};
inline constexpr RelatedNodeSelector RelatedNodeSelector::predecessorsRange2{32};
inline constexpr RelatedNodeSelector RelatedNodeSelector::successorsRange2{64};

} // namespace ZembrelDataModel
