#include "objectstore/property_list.hpp"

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

constexpr std::size_t maxBinaryBytes = std::size_t{64} << 20;
constexpr std::size_t maxDepth = 64;
constexpr std::uint64_t maxNodes = std::uint64_t{1} << 20;

struct PlistFree {
    void operator()(plist_t node) const noexcept { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

[[noreturn]] void fail(const std::string& what) { throw PropertyListError(what); }

std::uint64_t readBigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = (v << 8) | bytes[at + i];
    return v;
}

// Checks the object graph of a binary property list without recursion: bounds of the trailer,
// the offset table and every container's references, no reference cycles, nesting depth and
// the size of the tree libplist would build (a shared object counts once per reference).
void checkBinaryStructure(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t headerSize = 8, trailerSize = 32;
    if (bytes.size() > maxBinaryBytes) fail("binary property list too large");
    if (bytes.size() < headerSize + trailerSize + 1 || std::memcmp(bytes.data(), "bplist00", headerSize) != 0)
        fail("not a binary property list");
    const std::size_t trailer = bytes.size() - trailerSize;
    const std::size_t offsetSize = bytes[trailer + 6];
    const std::size_t refSize = bytes[trailer + 7];
    const std::uint64_t count = readBigEndian(bytes, trailer + 8, 8);
    const std::uint64_t top = readBigEndian(bytes, trailer + 16, 8);
    const std::uint64_t tableOffset = readBigEndian(bytes, trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8) fail("bad binary property list trailer");
    if (count == 0 || count > bytes.size() || top >= count) fail("bad binary property list object count");
    if (tableOffset < headerSize || tableOffset > trailer || (trailer - tableOffset) / offsetSize < count)
        fail("bad binary property list offset table");

    auto offsetOf = [&](std::uint64_t object) {
        const std::uint64_t at = readBigEndian(bytes, tableOffset + object * offsetSize, offsetSize);
        if (at < headerSize || at >= tableOffset) fail("bad binary property list object offset");
        return static_cast<std::size_t>(at);
    };
    // The references of a container object, or an empty range for a scalar.
    struct Refs {
        std::size_t first = 0;
        std::uint64_t count = 0;
    };
    auto refsOf = [&](std::uint64_t object) -> Refs {
        std::size_t at = offsetOf(object);
        const unsigned kind = bytes[at] >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) return {};
        std::uint64_t n = bytes[at] & 0x0F;
        ++at;
        if (n == 0x0F) {
            if (at >= tableOffset || (bytes[at] >> 4) != 0x1 || (bytes[at] & 0x0F) > 3) fail("bad container length");
            const std::size_t width = std::size_t{1} << (bytes[at] & 0x0F);
            if (at + 1 + width > tableOffset) fail("bad container length");
            n = readBigEndian(bytes, at + 1, width);
            at += 1 + width;
        }
        if (kind == 0xD) {
            if (n > count) fail("bad dictionary length");
            n *= 2;
        }
        if (n > count * 2 || (tableOffset - at) / refSize < n) fail("container runs past its end");
        return {at, n};
    };

    enum class State : std::uint8_t { unseen, open, done };
    std::vector<State> state(count, State::unseen);
    std::vector<std::uint32_t> depth(count, 0);
    std::vector<std::uint64_t> nodes(count, 0);
    struct Frame {
        std::uint64_t object;
        Refs refs;
        std::uint64_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({top, refsOf(top)});
    state[top] = State::open;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next < frame.refs.count) {
            const std::uint64_t child = readBigEndian(bytes, frame.refs.first + frame.next * refSize, refSize);
            ++frame.next;
            if (child >= count) fail("reference to a missing object");
            if (state[child] == State::open) fail("reference cycle");
            if (state[child] == State::unseen) {
                state[child] = State::open;
                stack.push_back({child, refsOf(child)});
            }
            continue;
        }
        // All children are done: this object's depth and size follow from theirs.
        std::uint32_t d = 0;
        std::uint64_t n = 1;
        for (std::uint64_t i = 0; i < frame.refs.count; ++i) {
            const std::uint64_t child = readBigEndian(bytes, frame.refs.first + i * refSize, refSize);
            d = std::max(d, depth[child]);
            n += nodes[child];
            if (n > maxNodes) fail("binary property list expands too far");
        }
        if (d + 1 > maxDepth) fail("binary property list nested too deeply");
        depth[frame.object] = d + 1;
        nodes[frame.object] = n;
        state[frame.object] = State::done;
        stack.pop_back();
    }
}

std::string takeString(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

PropertyList fromNode(plist_t node, std::size_t depth) {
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
        Bytes bytes(reinterpret_cast<const std::uint8_t*>(data), reinterpret_cast<const std::uint8_t*>(data) + length);
        std::free(data);
        return PropertyList(std::move(bytes));
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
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
        std::unique_ptr<void, decltype(&std::free)> iterator(it, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            std::string k = takeString(key);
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
                return plist_new_uint(static_cast<std::uint64_t>(v));
            } else if constexpr (std::is_same_v<T, double>) {
                return plist_new_real(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return plist_new_string(v.c_str());
            } else if constexpr (std::is_same_v<T, Bytes>) {
                return plist_new_data(reinterpret_cast<const char*>(v.data()), v.size());
            } else if constexpr (std::is_same_v<T, Date>) {
                const double t = v.timeIntervalSinceReferenceDate;
                if (!std::isfinite(t) || t <= std::numeric_limits<std::int32_t>::min() ||
                    t >= std::numeric_limits<std::int32_t>::max())
                    fail("date outside the range of binary property lists");
                const double whole = std::trunc(t);
                return plist_new_date(static_cast<std::int32_t>(whole),
                                      static_cast<std::int32_t>(std::lround((t - whole) * 1e6)));
            } else if constexpr (std::is_same_v<T, PropertyList::Array>) {
                PlistPtr array(plist_new_array());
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
    checkBinaryStructure(bytes);
    plist_t root = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
    if (!root) fail("malformed binary property list");
    PlistPtr owned(root);
    return fromNode(root, 0);
}

PropertyList PropertyList::fromXml(std::string_view text) {
    if (text.size() > maxBinaryBytes) fail("property list too large");
    plist_t root = nullptr;
    plist_from_xml(text.data(), static_cast<std::uint32_t>(text.size()), &root);
    if (!root) fail("malformed XML property list");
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
    for (const auto& [k, v] : *dict)
        if (k == key) return &v;
    return nullptr;
}

void PropertyList::set(std::string key, PropertyList value) {
    auto* dict = std::get_if<Dictionary>(&value_);
    if (!dict) fail("not a dictionary");
    for (auto& [k, v] : *dict)
        if (k == key) {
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
