/*
 * Derives and holds colours that have a light and a dark hex text. rgbToHSL and hslToRGB convert
 * between components from 0 to 1 and hue in degrees, with saturation and lightness in percent.
 * darkOf takes a colour through HSL, picks a new saturation and lightness by band and converts
 * back, and darkHex applies it to text. SemanticColor fills an id and both texts, deriving the
 * dark one where only light is given, and reads the texts back as colours; each named token is
 * built once, on its first call.
 */
#include "foundation/semantic_color.hpp"

#include "foundation/zerror.hpp"
#include "text/numbers.hpp"

#include <algorithm>
#include <cmath>

namespace zgraph {

namespace ColorMath {

// Example: (1, 0.5, 0) has max 1, min 0, l 0.5, d 1 and s 1; red is the maximum, so h is 0.5 and
// the result is (30, 100, 50).
HSL rgbToHSL(double r, double g, double b) {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) * 0.5;
    // Equal components are a grey: hue and saturation are 0, and d, the divisor below, would be 0.
    if (max == min)
        return {0, 0, l * 100};
    const double d = max - min;
    const double s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    double h = 0;
    if (r == max)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (g == max)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    return {h * 60, s * 100, l * 100};
}

// Example: (30, 100, 50) gives c 1, sector 0.5, x 0.5, the first branch (1, 0.5, 0) and m 0, so
// the result is (1, 0.5, 0), the colour rgbToHSL started from.
RGB hslToRGB(double h, double s, double l) {
    const double sat = s / 100;
    const double light = l / 100;
    const double c = (1 - std::fabs(2 * light - 1)) * sat;
    const double sector = h / 60;
    const double x = c * (1 - std::fabs(std::fmod(sector, 2) - 1));
    RGB rgb;
    if (sector < 1)
        rgb = {c, x, 0};
    else if (sector < 2)
        rgb = {x, c, 0};
    else if (sector < 3)
        rgb = {0, c, x};
    else if (sector < 4)
        rgb = {0, x, c};
    else if (sector < 5)
        rgb = {x, 0, c};
    else
        rgb = {c, 0, x};
    const double m = light - c / 2;
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

ZColor darkOf(const ZColor& color) {
    const HSL hsl = rgbToHSL(color.redComponent(), color.greenComponent(), color.blueComponent());
    double s = 0;
    double l = 0;
    // The bands are tried in order, grey first, so a near-grey dark colour has its lightness
    // mirrored (90 becomes 10) instead of being set to 86.
    if (hsl.s < 8) {
        s = hsl.s;
        l = std::clamp(100 - hsl.l, 0.0, 100.0);
    } else if (hsl.l > 70) {
        s = std::min(hsl.s, 32.0);
        l = 13;
    } else if (hsl.l < 30) {
        s = std::min(hsl.s, 60.0);
        l = 86;
    } else {
        // Mid tones: (30, 100, 50) becomes saturation 78 (100 + 8, capped) and lightness 62.
        s = std::min(hsl.s + 8, 78.0);
        l = hsl.l > 62 ? hsl.l : 62;
    }
    const RGB rgb = hslToRGB(hsl.h, s, l);
    return ZColor(rgb.r, rgb.g, rgb.b, color.alphaComponent());
}

// Text that does not parse as hex is returned unchanged, so its dark text equals its light one.
std::string darkHex(std::string_view hexText) {
    if (auto color = ZColor::fromHexString(hexText))
        return darkOf(*color).hexString();
    return std::string(hexText);
}

} // namespace ColorMath

namespace {

// Semantic colour texts are hex texts; one that is not reads as opaque black.
ZColor colorOrBlack(std::string_view hexText) {
    return ZColor::fromHexString(hexText).value_or(ZColor::black());
}

std::string contrastHex(std::string_view hexText) {
    auto color = ZColor::fromHexString(hexText);
    return !color || color->grayScale() < 0.5 ? "#ffffff" : "#000000";
}

} // namespace

// darkHex_ is derived from the member lightHex_, not from the parameter, which has already been
// moved from. This relies on lightHex_ being declared before darkHex_, as it is.
SemanticColor::SemanticColor(std::string id, std::string lightHex)
    : id_(std::move(id)), lightHex_(std::move(lightHex)), darkHex_(ColorMath::darkHex(lightHex_)) {}

SemanticColor SemanticColor::literal(std::string lightHex) {
    return SemanticColor("literal", std::move(lightHex));
}

SemanticColor SemanticColor::literal(const ZColor& color) {
    // The dark text comes from the colour as its light text reads back, so a literal written with
    // `asString` and read again with `fromString` is the same value.
    std::string light = color.asString();
    std::string dark = ColorMath::darkOf(colorOrBlack(light)).hexString();
    return SemanticColor("literal", std::move(light), std::move(dark));
}

SemanticColor SemanticColor::fromString(std::string_view text) {
    return literal(ZColor::fromString(text));
}

ZColor SemanticColor::resolve(bool darkMode) const {
    return colorOrBlack(darkMode ? darkHex_ : lightHex_);
}

// Each text is darkened on its own, so the new dark text is not darkOf of the new light one. The
// amount joins the id, so different amounts give unequal colours.
SemanticColor SemanticColor::darken(double to) const {
    return SemanticColor(id_ + ".darken(" + text::shortestNumberText(to) + ")",
                         colorOrBlack(lightHex_).darken(to).hexString(),
                         colorOrBlack(darkHex_).darken(to).hexString());
}

SemanticColor SemanticColor::bwContrastColor() const {
    return SemanticColor(id_ + ".bwContrast", contrastHex(lightHex_), contrastHex(darkHex_));
}

// Only the light text counts, and a text that does not parse gives false.
bool SemanticColor::isLight() const {
    auto color = ZColor::fromHexString(lightHex_);
    return color && color->grayScale() >= 0.5;
}

// Unlike hexString, which returns the stored text, this reads the text back, so an unreadable text
// yields black's string.
std::string SemanticColor::asString() const {
    return colorOrBlack(lightHex_).asString();
}

std::string SemanticColor::description() const {
    return id_ + "(" + lightHex_ + "/" + darkHex_ + ")";
}

// Each token is a function-local static, built on its first call and kept to program end, so the
// returned references stay valid. Two arguments after the name use the deriving constructor; three
// give the dark text outright.
#define ZG_SEMANTIC_TOKEN(name, ...)                                                                         \
    const SemanticColor& SemanticColor::name() {                                                             \
        static const SemanticColor token(__VA_ARGS__);                                                       \
        return token;                                                                                        \
    }

ZG_SEMANTIC_TOKEN(edge, "edge", "#b0a898", "#6e6a60")
ZG_SEMANTIC_TOKEN(edgeBold, "edge.bold", "#5a564e", "#b0aca4")
ZG_SEMANTIC_TOKEN(edgeEndFill, "edge.end.fill", "#ffffff", "#1e1e1e")
ZG_SEMANTIC_TOKEN(ink, "ink", "#1a1816", "#ecebe5")
ZG_SEMANTIC_TOKEN(ink2, "ink.2", "#5a564e", "#a8a49a")
ZG_SEMANTIC_TOKEN(ink3, "ink.3", "#9a9690", "#6e6a62")
ZG_SEMANTIC_TOKEN(groupFill, "group.fill", "#f4f3f0", "#1c1a16")
ZG_SEMANTIC_TOKEN(groupBorder, "group.border", "#909088", "#7a766e")
ZG_SEMANTIC_TOKEN(groupText, "group.text", "#505048", "#c8c4bc")
ZG_SEMANTIC_TOKEN(groupNestedFill, "group.nested.fill", "#efefef", "#22201c")
ZG_SEMANTIC_TOKEN(groupStack, "group.stack", "#e8e7e4", "#1a1814")
ZG_SEMANTIC_TOKEN(pillBg, "pill.bg", "#eeece8", "#262420")
ZG_SEMANTIC_TOKEN(pillText, "pill.text", "#807870", "#a8a49a")
ZG_SEMANTIC_TOKEN(loopIndicator, "loop.indicator", "#808078", "#a8a49a")
ZG_SEMANTIC_TOKEN(watermark, "watermark", "#c8c4bc", "#4a4842")
ZG_SEMANTIC_TOKEN(white, "white", "#ffffff", "#ffffff")
ZG_SEMANTIC_TOKEN(black, "black", "#000000", "#000000")
ZG_SEMANTIC_TOKEN(labelText, "label.text", "#000000", "#ffffff")
ZG_SEMANTIC_TOKEN(ghostPillFill, "ghost.pill.fill", "#eeece8", "#262420")
ZG_SEMANTIC_TOKEN(ghostPillText, "ghost.pill.text", "#807870", "#a8a49a")
ZG_SEMANTIC_TOKEN(foldedBadgeFill, "folded.badge.fill", "#909088", "#7a766e")
ZG_SEMANTIC_TOKEN(linkBadgeFill, "link.badge.fill", "#909088", "#7a766e")
// Given in light only; the dark text is derived once, on first use.
ZG_SEMANTIC_TOKEN(annotationFill, "annotation.fill", "#fefce8")
ZG_SEMANTIC_TOKEN(annotationBorder, "annotation.border", "#b8980a")
ZG_SEMANTIC_TOKEN(annotationText, "annotation.text", "#4a3c08")
ZG_SEMANTIC_TOKEN(warningFill, "warning.fill", "#fff1f2")
ZG_SEMANTIC_TOKEN(warningBorder, "warning.border", "#c02838")
ZG_SEMANTIC_TOKEN(warningText, "warning.text", "#7a0810")

#undef ZG_SEMANTIC_TOKEN

} // namespace zgraph
