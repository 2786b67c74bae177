#pragma once
// The legacy edge kinds, stored as the raw value of every edge. The two "don't use" kinds are 1023
// and 1024 and share one readable name, so the name lookup only ever yields 1023; readers treat
// 1023 like 6 and 1024 like 7.
#include "legacy/model/raw_enum.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ZembrelDataModel {

enum class EdgeType : std::int64_t {
    directed = 0,
    identity = 1,
    biDirectional = 2,
    backLink = 3,
    lineOnly = 4,
    invisible = 5,
    systemThinkingSame = 6,
    systemThinkingOpposite = 7,
    dontUseSame = 1023,
    dontUseOpposite = 1024,
};

template <> struct RawEnumCases<EdgeType> {
    static constexpr std::string_view typeName = "EdgeType";
    using T = EdgeType;
    static constexpr std::array<EdgeType, 10> cases{
        T::directed,  T::identity,           T::biDirectional,          T::backLink,    T::lineOnly,
        T::invisible, T::systemThinkingSame, T::systemThinkingOpposite, T::dontUseSame, T::dontUseOpposite,
    };
    static constexpr std::array<std::string_view, 10> names{
        "Directed",  "Identity",
        "Bi-directional", "Back Link",
        "Line Only", "Invisible",
        "System Thinking - Same", "System Thinking - Opposite",
        "don't use", "don't use",
    };
};

/// The first case, in allCases order, whose readable name equals the text exactly.
std::optional<EdgeType> edgeTypeForName(std::string_view name);

/// False exactly for Identity, Bi-directional, Line Only and Invisible, and for a number that is no
/// edge type.
bool isDirected(EdgeType type) noexcept;

inline std::string_view description(EdgeType type) noexcept { return readableName(type); }
inline std::string_view debugDescription(EdgeType type) noexcept { return readableName(type); }

} // namespace ZembrelDataModel
