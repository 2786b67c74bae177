#pragma once
// Escaping of free text inside style texts, used only where the stored form cannot carry a text.
// The style texts separate their fields with "|" and nest with braces, and stored documents carry
// text fields exactly as they are: no character of a text field is special, "\" included. The rule:
//   - Every text the stored form carries is written in it and read exactly as a reader of that
//     form reads it.
//   - A text it cannot carry (it would not read back) is written in an escaped form, with a "\"
//     before each "\", "|", "{" and "}" in it, and the escaped form is always one that a reader of
//     the stored form refuses (a layout element marked by a "\" before its tag; a boundary chrome
//     whose dash holds "|", which leaves such a reader more than four fields), so reading it back
//     can give the escaped text its own meaning without changing the reading of any stored text.
//   - A text no form carries (one starting with a combining mark, which joins the separator
//     before it) is refused at write time with ZError conversionError.
//
// Everything here works on characters (grapheme clusters), as the style readers do.
#include <string>
#include <string_view>
#include <vector>

namespace zgraph::FieldEscaping {

/// "\", "|", "{" and "}".
[[nodiscard]] bool isSpecial(std::string_view character) noexcept;

/// Every special character with a "\" before it.
[[nodiscard]] std::string escaped(std::string_view field);

/// A "\" followed by a special character stands for that character; any other "\" is itself.
[[nodiscard]] std::string unescaped(std::string_view field);

/// The pieces between the "|" characters, as the stored form splits: empty pieces kept.
[[nodiscard]] std::vector<std::string_view> splitAtBars(std::string_view text);

/// The pieces between the "|" characters that are not escaped; empty pieces kept, escapes left in.
[[nodiscard]] std::vector<std::string_view> splitAtUnescapedBars(std::string_view text);

} // namespace zgraph::FieldEscaping
