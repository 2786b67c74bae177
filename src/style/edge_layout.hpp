#pragma once
// The layout of one edge as a host's layout engine hands it back: its path, optional arrow heads,
// line colour, style and width, and up to three labels. Stored as text in "edge.layoutData".
//
// Text form (see edge_layout_text.hpp), members in this order and each only when present:
//   {"splinePoints":[{"x":1.0,"y":2.0},…],"arrowHead":{"shape":{…},"color":"…"},"arrowTail":{…},
//    "color":"…","style":"…","penwidth":1.0,
//    "label":{"text":"…","position":{…},"fontSize":…,"fontFamily":"…"},"headLabel":{…},"tailLabel":{…}}
// The value with no points and nothing else writes as {"splinePoints":[]}, the attribute's default.
//
// The reader is tolerant: only the spline points are required; an arrow end or label that does
// not read is left out. Colours and styles are carried as the layout engine gave them.
#include "foundation/geometry.hpp"
#include "foundation/hash.hpp"
#include "style/edge_layout_shape.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph {

/// One arrow end: its outline in drawing coordinates and its colour text (not parsed).
struct ArrowHeadData {
    Shape shape;
    std::string color;

    ArrowHeadData(Shape arrowShape, std::string arrowColor) : shape(std::move(arrowShape)), color(std::move(arrowColor)) {}

    [[nodiscard]] std::vector<ZPoint> polygonPoints() const { return shape.toPolygonPoints(); }

    friend bool operator==(const ArrowHeadData& a, const ArrowHeadData& b);
};

/// One edge label.
struct LabelData {
    std::string text;
    ZPoint position;
    std::optional<double> fontSize;
    std::optional<std::string> fontFamily;

    LabelData(std::string labelText, ZPoint labelPosition, std::optional<double> labelFontSize,
              std::optional<std::string> labelFontFamily)
        : text(std::move(labelText)), position(labelPosition), fontSize(labelFontSize),
          fontFamily(std::move(labelFontFamily)) {}

    friend bool operator==(const LabelData& a, const LabelData& b);
};

struct EdgeLayoutData {
    std::vector<ZPoint> splinePoints = {};
    std::optional<ArrowHeadData> arrowHead = std::nullopt;
    std::optional<ArrowHeadData> arrowTail = std::nullopt;
    std::optional<std::string> color = std::nullopt;
    std::optional<std::string> style = std::nullopt;
    std::optional<double> penwidth = std::nullopt;
    std::optional<LabelData> label = std::nullopt;
    std::optional<LabelData> headLabel = std::nullopt;
    std::optional<LabelData> tailLabel = std::nullopt;

    static constexpr std::string_view typeName = "EdgeLayoutData";

    /// The text form; never fails.
    [[nodiscard]] std::string asString() const;
    /// Reads the text form; the whole text is searched and nothing is trimmed. Throws ZError
    /// parsingError "EdgeLayoutData: missing or empty splinePoints field" when no spline point
    /// reads (so the default, empty layout does not read back: an edge without a layout has none).
    [[nodiscard]] static EdgeLayoutData fromString(std::string_view text);

    friend bool operator==(const EdgeLayoutData& a, const EdgeLayoutData& b);
};

} // namespace zgraph

template <> struct std::hash<zgraph::ArrowHeadData> {
    [[nodiscard]] std::size_t operator()(const zgraph::ArrowHeadData& arrow) const noexcept;
};

template <> struct std::hash<zgraph::LabelData> {
    [[nodiscard]] std::size_t operator()(const zgraph::LabelData& label) const noexcept;
};

template <> struct std::hash<zgraph::EdgeLayoutData> {
    [[nodiscard]] std::size_t operator()(const zgraph::EdgeLayoutData& layout) const noexcept;
};
