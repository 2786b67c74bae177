#pragma once
// The values an object store holds: attribute values of managed objects and the scalars of
// property lists.
#include <compare>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace objectstore {

using Bytes = std::vector<std::uint8_t>;

/// A point in time as seconds since the reference date 2001-01-01 00:00:00 UTC, the form in which
/// stores keep dates.
struct Date {
    double timeIntervalSinceReferenceDate = 0;

    /// Seconds between 1970-01-01 and the reference date.
    static constexpr double timeIntervalBetween1970AndReferenceDate = 978307200.0;
    double timeIntervalSince1970() const { return timeIntervalSinceReferenceDate + timeIntervalBetween1970AndReferenceDate; }

    friend auto operator<=>(const Date&, const Date&) = default;
};

/// An attribute's value. `std::monostate` is "no value". Integers of every width are held as 64-bit
/// values, floats and doubles as doubles (a float attribute keeps float precision), binary data and
/// transformable values as their bytes (transformable values are decoded above this layer).
using AttributeValue = std::variant<std::monostate, std::int64_t, double, bool, std::string, Date, Bytes>;

inline bool hasValue(const AttributeValue& v) { return !std::holds_alternative<std::monostate>(v); }

} // namespace objectstore

namespace objectstore {

/// A total order of values for sorting: no value first, then by kind, then by value (text by
/// bytes, which is code point order; NaN after every other number). <0, 0 or >0.
int compareValues(const AttributeValue& a, const AttributeValue& b);

} // namespace objectstore
