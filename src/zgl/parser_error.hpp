#pragma once
// ZParserError: why a ZGL text could not be parsed. Five cases, each with a fixed English text;
// syntax errors read "Syntax error: " and what was expected. The text is interface: hosts show it
// and the graph builder passes it on.
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph {

class ZParserError : public std::exception {
public:
    enum class Case { unexpectedToken, duplicateNodeId, undefinedNode, expectedIdentifier, expectedValue };

    /// "Syntax error: " + message.
    [[nodiscard]] static ZParserError unexpectedToken(std::string_view message);
    /// "Duplicate node: '" + id + "' is already defined".
    [[nodiscard]] static ZParserError duplicateNodeId(std::string_view id);
    /// "Undefined node: '" + id + "' must be defined before use in an edge".
    [[nodiscard]] static ZParserError undefinedNode(std::string_view id);
    /// "Syntax error: expected an identifier".
    [[nodiscard]] static ZParserError expectedIdentifier();
    /// "Syntax error: expected a value".
    [[nodiscard]] static ZParserError expectedValue();

    [[nodiscard]] Case case_() const noexcept { return case_value_; }
    /// The message of `unexpectedToken`, the id of the two node cases, else empty.
    [[nodiscard]] const std::string& payload() const noexcept { return payload_; }
    [[nodiscard]] const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    /// The line (from 1) of the token at which parsing stopped; 0 when not known.
    [[nodiscard]] std::size_t line() const noexcept { return line_; }
    /// The same error, placed on a line.
    [[nodiscard]] ZParserError atLine(std::size_t line) const;

    /// Same case and text; the line does not count.
    friend bool operator==(const ZParserError& a, const ZParserError& b) noexcept {
        return a.case_value_ == b.case_value_ && a.description_ == b.description_;
    }

private:
    ZParserError(Case c, std::string payload, std::string description)
        : case_value_(c), payload_(std::move(payload)), description_(std::move(description)) {}

    Case case_value_;
    std::string payload_;
    std::string description_;
    std::size_t line_ = 0;
};

} // namespace zgraph
