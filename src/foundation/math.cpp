#include "foundation/math.hpp"

#include <cmath>
#include <limits>

namespace zgraph::Math {

double cos(double x) { return std::cos(x); }
double sin(double x) { return std::sin(x); }
double atan2(double y, double x) { return std::atan2(y, x); }
double pow(double base, double exponent) { return std::pow(base, exponent); }
double sqrt(double x) { return std::sqrt(x); }

bool toInt64(double x, std::int64_t& out) {
    // 2^63 is exactly representable; every double below it (and at or above -2^63) fits.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(x) || x >= limit || x < -limit) return false;
    out = static_cast<std::int64_t>(x);
    return true;
}

namespace {
std::int64_t saturate(double rounded) {
    std::int64_t out = 0;
    if (toInt64(rounded, out)) return out;
    if (std::isnan(rounded)) return 0;
    return rounded > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
} // namespace

std::int64_t ceil(double x) { return saturate(std::ceil(x)); }
std::int64_t floor(double x) { return saturate(std::floor(x)); }

} // namespace zgraph::Math

namespace zgraph {

double ceiled(double x) {
    std::int64_t i = 0;
    double c = std::ceil(x);
    return Math::toInt64(c, i) ? static_cast<double>(i) : c;
}

double floored(double x) {
    std::int64_t i = 0;
    double f = std::floor(x);
    return Math::toInt64(f, i) ? static_cast<double>(i) : f;
}

bool isEqual(double a, double b, double precision) { return std::fabs(a - b) <= precision; }

} // namespace zgraph
