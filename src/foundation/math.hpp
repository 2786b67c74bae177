#pragma once
// Numeric helpers of the geometry and colour code. Conversions to integers are checked: a value
// that is not finite or does not fit 64 bits never reaches an integer conversion.
#include <cstdint>

namespace zgraph::Math {

[[nodiscard]] double cos(double x);
[[nodiscard]] double sin(double x);
[[nodiscard]] double atan2(double y, double x);
[[nodiscard]] double pow(double base, double exponent);
[[nodiscard]] double sqrt(double x);

/// Smallest whole number at or above x, as a 64-bit integer (saturating; NaN gives 0).
[[nodiscard]] std::int64_t ceil(double x);
/// Largest whole number at or below x, as a 64-bit integer (saturating; NaN gives 0).
[[nodiscard]] std::int64_t floor(double x);

} // namespace zgraph::Math

namespace zgraph {

/// Rounded up through a 64-bit integer (so -0.5 gives 0, not -0); values that do not fit keep the
/// plain floating-point ceiling.
[[nodiscard]] double ceiled(double x);
/// Rounded down through a 64-bit integer; values that do not fit keep the plain floor.
[[nodiscard]] double floored(double x);
/// |a - b| <= precision.
[[nodiscard]] bool isEqual(double a, double b, double precision);

} // namespace zgraph
