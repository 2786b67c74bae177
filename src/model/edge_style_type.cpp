/*
 * Turns a raw text back into its edge line style by scanning the readable-name table in order.
 */
#include "model/edge_style_type.hpp"

namespace zgraph::Attributes::Edge {

std::optional<StyleType> styleTypeFromRawValue(std::string_view text) {
    for (const auto& row : ReadableNames<StyleType>::cases)
        if (row.value == text) return row.case_;
    return std::nullopt;
}

} // namespace zgraph::Attributes::Edge
