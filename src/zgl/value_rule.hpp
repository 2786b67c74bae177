#pragma once
// How an attribute value is written into ZGL: bare when the lexer reads it back as exactly one
// word or number covering all of it, else quoted.
//
//     needsQuoting("20.0");          // false
//     needsQuoting("#ff0000");       // true: "#" is no token of its own kind
//     writtenValue("a b");           // "\"a b\""
#include "zgl/token.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zgraph {

/// `TokenType::identifier` or `TokenType::number` when the text lexes as exactly one such token
/// from its first character to its last, followed by nothing; absent for the empty text,
/// keywords, blanks, comments, several tokens and anything else. Never fails.
[[nodiscard]] std::optional<TokenType> soleWordToken(std::string_view text);

/// False only when the value is one identifier or number token (`soleWordToken`); true for
/// everything else. Never fails.
[[nodiscard]] bool needsQuoting(std::string_view value);

/// The value as written by the exporters: quoted and escaped when it needs quoting, else as it is.
[[nodiscard]] std::string writtenValue(std::string_view value);

/// `writtenValue(value)` appended to the output.
void appendWrittenValue(std::string& out, std::string_view value);

} // namespace zgraph
