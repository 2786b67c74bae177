#pragma once
// Semantic colours: a named colour with a light and a dark appearance. Colours given only in light
// get their dark text from the one rule ColorMath::darkOf, so a colour darkens identically wherever
// it is written. Written into documents as the light colour's "#rrggbbaa"; read back as a colour
// with the id "literal" whose dark text is derived again.
//
//     SemanticColor("ibis.question.fill", "#fefce8").darkHex()    "#2b2916"
//     SemanticColor::fromString("teal").description()            "literal(#008080ff/#c5f0f0)"
#include "foundation/color.hpp"
#include "foundation/hash.hpp"
#include "text/text.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph {

namespace ColorMath {

/// Hue in degrees (0 to 360), saturation and lightness in percent (0 to 100).
struct HSL {
    double h = 0;
    double s = 0;
    double l = 0;
};

/// Components 0 to 1.
struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;
};

/// The hexcone conversion; ties for the maximum are taken red, green, blue.
[[nodiscard]] HSL rgbToHSL(double r, double g, double b);
[[nodiscard]] RGB hslToRGB(double h, double s, double l);

/// The dark-appearance counterpart: the hue kept; greys mirrored in lightness, light colours made
/// very dark, dark colours light, mid tones lifted to a lightness of at least 62. Alpha kept.
[[nodiscard]] ZColor darkOf(const ZColor& color);

/// "#rrggbb" of `darkOf` of the hex text; the text itself when it is no hex colour (keywords are
/// not read here).
[[nodiscard]] std::string darkHex(std::string_view hexText);

} // namespace ColorMath

class SemanticColor {
public:
    /// The three texts as given.
    SemanticColor(std::string id, std::string lightHex, std::string darkHex)
        : id_(std::move(id)), lightHex_(std::move(lightHex)), darkHex_(std::move(darkHex)) {}
    /// The dark text derived from the light one by `ColorMath::darkHex`.
    SemanticColor(std::string id, std::string lightHex);

    /// Id "literal", the light text as given, the dark text derived.
    [[nodiscard]] static SemanticColor literal(std::string lightHex);
    /// Id "literal", the colour's "#rrggbbaa" and `darkOf` of it as "#rrggbb".
    [[nodiscard]] static SemanticColor literal(const ZColor& color);
    /// A literal colour from hex text or a colour keyword; throws ZError invalidHexString.
    [[nodiscard]] static SemanticColor fromString(std::string_view text);

    [[nodiscard]] const std::string& id() const noexcept { return id_; }
    [[nodiscard]] const std::string& lightHex() const noexcept { return lightHex_; }
    [[nodiscard]] const std::string& darkHex() const noexcept { return darkHex_; }
    /// The light text as stored.
    [[nodiscard]] const std::string& hexString() const noexcept { return lightHex_; }

    // A light or dark text that is no hex colour counts as opaque black below, except where said.

    /// The dark colour in dark mode, else the light one.
    [[nodiscard]] ZColor resolve(bool darkMode) const;
    /// Both colours through `ZColor::darken(to:)`, written "#rrggbb"; the id gains ".darken(t)".
    [[nodiscard]] SemanticColor darken(double to) const;
    /// "#ffffff" for each colour whose grey value is below 0.5 (or that is no colour), else
    /// "#000000"; the id gains ".bwContrast".
    [[nodiscard]] SemanticColor bwContrastColor() const;
    /// The light colour is a colour and its grey value at least 0.5.
    [[nodiscard]] bool isLight() const;
    /// The light colour as "#rrggbbaa".
    [[nodiscard]] std::string asString() const;
    /// id(light/dark).
    [[nodiscard]] std::string description() const;

    // Named tokens shared by all styles.
    [[nodiscard]] static const SemanticColor& edge();
    [[nodiscard]] static const SemanticColor& edgeBold();
    [[nodiscard]] static const SemanticColor& edgeEndFill();
    [[nodiscard]] static const SemanticColor& ink();
    [[nodiscard]] static const SemanticColor& ink2();
    [[nodiscard]] static const SemanticColor& ink3();
    [[nodiscard]] static const SemanticColor& groupFill();
    [[nodiscard]] static const SemanticColor& groupBorder();
    [[nodiscard]] static const SemanticColor& groupText();
    [[nodiscard]] static const SemanticColor& groupNestedFill();
    [[nodiscard]] static const SemanticColor& groupStack();
    [[nodiscard]] static const SemanticColor& pillBg();
    [[nodiscard]] static const SemanticColor& pillText();
    [[nodiscard]] static const SemanticColor& loopIndicator();
    [[nodiscard]] static const SemanticColor& watermark();
    [[nodiscard]] static const SemanticColor& white();
    [[nodiscard]] static const SemanticColor& black();
    [[nodiscard]] static const SemanticColor& labelText();
    [[nodiscard]] static const SemanticColor& ghostPillFill();
    [[nodiscard]] static const SemanticColor& ghostPillText();
    [[nodiscard]] static const SemanticColor& foldedBadgeFill();
    [[nodiscard]] static const SemanticColor& linkBadgeFill();
    [[nodiscard]] static const SemanticColor& annotationFill();
    [[nodiscard]] static const SemanticColor& annotationBorder();
    [[nodiscard]] static const SemanticColor& annotationText();
    [[nodiscard]] static const SemanticColor& warningFill();
    [[nodiscard]] static const SemanticColor& warningBorder();
    [[nodiscard]] static const SemanticColor& warningText();

    friend bool operator==(const SemanticColor& a, const SemanticColor& b) {
        return text::equal(a.id_, b.id_) && text::equal(a.lightHex_, b.lightHex_) &&
               text::equal(a.darkHex_, b.darkHex_);
    }

private:
    std::string id_;
    std::string lightHex_;
    std::string darkHex_;
};

} // namespace zgraph

template <> struct std::hash<zgraph::SemanticColor> {
    [[nodiscard]] std::size_t operator()(const zgraph::SemanticColor& color) const noexcept {
        std::size_t h = zgraph::text::hash(color.id());
        h = zgraph::hashCombine(h, zgraph::text::hash(color.lightHex()));
        return zgraph::hashCombine(h, zgraph::text::hash(color.darkHex()));
    }
};
