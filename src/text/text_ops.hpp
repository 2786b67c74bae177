#pragma once
// Searching, replacing and cutting texts by character offsets. Offsets and lengths count
// characters (grapheme clusters) from 0; characters compare under canonical equivalence.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph::text {

/// A half-open range of character offsets.
struct CharacterRange {
    std::size_t lowerBound = 0;
    std::size_t upperBound = 0;
    friend bool operator==(const CharacterRange&, const CharacterRange&) = default;
};

/// The first occurrence of `search`, trying each start offset from the beginning; absent when
/// either text is empty or `search` is longer than `s`.
[[nodiscard]] std::optional<CharacterRange> rangeOf(std::string_view s, std::string_view search);

/// True when `rangeOf` finds the text; false for the empty search text.
[[nodiscard]] bool contains(std::string_view s, std::string_view search);

/// Both lower-cased; true for the empty search text.
[[nodiscard]] bool containsCaseInsensitive(std::string_view s, std::string_view search);

/// Pieces between non-overlapping occurrences of the separator text; empty pieces kept; an empty
/// separator gives `s` as the only piece.
[[nodiscard]] std::vector<std::string> componentsSeparatedBy(std::string_view s, std::string_view separator);

/// Pieces between occurrences of a character; empty pieces dropped.
[[nodiscard]] std::vector<std::string> componentsSeparatedByCharacter(std::string_view s, std::string_view character);

/// Every non-overlapping occurrence replaced, left to right; an empty search text changes nothing.
[[nodiscard]] std::string replacingOccurrences(std::string_view s, std::string_view search, std::string_view replacement);

/// Line feeds plus one; 0 for the empty text; "\r\n" does not count.
[[nodiscard]] std::size_t nrOfLines(std::string_view s);

/// `to` is inclusive; see the rules in text_ops.cpp.
[[nodiscard]] std::string substring(std::string_view s, std::optional<long long> from, std::optional<long long> to);
[[nodiscard]] std::string substringFrom(std::string_view s, long long from);
[[nodiscard]] std::string substringTo(std::string_view s, long long to);
[[nodiscard]] std::string substringFromLength(std::string_view s, std::optional<long long> from, long long length);
[[nodiscard]] std::string substringLengthTo(std::string_view s, long long length, std::optional<long long> to);

/// Without one trailing occurrence of `trail`, when `s` ends with it.
[[nodiscard]] std::string removeTrailing(std::string_view s, std::string_view trail);
/// `s` followed by the suffix unless it already ends with it.
[[nodiscard]] std::string ensureEndsWith(std::string_view s, std::string_view suffix);
/// The prefix followed by `s` unless it already starts with it.
[[nodiscard]] std::string ensureStartsWith(std::string_view s, std::string_view prefix);

} // namespace zgraph::text
