#include "foundation/attribute_type.hpp"

#include <charconv>

namespace zgraph {

std::int64_t AttributeTraits<std::int64_t>::fromString(std::string_view text) {
    if (auto value = text::parseInteger(text))
        return *value;
    throw ZError::conversionError(std::string(text), typeName());
}

std::string AttributeTraits<std::int64_t>::asString(std::int64_t value) {
    // Every new element's order stamp is one of these: std::to_string fills its text and then
    // writes the digits over it, where these are written once and copied once.
    char digits[20]; // the 19 digits and sign of the lowest value
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

double AttributeTraits<double>::fromString(std::string_view text) {
    if (auto value = text::parseDecimal(text))
        return *value;
    throw ZError::conversionError(std::string(text), typeName());
}

std::string AttributeTraits<double>::asString(double value) {
    return text::asString(value, 2);
}

bool AttributeTraits<bool>::fromString(std::string_view text) {
    return text::lowercased(text) == "true";
}

} // namespace zgraph
