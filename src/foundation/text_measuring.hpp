#pragma once
// Text size estimates without a text engine: a character is the font size times the family's
// width ratio wide and a line the font size high (1.2 times it between lines of a block).
// Lengths count characters (grapheme clusters). Nothing here fails.
#include "foundation/font.hpp"
#include "foundation/geometry.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph::TextSizeEstimator {

/// (size × ratio) × characters.
[[nodiscard]] double estimateWidth(std::string_view text, const ZFont& font);
/// One line: the estimated width, the font size high.
[[nodiscard]] ZSize estimateSize(std::string_view text, const ZFont& font);
/// The widest line's width; the font size for one line, size × lines × 1.2 for more; 0 by 0 for none.
[[nodiscard]] ZSize estimateSizeOfLines(const std::vector<std::string>& lines, const ZFont& font);
/// Size × 1.2.
[[nodiscard]] double lineHeight(const ZFont& font);
/// The text broken into balanced lines of about `maxWidth`; (maxWidth, size) when not even one
/// character fits.
[[nodiscard]] ZSize estimateSize(std::string_view text, const ZFont& font, double maxWidth);

struct OptimalSize {
    ZSize size;
    std::int64_t lineCount = 0;
    std::vector<std::string> lines;
    friend bool operator==(const OptimalSize&, const OptimalSize&) = default;
};

/// The most compact wrapping of the text in the font (TextWrapping::findOptimalLineBreaks).
[[nodiscard]] OptimalSize estimateOptimalSize(std::string_view text, const ZFont& font);

} // namespace zgraph::TextSizeEstimator
