#pragma once
// Archived colours and fonts. Legacy documents keep colours and fonts as keyed archives (binary
// property lists) of the platform's colour and font classes. This reads and writes that form
// without the platform: a colour keeps the colour-space form it was archived in, so it writes back
// as it was read and converts to sRGB on request; a font is its name, size and flags.
//
// Decoding is secure in the platform's sense: only the colour class (with the colour-space objects
// and fallback colours it refers to) and the font class are accepted; any other archived class, and
// any damaged archive, is an error for that one value.
#include "objectstore/archive/archive_error.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace objectstore {

/// A colour in sRGB: red, green, blue and alpha, each from 0 to 1.
struct SRGBComponents {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend bool operator==(const SRGBComponents&, const SRGBComponents&) = default;
};

/// The colour spaces an archived colour can name by number (its colour-space object's NSID).
enum class ColorSpaceID : int {
    genericRGB = 1,
    genericGray = 2,
    genericCMYK = 3,
    deviceRGB = 4,
    deviceGray = 5,
    deviceCMYK = 6,
    sRGB = 7,
    adobeRGB = 8,
    genericGrayGamma22 = 9,
};

/// Number of colour components (without alpha) of a colour space: 3, 1 or 4.
std::size_t componentCount(ColorSpaceID space) noexcept;

/// A platform colour as archived in a document.
class ArchivedColor {
public:
    /// Red, green and blue in the calibrated (NSColorSpace 1) or device (2) RGB space.
    struct RGB {
        bool calibrated = true;
        double red = 0, green = 0, blue = 0, alpha = 1;
        friend bool operator==(const RGB&, const RGB&) = default;
    };
    /// A grey level in the calibrated (3) or device (4) white space.
    struct White {
        bool calibrated = true;
        double white = 0, alpha = 1;
        friend bool operator==(const White&, const White&) = default;
    };
    /// Device CMYK (5).
    struct CMYK {
        double cyan = 0, magenta = 0, yellow = 0, black = 0, alpha = 1;
        friend bool operator==(const CMYK&, const CMYK&) = default;
    };
    /// A named colour of a colour list (6), such as "System" / "systemRedColor", with the resolved
    /// colour the archive carries for readers that do not know the list. Equal by the two names,
    /// as the platform compares named colours.
    struct Catalog {
        std::string catalogName;
        std::string colorName;
        std::shared_ptr<const ArchivedColor> fallback;
        friend bool operator==(const Catalog& a, const Catalog& b) {
            return a.catalogName == b.catalogName && a.colorName == b.colorName;
        }
    };
    /// Components in a specific colour space, alpha last (NSComponents with NSCustomColorSpace).
    struct Components {
        ColorSpaceID space = ColorSpaceID::sRGB;
        std::vector<double> components;
        friend bool operator==(const Components&, const Components&) = default;
    };
    /// A pattern (image) colour (10). Its image is not read: it has no sRGB form and is not written.
    struct Pattern {
        friend bool operator==(const Pattern&, const Pattern&) = default;
    };
    using Form = std::variant<RGB, White, CMYK, Catalog, Components, Pattern>;

    static ArchivedColor calibratedRGB(double red, double green, double blue, double alpha = 1);
    static ArchivedColor deviceRGB(double red, double green, double blue, double alpha = 1);
    static ArchivedColor calibratedWhite(double white, double alpha = 1);
    static ArchivedColor deviceWhite(double white, double alpha = 1);
    static ArchivedColor deviceCMYK(double cyan, double magenta, double yellow, double black,
                                    double alpha = 1);
    static ArchivedColor sRGB(double red, double green, double blue, double alpha = 1);
    /// Absent when the number of components is not the space's count plus one (alpha).
    static std::optional<ArchivedColor> inColorSpace(ColorSpaceID space, std::vector<double> components);
    static ArchivedColor catalog(std::string catalogName, std::string colorName,
                                 std::optional<ArchivedColor> fallback);
    static ArchivedColor pattern();

    const Form& form() const noexcept { return form_; }

    /// The colour in sRGB, components clamped to 0...1; absent when the colour has no sRGB form (a
    /// pattern, or a named colour without a fallback). Without the platform's colour management,
    /// calibrated, device and generic RGB spaces are taken as sRGB, a grey level gives three equal
    /// channels, and CMYK converts by (1 - c)(1 - k).
    std::optional<SRGBComponents> srgbComponents() const;

    friend bool operator==(const ArchivedColor& a, const ArchivedColor& b) { return a.form_ == b.form_; }

    /// Consistent with ==.
    std::size_t hash() const noexcept;

private:
    template <typename F>
    explicit ArchivedColor(F form) : form_(std::in_place_type<F>, std::move(form)) {}
    Form form_;
};

/// A platform font as archived in a document.
struct ArchivedFont {
    /// PostScript name, such as "Helvetica" or "Menlo-Regular".
    std::string name;
    /// Point size.
    double size = 0;
    /// The archive's font flags (NSfFlags), kept as they were read; 16 is a plain named font.
    std::int64_t flags = 16;
    friend bool operator==(const ArchivedFont&, const ArchivedFont&) = default;
};

/// Reads a keyed archive whose root object is a colour.
ArchiveResult<ArchivedColor> decodeArchivedColor(std::span<const std::uint8_t> bytes);
/// Reads a keyed archive whose root object is a font.
ArchiveResult<ArchivedFont> decodeArchivedFont(std::span<const std::uint8_t> bytes);

/// What secure decoding restricted to the named classes makes of a keyed archive: nothing when its
/// root object is nil or of one of the classes, well formed; the error otherwise. Of the classes,
/// only those this layer decodes (NSColor, NSFont) can be accepted.
std::optional<ArchiveError> checkArchivedObject(std::span<const std::uint8_t> bytes,
                                                const std::vector<std::string>& allowedClasses);

/// Writes a colour as a keyed archive (binary property list) in the platform's layout. Fails for a
/// pattern colour, a non-finite component, and names that are not UTF-8 text without NUL.
ArchiveResult<std::vector<std::uint8_t>> encodeArchivedColor(const ArchivedColor& color);
/// Writes a font as a keyed archive. Fails for a non-finite size or a name that is not UTF-8 text
/// without NUL.
ArchiveResult<std::vector<std::uint8_t>> encodeArchivedFont(const ArchivedFont& font);

} // namespace objectstore

template <>
struct std::hash<objectstore::ArchivedColor> {
    std::size_t operator()(const objectstore::ArchivedColor& c) const noexcept { return c.hash(); }
};
