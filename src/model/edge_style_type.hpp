#pragma once
// The line styles of edges, the value type of "edge.style". Written as the alias, which is the
// case name except for `empty`, written as the empty text.
#include "foundation/attribute_type.hpp"
#include "foundation/readable_names.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace zgraph::Attributes::Edge {

enum class StyleType { empty, dashed, dotted, solid, invis, bold, tapered, radial };

/// The case whose raw value (its case name) equals the text exactly; absent otherwise, the empty
/// text included.
[[nodiscard]] std::optional<StyleType> styleTypeFromRawValue(std::string_view text);

} // namespace zgraph::Attributes::Edge

namespace zgraph {

template <> struct ReadableNames<Attributes::Edge::StyleType> {
    using S = Attributes::Edge::StyleType;
    static constexpr std::string_view typeName = "StyleType";
    static constexpr bool enumAttributeType = true;
    static constexpr std::array<ReadableCase<S>, 8> cases{{
        {.case_ = S::empty, .readableName = "empty", .value = "empty", .alias = "", .toolTip = "empty"},
        {.case_ = S::dashed, .readableName = "dashed", .value = "dashed"},
        {.case_ = S::dotted, .readableName = "dotted", .value = "dotted"},
        {.case_ = S::solid, .readableName = "solid", .value = "solid"},
        {.case_ = S::invis, .readableName = "invis", .value = "invis"},
        {.case_ = S::bold, .readableName = "bold", .value = "bold"},
        {.case_ = S::tapered, .readableName = "tapered", .value = "tapered"},
        {.case_ = S::radial, .readableName = "radial", .value = "radial"},
    }};
};

} // namespace zgraph

template <> struct std::hash<zgraph::Attributes::Edge::StyleType> {
    [[nodiscard]] std::size_t operator()(zgraph::Attributes::Edge::StyleType s) const noexcept {
        return std::hash<std::string_view>{}(zgraph::value(s));
    }
};
