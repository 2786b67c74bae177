/*
 * Looks up edge kinds by readable name and decides which kinds have a direction.
 */
#include "legacy/model/edge_type.hpp"

#include "text/text.hpp"

namespace ZembrelDataModel {

std::optional<EdgeType> edgeTypeForName(std::string_view name) {
    for (const auto& row : zgraph::ReadableNames<EdgeType>::cases)
        if (zgraph::text::equal(row.readableName, name)) return row.case_;
    return std::nullopt;
}

bool isDirected(EdgeType type) noexcept {
    switch (type) {
    case EdgeType::identity:
    case EdgeType::biDirectional:
    case EdgeType::lineOnly:
    case EdgeType::invisible:
        return false;
    default:
        // Any other value counts as directed only when isCase recognises it as a declared kind; a
        // stored 8, for instance, gives false.
        return isCase(type);
    }
}

} // namespace ZembrelDataModel
