#pragma once
// Escaping of free text inside style texts. The style texts separate their fields with "|" and nest
// with braces, and carry text fields as they are; a text holding one of those characters is written
// with a "\" before each of them (and before each "\"), so that it reads back. Texts that read back
// as they are stay unescaped, so ordinary values keep their stored form.
//
// Everything here works on characters (grapheme clusters), as the style readers do.
#include <functional>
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

/// The field as it is when `readsBack` holds for that text, else escaped when it holds for that;
/// throws ZError conversionError from the field to `typeName` when neither reads back (a field
/// beginning with a character that joins the separator before it, such as a combining mark).
[[nodiscard]] std::string writableField(std::string_view field, const std::function<bool(const std::string&)>& readsBack,
                          std::string_view typeName);

/// The pieces between the "|" characters that are not escaped; empty pieces kept, escapes left in.
[[nodiscard]] std::vector<std::string_view> splitAtUnescapedBars(std::string_view text);

} // namespace zgraph::FieldEscaping
