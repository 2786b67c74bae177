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

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::EdgeType> {
    static constexpr std::string_view typeName = "EdgeType";
    using T = ZembrelDataModel::EdgeType;
    static constexpr std::array<ReadableCase<T>, 10> cases{{
        {.case_ = T::directed, .readableName = "Directed"},
        {.case_ = T::identity, .readableName = "Identity"},
        {.case_ = T::biDirectional, .readableName = "Bi-directional"},
        {.case_ = T::backLink, .readableName = "Back Link"},
        {.case_ = T::lineOnly, .readableName = "Line Only"},
        {.case_ = T::invisible, .readableName = "Invisible"},
        {.case_ = T::systemThinkingSame, .readableName = "System Thinking - Same"},
        {.case_ = T::systemThinkingOpposite, .readableName = "System Thinking - Opposite"},
        {.case_ = T::dontUseSame, .readableName = "don't use"},
        {.case_ = T::dontUseOpposite, .readableName = "don't use"},
    }};
};

namespace ZembrelDataModel {

/// The first case, in allCases order, whose readable name equals the text exactly.
std::optional<EdgeType> edgeTypeForName(std::string_view name);

/// False exactly for Identity, Bi-directional, Line Only and Invisible, and for a number that is no
/// edge type.
bool isDirected(EdgeType type) noexcept;

inline std::string_view description(EdgeType type) noexcept { return readableName(type); }
inline std::string_view debugDescription(EdgeType type) noexcept { return readableName(type); }

} // namespace ZembrelDataModel
