#pragma once
// Property lists as plain values, read and written through libplist. Store metadata and model
// files are property lists. Binary property lists may come from users' files, so they are checked
// before libplist sees them: libplist 2.2 parses recursively and expands shared objects at every
// reference, so a small hostile file could exhaust the stack or the memory.
#include "objectstore/values.hpp"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace objectstore {

/// A property list that cannot be read or written.
class PropertyListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PropertyList {
public:
    using Array = std::vector<PropertyList>;
    /// Entries in their order in the file; keys are unique.
    using Dictionary = std::vector<std::pair<std::string, PropertyList>>;
    using Value = std::variant<bool, std::int64_t, double, std::string, Bytes, Date, Array, Dictionary>;

    PropertyList() : value_(Dictionary{}) {}
    PropertyList(bool v) : value_(v) {}
    PropertyList(std::int64_t v) : value_(v) {}
    PropertyList(int v) : value_(std::int64_t{v}) {}
    PropertyList(double v) : value_(v) {}
    PropertyList(std::string v) : value_(std::move(v)) {}
    PropertyList(const char* v) : value_(std::string(v)) {}
    PropertyList(Bytes v) : value_(std::move(v)) {}
    PropertyList(Date v) : value_(v) {}
    PropertyList(Array v) : value_(std::move(v)) {}
    PropertyList(Dictionary v) : value_(std::move(v)) {}

    /// Parses a binary property list ("bplist00"). Throws PropertyListError for anything else,
    /// and for lists nested deeper than 64 levels or expanding to more than a million nodes.
    static PropertyList fromBinary(std::span<const std::uint8_t> bytes);
    /// Parses an XML property list. Throws PropertyListError.
    static PropertyList fromXml(std::string_view text);
    /// The binary form. Throws PropertyListError for dates outside the binary form's range.
    Bytes toBinary() const;

    const Value& value() const { return value_; }
    template <class T> bool is() const { return std::holds_alternative<T>(value_); }
    /// The value as T, or nullptr when it is of another kind.
    template <class T> const T* as() const { return std::get_if<T>(&value_); }

    /// A dictionary's value for the key; nullptr when absent or when this is no dictionary.
    const PropertyList* find(std::string_view key) const;
    /// Sets a dictionary's value (replacing an existing one, keeping its place). Throws
    /// PropertyListError when this is no dictionary.
    void set(std::string key, PropertyList value);
    /// Removes a dictionary's key, if present.
    void erase(std::string_view key);

    friend bool operator==(const PropertyList&, const PropertyList&) = default;

private:
    Value value_;
};

} // namespace objectstore
