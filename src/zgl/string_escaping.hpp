#pragma once
// Quoted ZGL texts: the body between the two double quotes and back. There are no named escapes; a
// backslash takes the next character as it is. For every text t, '"' + escape(t) + '"' lexes as one
// quoted text whose body unescapes to t, whatever t holds (line breaks, NUL, control characters,
// marks that fuse with a neighbouring quote).
#include <string>
#include <string_view>

namespace zgraph::StringEscaping {

/// A backslash before every backslash and before every character that ends with a double quote
/// (the quote itself, or the quote fused with prepended marks, which would otherwise close the
/// text); every other character, line breaks included, is copied unchanged.
[[nodiscard]] std::string escape(std::string_view text);

/// Each backslash dropped and the character after it copied whatever it is ("\n" gives "n"); a
/// lone backslash at the end stays.
[[nodiscard]] std::string unescape(std::string_view text);

/// A double quote, the escaped text, a double quote.
[[nodiscard]] std::string quoted(std::string_view text);

/// The same, appended to the output.
void appendQuoted(std::string& out, std::string_view text);

} // namespace zgraph::StringEscaping
