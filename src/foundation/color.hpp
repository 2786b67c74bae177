#pragma once
// Colours. A ZColor is four doubles (red, green, blue, alpha), read from hex text ("#ff8040",
// "ff804080") or an SVG 1.1 colour keyword ("teal", "Grey") and written as "#" and eight
// lower-case hex digits. The text form is part of every document, so the writer is exact:
// each component times 255, truncated (0.5 is "7f", not "80").
//
//     ZColor::fromString("#FF8040").asString()     "#ff8040ff"
//     ZColor::named("teal")->hexString()           "#008080"
//     ZColor(0.5, 0.5, 0.5, 1).asString()          "#7f7f7fff"
#include "foundation/hash.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph {

/// Hue, saturation, value and alpha; a plain record.
struct HSVColor {
    double h = 0;
    double s = 0;
    double v = 0;
    double alpha = 0;

    friend bool operator==(const HSVColor&, const HSVColor&) = default;
};

/// The value 0 to 15 of one hexadecimal digit character ("0"-"9", "a"-"f", "A"-"F"); absent for
/// every other character, multi-byte ones included.
[[nodiscard]] std::optional<int> hexValue(std::string_view character) noexcept;

/// The 147 SVG 1.1 colour keywords, sorted by name, each with its "#rrggbb" text.
[[nodiscard]] const std::array<std::pair<std::string_view, std::string_view>, 147>& svgColorKeywords() noexcept;

class ZColor {
public:
    static constexpr std::string_view typeName = "Color";

    /// All four components 0 (the same as `clear`).
    constexpr ZColor() = default;
    /// The components as given; they may lie outside 0 to 1 (the writer clamps).
    constexpr ZColor(double red, double green, double blue, double alpha)
        : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    /// Integer components, each divided by 255 (the alpha too: 255 is opaque).
    [[nodiscard]] static constexpr ZColor withRedInt(int red, int green, int blue, int alpha = 255) {
        return ZColor(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
    }
    /// A grey: red, green and blue all `white`.
    [[nodiscard]] static constexpr ZColor withWhite(double white, double alpha) {
        return ZColor(white, white, white, alpha);
    }

    /// Six (alpha 1) or eight hex digits of either case, after trimming blanks, tabs, line feeds
    /// and carriage returns and dropping one leading "#"; absent for anything else.
    [[nodiscard]] static std::optional<ZColor> fromHexString(std::string_view text);
    /// An SVG 1.1 colour keyword in any letter case, not trimmed; absent for any other name.
    [[nodiscard]] static std::optional<ZColor> named(std::string_view name);
    /// Hex text, else a keyword; throws ZError invalidHexString with the text as given.
    [[nodiscard]] static ZColor fromString(std::string_view text);

    [[nodiscard]] constexpr double redComponent() const noexcept { return red_; }
    [[nodiscard]] constexpr double greenComponent() const noexcept { return green_; }
    [[nodiscard]] constexpr double blueComponent() const noexcept { return blue_; }
    [[nodiscard]] constexpr double alphaComponent() const noexcept { return alpha_; }
    /// Red, green, blue, alpha.
    [[nodiscard]] constexpr std::array<double, 4> components() const noexcept { return {red_, green_, blue_, alpha_}; }

    // Text forms. Components are clamped to 0 to 1 first (not-a-number counts as 0), so colours
    // made by the memberwise constructor or `combine` still write a valid colour text.

    /// "#rrggbb", or "#rrggbbaa" with the alpha.
    [[nodiscard]] std::string hexString(bool withAlpha = false) const;
    /// "#rrggbbaa".
    [[nodiscard]] std::string hexStringWithAlpha() const { return hexString(true); }
    [[nodiscard]] std::string asString() const { return hexString(true); }
    [[nodiscard]] std::string description() const { return hexString(true); }
    [[nodiscard]] std::string id() const { return hexString(true); }
    [[nodiscard]] static std::string toString(const ZColor& color) { return color.hexString(true); }
    /// "R:255,G:0,B:0 A:255": each component times 255, truncated.
    [[nodiscard]] std::string userFriendlyRGBString() const;
    [[nodiscard]] std::string debugDescription() const { return userFriendlyRGBString(); }

    // Colour arithmetic; the alpha is kept unless said otherwise.

    /// Each of red, green, blue squared, or 0.9 when above 0.9.
    [[nodiscard]] ZColor darken() const;
    /// Each of red, green, blue to its square root, or 0.1 when below 0.1.
    [[nodiscard]] ZColor brighten() const;
    /// `darken()` repeated until the average of red, green and blue is at or below the target, or
    /// a step no longer lowers it.
    [[nodiscard]] ZColor darken(double to) const;
    /// `brighten()` repeated until the average is at or above the target, or a step no longer
    /// raises it.
    [[nodiscard]] ZColor brighten(double to) const;
    /// 0.299 red + 0.587 green + 0.114 blue.
    [[nodiscard]] double grayScale() const noexcept;
    /// The opaque grey of `grayScale()`.
    [[nodiscard]] ZColor grayScaled() const;
    /// (red + green + blue) / 3.
    [[nodiscard]] double avgWhite() const noexcept;
    /// The alpha clamped to 0 to 1.
    [[nodiscard]] ZColor setAlpha(double to) const;
    /// Componentwise (self + other) / 2^(1/4), alpha included; may leave 0 to 1.
    [[nodiscard]] ZColor combine(const ZColor& other) const;
    /// From self (percentage 0 or below) to `other` (1 or above), linearly, alpha included.
    [[nodiscard]] ZColor toColor(const ZColor& other, double percentage) const;
    /// Every component within `delta` (inclusive) of the other colour's.
    [[nodiscard]] bool isSimilar(const ZColor& other, double delta) const noexcept;
    /// Opaque white on dark colours (grey value below 0.5), else opaque black.
    [[nodiscard]] ZColor bwContrastColor() const;

    /// Relative luminance (WCAG 2); the alpha is ignored.
    [[nodiscard]] double luminance() const;
    /// (L1 + 0.05) / (L2 + 0.05), L1 the larger luminance: 1 to 21.
    [[nodiscard]] double contrastRatio(const ZColor& other) const;
    [[nodiscard]] static double contrastRatio(const ZColor& a, const ZColor& b) { return a.contrastRatio(b); }
    /// A contrast ratio of at least 4.5.
    [[nodiscard]] bool hasEnoughContrastTo(const ZColor& other) const;
    [[nodiscard]] static bool haveEnoughContrast(const ZColor& a, const ZColor& b) { return a.hasEnoughContrastTo(b); }
    /// `other` when it already contrasts with self (ratio at least 4.5), else self's
    /// black-or-white contrast colour.
    [[nodiscard]] ZColor provideContrastColor(const ZColor& other) const;

    /// No drawing surface in this library: these do nothing.
    void setFill() const noexcept {}
    void setStroke() const noexcept {}

    // Named colours.
    [[nodiscard]] static const ZColor& white();
    [[nodiscard]] static const ZColor& black();
    [[nodiscard]] static const ZColor& lightGray();
    [[nodiscard]] static const ZColor& gray();
    [[nodiscard]] static const ZColor& red();
    [[nodiscard]] static const ZColor& green();
    [[nodiscard]] static const ZColor& blue();
    [[nodiscard]] static const ZColor& yellow();
    [[nodiscard]] static const ZColor& cyan();
    [[nodiscard]] static const ZColor& clear();
    [[nodiscard]] static const ZColor& labelColor();
    [[nodiscard]] static const ZColor& clrHooverAqua();
    [[nodiscard]] static const ZColor& clrHooverDarkAqua();
    [[nodiscard]] static const ZColor& clrConnectedToHooverAqua();
    [[nodiscard]] static const ZColor& clrConnectedToHooverDarkAqua();
    [[nodiscard]] static const ZColor& clrSelectionAqua();
    [[nodiscard]] static const ZColor& clrSelectionDarkAqua();
    [[nodiscard]] static const ZColor& clrNonConform();

    /// Floating-point equality of the four components in order.
    friend constexpr bool operator==(const ZColor&, const ZColor&) = default;

private:
    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
    double alpha_ = 0;
};

/// The same as `ZColor::withRedInt`.
[[nodiscard]] constexpr ZColor rgb(int red, int green, int blue, int alpha = 255) {
    return ZColor::withRedInt(red, green, blue, alpha);
}

} // namespace zgraph

template <> struct std::hash<zgraph::ZColor> {
    [[nodiscard]] std::size_t operator()(const zgraph::ZColor& color) const noexcept {
        std::size_t h = 0;
        for (double component : color.components())
            h = zgraph::hashCombine(h, std::hash<double>{}(component));
        return h;
    }
};

template <> struct std::hash<zgraph::HSVColor> {
    [[nodiscard]] std::size_t operator()(const zgraph::HSVColor& color) const noexcept {
        std::size_t h = 0;
        for (double component : {color.h, color.s, color.v, color.alpha})
            h = zgraph::hashCombine(h, std::hash<double>{}(component));
        return h;
    }
};
