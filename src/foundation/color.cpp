/*
 * Turns colour text into ZColor values and back, and does the colour arithmetic and contrast
 * checks. Parsing tries hex first, then keywords. A keyword is lowercased, found by bisecting the
 * sorted table, and its row's hex text goes through the same hex parser, so both paths build the
 * colour with withRedInt. Writing goes the other way through byteOf, which clamps each component
 * and truncates it to a byte. The named colours are built on first use and then shared by
 * reference.
 */
#include "foundation/color.hpp"

#include "foundation/math.hpp"
#include "foundation/zerror.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <cstdint>

namespace zgraph {

namespace {

using Keyword = std::pair<std::string_view, std::string_view>;

// Sorted by name, so lookups can bisect; the grey spellings are separate keys.
constexpr std::array<Keyword, 147> keywordTable{{
    {"aliceblue", "#f0f8ff"},
    {"antiquewhite", "#faebd7"},
    {"aqua", "#00ffff"},
    {"aquamarine", "#7fffd4"},
    {"azure", "#f0ffff"},
    {"beige", "#f5f5dc"},
    {"bisque", "#ffe4c4"},
    {"black", "#000000"},
    {"blanchedalmond", "#ffebcd"},
    {"blue", "#0000ff"},
    {"blueviolet", "#8a2be2"},
    {"brown", "#a52a2a"},
    {"burlywood", "#deb887"},
    {"cadetblue", "#5f9ea0"},
    {"chartreuse", "#7fff00"},
    {"chocolate", "#d2691e"},
    {"coral", "#ff7f50"},
    {"cornflowerblue", "#6495ed"},
    {"cornsilk", "#fff8dc"},
    {"crimson", "#dc143c"},
    {"cyan", "#00ffff"},
    {"darkblue", "#00008b"},
    {"darkcyan", "#008b8b"},
    {"darkgoldenrod", "#b8860b"},
    {"darkgray", "#a9a9a9"},
    {"darkgreen", "#006400"},
    {"darkgrey", "#a9a9a9"},
    {"darkkhaki", "#bdb76b"},
    {"darkmagenta", "#8b008b"},
    {"darkolivegreen", "#556b2f"},
    {"darkorange", "#ff8c00"},
    {"darkorchid", "#9932cc"},
    {"darkred", "#8b0000"},
    {"darksalmon", "#e9967a"},
    {"darkseagreen", "#8fbc8f"},
    {"darkslateblue", "#483d8b"},
    {"darkslategray", "#2f4f4f"},
    {"darkslategrey", "#2f4f4f"},
    {"darkturquoise", "#00ced1"},
    {"darkviolet", "#9400d3"},
    {"deeppink", "#ff1493"},
    {"deepskyblue", "#00bfff"},
    {"dimgray", "#696969"},
    {"dimgrey", "#696969"},
    {"dodgerblue", "#1e90ff"},
    {"firebrick", "#b22222"},
    {"floralwhite", "#fffaf0"},
    {"forestgreen", "#228b22"},
    {"fuchsia", "#ff00ff"},
    {"gainsboro", "#dcdcdc"},
    {"ghostwhite", "#f8f8ff"},
    {"gold", "#ffd700"},
    {"goldenrod", "#daa520"},
    {"gray", "#808080"},
    {"green", "#008000"},
    {"greenyellow", "#adff2f"},
    {"grey", "#808080"},
    {"honeydew", "#f0fff0"},
    {"hotpink", "#ff69b4"},
    {"indianred", "#cd5c5c"},
    {"indigo", "#4b0082"},
    {"ivory", "#fffff0"},
    {"khaki", "#f0e68c"},
    {"lavender", "#e6e6fa"},
    {"lavenderblush", "#fff0f5"},
    {"lawngreen", "#7cfc00"},
    {"lemonchiffon", "#fffacd"},
    {"lightblue", "#add8e6"},
    {"lightcoral", "#f08080"},
    {"lightcyan", "#e0ffff"},
    {"lightgoldenrodyellow", "#fafad2"},
    {"lightgray", "#d3d3d3"},
    {"lightgreen", "#90ee90"},
    {"lightgrey", "#d3d3d3"},
    {"lightpink", "#ffb6c1"},
    {"lightsalmon", "#ffa07a"},
    {"lightseagreen", "#20b2aa"},
    {"lightskyblue", "#87cefa"},
    {"lightslategray", "#778899"},
    {"lightslategrey", "#778899"},
    {"lightsteelblue", "#b0c4de"},
    {"lightyellow", "#ffffe0"},
    {"lime", "#00ff00"},
    {"limegreen", "#32cd32"},
    {"linen", "#faf0e6"},
    {"magenta", "#ff00ff"},
    {"maroon", "#800000"},
    {"mediumaquamarine", "#66cdaa"},
    {"mediumblue", "#0000cd"},
    {"mediumorchid", "#ba55d3"},
    {"mediumpurple", "#9370db"},
    {"mediumseagreen", "#3cb371"},
    {"mediumslateblue", "#7b68ee"},
    {"mediumspringgreen", "#00fa9a"},
    {"mediumturquoise", "#48d1cc"},
    {"mediumvioletred", "#c71585"},
    {"midnightblue", "#191970"},
    {"mintcream", "#f5fffa"},
    {"mistyrose", "#ffe4e1"},
    {"moccasin", "#ffe4b5"},
    {"navajowhite", "#ffdead"},
    {"navy", "#000080"},
    {"oldlace", "#fdf5e6"},
    {"olive", "#808000"},
    {"olivedrab", "#6b8e23"},
    {"orange", "#ffa500"},
    {"orangered", "#ff4500"},
    {"orchid", "#da70d6"},
    {"palegoldenrod", "#eee8aa"},
    {"palegreen", "#98fb98"},
    {"paleturquoise", "#afeeee"},
    {"palevioletred", "#db7093"},
    {"papayawhip", "#ffefd5"},
    {"peachpuff", "#ffdab9"},
    {"peru", "#cd853f"},
    {"pink", "#ffc0cb"},
    {"plum", "#dda0dd"},
    {"powderblue", "#b0e0e6"},
    {"purple", "#800080"},
    {"red", "#ff0000"},
    {"rosybrown", "#bc8f8f"},
    {"royalblue", "#4169e1"},
    {"saddlebrown", "#8b4513"},
    {"salmon", "#fa8072"},
    {"sandybrown", "#f4a460"},
    {"seagreen", "#2e8b57"},
    {"seashell", "#fff5ee"},
    {"sienna", "#a0522d"},
    {"silver", "#c0c0c0"},
    {"skyblue", "#87ceeb"},
    {"slateblue", "#6a5acd"},
    {"slategray", "#708090"},
    {"slategrey", "#708090"},
    {"snow", "#fffafa"},
    {"springgreen", "#00ff7f"},
    {"steelblue", "#4682b4"},
    {"tan", "#d2b48c"},
    {"teal", "#008080"},
    {"thistle", "#d8bfd8"},
    {"tomato", "#ff6347"},
    {"turquoise", "#40e0d0"},
    {"violet", "#ee82ee"},
    {"wheat", "#f5deb3"},
    {"white", "#ffffff"},
    {"whitesmoke", "#f5f5f5"},
    {"yellow", "#ffff00"},
    {"yellowgreen", "#9acd32"},
}};

// Strict less-than between neighbours proves two things at once: the order that std::lower_bound
// in named relies on, and that no name appears twice. An edit that breaks either fails the build
// at the static_assert below.
constexpr bool sortedAndUnique(const std::array<Keyword, 147>& table) {
    for (std::size_t i = 1; i < table.size(); ++i)
        if (!(table[i - 1].first < table[i].first))
            return false;
    return true;
}
static_assert(sortedAndUnique(keywordTable), "colour keywords must stay sorted, each once");

// Maps one ASCII hex digit to its value in either letter case: 'b' and 'B' give 11. 'g' or a space
// give no value, and then the caller rejects the whole text.
constexpr std::optional<int> hexDigit(char c) noexcept {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// One component as the byte the writer puts out: times 255, truncated toward zero. Components
// outside 0 to 1 are clamped and not-a-number counts as 0, so no conversion ever sees them.
std::uint32_t byteOf(double component) noexcept {
    // Written as a negated comparison so that not-a-number, which fails every comparison, also
    // lands here and gives 0.
    if (!(component > 0))
        return 0;
    if (component >= 1)
        return 255;
    // Only components strictly between 0 and 1 reach this line, so the product lies below 255. For
    // 0.5 it is 127.5, truncated to 127 and written as 7f.
    return static_cast<std::uint32_t>(text::truncatedInteger(component * 255.0).value_or(0));
}

constexpr double fourthRootOfTwo = 1.189207115002721;

// The plain mean of red, green and blue; the alpha plays no part. The stepwise darken and brighten
// compare it before and after each step.
double average(const ZColor& c) noexcept {
    return (c.redComponent() + c.greenComponent() + c.blueComponent()) / 3;
}

// Undoes the sRGB transfer curve for one component: a straight division below 0.04045, the power
// curve above it. For 0.5, (0.555 / 1.055)^2.4 gives about 0.214.
double linearised(double c) {
    return c < 0.04045 ? c / 12.92 : Math::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

// Only a single byte is looked at, so an empty view or a character taking more than one byte gives
// no value.
std::optional<int> hexValue(std::string_view character) noexcept {
    if (character.size() != 1)
        return std::nullopt;
    return hexDigit(character.front());
}

// Returns the one table that the lookups bisect. It lives for the whole program, so callers may
// keep the reference and its views.
const std::array<std::pair<std::string_view, std::string_view>, 147>& svgColorKeywords() noexcept {
    return keywordTable;
}

std::optional<ZColor> ZColor::fromHexString(std::string_view text) {
    // Surrounding blanks are trimmed first, so the same hex text parses with or without padding.
    std::string_view digits = text::trimmed(text);
    // Checked before front() is read, because an empty view has no first character.
    if (digits.empty())
        return std::nullopt;
    // Only one '#' is dropped. "##ff8040" keeps seven characters and fails the count below, and a
    // lone "#" leaves nothing and fails it too.
    if (digits.front() == '#')
        digits.remove_prefix(1);
    // The count is checked first, so the accumulator never holds more than 32 bits.
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        auto digit = hexDigit(c);
        if (!digit)
            return std::nullopt;
        // Each digit shifts the total left by four bits: "FF8040" builds 0xFF8040.
        value = value * 16 + static_cast<std::uint64_t>(*digit);
    }
    // Six digits carry no alpha, so the value moves up one byte and takes 0xff as an opaque alpha:
    // 0xFF8040 becomes 0xFF8040FF.
    if (digits.size() == 6)
        value = (value << 8) | 0xff;
    // Picks the byte that sits shift bits up. For 0xFF8040FF, shifts 24, 16, 8 and 0 give 255,
    // 128, 64 and 255, which withRedInt divides by 255.
    auto byte = [value](int shift) { return static_cast<int>((value >> shift) & 0xff); };
    return withRedInt(byte(24), byte(16), byte(8), byte(0));
}

std::optional<ZColor> ZColor::named(std::string_view name) {
    // Lowercased because the table holds only lower-case names, so "Grey" and "GREY" both find the
    // row for "grey". The name is not trimmed.
    const std::string key = text::lowercased(name);
    // lower_bound returns the first row not less than the key. It is a hit only when that row's
    // name equals the key, which the next test checks.
    auto found = std::lower_bound(keywordTable.begin(), keywordTable.end(), key,
                                  [](const Keyword& row, const std::string& k) { return row.first < k; });
    if (found == keywordTable.end() || found->first != key)
        return std::nullopt;
    // The row's hex text goes through fromHexString, so a keyword colour is built the same way as
    // typed hex, with alpha 1.
    return fromHexString(found->second);
}

ZColor ZColor::fromString(std::string_view text) {
    // Tries hex, then keywords, through hexOrNamedColor. The error carries the untrimmed text,
    // even when the text was meant as a keyword.
    if (auto color = hexOrNamedColor(text))
        return *color;
    throw ZError::invalidHexString(std::string(text));
}

std::optional<ZColor> hexOrNamedColor(std::string_view text) {
    // Hex is tried first, so text that parses as six or eight hex digits never reaches the keyword
    // table.
    if (auto color = ZColor::fromHexString(text))
        return color;
    return ZColor::named(text);
}

std::string ZColor::hexString(bool withAlpha) const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "#";
    // Appends two lower-case hex digits per component. byteOf keeps the byte within 0 to 255, so
    // both indexes into digits stay within its sixteen characters.
    auto put = [&](double component) {
        const std::uint32_t b = byteOf(component);
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xf]);
    };
    put(red_);
    put(green_);
    put(blue_);
    // Without the alpha the text has six digits: opaque red writes "#ff0000", and with the alpha
    // "#ff0000ff".
    if (withAlpha)
        put(alpha_);
    return out;
}

std::string ZColor::userFriendlyRGBString() const {
    // Uses byteOf like hexString, so the decimal numbers match the hex text: a component of 0.5
    // shows as 127.
    return "R:" + std::to_string(byteOf(red_)) + ",G:" + std::to_string(byteOf(green_)) +
           ",B:" + std::to_string(byteOf(blue_)) + " A:" + std::to_string(byteOf(alpha_));
}

ZColor ZColor::darken() const {
    // Squaring lowers any component between 0 and 1, for example 0.5 to 0.25. A component above
    // 0.9 becomes 0.9 instead, so a full 1 drops to 0.9 in one step.
    auto step = [](double c) { return c > 0.9 ? 0.9 : c * c; };
    return ZColor(step(red_), step(green_), step(blue_), alpha_);
}

ZColor ZColor::brighten() const {
    // Square roots raise components between 0 and 1, for example 0.25 to 0.5. Anything below 0.1
    // goes to 0.1, so that 0, which its root would leave unchanged, still moves.
    auto step = [](double c) { return c < 0.1 ? 0.1 : Math::sqrt(c); };
    return ZColor(step(red_), step(green_), step(blue_), alpha_);
}

// Iterated rather than recursive: every step must move the average strictly, and squaring and
// square roots reach a fixed point (0, 0.1 or 1) within a few dozen steps; not-a-number stops at once.
ZColor ZColor::darken(double to) const {
    ZColor current = *this;
    for (;;) {
        const double a = average(current);
        const ZColor next = current.darken();
        // Stops once the current average is at or below the target, or the next step would not
        // lower it, so the result can overshoot. Grey 0.5 with target 0.2 steps to 0.25, then to
        // 0.0625, and returns that.
        if (!(to < a && average(next) < a))
            return current;
        current = next;
    }
}

ZColor ZColor::brighten(double to) const {
    ZColor current = *this;
    for (;;) {
        const double a = average(current);
        const ZColor next = current.brighten();
        // Mirror of the darken loop: grey 0.25 with target 0.6 goes to 0.5, then to about 0.707,
        // and stops there.
        if (!(a < to && average(next) > a))
            return current;
        current = next;
    }
}

double ZColor::grayScale() const noexcept {
    // The weights add up to 1, so white gives 1 and black 0; pure green alone gives 0.587.
    return 0.299 * red_ + 0.587 * green_ + 0.114 * blue_;
}

ZColor ZColor::grayScaled() const {
    const double g = grayScale();
    // The alpha is set to 1, not taken from self.
    return ZColor(g, g, g, 1.0);
}

double ZColor::avgWhite() const noexcept {
    return average(*this);
}

ZColor ZColor::setAlpha(double to) const {
    // std::clamp would pass not-a-number through; it counts as 0 here.
    const double alpha = to > 1 ? 1.0 : (to > 0 ? to : 0.0);
    return ZColor(red_, green_, blue_, alpha);
}

ZColor ZColor::combine(const ZColor& other) const {
    // Two components of 0.6 give 1.2 / 1.189, about 1.009, just over 1; hexString clamps such
    // values when writing.
    return ZColor((red_ + other.red_) / fourthRootOfTwo, (green_ + other.green_) / fourthRootOfTwo,
                  (blue_ + other.blue_) / fourthRootOfTwo, (alpha_ + other.alpha_) / fourthRootOfTwo);
}

ZColor ZColor::toColor(const ZColor& other, double percentage) const {
    // Percentages outside 0 to 1 return an endpoint unchanged, so the mix below never
    // extrapolates. A percentage of 0.25 from 0 to 1 gives 0.25.
    if (percentage >= 1)
        return other;
    if (percentage <= 0)
        return *this;
    auto mix = [percentage](double from, double to) { return from + percentage * (to - from); };
    return ZColor(mix(red_, other.red_), mix(green_, other.green_), mix(blue_, other.blue_),
                  mix(alpha_, other.alpha_));
}

bool ZColor::isSimilar(const ZColor& other, double delta) const noexcept {
    // Absolute difference, inclusive: with delta 0.1, components 0.5 and 0.6 count as near. A
    // not-a-number component is never near anything.
    auto near = [delta](double a, double b) { return (a > b ? a - b : b - a) <= delta; };
    return near(red_, other.red_) && near(green_, other.green_) && near(blue_, other.blue_) &&
           near(alpha_, other.alpha_);
}

ZColor ZColor::bwContrastColor() const {
    // Chooses by the weighted grey, not by luminance: pure blue has grey 0.114 and gets white.
    return grayScale() < 0.5 ? white() : black();
}

double ZColor::luminance() const {
    // Weights the linearised components; white gives 1 and black 0.
    return 0.2126 * linearised(red_) + 0.7152 * linearised(green_) + 0.0722 * linearised(blue_);
}

double ZColor::contrastRatio(const ZColor& other) const {
    const double a = luminance();
    const double b = other.luminance();
    const double lighter = a > b ? a : b;
    const double darker = a > b ? b : a;
    // The larger luminance always goes on top, so the order of the two colours does not matter and
    // the ratio is at least 1. White against black gives 1.05 / 0.05 = 21.
    return (lighter + 0.05) / (darker + 0.05);
}

bool ZColor::hasEnoughContrastTo(const ZColor& other) const {
    // 4.5 is the WCAG AA threshold for normal text.
    return contrastRatio(other) >= 4.5;
}

ZColor ZColor::provideContrastColor(const ZColor& other) const {
    // Keeps other when it reaches the ratio against self. Otherwise it falls back to white or
    // black, chosen by self's grey value, and that choice is not checked against the ratio.
    return hasEnoughContrastTo(other) ? other : bwContrastColor();
}

// Each expansion defines one accessor whose colour is a function-local static. It is built once on
// the first call, even when first calls run at the same time, and returned by reference
// afterwards, so callers may keep the reference.
#define ZG_NAMED_COLOR(name, ...)                                                                            \
    const ZColor& ZColor::name() {                                                                           \
        static const ZColor color = __VA_ARGS__;                                                             \
        return color;                                                                                        \
    }

// Entries built with rgb or brighten have their components computed once, at first use.
ZG_NAMED_COLOR(white, ZColor(1, 1, 1, 1))
ZG_NAMED_COLOR(black, ZColor(0, 0, 0, 1))
ZG_NAMED_COLOR(lightGray, ZColor(0.75, 0.75, 0.75, 1))
ZG_NAMED_COLOR(gray, ZColor(0.5, 0.5, 0.5, 1))
ZG_NAMED_COLOR(red, ZColor(1, 0, 0, 1))
ZG_NAMED_COLOR(green, ZColor(0, 1, 0, 1))
ZG_NAMED_COLOR(blue, ZColor(0, 0, 1, 1))
ZG_NAMED_COLOR(yellow, rgb(254, 224, 96))
ZG_NAMED_COLOR(cyan, ZColor(0, 1, 1, 1))
ZG_NAMED_COLOR(clear, ZColor(0, 0, 0, 0))
ZG_NAMED_COLOR(labelColor, ZColor(0.5, 0.5, 0.5, 1))
ZG_NAMED_COLOR(clrHooverAqua, rgb(135, 135, 230))
ZG_NAMED_COLOR(clrHooverDarkAqua, ZColor(0.3, 0.3, 0.3, 1))
ZG_NAMED_COLOR(clrConnectedToHooverAqua, rgb(135, 135, 195).brighten())
ZG_NAMED_COLOR(clrConnectedToHooverDarkAqua, ZColor(0.5, 0.5, 0.5, 1))
ZG_NAMED_COLOR(clrSelectionAqua, rgb(200, 100, 100).brighten())
ZG_NAMED_COLOR(clrSelectionDarkAqua, rgb(50, 50, 170))
ZG_NAMED_COLOR(clrNonConform, ZColor(1, 0.1, 0.1, 1))

#undef ZG_NAMED_COLOR

} // namespace zgraph
