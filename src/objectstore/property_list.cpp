/*
 * Converts between PropertyList values and libplist node trees. Reading goes through
 * parseBinaryPlist, which applies size, depth and node-count limits, or through plist_from_xml;
 * fromNode then walks the node tree recursively into values. Writing builds a node tree with
 * toNode and serialises it with plist_to_bin. Strings and buffers allocated by the library are
 * copied and then freed, and node trees are held in PlistPtr so they are released on every exit,
 * throws included. The dictionary helpers search the ordered entry vector linearly.
 */
#include "objectstore/property_list.hpp"

#include "objectstore/archive/binary_plist.hpp"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>

namespace objectstore {
namespace {

// 64 MiB, used as the cap for binary input and for the length of XML text.
constexpr std::size_t maxBinaryBytes = std::size_t{64} << 20;
// Also checked in fromNode, so XML input, which never passes through parseBinaryPlist, is bounded
// as well.
constexpr std::size_t maxDepth = 64;
constexpr std::uint64_t maxNodes = std::uint64_t{1} << 20;

[[noreturn]] void fail(const std::string& what) { throw PropertyListError(what); }

// Takes ownership of a heap C string from libplist and frees it; a null pointer gives an empty
// string.
std::string takeString(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

PropertyList fromNode(plist_t node, std::size_t depth) {
    // The root is depth 0, so a node at depth 65 throws.
    if (depth > maxDepth) fail("property list nested too deeply");
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return PropertyList(b != 0);
    }
    case PLIST_UINT: {
        std::uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // libplist 2.2 has no signed integers: 8-byte negative values come back as their bits.
        return PropertyList(static_cast<std::int64_t>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return PropertyList(d);
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        return PropertyList(takeString(s));
    }
    case PLIST_DATA: {
        char* data = nullptr;
        std::uint64_t length = 0;
        plist_get_data_val(node, &data, &length);
        // Copies exactly `length` bytes; a length of 0 gives empty Bytes.
        Bytes bytes(reinterpret_cast<const std::uint8_t*>(data), reinterpret_cast<const std::uint8_t*>(data) + length);
        std::free(data);
        return PropertyList(std::move(bytes));
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // For example, sec 10 and usec 500000 give 10.5.
        return PropertyList(Date{static_cast<double>(sec) + static_cast<double>(usec) / 1e6});
    }
    case PLIST_ARRAY: {
        PropertyList::Array items;
        const std::uint32_t n = plist_array_get_size(node);
        items.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) items.push_back(fromNode(plist_array_get_item(node, i), depth + 1));
        return PropertyList(std::move(items));
    }
    case PLIST_DICT: {
        PropertyList::Dictionary entries;
        std::unordered_map<std::string, std::size_t> position;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        // Frees the iterator on every exit, including a throw from a nested fromNode.
        std::unique_ptr<void, decltype(&std::free)> iterator(it, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // The key is taken, and so freed, before the end check, so a key returned alongside
            // the end marker is released too.
            std::string k = takeString(key);
            // A null value marks the end of the dictionary.
            if (!value) break;
            PropertyList item = fromNode(value, depth + 1);
            // A repeated key keeps its first place and its last value, as set() would.
            if (auto [at, inserted] = position.try_emplace(k, entries.size()); !inserted)
                entries[at->second].second = std::move(item);
            else
                entries.emplace_back(std::move(k), std::move(item));
        }
        return PropertyList(std::move(entries));
    }
    default:
        // Any other node type throws.
        fail("unsupported property list value");
    }
}

plist_t toNode(const PropertyList& list) {
    return std::visit(
        [](const auto& v) -> plist_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return plist_new_bool(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                // A negative value is written as its bit pattern, so -1 becomes the largest
                // unsigned value, and fromNode's cast reads it back as -1.
                return plist_new_uint(static_cast<std::uint64_t>(v));
            } else if constexpr (std::is_same_v<T, double>) {
                return plist_new_real(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return plist_new_string(v.c_str());
            } else if constexpr (std::is_same_v<T, Bytes>) {
                return plist_new_data(reinterpret_cast<const char*>(v.data()), v.size());
            } else if constexpr (std::is_same_v<T, Date>) {
                const double t = v.timeIntervalSinceReferenceDate;
                // Checked before the int32 casts, whose result would be undefined out of range;
                // both bounds are excluded.
                if (!std::isfinite(t) || t <= std::numeric_limits<std::int32_t>::min() ||
                    t >= std::numeric_limits<std::int32_t>::max())
                    fail("date outside the range of binary property lists");
                // For example, t = 12.5 gives 12 seconds and lround(0.5 * 1e6) = 500000
                // microseconds.
                const double whole = std::trunc(t);
                return plist_new_date(static_cast<std::int32_t>(whole),
                                      static_cast<std::int32_t>(std::lround((t - whole) * 1e6)));
            } else if constexpr (std::is_same_v<T, PropertyList::Array>) {
                PlistPtr array(plist_new_array());
                // If a nested toNode throws, PlistPtr frees the partly built array.
                for (const auto& item : v) plist_array_append_item(array.get(), toNode(item));
                return array.release();
            } else {
                PlistPtr dict(plist_new_dict());
                for (const auto& [key, item] : v) plist_dict_set_item(dict.get(), key.c_str(), toNode(item));
                return dict.release();
            }
        },
        list.value());
}

} // namespace

PropertyList PropertyList::fromBinary(std::span<const std::uint8_t> bytes) {
    PlistPtr root;
    try {
        // Limit breaches and malformed input come back as ArchiveError; they are rethrown as
        // PropertyListError so callers catch a single type.
        root = parseBinaryPlist(bytes, BinaryPlistLimits{.maxBytes = maxBinaryBytes, .maxDepth = maxDepth, .maxNodes = maxNodes});
    } catch (const ArchiveError& e) {
        fail(e.what());
    }
    return fromNode(root.get(), 0);
}

PropertyList PropertyList::fromXml(std::string_view text) {
    // This also keeps the size within the uint32 cast below.
    if (text.size() > maxBinaryBytes) fail("property list too large");
    plist_t root = nullptr;
    plist_from_xml(text.data(), static_cast<std::uint32_t>(text.size()), &root);
    if (!root) fail("malformed XML property list");
    // Frees the tree after conversion, and also when fromNode throws.
    PlistPtr owned(root);
    return fromNode(root, 0);
}

Bytes PropertyList::toBinary() const {
    PlistPtr root(toNode(*this));
    char* data = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root.get(), &data, &length);
    if (!data) fail("could not write the binary property list");
    Bytes out(reinterpret_cast<const std::uint8_t*>(data), reinterpret_cast<const std::uint8_t*>(data) + length);
    std::free(data);
    return out;
}

const PropertyList* PropertyList::find(std::string_view key) const {
    const auto* dict = as<Dictionary>();
    if (!dict) return nullptr;
    // Linear scan returning the first match; keys are kept unique, so there is no later one.
    for (const auto& [k, v] : *dict)
        if (k == key) return &v;
    return nullptr;
}

void PropertyList::set(std::string key, PropertyList value) {
    // value_ is this list, and `value` is the new entry.
    auto* dict = std::get_if<Dictionary>(&value_);
    if (!dict) fail("not a dictionary");
    for (auto& [k, v] : *dict)
        if (k == key) {
            // The entry is replaced in place, so it keeps its position in the order.
            v = std::move(value);
            return;
        }
    dict->emplace_back(std::move(key), std::move(value));
}

void PropertyList::erase(std::string_view key) {
    if (auto* dict = std::get_if<Dictionary>(&value_))
        std::erase_if(*dict, [&](const auto& entry) { return entry.first == key; });
}

} // namespace objectstore
