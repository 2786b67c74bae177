/*
 * Implements the value operations of points, vectors, sizes, insets and rectangles, each returning
 * a new value except the compound vector assignments. Text conversion for all of them goes through
 * two helpers: parseNumbers demands exactly the field count and throws a conversion error naming
 * the type, and joinNumbers writes comma-joined text, shortest form except for insets, which use
 * two decimals. ZRect is an origin plus a size, and its position helpers treat y as growing
 * upward, so "top" is y plus height. Ordering points by distance puts the farthest first.
 */
#include "foundation/geometry.hpp"

#include "foundation/math.hpp"
#include "foundation/zerror.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>

namespace zgraph {

namespace {

// Exactly N numbers joined by ","; empty pieces are dropped and nothing is trimmed.
template <std::size_t N> std::array<double, N> parseNumbers(std::string_view text, std::string_view typeName) {
    // The error is built only when thrown and quotes the whole input, not the piece that failed.
    auto fail = [&] { return ZError::conversionError(std::string(text), std::string(typeName)); };
    auto pieces = text::split(text, ',');
    // A wrong count fails before any number is read: "1,2,3" for a point is rejected here.
    if (pieces.size() != N)
        throw fail();
    std::array<double, N> numbers{};
    for (std::size_t i = 0; i < N; ++i) {
        // Any piece that does not parse aborts the conversion; no partly filled array is returned.
        auto number = text::parseDecimal(pieces[i]);
        if (!number)
            throw fail();
        numbers[i] = *number;
    }
    return numbers;
}

// A negative decimals picks the shortest text for each number; any other value fixes the digits
// after the point, as ZEdgeInsets::asString does with 2.
std::string joinNumbers(std::initializer_list<double> numbers, int decimals = -1) {
    std::string out;
    for (double number : numbers) {
        if (!out.empty())
            out.push_back(',');
        out.append(decimals < 0 ? text::shortestNumberText(number) : text::asString(number, decimals));
    }
    return out;
}

// Farthest first, stable; a distance that is not a number counts as nearest of all, so the order
// stays a strict weak order whatever the coordinates.
bool fartherThan(double a, double b) {
    // fartherThan(3, NaN) is true and fartherThan(NaN, 3) is false, so NaN distances sink to the
    // end; two NaNs compare equal and keep their input order.
    return a > b || (std::isnan(b) && !std::isnan(a));
}

} // namespace

// --- ZVector ---

ZVector ZVector::withFromTo(const ZPoint& from, const ZPoint& to) {
    // From (1,2) to (4,6) gives (3,4), of length 5.
    return {to.x - from.x, to.y - from.y};
}

ZVector ZVector::withAngle(double angle) {
    return {Math::cos(angle), Math::sin(angle)};
}

ZVector ZVector::withPoint(const ZPoint& point) {
    return {point.x, point.y};
}

double ZVector::length() const {
    return Math::sqrt(lengthSquared());
}

double ZVector::lengthSquared() const {
    return dx * dx + dy * dy;
}

ZVector ZVector::normalized() const {
    // The negated test also catches a NaN length squared, so the zero vector and vectors with NaN
    // components return zero instead of dividing.
    if (!(lengthSquared() > 0))
        return zero();
    double l = length();
    return {dx / l, dy / l};
}

double ZVector::distanceTo(const ZVector& other) const {
    return (*this - other).length();
}

double ZVector::angle() const {
    return Math::atan2(dy, dx);
}

double ZVector::angleBetween(const ZVector& other) const {
    // The direction of this minus other: (1,0) and (0,1) give atan2(-1, 1).
    return Math::atan2(dy - other.dy, dx - other.dx);
}

ZVector ZVector::orthogonalVector() const {
    // (1,0) becomes (0,-1); the length is unchanged.
    return {dy, -dx};
}

ZVector ZVector::opposingVector() const {
    return {-dx, -dy};
}

ZVector ZVector::turn(double angle) const {
    double c = Math::cos(angle);
    double s = Math::sin(angle);
    // The rotation matrix [c -s; s c] applied to (dx, dy), so a positive angle turns from the x
    // axis toward the y axis.
    return {c * dx - s * dy, s * dx + c * dy};
}

ZVector ZVector::offset(double byX, double byY) const {
    return {dx + byX, dy + byY};
}

ZVector& ZVector::operator+=(const ZVector& other) {
    // The compound operators reuse the binary ones below, so both forms give the same results.
    return *this = *this + other;
}

ZVector& ZVector::operator-=(const ZVector& other) {
    return *this = *this - other;
}

ZVector& ZVector::operator*=(const ZVector& other) {
    return *this = *this * other;
}

ZVector& ZVector::operator/=(const ZVector& other) {
    return *this = *this / other;
}

ZVector& ZVector::operator*=(double factor) {
    return *this = *this * factor;
}

ZVector& ZVector::operator/=(double divisor) {
    return *this = *this / divisor;
}

ZVector operator+(const ZVector& a, const ZVector& b) {
    return {a.dx + b.dx, a.dy + b.dy};
}

ZVector operator-(const ZVector& a, const ZVector& b) {
    return {a.dx - b.dx, a.dy - b.dy};
}

ZVector operator*(const ZVector& a, const ZVector& b) {
    // Componentwise, not a dot product: (2,3) times (4,5) is (8,15).
    return {a.dx * b.dx, a.dy * b.dy};
}

ZVector operator/(const ZVector& a, const ZVector& b) {
    return {a.dx / b.dx, a.dy / b.dy};
}

ZVector operator*(const ZVector& vector, double factor) {
    return {vector.dx * factor, vector.dy * factor};
}

ZVector operator/(const ZVector& vector, double divisor) {
    return {vector.dx / divisor, vector.dy / divisor};
}

ZVector lerp(const ZVector& start, const ZVector& end, double t) {
    // t = 0 gives start, t = 1 gives end, and values outside 0..1 extrapolate along the same line.
    return start + (end - start) * t;
}

// --- ZPoint ---

ZPoint ZPoint::fromString(std::string_view text) {
    // Text form "x,y", as in "3,4.5".
    auto [x, y] = parseNumbers<2>(text, typeName);
    return {x, y};
}

std::string ZPoint::asString() const {
    return joinNumbers({x, y});
}

ZPoint ZPoint::substract(const ZPoint& other) const {
    return *this - other;
}

ZPoint ZPoint::flipped() const {
    // Swaps the coordinates, (2,5) becomes (5,2); it does not negate them.
    return {y, x};
}

ZPoint ZPoint::makeNegative() const {
    return {-x, -y};
}

ZPoint ZPoint::rounded() const {
    // std::round takes halves away from zero: (2.5, -2.5) becomes (3, -3).
    return {std::round(x), std::round(y)};
}

bool ZPoint::isFinite() const {
    return std::isfinite(x) && std::isfinite(y);
}

double ZPoint::distance(const ZPoint& to) const {
    return Math::sqrt(text::squared(x - to.x) + text::squared(y - to.y));
}

ZPoint ZPoint::interpolate(const ZPoint& to, double d) const {
    // d = 0 gives this point and d = 1 gives to; from (0,0) to (8,4), d = 0.25 gives (2,1).
    return {to.x * d + (1 - d) * x, to.y * d + (1 - d) * y};
}

std::pair<ZPoint, ZVector> ZPoint::interpolateAndOrthoVector(const ZPoint& to, double d) const {
    // The vector is to minus this turned as orthogonalVector turns it, unnormalized: from (0,0) to
    // (2,0) it is (0,-2).
    return {interpolate(to, d), ZVector{to.y - y, -(to.x - x)}};
}

std::pair<ZPoint, ZPoint> ZPoint::orderByDistance(const ZPoint& a, const ZPoint& b) const {
    // Nearer first; on a tie or a NaN distance the arguments keep their given order.
    if (distance(b) < distance(a))
        return {b, a};
    return {a, b};
}

std::vector<ZPoint> ZPoint::orderByDistance(const std::vector<ZPoint>& points) const {
    // Each distance is computed once and carried with its point, so the sort never recomputes it.
    std::vector<std::pair<double, ZPoint>> keyed;
    keyed.reserve(points.size());
    for (const ZPoint& p : points)
        keyed.emplace_back(distance(p), p);
    // Farthest to nearest; the stable sort keeps points at equal distance in their input order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return fartherThan(a.first, b.first); });
    std::vector<ZPoint> out;
    out.reserve(keyed.size());
    for (const auto& [d, p] : keyed)
        out.push_back(p);
    return out;
}

std::vector<ZPoint> ZPoint::orderByDistance(const std::unordered_set<ZPoint>& points) const {
    // The set's iteration order is not fixed, so the points are first put into a sorted copy.
    std::vector<ZPoint> ordered(points.begin(), points.end());
    // A total order (NaN included) so that the ties' order is the same in every run.
    std::sort(ordered.begin(), ordered.end(), [](const ZPoint& a, const ZPoint& b) {
        // std::strong_order places -0.0 before +0.0 and gives NaNs a place, where < would leave
        // them unordered.
        auto byX = std::strong_order(a.x, b.x);
        return byX != 0 ? byX < 0 : std::strong_order(a.y, b.y) < 0;
    });
    // The stable distance sort then keeps this coordinate order among equal distances.
    return orderByDistance(ordered);
}

std::optional<ZPoint> ZPoint::convertZeroPointToNil(double precision) const {
    // Only a distance strictly below precision counts as zero; a NaN coordinate gives a NaN
    // distance, which is not below it, so the point is kept.
    if (distance(zero()) < precision)
        return std::nullopt;
    return *this;
}

ZPoint ZPoint::shift(const ZVector& by) const {
    return *this + by;
}

ZPoint ZPoint::shift(double dx, double dy) const {
    return {x + dx, y + dy};
}

ZVector ZPoint::asVector() const {
    return {x, y};
}

ZPoint operator-(const ZPoint& a, const ZPoint& b) {
    return {a.x - b.x, a.y - b.y};
}

ZPoint operator+(const ZPoint& a, const ZVector& b) {
    return {a.x + b.dx, a.y + b.dy};
}

ZPoint operator+(const ZPoint& a, const ZPoint& b) {
    return {a.x + b.x, a.y + b.y};
}

ZPoint operator/(const ZPoint& point, double divisor) {
    return {point.x / divisor, point.y / divisor};
}

ZPoint midPoint(const ZPoint& a, const ZPoint& b) {
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

// --- ZSize ---

ZSize ZSize::withQuadrat(double side) {
    return {side, side};
}

ZSize ZSize::fromString(std::string_view text) {
    auto [width, height] = parseNumbers<2>(text, typeName);
    return {width, height};
}

std::string ZSize::asString() const {
    return joinNumbers({width, height});
}

double ZSize::area() const {
    return width * height;
}

double ZSize::diagonalLength() const {
    return Math::sqrt(width * width + height * height);
}

double ZSize::smallerSide() const {
    // std::min and std::max return their first argument when a comparison involves NaN, so with a
    // NaN side smallerSide and biggerSide both return width.
    return std::min(width, height);
}

double ZSize::biggerSide() const {
    return std::max(width, height);
}

ZPoint ZSize::midPoint() const {
    return {width / 2, height / 2};
}

ZSize ZSize::rounded() const {
    return {std::round(width), std::round(height)};
}

ZSize ZSize::ceil() const {
    // Through the checked rounding: sides that are not finite or too big keep the plain ceiling.
    return {ceiled(width), ceiled(height)};
}

ZSize ZSize::addBorderTwice(double border) const {
    // The border is added on both sides: (10,5) with 2 gives (14,9), whereas expand(2) would give
    // (12,7).
    return {width + 2 * border, height + 2 * border};
}

ZSize ZSize::expand(double by) const {
    return {width + by, height + by};
}

ZSize ZSize::expand(const ZSize& by) const {
    return {width + by.width, height + by.height};
}

ZSize ZSize::add(double w, double h) const {
    return {width + w, height + h};
}

ZSize ZSize::addToWidth(double amount) const {
    return {width + amount, height};
}

ZSize ZSize::addToHeight(double amount) const {
    return {width, height + amount};
}

ZSize ZSize::removeFromWidth(double amount) const {
    return {width - amount, height};
}

ZSize ZSize::substract(const ZSize& other) const {
    return {width - other.width, height - other.height};
}

ZSize ZSize::substract(double amount) const {
    return {width - amount, height - amount};
}

ZSize ZSize::widthAtLeast(double minimum) const {
    return {std::max(width, minimum), height};
}

ZSize ZSize::heightAtLeast(double minimum) const {
    return {width, std::max(height, minimum)};
}

ZSize ZSize::minimumSize(double w, double h) const {
    return {std::max(width, w), std::max(height, h)};
}

ZSize ZSize::atLeast(const ZSize& minimum) const {
    return maxForEachDimension(*this, minimum);
}

ZSize ZSize::atMost(const ZSize& maximum) const {
    return minForEachDimension(*this, maximum);
}

bool ZSize::smallerThan(const ZSize& other) const {
    // Strict in both dimensions, so for (1,5) against (2,3) smallerThan and biggerThan are both
    // false.
    return width < other.width && height < other.height;
}

bool ZSize::biggerThan(const ZSize& other) const {
    return width > other.width && height > other.height;
}

ZRect ZSize::centerWithin(const ZRect& within) const {
    // Only within's width and height are used, not its origin: a 10x10 size in a 30x20 rect at
    // (100,100) lands at (10,5).
    return ZRect({(within.width() - width) / 2, (within.height() - height) / 2}, *this);
}

ZSize operator-(const ZSize& size, double amount) {
    return size.substract(amount);
}

ZSize operator-(const ZSize& size, const ZVector& vector) {
    return {size.width - vector.dx, size.height - vector.dy};
}

bool operator<=(const ZSize& a, const ZSize& b) {
    // A partial order: sizes differing in opposite directions, such as (1,5) and (2,3), satisfy
    // neither <= nor >=.
    return a.width <= b.width && a.height <= b.height;
}

bool operator>=(const ZSize& a, const ZSize& b) {
    return a.width >= b.width && a.height >= b.height;
}

ZSize operator*(const ZSize& size, double factor) {
    return {size.width * factor, size.height * factor};
}

ZSize operator/(const ZSize& size, double divisor) {
    return {size.width / divisor, size.height / divisor};
}

ZSize operator+(const ZSize& size, const ZEdgeInsets& insets) {
    // Both horizontal insets go to the width and both vertical ones to the height; the minus
    // operator below removes them the same way.
    return {size.width + insets.left + insets.right, size.height + insets.top + insets.bottom};
}

ZSize operator-(const ZSize& size, const ZEdgeInsets& insets) {
    return {size.width - insets.left - insets.right, size.height - insets.top - insets.bottom};
}

ZSize maxForEachDimension(const ZSize& a, const ZSize& b) {
    return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

ZSize minForEachDimension(const ZSize& a, const ZSize& b) {
    return {std::min(a.width, b.width), std::min(a.height, b.height)};
}

// --- ZEdgeInsets ---

ZEdgeInsets ZEdgeInsets::withRegular(double value) {
    return {value, value, value, value};
}

ZEdgeInsets ZEdgeInsets::fromString(std::string_view text) {
    // Text order is top,left,bottom,right, the same order asString writes.
    auto [top, left, bottom, right] = parseNumbers<4>(text, typeName);
    return {top, left, bottom, right};
}

std::string ZEdgeInsets::asString() const {
    // Two fixed decimals, unlike the shortest form the other types write.
    return joinNumbers({top, left, bottom, right}, 2);
}

ZEdgeInsets ZEdgeInsets::substractFromTop(double amount) const {
    return {top + amount, left, bottom, right};
}

ZEdgeInsets ZEdgeInsets::addToLeft(double amount) const {
    return {top, left + amount, bottom, right};
}

ZEdgeInsets operator+(const ZEdgeInsets& a, const ZEdgeInsets& b) {
    return {a.top + b.top, a.left + b.left, a.bottom + b.bottom, a.right + b.right};
}

// --- ZRect ---

ZRect ZRect::withMinMax(double minX, double minY, double maxX, double maxY) {
    // Width and height are plain differences and go negative when a max is below its min;
    // withPoints below orders its corners instead.
    return {minX, minY, maxX - minX, maxY - minY};
}

ZRect ZRect::withMidPoint(const ZPoint& midPoint, const ZSize& size) {
    // Midpoint (10,10) with size 4x2 gives origin (8,9).
    return ZRect({midPoint.x - size.width / 2, midPoint.y - size.height / 2}, size);
}

ZRect ZRect::withPoints(const ZPoint& point1, const ZPoint& point2) {
    // The corners are ordered, so either pair of opposite corners gives the same rect with
    // non-negative sides.
    return {std::min(point1.x, point2.x), std::min(point1.y, point2.y), std::fabs(point1.x - point2.x),
            std::fabs(point1.y - point2.y)};
}

ZRect ZRect::fromString(std::string_view text) {
    auto [x, y, width, height] = parseNumbers<4>(text, typeName);
    return {x, y, width, height};
}

std::string ZRect::asString() const {
    return joinNumbers({x(), y(), width(), height()});
}

ZPoint ZRect::midPoint() const {
    return {x() + width() * 0.5, y() + height() * 0.5};
}

// Takes vertical before horizontal, the reverse of innerPosition and outerPosition.
ZPoint ZRect::position(VerticalPosition vertical, HorizontalPosition horizontal) const {
    // Starting at the left edge, and below at the bottom edge, leaves that point for an enum value
    // outside the cases.
    double px = x();
    switch (horizontal) {
    case HorizontalPosition::left:
        px = x();
        break;
    case HorizontalPosition::oneQuarter:
        px = x() + width() * 0.25;
        break;
    case HorizontalPosition::middle:
        px = x() + width() * 0.5;
        break;
    case HorizontalPosition::threeQuarters:
        px = x() + width() * 0.75;
        break;
    case HorizontalPosition::right:
        px = x() + width();
        break;
    }
    // Top is y plus height: a rect at (0,0) sized 10x4 puts its top middle at (5,4).
    double py = y();
    switch (vertical) {
    case VerticalPosition::top:
        py = y() + height();
        break;
    case VerticalPosition::middle:
        py = y() + height() * 0.5;
        break;
    case VerticalPosition::bottom:
        py = y();
        break;
    }
    return {px, py};
}

ZPoint ZRect::innerPosition(HorizontalPosition horizontal, VerticalPosition vertical, double d) const {
    // Moves d inward from the named edge; the quarter positions scale width minus d, and middle
    // ignores d: for (0,0,20,10) with d = 2, right and top give (18,8), threeQuarters gives x =
    // 13.5.
    double px = x();
    switch (horizontal) {
    case HorizontalPosition::left:
        px = x() + d;
        break;
    case HorizontalPosition::oneQuarter:
        px = x() + (width() - d) * 0.25;
        break;
    case HorizontalPosition::middle:
        px = x() + width() * 0.5;
        break;
    case HorizontalPosition::threeQuarters:
        px = x() + (width() - d) * 0.75;
        break;
    case HorizontalPosition::right:
        px = x() + width() - d;
        break;
    }
    double py = y();
    switch (vertical) {
    case VerticalPosition::top:
        py = y() + height() - d;
        break;
    case VerticalPosition::middle:
        py = y() + height() * 0.5;
        break;
    case VerticalPosition::bottom:
        py = y() + d;
        break;
    }
    return {px, py};
}

ZPoint ZRect::outerPosition(HorizontalPosition horizontal, VerticalPosition vertical, const ZVector& v) const {
    // Moves outward by v.dx horizontally and v.dy vertically, while middle ignores v: for
    // (0,0,10,4) with v = (1,2), right and top give (11,6).
    double px = x();
    switch (horizontal) {
    case HorizontalPosition::left:
        px = x() - v.dx;
        break;
    case HorizontalPosition::oneQuarter:
        px = x() + (width() + v.dx) * 0.25;
        break;
    case HorizontalPosition::middle:
        px = x() + width() * 0.5;
        break;
    case HorizontalPosition::threeQuarters:
        px = x() + (width() + v.dx) * 0.75;
        break;
    case HorizontalPosition::right:
        px = x() + width() + v.dx;
        break;
    }
    double py = y();
    switch (vertical) {
    case VerticalPosition::top:
        py = y() + height() + v.dy;
        break;
    case VerticalPosition::middle:
        py = y() + height() * 0.5;
        break;
    case VerticalPosition::bottom:
        py = y() - v.dy;
        break;
    }
    return {px, py};
}

ZRect ZRect::subRect(double border) const {
    // Shrinks every side by border; a border over half a side makes that width or height negative.
    return {x() + border, y() + border, width() - 2 * border, height() - 2 * border};
}

ZRect ZRect::subRect(const ZRect& inMiddle) const {
    return subRect(inMiddle.size);
}

ZRect ZRect::subRect(const ZSize& inMiddle) const {
    // Centers the size inside this rect, origin included: 4x2 inside (0,0,10,10) gives origin
    // (3,4).
    return ZRect({x() + (width() - inMiddle.width) / 2, y() + (height() - inMiddle.height) / 2}, inMiddle);
}

ZRect ZRect::subRectFactor(double f) const {
    // Scales about the midpoint: f = 0.5 on (0,0,10,10) gives (2.5,2.5,5,5).
    return {x() + width() * 0.5 - f * width() * 0.5, y() + height() * 0.5 - f * height() * 0.5, f * width(),
            f * height()};
}

ZRect ZRect::subRectFromTop(double t, ZeroPos cSpace) const {
    // With a top-left origin the strip starts at y; otherwise y grows upward and the strip is the
    // last t of the height: (0,0,10,10) with t = 3 starts at y = 7.
    if (cSpace == ZeroPos::topLeft)
        return {x(), y(), width(), t};
    return {x(), y() + height() - t, width(), t};
}

ZRect ZRect::expandRect(double by) const {
    return {x() - by, y() - by, width() + 2 * by, height() + 2 * by};
}

ZRect ZRect::enlarge(double w, double h) const {
    // w and h are the total growth, split evenly between opposite sides, whereas expandRect adds
    // by on every side.
    return {x() - w / 2, y() - h / 2, width() + w, height() + h};
}

ZRect ZRect::minSized(const ZSize& minimum) const {
    return minSized(minimum.width, minimum.height);
}

ZRect ZRect::minSized(double w, double h) const {
    // The midpoint stays fixed while each side grows to at least the minimum; larger sides are
    // left as they are.
    return withMidPoint(midPoint(), size.minimumSize(w, h));
}

ZRect ZRect::moveMiddleTo(const ZPoint& mid) const {
    return withMidPoint(mid, size);
}

ZRect ZRect::shift(const ZVector& by) const {
    return ZRect(origin + by, size);
}

ZRect ZRect::shift(double dx, double dy) const {
    return ZRect(origin.shift(dx, dy), size);
}

ZRect ZRect::offsetBy(double dx, double dy) const {
    return shift(dx, dy);
}

ZRect ZRect::addToWidth(double amount) const {
    return ZRect(origin, size.addToWidth(amount));
}

ZRect ZRect::addToHeight(double amount) const {
    return ZRect(origin, size.addToHeight(amount));
}

ZRect ZRect::substractFromHeight(double amount) const {
    return ZRect(origin, size.addToHeight(-amount));
}

ZRect ZRect::combine(const ZRect& other) const {
    // The near edges are the smaller x and y, and the size is measured from them to the larger
    // right() and top().
    double minX = std::min(x(), other.x());
    double minY = std::min(y(), other.y());
    return {minX, minY, std::max(right(), other.right()) - minX, std::max(top(), other.top()) - minY};
}

ZRect ZRect::rounded() const {
    return ZRect(origin.rounded(), size.rounded());
}

bool ZRect::contains(const ZPoint& p) const {
    // All four edges are inclusive; a NaN coordinate fails every comparison, so the point is not
    // contained.
    return x() <= p.x && p.x <= x() + width() && y() <= p.y && p.y <= y() + height();
}

} // namespace zgraph
