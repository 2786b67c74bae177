/*
 * Checks that the default log levels prefix their message and route it through `log`. It also
 * checks the rounding helpers: `Math::ceil` and `Math::floor` return integers that clamp at the
 * int64 limits and give 0 for NaN, while `ceiled` and `floored` return doubles that keep huge
 * values and NaN.
 */
#include "foundation/host_ports.hpp"
#include "foundation/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zgraph;

namespace {
// Only `log` is overridden, so the `error`, `warn` and `debug` calls below show that each default
// level adds its prefix and then calls `log`.
struct Recorder : ZForLogMessages {
    std::vector<std::string> lines;
    void log(std::string_view m) override { lines.emplace_back(m); }
};
} // namespace

TEST(HostPorts, DefaultLevelsPrefixTheMessage) {
    Recorder r;
    r.error("disk full");
    r.warn("");
    r.debug("x");
    EXPECT_EQ(r.lines, (std::vector<std::string>{"ERROR: disk full", "WARN: ", "DEBUG: x"}));
    NoOpLogger quiet;
    quiet.log("a");
    quiet.error("b");
    EXPECT_EQ(VersionRef{3}, VersionRef{3});
}

TEST(Math, RoundingThroughIntegers) {
    EXPECT_EQ(Math::ceil(2.1), 3);
    EXPECT_EQ(Math::ceil(-2.1), -2);
    EXPECT_EQ(Math::floor(-2.1), -3);
    EXPECT_EQ(ceiled(2.0), 2.0);
    // Rounding -0.5 up must give +0, not -0.
    EXPECT_FALSE(std::signbit(ceiled(-0.5)));
    EXPECT_EQ(floored(-0.5), -1.0);
    EXPECT_DOUBLE_EQ(Math::atan2(1, 0), M_PI / 2);
    EXPECT_TRUE(isEqual(1.0, 1.0, 0));
    EXPECT_FALSE(isEqual(1.0, 1.1, 0.1));
}

TEST(Math, NonFiniteAndHugeValuesAreSound) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Math::ceil(std::nan("")), 0);
    EXPECT_EQ(Math::ceil(inf), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Math::floor(-inf), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Math::floor(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ceiled(1e300), 1e300);
    EXPECT_TRUE(std::isnan(floored(std::nan(""))));
    // -2^63 is exactly representable as a double, so it maps to the int64 minimum rather than
    // clamping from beyond it.
    EXPECT_EQ(Math::floor(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
}
