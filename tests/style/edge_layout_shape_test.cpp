/*
 * Tests Shape, a value that holds a circle, an ellipse, a polygon or a spline. A shape writes a
 * JSON-like text with the type member first and every number carrying a decimal point or exponent,
 * and reads that text back. Reading fails with a ZError parsing error whose message names the
 * problem, yet it skips or zeroes some malformed parts instead of failing. toPolygonPoints turns
 * circles and ellipses into sixteen points and passes polygon and spline points through unchanged,
 * and equality and hashing compare the kind and the members.
 */
#include "style/edge_layout_shape.hpp"

#include "support/expect_error.hpp"
#include "support/print_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

using namespace zgraph;
using test_support::expectError;

namespace {

// Runs deserialize inside the helper, discarding its result, and expects exactly this parsing
// error.
void expectParsingError(const std::string& text, const std::string& message) {
    expectError([&] { (void)Shape::deserialize(text); }, ZError::parsingError(message));
}

} // namespace

TEST(Shape, WritesEveryKindAndReadsItBack) {
    struct Case {
        Shape shape;
        const char* text;
    };
    const Case cases[] = {
        {Shape::circle({1, 2}, 3), R"({"type":"circle","center":{"x":1.0,"y":2.0},"radius":3.0})"},
        {Shape::ellipse({-1.5, 0}, 2.25, 0.5),
         R"({"type":"ellipse","center":{"x":-1.5,"y":0.0},"radiusX":2.25,"radiusY":0.5})"},
        {Shape::polygon({{0, 0}, {10, -4.5}, {3, 7}}),
         R"({"type":"polygon","points":[{"x":0.0,"y":0.0},{"x":10.0,"y":-4.5},{"x":3.0,"y":7.0}]})"},
        {Shape::spline({{1, 1}}), R"({"type":"spline","controlPoints":[{"x":1.0,"y":1.0}]})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shape.serialize(), c.text);
        // Every case must read back equal to the shape that wrote it.
        EXPECT_EQ(Shape::deserialize(c.text), c.shape) << c.text;
    }
}

TEST(Shape, ReadingFailsWithItsMessages) {
    // Type names are case-sensitive, a center must list x before y, and "1-2" is not a number. A
    // polygon or spline whose points all fail to read counts as having none.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"center":{"x":1.0,"y":2.0},"radius":3.0})", "Shape: missing type field"},
        {R"({"type":"","radius":3.0})", "Shape: missing type field"},
        {"", "Shape: missing type field"},
        {R"({"type":"Circle","center":{"x":1.0,"y":2.0},"radius":3.0})", "Shape: unknown type 'Circle'"},
        {R"({"type":"circle","center":{"x":1.0,"y":2.0}})", "Shape: invalid circle format"},
        {R"({"type":"circle","center":{"y":2.0,"x":1.0},"radius":3.0})", "Shape: invalid circle format"},
        {R"({"type":"circle","center":{"x":1-2,"y":2.0},"radius":3.0})", "Shape: invalid circle format"},
        {R"({"type":"ellipse","center":{"x":1.0,"y":2.0},"radiusX":3.0})", "Shape: invalid ellipse format"},
        {R"({"type":"polygon","points":[]})", "Shape: polygon has no points"},
        {R"({"type":"polygon","points":[{"x":1.0}]})", "Shape: polygon has no points"},
        {R"({"type":"spline","controlPoints":[{"x":1.0,"y":zz}]})", "Shape: spline has no control points"},
    };
    for (const auto& [text, message] : cases)
        expectParsingError(text, message);
}

TEST(Shape, ReadingIsTolerant) {
    // Blanks around the numbers of a point list are trimmed; a point that does not read is skipped.
    EXPECT_EQ(Shape::deserialize(R"({"type":"polygon","points":[{"x": 1.5 ,"y": 2.0 },{"x":q,"y":1.0},{"x":3.0,"y":4.0}]})"),
              Shape::polygon({{1.5, 2}, {3, 4}}));
    // After a key, a blank ends the number at once: the empty run reads as 0.
    EXPECT_EQ(Shape::deserialize(R"({"type":"circle","center":{"x":1.0,"y":2.0},"radius": 3.0})"),
              Shape::circle({1, 2}, 0));
    // Members are found wherever they are; "radiusX" is not "radius".
    EXPECT_EQ(Shape::deserialize(R"({"radiusY":2.0,"radiusX":1.0,"type":"ellipse","center":{"x":0.0,"y":5.0}})"),
              Shape::ellipse({0, 5}, 1, 2));
    // The circle reader needs "radius" itself, and "radiusX" does not stand in for it.
    expectParsingError(R"({"type":"circle","center":{"x":1.0,"y":2.0},"radiusX":3.0})", "Shape: invalid circle format");
}

TEST(Shape, NumbersBeyondDecimalTextReadBackAsWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    // These values need an exponent in their text, or are an infinity or a negative zero, and each
    // must read back equal to what was written.
    const Shape shapes[] = {
        Shape::circle({1e-05, 1.5e+16}, inf),
        Shape::polygon({{-inf, 2.5e-07}, {1e+300, -0.0}}),
    };
    for (const auto& shape : shapes)
        EXPECT_EQ(Shape::deserialize(shape.serialize()), shape) << shape.serialize();

    // NaN never equals itself, so it is checked with isnan instead of through shape equality.
    auto nan = Shape::deserialize(Shape::circle({0, 0}, std::nan("")).serialize());
    EXPECT_TRUE(std::isnan(nan.asCircle()->radius));
}

TEST(Shape, CirclesAndEllipsesBecomeSixteenPoints) {
    auto points = Shape::circle({0, 0}, 1).toPolygonPoints();
    // Sixteen points over a full turn means 22.5 degrees per step, and point 0 lies exactly at
    // (radius, 0).
    ASSERT_EQ(points.size(), 16u);
    EXPECT_EQ(points[0], (ZPoint{1, 0}));
    // The series are cut off, so the quarter and half turns are off the exact unit circle.
    EXPECT_NEAR(points[4].x, 0.00002, 0.000005);
    EXPECT_NEAR(points[4].y, 1, 0.00001);
    EXPECT_NEAR(points[8].x, -0.976, 0.0005);
    EXPECT_NEAR(points[8].y, 0.007, 0.0005);
    // Counter-clockwise: the upper half first, then from just past the half turn through the lower half.
    for (int i = 1; i < 8; ++i)
        EXPECT_GT(points[i].y, 0) << i;
    for (int i = 9; i < 16; ++i)
        EXPECT_LT(points[i].y, 0) << i;
    // Point 12, the three-quarter turn, lies close to (0, -1).
    EXPECT_NEAR(points[12].x, 0, 0.001);
    EXPECT_NEAR(points[12].y, -1, 0.001);

    // Each ellipse point is the unit-circle point scaled by the radii and moved to the center. For
    // example, point 0 is (10 + 2·1, 20 + 3·0) = (12, 20).
    auto ellipse = Shape::ellipse({10, 20}, 2, 3).toPolygonPoints();
    ASSERT_EQ(ellipse.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(ellipse[i].x, 10 + 2 * points[i].x) << i;
        EXPECT_DOUBLE_EQ(ellipse[i].y, 20 + 3 * points[i].y) << i;
    }
}

TEST(Shape, PolygonsAndSplinesKeepTheirPoints) {
    const std::vector<ZPoint> points{{0, 0}, {5, 1}, {2, 8}};
    // Polygon and spline points come back unchanged and in the same order.
    EXPECT_EQ(Shape::polygon(points).toPolygonPoints(), points);
    EXPECT_EQ(Shape::spline(points).toPolygonPoints(), points);
    EXPECT_TRUE(Shape::polygon({}).toPolygonPoints().empty());
}

TEST(Shape, EqualityAndHashingAreMemberwise) {
    // The kind takes part in equality, so equal members of different kinds still compare unequal.
    EXPECT_NE(Shape::polygon({{1, 2}}), Shape::spline({{1, 2}}));
    EXPECT_NE(Shape::circle({0, 0}, 1), Shape::ellipse({0, 0}, 1, 1));
    // A center x of -0.0 equals one of 0 and hashes alike, and the polygon is given twice, so the
    // four shapes leave two entries.
    std::unordered_set<Shape> set{Shape::circle({0, 0}, 1), Shape::circle({-0.0, 0}, 1), Shape::polygon({{1, 2}}),
                                  Shape::polygon({{1, 2}})};
    EXPECT_EQ(set.size(), 2u);
}
