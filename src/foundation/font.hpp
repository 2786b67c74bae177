#pragma once
// Fonts: a family and a size. Every family carries one character width ratio (average character
// width over font size), which is all the text measuring of the library knows about glyphs.
//
// Text forms: a family is its raw value ("Times New Roman"), exactly, case-sensitive, untrimmed;
// a font is "<family>;<size>" ("DM Sans;11.0"), and a size alone ("12") means DM Sans.
#include "foundation/attribute_type.hpp"
#include "foundation/hash.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zgraph {

enum class FontFamily { helvetica, arial, verdana, times, timesNewRoman, courier, courierNew, georgia, dmSans };

/// The nine families in declaration order.
[[nodiscard]] constexpr std::array<FontFamily, 9> allFontFamilies() noexcept {
    return {FontFamily::helvetica, FontFamily::arial,      FontFamily::verdana,
            FontFamily::times,     FontFamily::timesNewRoman, FontFamily::courier,
            FontFamily::courierNew, FontFamily::georgia,   FontFamily::dmSans};
}

[[nodiscard]] constexpr FontFamily defaultFontFamily() noexcept {
    return FontFamily::dmSans;
}

/// The family's name, its text form: "Helvetica", "Times New Roman", "DM Sans".
[[nodiscard]] std::string_view rawValue(FontFamily family) noexcept;
/// The average character width as a fraction of the font size.
[[nodiscard]] double charWidthRatio(FontFamily family) noexcept;
/// The font-family value for SVG output (DM Sans names its fall-backs).
[[nodiscard]] std::string_view svgName(FontFamily family) noexcept;
[[nodiscard]] bool isMonospace(FontFamily family) noexcept;
/// The family whose raw value equals the text exactly; absent otherwise.
[[nodiscard]] std::optional<FontFamily> fontFamilyFromRawValue(std::string_view text);

template <> struct AttributeTraits<FontFamily> {
    [[nodiscard]] static std::string typeName() { return "FontFamily"; }
    /// Throws ZError conversionError to "FontFamily" for a text that is no family's raw value.
    [[nodiscard]] static FontFamily fromString(std::string_view text);
    [[nodiscard]] static std::string asString(FontFamily family) { return std::string(rawValue(family)); }
};

struct ZFont {
    FontFamily family = defaultFontFamily();
    double size = 11.0;

    static constexpr std::string_view typeName = "ZFont";
    static constexpr double defaultSize = 11.0;
    /// DM Sans at 11.
    [[nodiscard]] static ZFont default_() { return {}; }
    /// DM Sans at the given size.
    [[nodiscard]] static ZFont systemFont(double size) { return {FontFamily::dmSans, size}; }

    [[nodiscard]] double charWidthRatio() const noexcept { return zgraph::charWidthRatio(family); }
    [[nodiscard]] std::string_view svgName() const noexcept { return zgraph::svgName(family); }

    /// "DM Sans;11.0".
    [[nodiscard]] std::string asString() const;
    /// "DM Sans-11.0".
    [[nodiscard]] std::string description() const;
    [[nodiscard]] std::string id() const { return description(); }
    /// "<family>;<size>" or "<size>"; throws ZError conversionError to "ZFont".
    [[nodiscard]] static ZFont fromString(std::string_view text);

    friend bool operator==(const ZFont&, const ZFont&) = default;
};

} // namespace zgraph

template <> struct std::hash<zgraph::ZFont> {
    [[nodiscard]] std::size_t operator()(const zgraph::ZFont& font) const noexcept {
        return zgraph::hashCombine(std::hash<std::string_view>{}(zgraph::rawValue(font.family)),
                                   zgraph::hashDouble(font.size));
    }
};
