/*
 * Writes and reads the text form of an arrow-end Shape (circle, ellipse, polygon or spline), turns
 * a shape into polygon points and hashes it. serialize writes the type first and then that type's
 * fields. deserialize reads the type, then searches the whole text for those fields; it throws
 * ZError parsingError when the type is missing, empty or unknown, or when a required field does
 * not read. toPolygonPoints samples circles and ellipses at 16 points with truncated sine and
 * cosine series built on a fixed pi. Polygons and splines give their points as stored.
 */
#include "style/edge_layout_shape.hpp"

#include "foundation/zerror.hpp"
#include "style/edge_layout_text.hpp"
#include "text/text.hpp"

#include <optional>

namespace zgraph {

using namespace edge_layout_text;

namespace {

/// The points of a polygon or spline text: every `{"x":` starts a point, whose y follows the
/// first `,"y":` in it; a point whose numbers do not read is skipped.
std::vector<ZPoint> pointsIn(std::string_view text) {
    std::vector<ZPoint> points;
    auto parts = text::components(text, "{" + keyPattern("x"));
    // Splitting at {"x": leaves the text before the first point in parts[0], so the loop starts at
    // 1. For {"x":1.5,"y":2}, part 1 is 1.5,"y":2}, which splits at ,"y": into 1.5 and 2}, and y
    // is then cut at the first }.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        auto pieces = text::components(parts[i], "," + keyPattern("y"));
        if (pieces.size() < 2)
            continue;
        std::string_view y = pieces[1].substr(0, pieces[1].find('}'));
        auto xValue = readNumber(text::trimmingWhitespace(pieces[0]));
        auto yValue = readNumber(text::trimmingWhitespace(y));
        if (xValue && yValue)
            points.push_back({*xValue, *yValue});
    }
    return points;
}

/// The centre shared by circles and ellipses: x inside the "center" object, y at the first "y".
std::optional<ZPoint> centerIn(std::string_view text) {
    auto x = extractDouble(keyPattern("center") + "{" + keyPattern("x"), text);
    auto y = extractDouble(keyPattern("y"), text);
    if (!x || !y)
        return std::nullopt;
    return ZPoint{*x, *y};
}

// Fixed constants rather than the precise value of pi: stored outlines stay exactly the same.
constexpr double approximatePi = 3.14159265359;
constexpr double approximateTwoPi = 6.28318530718;

// The Taylor series of cosine through the a^8 term. Its truncation error grows with |a|, which is
// why ellipsePoints first folds the angle into [-pi, pi].
double seriesCos(double a) {
    double a2 = a * a;
    double a4 = a2 * a2;
    double a6 = a4 * a2;
    double a8 = a6 * a2;
    return 1 - a2 / 2 + a4 / 24 - a6 / 720 + a8 / 40320;
}

// The Taylor series of sine through the a^9 term, used on the same folded angles.
double seriesSin(double a) {
    double a2 = a * a;
    double a3 = a2 * a;
    double a5 = a3 * a2;
    double a7 = a5 * a2;
    double a9 = a7 * a2;
    return a - a3 / 6 + a5 / 120 - a7 / 5040 + a9 / 362880;
}

std::vector<ZPoint> ellipsePoints(const ZPoint& center, double radiusX, double radiusY) {
    std::vector<ZPoint> points;
    points.reserve(16);
    // Sixteen angles of i*pi/8 for i from 0 to 15. For i = 12 the angle 1.5*pi is above pi and
    // folds to -0.5*pi, which gives (center.x, center.y - radiusY) up to series error.
    for (int i = 0; i < 16; ++i) {
        double a = 2 * i * approximatePi * 0.0625;
        while (a > approximatePi)
            a -= approximateTwoPi;
        while (a < -approximatePi)
            a += approximateTwoPi;
        points.push_back({center.x + radiusX * seriesCos(a), center.y + radiusY * seriesSin(a)});
    }
    return points;
}

std::size_t hashPoints(std::size_t seed, const std::vector<ZPoint>& points) {
    for (const auto& point : points)
        seed = hashCombine(seed, std::hash<ZPoint>{}(point));
    return seed;
}

} // namespace

// The type comes first, then the fields the matching branch of deserialize looks for: center and
// radius, center and both radii, points, or controlPoints.
std::string Shape::serialize() const {
    std::string out = "{" + keyPattern("type");
    if (const auto* circle = asCircle()) {
        appendText(out, "circle");
        out += "," + keyPattern("center");
        appendPoint(out, circle->center);
        out += "," + keyPattern("radius");
        appendNumber(out, circle->radius);
    } else if (const auto* ellipse = asEllipse()) {
        appendText(out, "ellipse");
        out += "," + keyPattern("center");
        appendPoint(out, ellipse->center);
        out += "," + keyPattern("radiusX");
        appendNumber(out, ellipse->radiusX);
        out += "," + keyPattern("radiusY");
        appendNumber(out, ellipse->radiusY);
    } else if (const auto* polygon = asPolygon()) {
        appendText(out, "polygon");
        out += "," + keyPattern("points");
        appendPoints(out, polygon->points);
    } else if (const auto* spline = asSpline()) {
        appendText(out, "spline");
        out += "," + keyPattern("controlPoints");
        appendPoints(out, spline->controlPoints);
    }
    out += '}';
    return out;
}

Shape Shape::deserialize(std::string_view text) {
    auto type = extractString(keyPattern("type") + "\"", text);
    // An empty type counts as missing.
    if (!type || type->empty())
        throw ZError::parsingError("Shape: missing type field");
    if (*type == "circle") {
        auto center = centerIn(text);
        auto radius = extractDouble(keyPattern("radius"), text);
        if (!center || !radius)
            throw ZError::parsingError("Shape: invalid circle format");
        return circle(*center, *radius);
    }
    if (*type == "ellipse") {
        auto center = centerIn(text);
        auto radiusX = extractDouble(keyPattern("radiusX"), text);
        auto radiusY = extractDouble(keyPattern("radiusY"), text);
        if (!center || !radiusX || !radiusY)
            throw ZError::parsingError("Shape: invalid ellipse format");
        return ellipse(*center, *radiusX, *radiusY);
    }
    if (*type == "polygon") {
        // Polygon and spline read points from the whole text without locating the points or
        // controlPoints key; at least one point must read.
        auto points = pointsIn(text);
        if (points.empty())
            throw ZError::parsingError("Shape: polygon has no points");
        return polygon(std::move(points));
    }
    if (*type == "spline") {
        auto points = pointsIn(text);
        if (points.empty())
            throw ZError::parsingError("Shape: spline has no control points");
        return spline(std::move(points));
    }
    throw ZError::parsingError("Shape: unknown type '" + *type + "'");
}

// Circles use one radius for both axes. Anything that is not a circle, ellipse or polygon is taken
// as a spline.
std::vector<ZPoint> Shape::toPolygonPoints() const {
    if (const auto* circle = asCircle())
        return ellipsePoints(circle->center, circle->radius, circle->radius);
    if (const auto* ellipse = asEllipse())
        return ellipsePoints(ellipse->center, ellipse->radiusX, ellipse->radiusY);
    if (const auto* polygon = asPolygon())
        return polygon->points;
    return asSpline()->controlPoints;
}

std::size_t Shape::hash() const noexcept {
    // The variant index seeds the hash, so shapes of different types start from different seeds
    // before their numbers are mixed.
    std::size_t h = std::hash<std::size_t>{}(value_.index());
    if (const auto* circle = asCircle())
        return hashCombine(hashCombine(h, std::hash<ZPoint>{}(circle->center)), hashDouble(circle->radius));
    if (const auto* ellipse = asEllipse()) {
        h = hashCombine(h, std::hash<ZPoint>{}(ellipse->center));
        return hashCombine(hashCombine(h, hashDouble(ellipse->radiusX)), hashDouble(ellipse->radiusY));
    }
    if (const auto* polygon = asPolygon())
        return hashPoints(h, polygon->points);
    return hashPoints(h, asSpline()->controlPoints);
}

} // namespace zgraph
