/*
 * Maps each font family to its text form, character width ratio, SVG name and monospace flag
 * through one constant table, and parses fonts back from text. Every per-family lookup scans
 * familyRows in order, and fontFamilyFromRawValue scans the same table comparing raw values. ZFont
 * joins the family's raw value and the shortest text of its size, with ";" in asString and "-" in
 * description, and fromString reads the ";" form back.
 */
#include "foundation/font.hpp"

#include "foundation/zerror.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

namespace zgraph {

namespace {

struct FamilyRow {
    FontFamily family;
    std::string_view rawValue;
    double charWidthRatio;
    std::string_view svgName;
    bool isMonospace;
};

// One row per family, so adding a family means a new row here; a family with no row is answered by
// the last row, DM Sans.
constexpr std::array<FamilyRow, 9> familyRows{{
    {FontFamily::helvetica, "Helvetica", 0.55, "Helvetica", false},
    {FontFamily::arial, "Arial", 0.55, "Arial", false},
    {FontFamily::verdana, "Verdana", 0.6, "Verdana", false},
    {FontFamily::times, "Times", 0.5, "Times", false},
    {FontFamily::timesNewRoman, "Times New Roman", 0.5, "Times New Roman", false},
    {FontFamily::courier, "Courier", 0.6, "Courier", true},
    {FontFamily::courierNew, "Courier New", 0.6, "Courier New", true},
    {FontFamily::georgia, "Georgia", 0.52, "Georgia", false},
    {FontFamily::dmSans, "DM Sans", 0.54, "'DM Sans', Helvetica, sans-serif", false},
}};

// The rows are in declaration order; a value outside the cases reads as the default family.
const FamilyRow& row(FontFamily family) noexcept {
    for (const FamilyRow& r : familyRows)
        if (r.family == family)
            return r;
    return familyRows.back();
}

} // namespace

std::string_view rawValue(FontFamily family) noexcept {
    return row(family).rawValue;
}

double charWidthRatio(FontFamily family) noexcept {
    return row(family).charWidthRatio;
}

std::string_view svgName(FontFamily family) noexcept {
    return row(family).svgName;
}

bool isMonospace(FontFamily family) noexcept {
    return row(family).isMonospace;
}

std::optional<FontFamily> fontFamilyFromRawValue(std::string_view text) {
    // The first row whose raw value matches wins; a text matching no row gives nullopt, which both
    // parsers below turn into a conversion error.
    for (const FamilyRow& r : familyRows)
        if (text::equal(text, r.rawValue))
            return r.family;
    return std::nullopt;
}

FontFamily AttributeTraits<FontFamily>::fromString(std::string_view text) {
    if (auto family = fontFamilyFromRawValue(text))
        return *family;
    throw ZError::conversionError(std::string(text), typeName());
}

std::string ZFont::asString() const {
    return std::string(rawValue(family)) + ";" + text::shortestNumberText(size);
}

std::string ZFont::description() const {
    return std::string(rawValue(family)) + "-" + text::shortestNumberText(size);
}

ZFont ZFont::fromString(std::string_view text) {
    auto fail = [&] { return ZError::conversionError(std::string(text), std::string(typeName)); };
    // One split at most: a family name holds no ";", but whatever follows the first one is the size.
    auto pieces = text::split(text, ';', {.omitEmpty = true, .maxSplits = 1});
    // A lone size keeps DM Sans, so "12" gives DM Sans at 12; "Times;12" looks the family up, and
    // an unknown name leaves family empty.
    std::optional<FontFamily> family = FontFamily::dmSans;
    std::string_view sizeText;
    if (pieces.size() == 1) {
        sizeText = pieces[0];
    } else if (pieces.size() == 2) {
        family = fontFamilyFromRawValue(pieces[0]);
        sizeText = pieces[1];
    } else {
        // No pieces at all, as for empty text once empty pieces are omitted, cannot name a size.
        throw fail();
    }
    auto size = text::parseDecimal(sizeText);
    // An unknown family and an unparsable size fail alike, and the error quotes the whole input.
    if (!family || !size)
        throw fail();
    return {*family, *size};
}

} // namespace zgraph
