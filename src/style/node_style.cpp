/*
 * Answers whether a node style needs an icon or a category, and reads style names. The ten case
 * names come first, then two older aliases.
 */
#include "style/node_style.hpp"

#include "foundation/zerror.hpp"
#include "text/text.hpp"

namespace zgraph {

bool needsIcon(NodeStyle style) noexcept {
    return style == NodeStyle::iconWithText || style == NodeStyle::withCategoryAndIcon ||
           style == NodeStyle::iconOnly;
}

bool needsCategory(NodeStyle style) noexcept {
    return style == NodeStyle::withCategory || style == NodeStyle::withCategoryAndIcon;
}

NodeStyle ReadableNames<NodeStyle>::fromString(std::string_view text) {
    // The case table is tried first, so an alias can never shadow a case name. Unmatched text
    // falls to the aliases and then throws, naming the type.
    if (auto style = readableCaseFromString<NodeStyle>(text))
        return *style;
    if (text::equal(text, "roundedBox"))
        return NodeStyle::simpleRoundedBox;
    if (text::equal(text, "custom"))
        return NodeStyle::bareText;
    throw ZError::conversionError(std::string(text), std::string(typeName));
}

} // namespace zgraph
