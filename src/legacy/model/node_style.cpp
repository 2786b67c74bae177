/*
 * Answers questions about node styles from the style value alone. nodeStyleFromIndex checks a menu
 * index through fromRawValue. The drawing traits use isCase, so a stored number that names no case
 * gets the result of the default branch.
 */
#include "legacy/model/node_style.hpp"

namespace ZembrelDataModel {

NodeStyle nodeStyleFromIndex(std::int64_t index) noexcept {
    const auto style = fromRawValue<NodeStyle>(index);
    // An index with no style case gets Bare, and so does Relationship (15). For example, 16 or -1
    // gives Bare, while 13 gives Task.
    if (!style || *style == NodeStyle::relationship) return NodeStyle::bare;
    return *style;
}

// isCase is false for an unchecked number with no case, so that number gets no colour. Bare has no
// colour either.
bool hasColor(NodeStyle style) noexcept { return isCase(style) && style != NodeStyle::bare; }

bool hasIcon(NodeStyle style) noexcept {
    switch (style) {
    case NodeStyle::roundedBoxWithIcon:
    case NodeStyle::junctor:
    case NodeStyle::roundedBoxWithTypeNameAndIcon:
    case NodeStyle::iconAndUnchangeableText:
    case NodeStyle::task:
    case NodeStyle::iconAndChangeableText:
        return true;
    default:
        return false;
    }
}

bool hasText(NodeStyle style) noexcept {
    switch (style) {
    case NodeStyle::junctor:
    case NodeStyle::hidden:
    case NodeStyle::iconAndUnchangeableText:
        return false;
    default:
        // Every other named style shows text. A number that names no case does not.
        return isCase(style);
    }
}

bool hasImage(NodeStyle style) noexcept { return style == NodeStyle::roundedBoxWithTypeNameAndImage; }

NodeStyleSize size(NodeStyle style) noexcept {
    return style == NodeStyle::hidden ? NodeStyleSize::small : NodeStyleSize::regular;
}

} // namespace ZembrelDataModel
