#pragma once
// The graph node style that stands in for each stored legacy node style.
#include "legacy/model/node_style.hpp"
#include "style/node_style.hpp"

namespace ZembrelLegacyImport {

class LegacyStyleBridge {
public:
    LegacyStyleBridge() = delete;

    /// The graph style of a stored legacy style. A number that is no legacy style (a damaged
    /// document) takes withCategory, the style of stored 0, so the document still converts.
    [[nodiscard]] static zgraph::NodeStyle nodeStyle(ZembrelDataModel::NodeStyle style) noexcept;
};

} // namespace ZembrelLegacyImport
