#pragma once
// How a group looks: folded, as one card (a node style layout); open, as a frame around its
// members (the boundary chrome).
//
//     BoundaryChrome   "8.0|6 3|#909088ff|#f4f3f0ff"   radius | dash | border colour | fill colour
//     GroupStyle       "5:empty8.0|6 3|#909088ff|#f4f3f0ff"
// A group style is the character count (grapheme clusters) of the folded layout's text, ":", that
// text and the chrome's text; the count finds the end of the layout, whose text holds "|" itself.
// The dash is written and read exactly as stored documents have it ("8.0|6 3\|#909088ff|#f4f3f0ff"
// has the dash "6 3\"); only a dash holding "|", which the stored form cannot carry, is written
// with a "\" before each "\" and "|" in it, a text a reader of the stored form refuses for its
// field count and the reader here reads back (the rule of style/field_escaping.hpp).
#include "foundation/semantic_color.hpp"
#include "style/node_style_layout.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zgraph {

struct BoundaryChrome {
    double cornerRadius;
    std::string borderDash;
    SemanticColor borderColor;
    SemanticColor fill;

    static constexpr std::string_view typeName = "BoundaryChrome";
    /// Radius 8, dash "6 3", the group border and group fill colours.
    [[nodiscard]] static const BoundaryChrome& default_();

    /// Throws ZError conversionError to "BoundaryChrome" only for a dash that no escaping lets read
    /// back (one beginning with a combining mark, say).
    [[nodiscard]] std::string asString() const;
    /// Exactly four fields; throws ZError parsingError for another count, conversionError to
    /// "Double" for the radius, invalidHexString for a colour.
    [[nodiscard]] static BoundaryChrome fromString(std::string_view text);

    friend bool operator==(const BoundaryChrome& a, const BoundaryChrome& b);
};

struct GroupStyle {
    NodeStyleLayout folded;
    BoundaryChrome unfolded;

    static constexpr std::string_view typeName = "GroupStyle";
    /// The empty layout folded, the default chrome open.
    [[nodiscard]] static const GroupStyle& default_();

    [[nodiscard]] std::string asString() const;
    /// Throws ZError parsingError for a missing or out-of-range count, and passes on the count's,
    /// the layout's and the chrome's errors.
    [[nodiscard]] static GroupStyle fromString(std::string_view text);

    friend bool operator==(const GroupStyle& a, const GroupStyle& b);
};

} // namespace zgraph

template <> struct std::hash<zgraph::BoundaryChrome> {
    [[nodiscard]] std::size_t operator()(const zgraph::BoundaryChrome& chrome) const noexcept;
};

template <> struct std::hash<zgraph::GroupStyle> {
    [[nodiscard]] std::size_t operator()(const zgraph::GroupStyle& style) const noexcept;
};
