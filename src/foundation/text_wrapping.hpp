#pragma once
// Line wrapping without a text engine: texts are cut into words and wrap units, broken into a
// requested number of lines of nearly equal length, and the line count that gives the most compact
// block is searched. Lengths count characters (grapheme clusters; "\r\n" is one). Nothing here
// fails: every text wraps, however odd.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph::TextWrapping {

/// The words of a text: cut at blanks and line feeds (not tabs, not "\r\n"), empty words dropped.
/// After 1000 cuts the rest of the text is the last word as it stands, separators included.
[[nodiscard]] std::vector<std::string> splitText(std::string_view text);

[[nodiscard]] std::size_t countWords(std::string_view text);

/// Wrap units: each word cut after every "/" and "-". `softBreakBefore[i]` is true when token i
/// continues the word of the token before it, so a line joins it without a blank.
struct WrapTokens {
    std::vector<std::string> tokens;
    std::vector<bool> softBreakBefore;
    friend bool operator==(const WrapTokens&, const WrapTokens&) = default;
};

[[nodiscard]] WrapTokens tokenizeForWrapping(std::string_view text);

/// The text broken into at most `numberOfLines` lines of nearly equal length (fewer when empty
/// leading lines balance better). A blank-only text, or a count below 1, gives no lines.
[[nodiscard]] std::vector<std::string> splitText(std::string_view text, std::int64_t numberOfLines);

/// The most compact wrapping. `lineCount` is the line count chosen, which can exceed the number of
/// lines returned; width and height are in the caller's units.
struct LineBreaks {
    std::int64_t lineCount = 0;
    std::vector<std::string> lines;
    double width = 0;
    double height = 0;
    friend bool operator==(const LineBreaks&, const LineBreaks&) = default;
};

/// Searches line counts around the square root of the token count for the block of smallest area.
/// `characterWidthToHeightRatio` is used as the width of one character and `lineHeightMultiplier`
/// as the height of one line. With `maxWidth` only blocks that fit count; when none does, the line
/// count of a greedy fill to that width is used, even if the block is wider.
[[nodiscard]] LineBreaks findOptimalLineBreaks(std::string_view text, double characterWidthToHeightRatio, double lineHeightMultiplier,
                                 std::optional<double> maxWidth = std::nullopt);

} // namespace zgraph::TextWrapping
