/*
 * Derives a definition's ZGL key from its dotted id and compares two value texts under the
 * definition's value type.
 */
#include "foundation/attribute_definition.hpp"

namespace zgraph {

std::string AttributeDefinition::zglKey() const {
    const std::string& text = id.id;
    std::string_view key = text;
    // ASCII text is cut after its last '.' byte. Other text is walked by whole characters, and
    // each lone "." moves the key's start past it, so the last one wins.
    if (text::isAscii(text)) {
        if (auto dot = text.rfind('.'); dot != std::string::npos)
            key = key.substr(dot + 1);
    } else {
        // Whole characters: a "." carrying a combining mark is not a dot.
        for (std::string_view c : text::characters(text))
            if (c == ".")
                key = std::string_view(c.data() + 1,
                                       static_cast<std::size_t>(text.data() + text.size() - c.data() - 1));
    }
    return text::lowercased(key);
}

bool AttributeDefinition::isLessThan(std::string_view a, std::string_view b) const {
    // Both texts are read before they are compared, so either one that does not read throws.
    if (typeAsString == "Double") {
        double x = fromString<double>(a);
        return x < fromString<double>(b);
    }
    if (typeAsString == "Int") {
        std::int64_t x = fromString<std::int64_t>(a);
        return x < fromString<std::int64_t>(b);
    }
    if (typeAsString == "Bool")
        return !fromString<bool>(a) && fromString<bool>(b);
    if (typeAsString == "String")
        return text::less(a, b);
    throw ZError::attributeTypeNotComparable(typeAsString);
}

} // namespace zgraph
