/*
 * Estimates text extents from character counts alone, one character being the font size times its
 * width ratio. estimateWidth underlies the one-line and multi-line estimates. The width-limited
 * estimate picks a line count from how many characters fit, lets TextWrapping::splitText balance
 * the text into that many lines and measures them. estimateOptimalSize hands the same character
 * width and line height to findOptimalLineBreaks.
 */
#include "foundation/text_measuring.hpp"

#include "foundation/text_wrapping.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <limits>

namespace zgraph::TextSizeEstimator {

namespace {

double characterWidth(const ZFont& font) {
    return font.size * font.charWidthRatio();
}

} // namespace

double estimateWidth(std::string_view text, const ZFont& font) {
    return characterWidth(font) * static_cast<double>(text::characterCount(text));
}

ZSize estimateSize(std::string_view text, const ZFont& font) {
    return {estimateWidth(text, font), font.size};
}

ZSize estimateSizeOfLines(const std::vector<std::string>& lines, const ZFont& font) {
    if (lines.empty())
        return ZSize::zero();
    double width = 0;
    for (const std::string& line : lines)
        width = std::max(width, estimateWidth(line, font));
    // At size 10, one line is 10 high and three lines are 36.
    const double height =
        lines.size() >= 2 ? (font.size * static_cast<double>(lines.size())) * 1.2 : font.size * 1;
    return {width, height};
}

double lineHeight(const ZFont& font) {
    return font.size * 1.2;
}

ZSize estimateSize(std::string_view text, const ZFont& font, double maxWidth) {
    // Characters per line, truncated. Below one (a NaN included) nothing sensible fits; a quotient
    // past the integer range (a character width of 0) means the whole text fits on one line.
    const double perLine = maxWidth / characterWidth(font);
    if (!(perLine >= 1))
        return {maxWidth, font.size};
    const std::int64_t c = text::truncatedInteger(perLine).value_or(std::numeric_limits<std::int64_t>::max());
    const auto characters = static_cast<std::int64_t>(text::characterCount(text));
    // Example: maxWidth 100 and a character width of 6 give 16.67, so c is 16; 40 characters ask
    // for 40 / 16 + 1 = 3 lines, and splitText may return fewer.
    const std::int64_t lineCount = std::max<std::int64_t>(characters / c + 1, 1);
    return estimateSizeOfLines(TextWrapping::splitText(text, lineCount), font);
}

OptimalSize estimateOptimalSize(std::string_view text, const ZFont& font) {
    auto breaks = TextWrapping::findOptimalLineBreaks(text, characterWidth(font), lineHeight(font));
    return {{breaks.width, breaks.height}, breaks.lineCount, std::move(breaks.lines)};
}

} // namespace zgraph::TextSizeEstimator
