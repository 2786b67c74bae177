#pragma once
// The compact JSON-like text of layout results (shapes and edge layouts), shared by their writers
// and their tolerant readers. It is not JSON: the readers look keys up by their first occurrence
// anywhere in a text and never build a tree, which is what older stored layouts were read with.
//
// Writing: no blanks; member names in double quotes; numbers in the shortest round-trip form
// ("12.0"); texts in double quotes with "\" → "\\", then '"' → '\"', then line feed → "\n", and
// finally "{" → "\u007b" and "}" → "\u007d", so that no brace inside a text can end an object early
// and no text can ever spell a key pattern.
//
// Reading works on bytes: every pattern is ASCII, so a pattern never matches inside a multi-byte
// character, and a text beginning with a combining mark cannot hide the quote in front of it.
#include "foundation/geometry.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph::edge_layout_text {

// --- writing ---

void appendNumber(std::string& out, double value);
/// The text in double quotes, escaped as described above.
void appendText(std::string& out, std::string_view text);
/// {"x":…,"y":…}
void appendPoint(std::string& out, const ZPoint& point);
/// [{…},{…}], "[]" when empty.
void appendPoints(std::string& out, const std::vector<ZPoint>& points);

// --- reading ---

/// "\"name\":", the key pattern of a member.
[[nodiscard]] std::string keyPattern(std::string_view name);

/// The position right after the first occurrence of the pattern.
[[nodiscard]] std::optional<std::size_t> positionAfter(std::string_view text, std::string_view pattern);

/// The text after the pattern (which ends with the opening quote) up to the first unescaped double
/// quote or the end: "\n" gives a line feed, "\u007b" and "\u007d" give braces, a backslash before
/// any other byte gives that byte. Absent only when the pattern does not occur; an empty text is
/// an empty value.
[[nodiscard]] std::optional<std::string> extractString(std::string_view pattern, std::string_view text);

/// The number right after the pattern: the longest run of numeric characters, "." and "-", with
/// an exponent following it ("1.5e-05"), read by the library's decimal reader (an empty run reads
/// as 0; blanks are not skipped). The number writer's "nan", "inf" and "-inf" read back as
/// written. Absent when the pattern does not occur or the run does not read.
[[nodiscard]] std::optional<double> extractDouble(std::string_view pattern, std::string_view text);

/// A whole text as a number: the library's decimal reader (the empty text reads as 0), or "nan",
/// "inf" or "-inf".
[[nodiscard]] std::optional<double> readNumber(std::string_view text);

/// From `from`, just inside an opening bracket, the position of the closing bracket that brings
/// the depth from 1 to 0; absent when the text ends first.
[[nodiscard]] std::optional<std::size_t> matchingClose(std::string_view text, std::size_t from, char open, char close);

} // namespace zgraph::edge_layout_text
