/*
 * Implements StoredValue, the compact form of an attribute value, and the equality and ordering
 * over it. An AttributeValue enters through viewOf, which borrows its text or bytes, and the
 * converting constructor turns that view into an owned copy. value() goes the other way, copying
 * bytes back out. The owned bit in meta_ decides whether release frees the bytes, so the copy path
 * clears it before taking fresh ownership. compareValues orders first by Kind, then by value
 * within a kind, with NaN placed after all other numbers.
 */
#include "objectstore/values.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace objectstore {
namespace {

// Returns -1, 0 or 1 using only operator<, so it serves enums and bools as well as numbers.
template <class T> int threeWay(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// If either value is NaN, the NaN flags are compared, false before true. So compareDoubles(1.0,
// NaN) is -1 and two NaNs tie at 0; otherwise plain numeric order applies.
int compareDoubles(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return threeWay(std::isnan(a), std::isnan(b));
    return threeWay(a, b);
}

} // namespace

StoredValue::StoredValue(const AttributeValue& value) {
    // viewOf borrows the variant's bytes. Assigning that view goes through the copy assignment,
    // which copies the bytes into memory this value owns, so the result no longer depends on the
    // AttributeValue's lifetime.
    const StoredValue view = viewOf(value);
    *this = view; // a copy owns its bytes
}

// The owned bit is dropped while copying meta_. The move assignment that follows releases first,
// so it never frees the other value's bytes. Scalars need nothing more.
StoredValue::StoredValue(const StoredValue& other) : payload_(other.payload_), meta_(other.meta_ & ~ownedBit) {
    if (kind() == Kind::text || kind() == Kind::data) *this = owned(kind(), other.payload_.bytes, other.size());
}

StoredValue StoredValue::owned(Kind kind, const void* bytes, std::size_t size) {
    // Empty text or data points at a string literal with size 0 and no owned bit, so no
    // zero-length allocation is made and release frees nothing.
    if (size == 0) return borrowed(kind, "", 0);
    auto* copy = new char[size];
    std::memcpy(copy, bytes, size);
    StoredValue v = borrowed(kind, copy, size);
    v.meta_ |= ownedBit;
    return v;
}

// Each alternative maps to its factory. Strings and byte vectors are borrowed, so the view is
// valid only while the AttributeValue lives unchanged.
StoredValue StoredValue::viewOf(const AttributeValue& value) {
    return std::visit(
        [](const auto& x) -> StoredValue {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return {};
            else if constexpr (std::is_same_v<T, std::int64_t>) return integer(x);
            else if constexpr (std::is_same_v<T, double>) return real(x);
            else if constexpr (std::is_same_v<T, bool>) return boolean(x);
            else if constexpr (std::is_same_v<T, std::string>) return borrowedText(x);
            else if constexpr (std::is_same_v<T, Date>) return date(x);
            else return borrowedData(x);
        },
        value);
}

// none falls out of the switch and returns monostate; texts and data are copied into a new
// std::string and Bytes.
AttributeValue StoredValue::value() const {
    switch (kind()) {
    case Kind::none: break;
    case Kind::integer: return integerValue();
    case Kind::real: return realValue();
    case Kind::boolean: return booleanValue();
    case Kind::text: return std::string(text());
    case Kind::date: return dateValue();
    case Kind::data: return Bytes(data().begin(), data().end());
    }
    return std::monostate{};
}

// Booleans live as 0 or 1 in the integer slot and dates as doubles in the real slot, so those
// kinds share comparisons. Reals and dates use ==, under which a NaN equals nothing. Text and data
// compare their bytes through the same string_view.
bool operator==(const StoredValue& a, const StoredValue& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case StoredValue::Kind::none: return true;
    case StoredValue::Kind::integer:
    case StoredValue::Kind::boolean: return a.payload_.integer == b.payload_.integer;
    case StoredValue::Kind::real:
    case StoredValue::Kind::date: return a.payload_.real == b.payload_.real;
    case StoredValue::Kind::text:
    case StoredValue::Kind::data: return a.text() == b.text();
    }
    return false;
}

// Different kinds order by their Kind value, so none (0) comes before every other kind and, for
// example, any integer comes before any text.
int compareValues(const StoredValue& a, const StoredValue& b) {
    if (a.kind() != b.kind()) return threeWay(a.kind(), b.kind());
    switch (a.kind()) {
    case StoredValue::Kind::none: return 0;
    case StoredValue::Kind::integer: return threeWay(a.integerValue(), b.integerValue());
    case StoredValue::Kind::boolean: return threeWay(a.booleanValue(), b.booleanValue());
    case StoredValue::Kind::real: return compareDoubles(a.realValue(), b.realValue());
    case StoredValue::Kind::date:
        return compareDoubles(a.dateValue().timeIntervalSinceReferenceDate,
                              b.dateValue().timeIntervalSinceReferenceDate);
    case StoredValue::Kind::text: {
        // string_view::compare uses char_traits<char>, which orders by unsigned byte value; the
        // result is clamped to -1, 0 or 1.
        const int c = a.text().compare(b.text());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Two lexicographic passes: a < b gives -1, b < a gives 1, and neither gives 0.
    case StoredValue::Kind::data: {
        const auto x = a.data();
        const auto y = b.data();
        if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end())) return -1;
        return std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end()) ? 1 : 0;
    }
    }
    return 0;
}

} // namespace objectstore
