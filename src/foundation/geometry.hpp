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

    static ZVector zero() { return {}; }
    /// to − from.
    static ZVector withFromTo(const ZPoint& from, const ZPoint& to);
    /// (cos a, sin a), the angle in radians.
    static ZVector withAngle(double angle);
    static ZVector withPoint(const ZPoint& point);

    double length() const;
    double lengthSquared() const;
    /// The unit vector; the zero vector when the length is 0 (or not a number).
    ZVector normalized() const;
    double distanceTo(const ZVector& other) const;
    /// atan2(dy, dx) in radians.
    double angle() const;
    double angleBetween(const ZVector& other) const;
    /// (dy, −dx): a quarter turn clockwise.
    ZVector orthogonalVector() const;
    ZVector opposingVector() const;
    /// Turned counter-clockwise by the angle, in radians.
    ZVector turn(double angle) const;
    ZVector offset(double dx, double dy) const;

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
    static ZPoint zero() { return {}; }
    static ZPoint fromString(std::string_view text);
    std::string asString() const;
    std::string description() const { return asString(); }
    static std::string toString(const ZPoint& point) { return point.asString(); }

    ZPoint substract(const ZPoint& other) const;
    /// (y, x).
    ZPoint flipped() const;
    ZPoint makeNegative() const;
    /// Each coordinate rounded to a whole number, halves away from zero.
    ZPoint rounded() const;
    bool isFinite() const;
    double distance(const ZPoint& to) const;
    /// d = 0 gives self, d = 1 gives `to`.
    ZPoint interpolate(const ZPoint& to, double distance) const;
    /// The interpolated point and the vector (to.y − y, −(to.x − x)).
    std::pair<ZPoint, ZVector> interpolateAndOrthoVector(const ZPoint& to, double distance) const;
    /// The two points, nearest to self first; (a, b) unless b is strictly nearer.
    std::pair<ZPoint, ZPoint> orderByDistance(const ZPoint& a, const ZPoint& b) const;
    /// Farthest from self first; points at equal distance keep their order.
    std::vector<ZPoint> orderByDistance(const std::vector<ZPoint>& points) const;
    /// As the list form. A hash set has no order of its own worth keeping, so points at equal
    /// distance come in ascending x, then y, and the result does not depend on hashing.
    std::vector<ZPoint> orderByDistance(const std::unordered_set<ZPoint>& points) const;
    /// Absent when the distance from (0, 0) is below the precision.
    std::optional<ZPoint> convertZeroPointToNil(double precision) const;
    ZPoint shift(const ZVector& by) const;
    ZPoint shift(double dx, double dy) const;
    ZVector asVector() const;

    friend bool operator==(const ZPoint&, const ZPoint&) = default;
};

ZPoint operator-(const ZPoint& a, const ZPoint& b);
ZPoint operator+(const ZPoint& a, const ZVector& b);
ZPoint operator+(const ZPoint& a, const ZPoint& b);
/// Both coordinates divided; integers convert to double.
ZPoint operator/(const ZPoint& point, double divisor);
ZPoint midPoint(const ZPoint& a, const ZPoint& b);

struct ZSize {
    double width = 0;
    double height = 0;

    static constexpr std::string_view typeName = "ZSize";
    static ZSize zero() { return {}; }
    /// A square of the given side.
    static ZSize withQuadrat(double side);
    static ZSize fromString(std::string_view text);
    std::string asString() const;

    double area() const;
    double diagonalLength() const;
    double smallerSide() const;
    double biggerSide() const;
    ZPoint midPoint() const;
    ZSize rounded() const;
    /// Both sides rounded up to whole numbers.
    ZSize ceil() const;
    ZSize addBorderTwice(double border) const;
    ZSize expand(double by) const;
    ZSize expand(const ZSize& by) const;
    ZSize add(double width, double height) const;
    ZSize addToWidth(double amount) const;
    ZSize addToHeight(double amount) const;
    ZSize removeFromWidth(double amount) const;
    ZSize substract(const ZSize& other) const;
    ZSize substract(double amount) const;
    ZSize widthAtLeast(double minimum) const;
    ZSize heightAtLeast(double minimum) const;
    ZSize minimumSize(double width, double height) const;
    ZSize atLeast(const ZSize& minimum) const;
    ZSize atMost(const ZSize& maximum) const;
    bool smallerThan(const ZSize& other) const;
    bool biggerThan(const ZSize& other) const;
    /// A rectangle of this size centred in `within`'s own coordinates (its origin is not added).
    ZRect centerWithin(const ZRect& within) const;

    friend bool operator==(const ZSize&, const ZSize&) = default;
};

ZSize operator-(const ZSize& size, double amount);
ZSize operator-(const ZSize& size, const ZVector& vector);
/// A partial order: both sides compare.
bool operator<=(const ZSize& a, const ZSize& b);
bool operator>=(const ZSize& a, const ZSize& b);
ZSize operator*(const ZSize& size, double factor);
ZSize operator/(const ZSize& size, double divisor);
ZSize operator+(const ZSize& size, const ZEdgeInsets& insets);
ZSize operator-(const ZSize& size, const ZEdgeInsets& insets);
ZSize maxForEachDimension(const ZSize& a, const ZSize& b);
ZSize minForEachDimension(const ZSize& a, const ZSize& b);

struct ZEdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    static constexpr std::string_view typeName = "ZEdgeInsets";
    static ZEdgeInsets zero() { return {}; }
    /// All four equal.
    static ZEdgeInsets withRegular(double value);
    static ZEdgeInsets fromString(std::string_view text);
    /// Rounded to two decimals: insets keep no more precision than that through text.
    std::string asString() const;

    double leading() const { return left; }
    /// Adds to the top (the name is the established one; callers rely on the addition).
    ZEdgeInsets substractFromTop(double amount) const;
    ZEdgeInsets addToLeft(double amount) const;

    friend bool operator==(const ZEdgeInsets&, const ZEdgeInsets&) = default;
};

ZEdgeInsets operator+(const ZEdgeInsets& a, const ZEdgeInsets& b);

struct ZRect {
    ZPoint origin;
    ZSize size;

    ZRect() = default;
    ZRect(const ZPoint& origin, const ZSize& size) : origin(origin), size(size) {}
    ZRect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    static constexpr std::string_view typeName = "ZRect";
    static ZRect zero() { return {}; }
    static ZRect withMinMax(double minX, double minY, double maxX, double maxY);
    /// The rectangle of that size centred on the point.
    static ZRect withMidPoint(const ZPoint& midPoint, const ZSize& size);
    /// The rectangle spanned by two corners, in any order.
    static ZRect withPoints(const ZPoint& point1, const ZPoint& point2);
    static ZRect fromString(std::string_view text);
    std::string asString() const;

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double right() const { return maxX(); }
    double maxY() const { return origin.y + size.height; }
    double top() const { return maxY(); }
    ZPoint midPoint() const;

    ZPoint position(VerticalPosition vertical, HorizontalPosition horizontal) const;
    /// Inside the rectangle by `distance` from the named edges.
    ZPoint innerPosition(HorizontalPosition horizontal, VerticalPosition vertical, double distance) const;
    /// Outside the rectangle by the vector's dx horizontally and dy vertically.
    ZPoint outerPosition(HorizontalPosition horizontal, VerticalPosition vertical, const ZVector& distance) const;

    /// Shrunk by the border on every side.
    ZRect subRect(double border) const;
    /// A rectangle of the other's size centred in self; its origin is ignored.
    ZRect subRect(const ZRect& inMiddle) const;
    ZRect subRect(const ZSize& inMiddle) const;
    /// Scaled about the centre.
    ZRect subRectFactor(double factor) const;
    /// The strip of the given height along the top edge: (x, y, w, t) where y grows downwards,
    /// (x, y + h − t, w, t) where it grows upwards.
    ZRect subRectFromTop(double height, ZeroPos cSpace) const;
    ZRect expandRect(double by) const;
    /// Grown about the centre by the amounts.
    ZRect enlarge(double width, double height) const;
    /// Grown about the centre to at least the size.
    ZRect minSized(const ZSize& minimum) const;
    ZRect minSized(double width, double height) const;
    ZRect moveMiddleTo(const ZPoint& midPoint) const;
    ZRect shift(const ZVector& by) const;
    ZRect shift(double dx, double dy) const;
    ZRect offsetBy(double dx, double dy) const;
    ZRect addToWidth(double amount) const;
    ZRect addToHeight(double amount) const;
    ZRect substractFromHeight(double amount) const;
    /// The bounding box of both.
    ZRect combine(const ZRect& other) const;
    ZRect rounded() const;
    /// Edges included.
    bool contains(const ZPoint& point) const;

    friend bool operator==(const ZRect&, const ZRect&) = default;
};

ZVector operator+(const ZVector& a, const ZVector& b);
ZVector operator-(const ZVector& a, const ZVector& b);
ZVector operator*(const ZVector& a, const ZVector& b);
ZVector operator/(const ZVector& a, const ZVector& b);
ZVector operator*(const ZVector& vector, double factor);
ZVector operator/(const ZVector& vector, double divisor);
/// start + (end − start) × t.
ZVector lerp(const ZVector& start, const ZVector& end, double t);

} // namespace zgraph

template <> struct std::hash<zgraph::ZPoint> {
    std::size_t operator()(const zgraph::ZPoint& p) const noexcept {
        return zgraph::hashCombine(zgraph::hashDouble(p.x), zgraph::hashDouble(p.y));
    }
};

template <> struct std::hash<zgraph::ZSize> {
    std::size_t operator()(const zgraph::ZSize& s) const noexcept {
        return zgraph::hashCombine(zgraph::hashDouble(s.width), zgraph::hashDouble(s.height));
    }
};

template <> struct std::hash<zgraph::ZRect> {
    std::size_t operator()(const zgraph::ZRect& r) const noexcept {
        return zgraph::hashCombine(std::hash<zgraph::ZPoint>{}(r.origin), std::hash<zgraph::ZSize>{}(r.size));
    }
};

template <> struct std::hash<zgraph::ZVector> {
    std::size_t operator()(const zgraph::ZVector& v) const noexcept {
        return zgraph::hashCombine(zgraph::hashDouble(v.dx), zgraph::hashDouble(v.dy));
    }
};

template <> struct std::hash<zgraph::ZEdgeInsets> {
    std::size_t operator()(const zgraph::ZEdgeInsets& i) const noexcept {
        std::size_t h = zgraph::hashCombine(zgraph::hashDouble(i.top), zgraph::hashDouble(i.left));
        h = zgraph::hashCombine(h, zgraph::hashDouble(i.bottom));
        return zgraph::hashCombine(h, zgraph::hashDouble(i.right));
    }
};
