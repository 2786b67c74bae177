/*
 * Builds the decoding and encoding errors through their private constructors, one factory per
 * case. It also throws the two decoding failures of raw-value enumerations: a stored value that is
 * not an integer, and an integer that names no case. Both keep the coding path that was given.
 */
#include "legacy/model/coding_error.hpp"

#include "legacy/model/raw_enum.hpp"

namespace ZembrelDataModel {

DecodingError DecodingError::typeMismatch(std::vector<std::string> codingPath, std::string debugDescription) {
    return DecodingError(Case::typeMismatch, std::move(codingPath), std::move(debugDescription));
}

DecodingError DecodingError::keyNotFound(std::vector<std::string> codingPath, std::string debugDescription) {
    return DecodingError(Case::keyNotFound, std::move(codingPath), std::move(debugDescription));
}

DecodingError DecodingError::dataCorrupted(std::vector<std::string> codingPath, std::string debugDescription) {
    return DecodingError(Case::dataCorrupted, std::move(codingPath), std::move(debugDescription));
}

EncodingError EncodingError::invalidValue(std::vector<std::string> codingPath, std::string debugDescription) {
    return EncodingError(std::move(codingPath), std::move(debugDescription));
}

namespace detail {

void throwRawValueMismatch(const std::vector<std::string>& codingPath) {
    // The message is fixed; only the coding path tells which value was at fault.
    throw DecodingError::typeMismatch(codingPath, "Expected to decode Int64 but found another kind of value.");
}

void throwInvalidRawValue(const std::vector<std::string>& codingPath, std::string_view typeName, std::int64_t raw) {
    // For a type named "GraphType" and the raw value 7, the message reads "Cannot initialize
    // GraphType from invalid Int64 value 7".
    throw DecodingError::dataCorrupted(codingPath, "Cannot initialize " + std::string(typeName) +
                                                       " from invalid Int64 value " + std::to_string(raw));
}

} // namespace detail

} // namespace ZembrelDataModel
