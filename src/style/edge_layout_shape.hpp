#pragma once
// Shapes of layout results: what a layout engine draws at an edge's ends. Circles and ellipses can
// be approximated by polygons for drawing code that knows only polygons.
//
// Text form (see edge_layout_text.hpp), one object whose "type" comes first:
//   {"type":"circle","center":{"x":1.0,"y":2.0},"radius":3.0}
//   {"type":"ellipse","center":{…},"radiusX":…,"radiusY":…}
//   {"type":"polygon","points":[{…},…]}     {"type":"spline","controlPoints":[{…},…]}
#include "foundation/geometry.hpp"
#include "foundation/hash.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zgraph {

class Shape {
public:
    enum class Case { circle, ellipse, polygon, spline };
    struct Circle {
        ZPoint center;
        double radius = 0;
        friend bool operator==(const Circle&, const Circle&) = default;
    };
    struct Ellipse {
        ZPoint center;
        double radiusX = 0;
        double radiusY = 0;
        friend bool operator==(const Ellipse&, const Ellipse&) = default;
    };
    struct Polygon {
        std::vector<ZPoint> points;
        friend bool operator==(const Polygon&, const Polygon&) = default;
    };
    struct Spline {
        std::vector<ZPoint> controlPoints;
        friend bool operator==(const Spline&, const Spline&) = default;
    };

    [[nodiscard]] static Shape circle(ZPoint center, double radius) { return Shape(Circle{center, radius}); }
    [[nodiscard]] static Shape ellipse(ZPoint center, double radiusX, double radiusY) {
        return Shape(Ellipse{center, radiusX, radiusY});
    }
    [[nodiscard]] static Shape polygon(std::vector<ZPoint> points) { return Shape(Polygon{std::move(points)}); }
    [[nodiscard]] static Shape spline(std::vector<ZPoint> controlPoints) { return Shape(Spline{std::move(controlPoints)}); }

    [[nodiscard]] Case case_() const noexcept { return static_cast<Case>(value_.index()); }
    [[nodiscard]] const Circle* asCircle() const noexcept { return std::get_if<Circle>(&value_); }
    [[nodiscard]] const Ellipse* asEllipse() const noexcept { return std::get_if<Ellipse>(&value_); }
    [[nodiscard]] const Polygon* asPolygon() const noexcept { return std::get_if<Polygon>(&value_); }
    [[nodiscard]] const Spline* asSpline() const noexcept { return std::get_if<Spline>(&value_); }

    /// The text form; never fails.
    [[nodiscard]] std::string serialize() const;
    /// Reads the text form tolerantly: members are found by their first occurrence, and points of a
    /// polygon or spline that do not read are skipped. Throws ZError parsingError with "Shape: missing
    /// type field", "Shape: unknown type '…'", "Shape: invalid circle format", "Shape: invalid
    /// ellipse format", "Shape: polygon has no points" or "Shape: spline has no control points".
    [[nodiscard]] static Shape deserialize(std::string_view text);

    /// A polygon's points and a spline's control points unchanged (a spline is not sampled); 16
    /// points counter-clockwise from angle 0 for a circle or an ellipse. The angles and the
    /// truncated series for sine and cosine are fixed so that every reader draws the same outline.
    [[nodiscard]] std::vector<ZPoint> toPolygonPoints() const;

    friend bool operator==(const Shape&, const Shape&) = default;
    [[nodiscard]] std::size_t hash() const noexcept;

private:
    explicit Shape(std::variant<Circle, Ellipse, Polygon, Spline> value) : value_(std::move(value)) {}
    std::variant<Circle, Ellipse, Polygon, Spline> value_;
};

} // namespace zgraph

template <> struct std::hash<zgraph::Shape> {
    [[nodiscard]] std::size_t operator()(const zgraph::Shape& shape) const noexcept { return shape.hash(); }
};
