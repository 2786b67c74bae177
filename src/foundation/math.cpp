/*
 * Thin wrappers over the standard maths functions, plus rounding through a 64-bit integer:
 * Math::ceil and Math::floor clamp the result into int64, while ceiled and floored give back a
 * double that went through the integer whenever it fits.
 */
#include "foundation/math.hpp"

#include "text/numbers.hpp"

#include <cmath>
#include <limits>

namespace zgraph::Math {

double cos(double x) { return std::cos(x); }
double sin(double x) { return std::sin(x); }
double atan2(double y, double x) { return std::atan2(y, x); }
double pow(double base, double exponent) { return std::pow(base, exponent); }
double sqrt(double x) { return std::sqrt(x); }

namespace {
// Takes an already rounded value. If truncatedInteger gives no integer, NaN becomes 0 and anything
// else clamps by its sign, so 1e30 gives the int64 maximum.
std::int64_t saturate(double rounded) {
    if (auto out = text::truncatedInteger(rounded)) return *out;
    if (std::isnan(rounded)) return 0;
    return rounded > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
} // namespace

std::int64_t ceil(double x) { return saturate(std::ceil(x)); }
std::int64_t floor(double x) { return saturate(std::floor(x)); }

} // namespace zgraph::Math

namespace zgraph {

double ceiled(double x) {
    double c = std::ceil(x);
    auto i = text::truncatedInteger(c);
    return i ? static_cast<double>(*i) : c;
}

double floored(double x) {
    double f = std::floor(x);
    auto i = text::truncatedInteger(f);
    return i ? static_cast<double>(*i) : f;
}

bool isEqual(double a, double b, double precision) { return std::fabs(a - b) <= precision; }

} // namespace zgraph
