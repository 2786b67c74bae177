#include "style/node_style.hpp"

#include "foundation/zerror.hpp"
#include "text/text.hpp"

namespace zgraph {

std::string_view rawValue(NodeStyle style) noexcept {
    switch (style) {
    case NodeStyle::iconWithText:
        return "iconWithText";
    case NodeStyle::simpleRoundedText:
        return "simpleRoundedText";
    case NodeStyle::simpleRoundedBox:
        return "simpleRoundedBox";
    case NodeStyle::withCategory:
        return "withCategory";
    case NodeStyle::withCategoryAndIcon:
        return "withCategoryAndIcon";
    case NodeStyle::iconOnly:
        return "iconOnly";
    case NodeStyle::circle:
        return "circle";
    case NodeStyle::bareText:
        return "bareText";
    case NodeStyle::hidden:
        return "hidden";
    case NodeStyle::presetLayout:
        return "presetLayout";
    }
    return "bareText";
}

bool needsIcon(NodeStyle style) noexcept {
    return style == NodeStyle::iconWithText || style == NodeStyle::withCategoryAndIcon ||
           style == NodeStyle::iconOnly;
}

bool needsCategory(NodeStyle style) noexcept {
    return style == NodeStyle::withCategory || style == NodeStyle::withCategoryAndIcon;
}

NodeStyle AttributeTraits<NodeStyle>::fromString(std::string_view text) {
    for (NodeStyle style : allNodeStyles)
        if (text::equal(text, rawValue(style)))
            return style;
    if (text::equal(text, "roundedBox"))
        return NodeStyle::simpleRoundedBox;
    if (text::equal(text, "custom"))
        return NodeStyle::bareText;
    throw ZError::conversionError(std::string(text), typeName());
}

} // namespace zgraph
