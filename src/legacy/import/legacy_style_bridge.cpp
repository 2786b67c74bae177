/*
 * Translates a stored legacy node style into a graph node style through a fixed 17-row table. Rows
 * are in the legacy type's case order, so a style's case index is its row. A compile-time check
 * ties the table to allCases<Legacy>(). Several legacy styles share a graph style; for example,
 * type-name-and-image and type-name-and-icon both become withCategoryAndIcon.
 */
#include "legacy/import/legacy_style_bridge.hpp"

#include <array>
#include <cstddef>
#include <utility>

namespace ZembrelLegacyImport {

namespace {

using Legacy = ZembrelDataModel::NodeStyle;
using Graph = zgraph::NodeStyle;

// One row per legacy style, in the order of the legacy style's own case table.
constexpr std::array<std::pair<Legacy, Graph>, 17> bridge{{
    {Legacy::roundedBoxWithTypeName, Graph::withCategory},
    {Legacy::roundedBoxWithIcon, Graph::iconWithText},
    {Legacy::bare, Graph::bareText},
    {Legacy::simpleRoundedBox, Graph::simpleRoundedBox},
    {Legacy::junctor, Graph::iconOnly},
    {Legacy::hidden, Graph::hidden},
    {Legacy::branchLeaf, Graph::simpleRoundedText},
    {Legacy::circle, Graph::circle},
    {Legacy::roundedBoxWithTypeNameAndImage, Graph::withCategoryAndIcon},
    {Legacy::roundedBoxWithTypeNameAndIcon, Graph::withCategoryAndIcon},
    {Legacy::roundedBoxWithTypeNameAndMultiText, Graph::withCategory},
    {Legacy::roundedBoxWithTypeNameAndUID, Graph::withCategory},
    {Legacy::iconAndUnchangeableText, Graph::iconWithText},
    {Legacy::task, Graph::iconWithText},
    {Legacy::iconAndChangeableText, Graph::iconWithText},
    {Legacy::relationship, Graph::simpleRoundedText},
    {Legacy::measure, Graph::withCategory},
}};

// Because this runs in the static_assert, a legacy case added without a row, or rows in a
// different order, stops compilation.
constexpr bool coversEveryLegacyStyle() {
    const auto& cases = ZembrelDataModel::allCases<Legacy>();
    if (cases.size() != bridge.size())
        return false;
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i] != bridge[i].first)
            return false;
    return true;
}
static_assert(coversEveryLegacyStyle(), "every legacy node style needs exactly one row, in case order");

} // namespace

zgraph::NodeStyle LegacyStyleBridge::nodeStyle(ZembrelDataModel::NodeStyle style) noexcept {
    // caseIndex gives nullopt for a value outside the legacy cases. Such a value falls through to
    // withCategory rather than indexing the table.
    if (const auto i = ZembrelDataModel::caseIndex(style))
        return bridge[*i].second;
    return Graph::withCategory;
}

} // namespace ZembrelLegacyImport
