#include "legacy/model/edge_type.hpp"

#include "text/text.hpp"

namespace ZembrelDataModel {

std::optional<EdgeType> edgeTypeForName(std::string_view name) {
    const auto& names = readableNames<EdgeType>();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (zgraph::text::equal(names[i], name)) return allCases<EdgeType>()[i];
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
        return isCase(type);
    }
}

} // namespace ZembrelDataModel
