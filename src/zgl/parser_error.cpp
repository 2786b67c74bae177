/*
 * Builds each parser error case from its payload with a fixed description, and leaves the line at
 * 0. atLine returns a copy with the line set, so an error can be made first and placed on a line
 * afterwards.
 */
#include "zgl/parser_error.hpp"

namespace zgraph {

ZParserError ZParserError::unexpectedToken(std::string_view message) {
    return {Case::unexpectedToken, std::string(message), "Syntax error: " + std::string(message)};
}

ZParserError ZParserError::duplicateNodeId(std::string_view id) {
    return {Case::duplicateNodeId, std::string(id), "Duplicate node: '" + std::string(id) + "' is already defined"};
}

ZParserError ZParserError::undefinedNode(std::string_view id) {
    return {Case::undefinedNode, std::string(id),
            "Undefined node: '" + std::string(id) + "' must be defined before use in an edge"};
}

ZParserError ZParserError::expectedIdentifier() {
    return {Case::expectedIdentifier, {}, "Syntax error: expected an identifier"};
}

ZParserError ZParserError::expectedValue() { return {Case::expectedValue, {}, "Syntax error: expected a value"}; }

ZParserError ZParserError::atLine(std::size_t line) const {
    // The copy keeps the receiver unchanged. Equality ignores the line, so the placed copy still
    // compares equal to the unplaced error.
    ZParserError placed = *this;
    placed.line_ = line;
    return placed;
}

} // namespace zgraph
