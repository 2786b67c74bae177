#pragma once
// Geometry values: points, sizes, rectangles, vectors and edge insets, all in double precision with
// the y axis pointing up (a rectangle's origin is its bottom-left corner, its top is y + height).
// Every operation returns a new value. Degenerate input (division by zero, NaN) gives the
// floating-point result and never fails; nothing here converts a double to an integer.
//
// Text forms, numbers joined by "," without blanks:
//   ZPoint "1.0,2.0"  ZSize "w,h"  ZRect "x,y,w,h"   numbers in the shortest round-trip form
//   ZEdgeInsets "top,left,bottom,right"                numbers rounded to two decimals
// The readers split at ",", drop empty pieces, trim nothing and read each piece with the library's
// decimal reader; anything else is a ZError conversionError to the type's name.
#include "foundation/hash.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zgraph {

enum class VerticalPosition { top, middle, bottom };
enum class HorizontalPosition { left, oneQuarter, middle, threeQuarters, right };
/// Where a coordinate space has its origin.
enum class ZeroPos { topLeft, bottomLeft };

struct ZPoint;
struct ZSize;
struct ZRect;
struct ZEdgeInsets;

struct ZVector {
    double dx = 0;
    double dy = 0;

    [[nodiscard]] static ZVector zero() { return {}; }
    /// to − from.
    [[nodiscard]] static ZVector withFromTo(const ZPoint& from, const ZPoint& to);
    /// (cos a, sin a), the angle in radians.
    [[nodiscard]] static ZVector withAngle(double angle);
    [[nodiscard]] static ZVector withPoint(const ZPoint& point);

    [[nodiscard]] double length() const;
    [[nodiscard]] double lengthSquared() const;
    /// The unit vector; the zero vector when the length is 0 (or not a number).
    [[nodiscard]] ZVector normalized() const;
    [[nodiscard]] double distanceTo(const ZVector& other) const;
    /// atan2(dy, dx) in radians.
    [[nodiscard]] double angle() const;
    [[nodiscard]] double angleBetween(const ZVector& other) const;
    /// (dy, −dx): a quarter turn clockwise.
    [[nodiscard]] ZVector orthogonalVector() const;
    [[nodiscard]] ZVector opposingVector() const;
    /// Turned counter-clockwise by the angle, in radians.
    [[nodiscard]] ZVector turn(double angle) const;
    [[nodiscard]] ZVector offset(double dx, double dy) const;

    ZVector& operator+=(const ZVector& other);
    ZVector& operator-=(const ZVector& other);
    ZVector& operator*=(const ZVector& other);
    ZVector& operator/=(const ZVector& other);
    ZVector& operator*=(double factor);
    ZVector& operator/=(double divisor);

    friend bool operator==(const ZVector&, const ZVector&) = default;
};

struct ZPoint {
    double x = 0;
    double y = 0;

    static constexpr std::string_view typeName = "ZPoint";
    [[nodiscard]] static ZPoint zero() { return {}; }
    [[nodiscard]] static ZPoint fromString(std::string_view text);
    [[nodiscard]] std::string asString() const;
    [[nodiscard]] std::string description() const { return asString(); }
    [[nodiscard]] static std::string toString(const ZPoint& point) { return point.asString(); }

    [[nodiscard]] ZPoint substract(const ZPoint& other) const;
    /// (y, x).
    [[nodiscard]] ZPoint flipped() const;
    [[nodiscard]] ZPoint makeNegative() const;
    /// Each coordinate rounded to a whole number, halves away from zero.
    [[nodiscard]] ZPoint rounded() const;
    [[nodiscard]] bool isFinite() const;
    [[nodiscard]] double distance(const ZPoint& to) const;
    /// d = 0 gives self, d = 1 gives `to`.
    [[nodiscard]] ZPoint interpolate(const ZPoint& to, double distance) const;
    /// The interpolated point and the vector (to.y − y, −(to.x − x)).
    [[nodiscard]] std::pair<ZPoint, ZVector> interpolateAndOrthoVector(const ZPoint& to, double distance) const;
    /// The two points, nearest to self first; (a, b) unless b is strictly nearer.
    [[nodiscard]] std::pair<ZPoint, ZPoint> orderByDistance(const ZPoint& a, const ZPoint& b) const;
    /// Farthest from self first; points at equal distance keep their order.
    [[nodiscard]] std::vector<ZPoint> orderByDistance(const std::vector<ZPoint>& points) const;
    /// As the list form. A hash set has no order of its own worth keeping, so points at equal
    /// distance come in ascending x, then y, and the result does not depend on hashing.
    [[nodiscard]] std::vector<ZPoint> orderByDistance(const std::unordered_set<ZPoint>& points) const;
    /// Absent when the distance from (0, 0) is below the precision.
    [[nodiscard]] std::optional<ZPoint> convertZeroPointToNil(double precision) const;
    [[nodiscard]] ZPoint shift(const ZVector& by) const;
    [[nodiscard]] ZPoint shift(double dx, double dy) const;
    [[nodiscard]] ZVector asVector() const;

    friend bool operator==(const ZPoint&, const ZPoint&) = default;
};

[[nodiscard]] ZPoint operator-(const ZPoint& a, const ZPoint& b);
[[nodiscard]] ZPoint operator+(const ZPoint& a, const ZVector& b);
[[nodiscard]] ZPoint operator+(const ZPoint& a, const ZPoint& b);
/// Both coordinates divided; integers convert to double.
[[nodiscard]] ZPoint operator/(const ZPoint& point, double divisor);
[[nodiscard]] ZPoint midPoint(const ZPoint& a, const ZPoint& b);

struct ZSize {
    double width = 0;
    double height = 0;

    static constexpr std::string_view typeName = "ZSize";
    [[nodiscard]] static ZSize zero() { return {}; }
    /// A square of the given side.
    [[nodiscard]] static ZSize withQuadrat(double side);
    [[nodiscard]] static ZSize fromString(std::string_view text);
    [[nodiscard]] std::string asString() const;

    [[nodiscard]] double area() const;
    [[nodiscard]] double diagonalLength() const;
    [[nodiscard]] double smallerSide() const;
    [[nodiscard]] double biggerSide() const;
    [[nodiscard]] ZPoint midPoint() const;
    [[nodiscard]] ZSize rounded() const;
    /// Both sides rounded up to whole numbers.
    [[nodiscard]] ZSize ceil() const;
    [[nodiscard]] ZSize addBorderTwice(double border) const;
    [[nodiscard]] ZSize expand(double by) const;
    [[nodiscard]] ZSize expand(const ZSize& by) const;
    [[nodiscard]] ZSize add(double width, double height) const;
    [[nodiscard]] ZSize addToWidth(double amount) const;
    [[nodiscard]] ZSize addToHeight(double amount) const;
    [[nodiscard]] ZSize removeFromWidth(double amount) const;
    [[nodiscard]] ZSize substract(const ZSize& other) const;
    [[nodiscard]] ZSize substract(double amount) const;
    [[nodiscard]] ZSize widthAtLeast(double minimum) const;
    [[nodiscard]] ZSize heightAtLeast(double minimum) const;
    [[nodiscard]] ZSize minimumSize(double width, double height) const;
    [[nodiscard]] ZSize atLeast(const ZSize& minimum) const;
    [[nodiscard]] ZSize atMost(const ZSize& maximum) const;
    [[nodiscard]] bool smallerThan(const ZSize& other) const;
    [[nodiscard]] bool biggerThan(const ZSize& other) const;
    /// A rectangle of this size centred in `within`'s own coordinates (its origin is not added).
    [[nodiscard]] ZRect centerWithin(const ZRect& within) const;

    friend bool operator==(const ZSize&, const ZSize&) = default;
};

[[nodiscard]] ZSize operator-(const ZSize& size, double amount);
[[nodiscard]] ZSize operator-(const ZSize& size, const ZVector& vector);
/// A partial order: both sides compare.
[[nodiscard]] bool operator<=(const ZSize& a, const ZSize& b);
[[nodiscard]] bool operator>=(const ZSize& a, const ZSize& b);
[[nodiscard]] ZSize operator*(const ZSize& size, double factor);
[[nodiscard]] ZSize operator/(const ZSize& size, double divisor);
[[nodiscard]] ZSize operator+(const ZSize& size, const ZEdgeInsets& insets);
[[nodiscard]] ZSize operator-(const ZSize& size, const ZEdgeInsets& insets);
[[nodiscard]] ZSize maxForEachDimension(const ZSize& a, const ZSize& b);
[[nodiscard]] ZSize minForEachDimension(const ZSize& a, const ZSize& b);

struct ZEdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    static constexpr std::string_view typeName = "ZEdgeInsets";
    [[nodiscard]] static ZEdgeInsets zero() { return {}; }
    /// All four equal.
    [[nodiscard]] static ZEdgeInsets withRegular(double value);
    [[nodiscard]] static ZEdgeInsets fromString(std::string_view text);
    /// Rounded to two decimals: insets keep no more precision than that through text.
    [[nodiscard]] std::string asString() const;

    [[nodiscard]] double leading() const { return left; }
    /// Adds to the top (the name is the established one; callers rely on the addition).
    [[nodiscard]] ZEdgeInsets substractFromTop(double amount) const;
    [[nodiscard]] ZEdgeInsets addToLeft(double amount) const;

    friend bool operator==(const ZEdgeInsets&, const ZEdgeInsets&) = default;
};

[[nodiscard]] ZEdgeInsets operator+(const ZEdgeInsets& a, const ZEdgeInsets& b);

struct ZRect {
    ZPoint origin;
    ZSize size;

    ZRect() = default;
    ZRect(const ZPoint& origin, const ZSize& size) : origin(origin), size(size) {}
    ZRect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    static constexpr std::string_view typeName = "ZRect";
    [[nodiscard]] static ZRect zero() { return {}; }
    [[nodiscard]] static ZRect withMinMax(double minX, double minY, double maxX, double maxY);
    /// The rectangle of that size centred on the point.
    [[nodiscard]] static ZRect withMidPoint(const ZPoint& midPoint, const ZSize& size);
    /// The rectangle spanned by two corners, in any order.
    [[nodiscard]] static ZRect withPoints(const ZPoint& point1, const ZPoint& point2);
    [[nodiscard]] static ZRect fromString(std::string_view text);
    [[nodiscard]] std::string asString() const;

    [[nodiscard]] double x() const { return origin.x; }
    [[nodiscard]] double y() const { return origin.y; }
    [[nodiscard]] double width() const { return size.width; }
    [[nodiscard]] double height() const { return size.height; }
    [[nodiscard]] double minX() const { return origin.x; }
    [[nodiscard]] double minY() const { return origin.y; }
    [[nodiscard]] double maxX() const { return origin.x + size.width; }
    [[nodiscard]] double right() const { return maxX(); }
    [[nodiscard]] double maxY() const { return origin.y + size.height; }
    [[nodiscard]] double top() const { return maxY(); }
    [[nodiscard]] ZPoint midPoint() const;

    [[nodiscard]] ZPoint position(VerticalPosition vertical, HorizontalPosition horizontal) const;
    /// Inside the rectangle by `distance` from the named edges.
    [[nodiscard]] ZPoint innerPosition(HorizontalPosition horizontal, VerticalPosition vertical, double distance) const;
    /// Outside the rectangle by the vector's dx horizontally and dy vertically.
    [[nodiscard]] ZPoint outerPosition(HorizontalPosition horizontal, VerticalPosition vertical, const ZVector& distance) const;

    /// Shrunk by the border on every side.
    [[nodiscard]] ZRect subRect(double border) const;
    /// A rectangle of the other's size centred in self; its origin is ignored.
    [[nodiscard]] ZRect subRect(const ZRect& inMiddle) const;
    [[nodiscard]] ZRect subRect(const ZSize& inMiddle) const;
    /// Scaled about the centre.
    [[nodiscard]] ZRect subRectFactor(double factor) const;
    /// The strip of the given height along the top edge: (x, y, w, t) where y grows downwards,
    /// (x, y + h − t, w, t) where it grows upwards.
    [[nodiscard]] ZRect subRectFromTop(double height, ZeroPos cSpace) const;
    [[nodiscard]] ZRect expandRect(double by) const;
    /// Grown about the centre by the amounts.
    [[nodiscard]] ZRect enlarge(double width, double height) const;
    /// Grown about the centre to at least the size.
    [[nodiscard]] ZRect minSized(const ZSize& minimum) const;
    [[nodiscard]] ZRect minSized(double width, double height) const;
    [[nodiscard]] ZRect moveMiddleTo(const ZPoint& midPoint) const;
    [[nodiscard]] ZRect shift(const ZVector& by) const;
    [[nodiscard]] ZRect shift(double dx, double dy) const;
    [[nodiscard]] ZRect offsetBy(double dx, double dy) const;
    [[nodiscard]] ZRect addToWidth(double amount) const;
    [[nodiscard]] ZRect addToHeight(double amount) const;
    [[nodiscard]] ZRect substractFromHeight(double amount) const;
    /// The bounding box of both.
    [[nodiscard]] ZRect combine(const ZRect& other) const;
    [[nodiscard]] ZRect rounded() const;
    /// Edges included.
    [[nodiscard]] bool contains(const ZPoint& point) const;

    friend bool operator==(const ZRect&, const ZRect&) = default;
};

[[nodiscard]] ZVector operator+(const ZVector& a, const ZVector& b);
[[nodiscard]] ZVector operator-(const ZVector& a, const ZVector& b);
[[nodiscard]] ZVector operator*(const ZVector& a, const ZVector& b);
[[nodiscard]] ZVector operator/(const ZVector& a, const ZVector& b);
[[nodiscard]] ZVector operator*(const ZVector& vector, double factor);
[[nodiscard]] ZVector operator/(const ZVector& vector, double divisor);
/// start + (end − start) × t.
[[nodiscard]] ZVector lerp(const ZVector& start, const ZVector& end, double t);

} // namespace zgraph

template <> struct std::hash<zgraph::ZPoint> {
    [[nodiscard]] std::size_t operator()(const zgraph::ZPoint& p) const noexcept {
        return zgraph::hashCombine(zgraph::hashDouble(p.x), zgraph::hashDouble(p.y));
    }
};

template <> struct std::hash<zgraph::ZSize> {
    [[nodiscard]] std::size_t operator()(const zgraph::ZSize& s) const noexcept {
        return zgraph::hashCombine(zgraph::hashDouble(s.width), zgraph::hashDouble(s.height));
    }
};

template <> struct std::hash<zgraph::ZRect> {
    [[nodiscard]] std::size_t operator()(const zgraph::ZRect& r) const noexcept {
        return zgraph::hashCombine(std::hash<zgraph::ZPoint>{}(r.origin), std::hash<zgraph::ZSize>{}(r.size));
    }
};

template <> struct std::hash<zgraph::ZVector> {
    [[nodiscard]] std::size_t operator()(const zgraph::ZVector& v) const noexcept {
        return zgraph::hashCombine(zgraph::hashDouble(v.dx), zgraph::hashDouble(v.dy));
    }
};

template <> struct std::hash<zgraph::ZEdgeInsets> {
    [[nodiscard]] std::size_t operator()(const zgraph::ZEdgeInsets& i) const noexcept {
        std::size_t h = zgraph::hashCombine(zgraph::hashDouble(i.top), zgraph::hashDouble(i.left));
        h = zgraph::hashCombine(h, zgraph::hashDouble(i.bottom));
        return zgraph::hashCombine(h, zgraph::hashDouble(i.right));
    }
};
