/*
 * Covers the geometry value types: the comma-separated text that ZPoint, ZSize, ZRect and
 * ZEdgeInsets read and write, their floating-point equality and hashing, and the arithmetic and
 * derived shapes of points, sizes, rectangles, vectors and insets. Rectangles are (x, y, width,
 * height) with top and maxY at y plus height, and insets are ordered top, left, bottom, right. The
 * NaN and infinity constants drive the edge cases: comparisons with NaN fail, and a few operations
 * map non-finite input to a fixed result.
 */
#include "foundation/attribute_type.hpp"
#include "foundation/geometry.hpp"
#include "support/expect_error.hpp"
#include "support/print_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace zgraph;
using test_support::expectError;
using test_support::expectReads;

// Compile-time checks that each geometry type, a list of points and an optional rectangle can
// serve as attribute values.
static_assert(AttributeType<ZPoint> && AttributeType<ZSize> && AttributeType<ZRect> && AttributeType<ZEdgeInsets>);
static_assert(AttributeType<std::vector<ZPoint>> && AttributeType<std::optional<ZRect>>);

namespace {
// Shared non-finite inputs for the edge cases below.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(GeometryText, PointReadsExactlyTwoNumbers) {
    struct Case {
        const char* text;
        std::optional<ZPoint> point;
    };
    // Traced from the cases: empty pieces are dropped, so ',1,2,' still gives two numbers, but a
    // space or a leading '+' makes a piece unreadable, and one or three numbers fail.
    const Case cases[] = {
        {"1,2", ZPoint{1, 2}},
        {"1,,2", ZPoint{1, 2}},
        {",1,2,", ZPoint{1, 2}},
        {"-0.5,3.25", ZPoint{-0.5, 3.25}},
        {"1, 2", std::nullopt},  // nothing is trimmed
        {"1", std::nullopt},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {",", std::nullopt},
        {"+1,2", std::nullopt},
        {"1e3,2", ZPoint{1000, 2}},
        {"1e+16,0.0", ZPoint{1e16, 0}}, // the writer's form of 10^16 reads back
        {"1e400,2", std::nullopt},
        {"1.2.3,4", std::nullopt},
    };
    for (const Case& c : cases)
        expectReads(c.text, c.point);
}

TEST(GeometryText, WritersAndTypeNames) {
    // Each coordinate is written with at least one decimal, so 1 becomes 1.0.
    EXPECT_EQ(asString(ZPoint{1, 2}), "1.0,2.0");
    EXPECT_EQ((ZPoint{1, 2}).description(), "1.0,2.0");
    EXPECT_EQ(ZPoint::toString({0.1, -3}), "0.1,-3.0");
    // Large magnitudes switch to exponent form, which the point reader accepts back.
    EXPECT_EQ(asString(ZPoint{1e16, 0}), "1e+16,0.0");
    EXPECT_EQ(asString(ZSize{12.5, 0.25}), "12.5,0.25");
    EXPECT_EQ(asString(ZRect{0, -1, 10, 20.125}), "0.0,-1.0,10.0,20.125");
    EXPECT_EQ(asString(ZEdgeInsets{5, 10, 5, 10}), "5.0,10.0,5.0,10.0");
    // Insets round to two decimals: 1.234 writes as 1.23 and -2.346 as -2.35.
    EXPECT_EQ(asString(ZEdgeInsets{1.234, 0, -2.346, 2.5}), "1.23,0.0,-2.35,2.5");

    EXPECT_EQ(typeName<ZPoint>(), "ZPoint");
    EXPECT_EQ(typeName<ZSize>(), "ZSize");
    EXPECT_EQ(typeName<ZRect>(), "ZRect");
    EXPECT_EQ(typeName<ZEdgeInsets>(), "ZEdgeInsets");
}

TEST(GeometryText, RecordsRoundTripAndFailToTheirOwnType) {
    EXPECT_EQ(fromString<ZSize>("3,4"), (ZSize{3, 4}));
    EXPECT_EQ(fromString<ZRect>("1,2,3,4"), ZRect(1, 2, 3, 4));
    EXPECT_EQ(fromString<ZEdgeInsets>("1,2,3,4"), (ZEdgeInsets{1, 2, 3, 4}));
    const ZRect rect(0.5, -2.5, 0.125, 123456.75);
    EXPECT_EQ(fromString<ZRect>(asString(rect)), rect);
    // Written numbers keep the short form 0.1 rather than a long binary expansion, while whole
    // numbers gain .0.
    EXPECT_EQ(asString(fromString<ZRect>("0.1,-2.5,1,2")), "0.1,-2.5,1.0,2.0");
    // Insets keep two decimals through text.
    EXPECT_EQ(fromString<ZEdgeInsets>(asString(ZEdgeInsets{1.234, 1, 1, 1})), (ZEdgeInsets{1.23, 1, 1, 1}));

    // A wrong count or an unreadable number throws a conversion error carrying the full text and
    // the target type name, not just the bad piece.
    expectError([] { (void)ZSize::fromString("1,2,3"); }, ZError::conversionError("1,2,3", "ZSize"));
    expectError([] { (void)ZRect::fromString("1,2,3"); }, ZError::conversionError("1,2,3", "ZRect"));
    expectError([] { (void)ZRect::fromString("1,2,3,x"); }, ZError::conversionError("1,2,3,x", "ZRect"));
    // A leading space fails here too, since pieces are not trimmed.
    expectError([] { (void)ZEdgeInsets::fromString(" 1,2,3,4"); }, ZError::conversionError(" 1,2,3,4", "ZEdgeInsets"));
    // Through an optional, an unreadable text is absent rather than an error.
    EXPECT_EQ(fromString<std::optional<ZRect>>("1,2"), std::nullopt);
}

TEST(GeometryValues, FloatingPointEqualityAndHashing) {
    // Equality compares each component as a double: -0.0 equals 0, so the hashes must agree, and
    // NaN never equals itself.
    EXPECT_EQ((ZPoint{0, 1}), (ZPoint{-0.0, 1}));
    EXPECT_EQ(std::hash<ZPoint>{}({0, 1}), std::hash<ZPoint>{}({-0.0, 1}));
    EXPECT_EQ(std::hash<ZRect>{}(ZRect(0, 0, 1, 2)), std::hash<ZRect>{}(ZRect(-0.0, 0, 1, 2)));
    EXPECT_NE((ZPoint{NaN, 1}), (ZPoint{NaN, 1}));
    // Swapped components differ, so the fields are not compared as an unordered pair.
    EXPECT_NE((ZSize{1, 2}), (ZSize{2, 1}));
    EXPECT_NE((ZEdgeInsets{1, 0, 0, 0}), (ZEdgeInsets{0, 1, 0, 0}));
}

TEST(ZPointOps, Arithmetic) {
    const ZPoint p{1, 2};
    EXPECT_EQ(p.substract({3, 5}), (ZPoint{-2, -3}));
    EXPECT_EQ((p - ZPoint{3, 5}), (ZPoint{-2, -3}));
    EXPECT_EQ((p + ZPoint{3, 5}), (ZPoint{4, 7}));
    EXPECT_EQ((p + ZVector{1, 1}), (ZPoint{2, 3}));
    // Division applies to each coordinate; dividing by zero yields infinities rather than
    // throwing, as the last check shows.
    EXPECT_EQ(p / 2, (ZPoint{0.5, 1}));
    // flipped swaps x and y.
    EXPECT_EQ(p.flipped(), (ZPoint{2, 1}));
    EXPECT_EQ(p.makeNegative(), (ZPoint{-1, -2}));
    // Halves round away from zero in both directions: 2.5 to 3 and -2.5 to -3.
    EXPECT_EQ((ZPoint{2.5, -2.5}).rounded(), (ZPoint{3, -3}));
    EXPECT_EQ(p.shift(ZVector{1, -1}), p.shift(1, -1));
    EXPECT_EQ(p.asVector(), (ZVector{1, 2}));
    EXPECT_EQ(midPoint({0, 0}, {4, 2}), (ZPoint{2, 1}));
    EXPECT_DOUBLE_EQ((ZPoint{0, 0}).distance({3, 4}), 5);
    EXPECT_TRUE(p.isFinite());
    EXPECT_FALSE((ZPoint{Inf, 0}).isFinite());
    EXPECT_FALSE((ZPoint{0, NaN}).isFinite());
    EXPECT_EQ(p / 0, (ZPoint{Inf, Inf}));
}

TEST(ZPointOps, Interpolation) {
    const ZPoint a{0, 0}, b{4, 2};
    EXPECT_EQ(a.interpolate(b, 0), a);
    EXPECT_EQ(a.interpolate(b, 1), b);
    EXPECT_EQ(a.interpolate(b, 0.5), (ZPoint{2, 1}));
    // At t = 0.25 the point is a + (b - a) * 0.25 = (1, 0.5); the second value is b - a = (4, 2)
    // turned to (dy, -dx) = (2, -4), not normalised.
    auto [point, ortho] = a.interpolateAndOrthoVector(b, 0.25);
    EXPECT_EQ(point, (ZPoint{1, 0.5}));
    EXPECT_EQ(ortho, (ZVector{2, -4}));
}

TEST(ZPointOps, OrderByDistance) {
    const ZPoint o = ZPoint::zero();
    // The list form puts the farthest point first: distances 1, 3, 2 come out as 3, 2, 1.
    EXPECT_EQ(o.orderByDistance(std::vector<ZPoint>{{1, 0}, {3, 0}, {2, 0}}),
              (std::vector<ZPoint>{{3, 0}, {2, 0}, {1, 0}}));
    // Equal distances keep their order in both forms.
    EXPECT_EQ(o.orderByDistance(std::vector<ZPoint>{{0, 1}, {5, 0}, {1, 0}, {-1, 0}}),
              (std::vector<ZPoint>{{5, 0}, {0, 1}, {1, 0}, {-1, 0}}));
    // The pair form runs the other way, with the nearer point first.
    EXPECT_EQ(o.orderByDistance(ZPoint{3, 0}, ZPoint{1, 0}), std::make_pair(ZPoint{1, 0}, ZPoint{3, 0}));
    EXPECT_EQ(o.orderByDistance(ZPoint{0, 1}, ZPoint{1, 0}), std::make_pair(ZPoint{0, 1}, ZPoint{1, 0}));
    // A point that is not a number sorts as nearest and does not disturb the others.
    EXPECT_EQ(o.orderByDistance(std::vector<ZPoint>{{1, 0}, {NaN, 0}, {2, 0}}).front(), (ZPoint{2, 0}));
    // The set form does not depend on hashing: ties come in ascending x, then y.
    const std::unordered_set<ZPoint> set{{0, 1}, {1, 0}, {-1, 0}, {0, -1}, {3, 3}};
    // (3, 3) lies at about 4.24 and leads; the four points at distance 1 follow in ascending x,
    // then y, whatever order the set iterates in.
    EXPECT_EQ(o.orderByDistance(set), (std::vector<ZPoint>{{3, 3}, {-1, 0}, {0, -1}, {0, 1}, {1, 0}}));
}

TEST(ZPointOps, ConvertZeroPointToNil) {
    // The check uses distance from the origin: (0.3, 0.3) is about 0.42, under 0.5, so it becomes
    // nothing; (0.4, 0.4) is about 0.57 and stays.
    EXPECT_EQ((ZPoint{0.3, 0.3}).convertZeroPointToNil(0.5), std::nullopt);
    EXPECT_EQ((ZPoint{0.4, 0.4}).convertZeroPointToNil(0.5), (ZPoint{0.4, 0.4}));
    // With tolerance 0 the origin itself is kept, so the comparison is strict.
    EXPECT_EQ(ZPoint::zero().convertZeroPointToNil(0), ZPoint::zero());
}

TEST(ZSizeOps, Arithmetic) {
    const ZSize s{4, 6};
    EXPECT_EQ(s / 2, (ZSize{2, 3}));
    EXPECT_EQ(s * 0.5, (ZSize{2, 3}));
    EXPECT_EQ(s.area(), 24);
    EXPECT_DOUBLE_EQ((ZSize{3, 4}).diagonalLength(), 5);
    EXPECT_EQ(s.smallerSide(), 4);
    EXPECT_EQ(s.biggerSide(), 6);
    EXPECT_EQ(s.midPoint(), (ZPoint{2, 3}));
    EXPECT_EQ(ZSize::withQuadrat(3), (ZSize{3, 3}));
    // addBorderTwice adds the border on both sides of each dimension, (4, 6) to (6, 8), while
    // expand adds it once, giving (5, 7).
    EXPECT_EQ(s.addBorderTwice(1), (ZSize{6, 8}));
    EXPECT_EQ(s.expand(1), (ZSize{5, 7}));
    EXPECT_EQ(s.expand(ZSize{1, 2}), s.add(1, 2));
    EXPECT_EQ(s.addToWidth(1), (ZSize{5, 6}));
    EXPECT_EQ(s.addToHeight(1), (ZSize{4, 7}));
    EXPECT_EQ(s.removeFromWidth(1), (ZSize{3, 6}));
    EXPECT_EQ(s.substract(ZSize{1, 2}), (ZSize{3, 4}));
    EXPECT_EQ(s.substract(1), s - 1.0);
    EXPECT_EQ((s - ZVector{1, 2}), (ZSize{3, 4}));
    // The at-least and at-most forms work per dimension: against (5, 5) only the width grows, or
    // only the height shrinks.
    EXPECT_EQ(s.widthAtLeast(5), (ZSize{5, 6}));
    EXPECT_EQ(s.heightAtLeast(5), s);
    EXPECT_EQ(s.minimumSize(5, 5), (ZSize{5, 6}));
    EXPECT_EQ(s.atLeast({5, 5}), (ZSize{5, 6}));
    EXPECT_EQ(s.atMost({5, 5}), (ZSize{4, 5}));
    EXPECT_EQ(maxForEachDimension(s, {5, 1}), (ZSize{5, 6}));
    EXPECT_EQ(minForEachDimension(s, {5, 1}), (ZSize{4, 1}));
    const ZEdgeInsets insets{1, 2, 3, 4};
    // Insets add left and right to the width and top and bottom to the height: 4 + 2 + 4 = 10 and
    // 6 + 1 + 3 = 10; subtracting gives -2 and 2, with no clamp at zero.
    EXPECT_EQ(s + insets, (ZSize{10, 10}));
    EXPECT_EQ(s - insets, (ZSize{-2, 2}));
    EXPECT_EQ((ZSize{2.5, -2.5}).rounded(), (ZSize{3, -3}));
}

TEST(ZSizeOps, ComparisonsArePartial) {
    const ZSize s{4, 6};
    // Size ordering is partial: (4, 6) against (5, 5) is neither <= nor >=, since the sides
    // disagree.
    EXPECT_FALSE(s <= ZSize({5, 5}));
    EXPECT_FALSE(s >= ZSize({5, 5}));
    EXPECT_TRUE(s <= ZSize({4, 6}));
    EXPECT_TRUE(s >= ZSize({4, 6}));
    // smallerThan and biggerThan are strict on both sides, so one equal side makes them false.
    EXPECT_TRUE(s.smallerThan({5, 7}));
    EXPECT_FALSE(s.smallerThan({4, 7}));
    EXPECT_TRUE(s.biggerThan({3, 5}));
    EXPECT_FALSE(s.biggerThan({3, 6}));
}

TEST(ZSizeOps, CeilAndCentering) {
    // -0.5 rounds up to zero, and the result must be positive zero, not -0.0.
    EXPECT_EQ((ZSize{2.1, -0.5}).ceil(), (ZSize{3, 0}));
    EXPECT_FALSE(std::signbit((ZSize{2.1, -0.5}).ceil().height));
    // Sides that are not finite or do not fit an integer keep the floating-point ceiling.
    const ZSize odd = ZSize{Inf, 1e300}.ceil();
    EXPECT_EQ(odd, (ZSize{Inf, 1e300}));
    // NaN stays NaN through ceil.
    EXPECT_TRUE(std::isnan(ZSize({NaN, 1}).ceil().width));

    // Only the container's size counts: (6 - 2) / 2 = 2 on each axis, ignoring its origin at (10,
    // 10).
    EXPECT_EQ((ZSize{2, 2}).centerWithin(ZRect(10, 10, 6, 6)), ZRect(2, 2, 2, 2));
}

TEST(ZRectOps, Measures) {
    const ZRect r(0, 0, 10, 20);
    // y grows upward here: top and maxY are both y + height.
    EXPECT_EQ(r.top(), 20);
    EXPECT_EQ(r.maxY(), 20);
    EXPECT_EQ(r.right(), 10);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.minX(), 0);
    EXPECT_EQ(r.minY(), 0);
    EXPECT_EQ(r.midPoint(), (ZPoint{5, 10}));
    // Bounds are inclusive on every edge, and a NaN coordinate is never contained.
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({0, 0}));
    EXPECT_FALSE(r.contains({10.0001, 0}));
    EXPECT_FALSE(r.contains({NaN, 1}));
    EXPECT_EQ(ZRect::zero(), ZRect(0, 0, 0, 0));
}

TEST(ZRectOps, Construction) {
    // withPoints takes opposite corners in any order: from (5, 1) and (1, 4) it gives origin (1,
    // 1), width 4 and height 3.
    EXPECT_EQ(ZRect::withPoints({5, 1}, {1, 4}), ZRect(1, 1, 4, 3));
    // withMinMax takes min x, min y, max x, max y, so the size is 4 - 1 = 3 by 8 - 2 = 6.
    EXPECT_EQ(ZRect::withMinMax(1, 2, 4, 8), ZRect(1, 2, 3, 6));
    // The origin is the midpoint minus half the size: (5 - 2, 5 - 1) = (3, 4).
    EXPECT_EQ(ZRect::withMidPoint({5, 5}, {4, 2}), ZRect(3, 4, 4, 2));
    EXPECT_EQ(ZRect(ZPoint{1, 2}, ZSize{3, 4}), ZRect(1, 2, 3, 4));
}

TEST(ZRectOps, DerivedRectangles) {
    const ZRect r(0, 0, 10, 20);
    // combine returns the bounding box of both rectangles, here from (0, 0) to (3, 4).
    EXPECT_EQ(ZRect(0, 0, 1, 1).combine(ZRect(2, 3, 1, 1)), ZRect(0, 0, 3, 4));
    // subRectFactor scales the size about the centre: 5 by 10 centred in 10 by 20 starts at (2.5,
    // 5).
    EXPECT_EQ(r.subRectFactor(0.5), ZRect(2.5, 5, 5, 10));
    // minSized only grows a side that is too small: width 10 already exceeds 4, and the height
    // grows from 20 to 40 about the centre, moving y to 10 - 20 = -10.
    EXPECT_EQ(r.minSized(4, 40), ZRect(0, -10, 10, 40));
    EXPECT_EQ(r.minSized(ZSize{4, 40}), r.minSized(4, 40));
    EXPECT_EQ(r.subRect(1), ZRect(1, 1, 8, 18));
    // A sized subRect is centred, so a 4 by 4 rectangle starts at ((10 - 4) / 2, (20 - 4) / 2) =
    // (3, 8); when given a rectangle, only its size is used.
    EXPECT_EQ(r.subRect(ZSize{4, 4}), ZRect(3, 8, 4, 4));
    EXPECT_EQ(r.subRect(ZRect(100, 100, 4, 4)), ZRect(3, 8, 4, 4));
    EXPECT_EQ(r.expandRect(1), ZRect(-1, -1, 12, 22));
    // enlarge adds the amounts to the size and keeps the centre, moving the origin back by half of
    // each: (-1, -2).
    EXPECT_EQ(r.enlarge(2, 4), ZRect(-1, -2, 12, 24));
    EXPECT_EQ(r.moveMiddleTo({0, 0}), ZRect(-5, -10, 10, 20));
    EXPECT_EQ(r.shift(ZVector{1, 2}), ZRect(1, 2, 10, 20));
    EXPECT_EQ(r.shift(1, 2), r.offsetBy(1, 2));
    EXPECT_EQ(r.addToWidth(1), ZRect(0, 0, 11, 20));
    EXPECT_EQ(r.addToHeight(1), ZRect(0, 0, 10, 21));
    EXPECT_EQ(r.substractFromHeight(1), ZRect(0, 0, 10, 19));
    // Each field rounds separately, halves away from zero: 0.5 to 1, -0.5 to -1, 1.5 to 2, and
    // 2.49 to 2.
    EXPECT_EQ(ZRect(0.5, -0.5, 1.5, 2.49).rounded(), ZRect(1, -1, 2, 2));
    // The top strip lies at the small y where y grows downwards, at the large y where it grows up.
    EXPECT_EQ(r.subRectFromTop(5, ZeroPos::topLeft), ZRect(0, 0, 10, 5));
    EXPECT_EQ(r.subRectFromTop(5, ZeroPos::bottomLeft), ZRect(0, 15, 10, 5));
}

TEST(ZRectOps, Positions) {
    using H = HorizontalPosition;
    using V = VerticalPosition;
    // V::top maps to y = 4, the large y, in line with top = maxY; the middle case is unmoved by
    // either the inner or the outer form.
    const ZRect r(0, 0, 8, 4);
    struct Case {
        H h;
        V v;
        ZPoint position, inner, outer;
    };
    // Inner by distance 2; outer by the vector (1, 3).
    const Case cases[] = {
        {H::left, V::bottom, {0, 0}, {2, 2}, {-1, -3}},
        {H::oneQuarter, V::bottom, {2, 0}, {1.5, 2}, {2.25, -3}},
        {H::middle, V::middle, {4, 2}, {4, 2}, {4, 2}},
        {H::threeQuarters, V::top, {6, 4}, {4.5, 2}, {6.75, 7}},
        {H::right, V::top, {8, 4}, {6, 2}, {9, 7}},
    };
    for (const Case& c : cases) {
        // position takes the vertical position first, unlike innerPosition and outerPosition.
        EXPECT_EQ(r.position(c.v, c.h), c.position) << static_cast<int>(c.h);
        EXPECT_EQ(r.innerPosition(c.h, c.v, 2), c.inner) << static_cast<int>(c.h);
        EXPECT_EQ(r.outerPosition(c.h, c.v, {1, 3}), c.outer) << static_cast<int>(c.h);
    }
}

TEST(ZVectorOps, Operations) {
    const ZVector v{1, 0};
    // The orthogonal vector is (dy, -dx), a clockwise quarter turn when y grows upward.
    EXPECT_EQ(v.orthogonalVector(), (ZVector{0, -1}));
    EXPECT_EQ(v.opposingVector(), (ZVector{-1, 0}));
    // turn by pi / 2 goes the other way, to (0, 1), but only within rounding, hence the tolerance
    // on dx.
    const ZVector turned = v.turn(std::numbers::pi / 2);
    EXPECT_NEAR(turned.dx, 0, 1e-15);
    EXPECT_DOUBLE_EQ(turned.dy, 1);
    EXPECT_EQ(ZVector::zero().normalized(), ZVector::zero());
    // Normalising a zero or NaN vector yields zero instead of dividing by a zero or NaN length.
    EXPECT_EQ((ZVector{NaN, 0}).normalized(), ZVector::zero());
    EXPECT_EQ((ZVector{3, 4}).normalized(), (ZVector{0.6, 0.8}));
    EXPECT_DOUBLE_EQ((ZVector{0, 1}).angle(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ((ZVector{1, 1}).angleBetween({0, 1}), 0);
    EXPECT_EQ((ZVector{3, 4}).length(), 5);
    EXPECT_EQ((ZVector{3, 4}).lengthSquared(), 25);
    // distanceTo treats the vector as a point: (3, 4) is 5 from the origin.
    EXPECT_EQ((ZVector{3, 4}).distanceTo({0, 0}), 5);
    // withFromTo is the target minus the start: (4 - 1, 5 - 1) = (3, 4).
    EXPECT_EQ(ZVector::withFromTo({1, 1}, {4, 5}), (ZVector{3, 4}));
    EXPECT_EQ(ZVector::withPoint({1, 2}), (ZVector{1, 2}));
    EXPECT_DOUBLE_EQ(ZVector::withAngle(0).dx, 1);
    EXPECT_EQ(v.offset(1, 2), (ZVector{2, 2}));
    // lerp at 0.25 goes a quarter of the way, giving (1, 2).
    EXPECT_EQ(lerp({0, 0}, {4, 8}, 0.25), (ZVector{1, 2}));
}

TEST(ZVectorOps, OperatorsAndInPlaceForms) {
    const ZVector a{6, 8}, b{2, 4};
    EXPECT_EQ(a + b, (ZVector{8, 12}));
    EXPECT_EQ(a - b, (ZVector{4, 4}));
    // * and / between two vectors work per component, not as dot products.
    EXPECT_EQ(a * b, (ZVector{12, 32}));
    EXPECT_EQ(a / b, (ZVector{3, 2}));
    EXPECT_EQ(a * 0.5, (ZVector{3, 4}));
    EXPECT_EQ(a / 2, (ZVector{3, 4}));
    ZVector c = a;
    c += b;
    c -= b;
    c *= b;
    c /= b;
    c *= 2;
    c /= 4;
    // The chain returns to (6, 8) after += and -=, stays at (6, 8) after *= b and /= b, then *= 2
    // gives (12, 16) and /= 4 gives (3, 4).
    EXPECT_EQ(c, (ZVector{3, 4}));
}

TEST(ZEdgeInsetsOps, Operations) {
    EXPECT_EQ((ZEdgeInsets{1, 0, 0, 0}).substractFromTop(2).top, 3);
    // addToLeft changes only the second field, the same one that leading() reads.
    EXPECT_EQ((ZEdgeInsets{1, 2, 3, 4}).addToLeft(1), (ZEdgeInsets{1, 3, 3, 4}));
    // withRegular sets all four sides to one value.
    EXPECT_EQ((ZEdgeInsets{1, 2, 3, 4}) + ZEdgeInsets::withRegular(1), (ZEdgeInsets{2, 3, 4, 5}));
    EXPECT_EQ(ZEdgeInsets::zero(), ZEdgeInsets::withRegular(0));
    EXPECT_EQ((ZEdgeInsets{1, 2, 3, 4}).leading(), 2);
    // Default insets are all zero, and each field is writable.
    ZEdgeInsets writable;
    writable.bottom = 7;
    EXPECT_EQ(writable, (ZEdgeInsets{0, 0, 7, 0}));
}
