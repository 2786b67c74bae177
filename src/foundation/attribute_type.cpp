#include "foundation/attribute_type.hpp"

namespace zgraph {

std::int64_t AttributeTraits<std::int64_t>::fromString(std::string_view text) {
    if (auto value = text::parseInteger(text))
        return *value;
    throw ZError::conversionError(std::string(text), typeName());
}

std::string AttributeTraits<std::int64_t>::asString(std::int64_t value) {
    return std::to_string(value);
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
