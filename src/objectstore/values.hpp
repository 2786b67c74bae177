#pragma once
// The values an object store holds: attribute values of managed objects and the scalars of
// property lists.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

/// An attribute value as objects hold it: 16 bytes, where an AttributeValue takes 40. Scalars are
/// kept inside; texts and data are bytes elsewhere, either owned (copied from an AttributeValue,
/// freed with the value) or borrowed from memory that outlives the value (a store reader's arena),
/// so that a large store's values cost no allocation each.
class StoredValue {
public:
    /// In the order of AttributeValue's alternatives.
    enum class Kind : std::uint8_t { none, integer, real, boolean, text, date, data };

    StoredValue() noexcept = default;
    /// An owned copy.
    explicit StoredValue(const AttributeValue& value);
    StoredValue(const StoredValue& other);
    StoredValue(StoredValue&& other) noexcept : payload_(other.payload_), meta_(other.meta_) { other.meta_ = 0; }
    StoredValue& operator=(const StoredValue& other) {
        if (this != &other) *this = StoredValue(other);
        return *this;
    }
    StoredValue& operator=(StoredValue&& other) noexcept {
        if (this != &other) {
            release();
            payload_ = other.payload_;
            meta_ = std::exchange(other.meta_, 0);
        }
        return *this;
    }
    ~StoredValue() { release(); }

    static StoredValue integer(std::int64_t i) { return scalar(Kind::integer, {.integer = i}); }
    static StoredValue real(double d) { return scalar(Kind::real, {.real = d}); }
    static StoredValue boolean(bool b) { return scalar(Kind::boolean, {.integer = b ? 1 : 0}); }
    static StoredValue date(Date d) { return scalar(Kind::date, {.real = d.timeIntervalSinceReferenceDate}); }
    /// Text or data whose bytes stay where they are, for as long as the value lives.
    static StoredValue borrowedText(std::string_view text) { return borrowed(Kind::text, text.data(), text.size()); }
    static StoredValue borrowedData(std::span<const std::uint8_t> data) {
        return borrowed(Kind::data, reinterpret_cast<const char*>(data.data()), data.size());
    }
    /// A view of the value: what it holds, borrowed.
    [[nodiscard]] static StoredValue viewOf(const AttributeValue& value);

    Kind kind() const { return static_cast<Kind>(meta_ & kindMask); }
    bool hasValue() const { return kind() != Kind::none; }
    std::int64_t integerValue() const { return payload_.integer; }
    double realValue() const { return payload_.real; }
    bool booleanValue() const { return payload_.integer != 0; }
    Date dateValue() const { return Date{payload_.real}; }
    std::string_view text() const { return {payload_.bytes, size()}; }
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(payload_.bytes), size()};
    }
    /// The value as an AttributeValue (texts and data copied).
    [[nodiscard]] AttributeValue value() const;

    /// As AttributeValue's equality: same kind and same value (a NaN equals nothing).
    friend bool operator==(const StoredValue& a, const StoredValue& b);

private:
    union Payload {
        std::int64_t integer;
        double real;
        const char* bytes;
    };
    static constexpr std::uint64_t kindMask = 0x7f;
    static constexpr std::uint64_t ownedBit = 0x80;
    static constexpr unsigned sizeShift = 8;

    static StoredValue scalar(Kind kind, Payload payload) {
        StoredValue v;
        v.payload_ = payload;
        v.meta_ = static_cast<std::uint64_t>(kind);
        return v;
    }
    static StoredValue borrowed(Kind kind, const char* bytes, std::size_t size) {
        StoredValue v;
        v.payload_.bytes = bytes;
        v.meta_ = static_cast<std::uint64_t>(size) << sizeShift | static_cast<std::uint64_t>(kind);
        return v;
    }
    /// Text or data copied into memory the value owns.
    static StoredValue owned(Kind kind, const void* bytes, std::size_t size);
    std::size_t size() const { return static_cast<std::size_t>(meta_ >> sizeShift); }
    void release() noexcept {
        if (meta_ & ownedBit) delete[] payload_.bytes;
    }

    Payload payload_{.integer = 0};
    /// The kind, whether the bytes are owned, and their number.
    std::uint64_t meta_ = 0;
};

/// A total order of values for sorting: no value first, then by kind, then by value (text by
/// bytes, which is code point order; NaN after every other number). <0, 0 or >0.
int compareValues(const StoredValue& a, const StoredValue& b);
inline int compareValues(const AttributeValue& a, const AttributeValue& b) {
    return compareValues(StoredValue::viewOf(a), StoredValue::viewOf(b));
}

} // namespace objectstore
