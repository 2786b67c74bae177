/*
 * Exercises PropertyList in several ways. A binary encoding round trips every value kind, and
 * dictionaries keep insertion order. Damaged or malformed binary input is refused with
 * PropertyListError, and XML scalars are read. arrayGraph writes the binary format by hand, so
 * tests can shape object graphs an encoder would not produce, such as cycles, dangling references
 * and extreme depth.
 */
#include "objectstore/property_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace objectstore;

namespace {

// A binary property list of arrays only: object i holds references to children[i]; object 0 is
// the top. Lets a test build any nesting, sharing or cycle byte by byte.
Bytes arrayGraph(const std::vector<std::vector<std::uint32_t>>& children) {
    // Starts with the eight-byte header, and objects follow from offset 8.
    Bytes b(8);
    std::memcpy(b.data(), "bplist00", 8);
    std::vector<std::uint64_t> offsets;
    // Appends v big-endian in width bytes, the byte order the binary format uses.
    auto be = [&](std::uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    for (const auto& refs : children) {
        offsets.push_back(b.size());
        // Fewer than 15 references fit in the marker's low bits. Longer arrays use the extended
        // marker followed by an integer object holding the count in four bytes.
        if (refs.size() < 15) {
            b.push_back(static_cast<std::uint8_t>(0xA0 | refs.size()));
        } else {
            b.push_back(0xAF);
            b.push_back(0x12);
            be(refs.size(), 4);
        }
        for (auto r : refs) be(r, 4);
    }
    // Position of the offset table, written into the trailer below.
    const std::uint64_t table = b.size();
    for (auto o : offsets) be(o, 4);
    // Trailer: six unused bytes, offset width 4, reference width 4, then the object count, top
    // object 0 and the table's position, each of these three in eight bytes.
    for (int i = 0; i < 6; ++i) b.push_back(0);
    b.push_back(4);
    b.push_back(4);
    be(children.size(), 8);
    be(0, 8);
    be(table, 8);
    return b;
}

} // namespace

TEST(PropertyList, BinaryRoundTripKeepsEveryKindOfValue) {
    PropertyList dict;
    dict.set("flag", true);
    dict.set("negative", std::int64_t{-5});
    dict.set("large", std::int64_t{7777700000});
    dict.set("real", 0.1);
    dict.set("text", "Zürich ✓");
    dict.set("data", Bytes{0, 1, 255});
    dict.set("when", Date{-31622400.0});
    dict.set("list", PropertyList::Array{PropertyList("a"), PropertyList(std::int64_t{1})});
    PropertyList inner;
    inner.set("x", 1.5);
    dict.set("inner", inner);

    const PropertyList back = PropertyList::fromBinary(dict.toBinary());
    EXPECT_EQ(back, dict);
    ASSERT_NE(back.find("negative"), nullptr);
    EXPECT_EQ(*back.find("negative")->as<std::int64_t>(), -5);
    EXPECT_EQ(back.find("missing"), nullptr);
}

TEST(PropertyList, DictionaryKeepsOrderAndReplacesInPlace) {
    PropertyList dict;
    dict.set("b", 1);
    dict.set("a", 2);
    // Replacing b keeps it first, ahead of a.
    dict.set("b", 3);
    const auto& entries = *dict.as<PropertyList::Dictionary>();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "b");
    EXPECT_EQ(*entries[0].second.as<std::int64_t>(), 3);
    dict.erase("b");
    EXPECT_EQ(dict.find("b"), nullptr);
}

TEST(PropertyList, HostileBinaryListsFailWithoutCrashing) {
    // 100000 arrays, each holding the next, nested too deep for naive recursion.
    std::vector<std::vector<std::uint32_t>> deep(100000);
    for (std::uint32_t i = 0; i + 1 < deep.size(); ++i) deep[i] = {i + 1};
    // Each of 40 arrays holds the next one twice, so expanding every reference would reach 2^39
    // leaves.
    std::vector<std::vector<std::uint32_t>> expanding(40);
    for (std::uint32_t i = 0; i + 1 < expanding.size(); ++i) expanding[i] = {i + 1, i + 1};
    // A top array holding one empty array. The file is 54 bytes, and its offset table starts at
    // byte 14.
    const Bytes valid = arrayGraph({{1}, {}});
    Bytes truncated(valid.begin(), valid.end() - 1);
    Bytes badOffset = valid;
    // The last byte is the low byte of that position, so 14 becomes 255, past the end of the
    // 54-byte file.
    badOffset[badOffset.size() - 1] = 0xFF; // offset table beyond the trailer

    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not a property list", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"deep nesting", arrayGraph(deep)},
        {"exponential sharing", arrayGraph(expanding)},
        {"self reference", arrayGraph({{0}})},
        {"longer cycle", arrayGraph({{1}, {2}, {0}})},
        {"reference to a missing object", arrayGraph({{7}})},
        {"truncated", truncated},
        {"bad offset table", badOffset},
    };
    // The unaltered list must parse, so each failure below comes from its damage alone.
    EXPECT_NO_THROW(PropertyList::fromBinary(valid));
    for (const auto& c : cases) EXPECT_THROW(PropertyList::fromBinary(c.bytes), PropertyListError) << c.name;
}

TEST(PropertyList, XmlReadsScalarsIncludingNegativeIntegers) {
    const PropertyList p = PropertyList::fromXml(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>n</key><integer>-1</integer><key>r</key><real>200.0</real>
<key>s</key><string>x</string><key>b</key><false/></dict></plist>)");
    EXPECT_EQ(*p.find("n")->as<std::int64_t>(), -1);
    EXPECT_EQ(*p.find("r")->as<double>(), 200.0);
    EXPECT_EQ(*p.find("s")->as<std::string>(), "x");
    EXPECT_FALSE(*p.find("b")->as<bool>());
    // Unclosed elements are an error, not a partial result.
    EXPECT_THROW(PropertyList::fromXml("<plist><dict>"), PropertyListError);
}

// Text libplist 2.2 aborts on (a NUL character inside) or would write back unreadably.
TEST(PropertyList, MalformedTextIsRefused) {
    // The wide value holds non-ASCII text, so it is stored as UTF-16. The key and text strings are
    // ASCII.
    const Bytes valid = PropertyList(PropertyList::Dictionary{{"key", "text"}, {"wide", "é😀"}}).toBinary();
    // Copies the valid list and overwrites bytes starting at offset at within the first occurrence
    // of found. If the pattern is missing, the test fails and the bytes come back unchanged.
    auto patched = [&](std::string_view found, std::size_t at, std::vector<std::uint8_t> bytes) {
        Bytes b = valid;
        auto it = std::search(b.begin(), b.end(), found.begin(), found.end(),
                              [](std::uint8_t x, char y) { return x == static_cast<std::uint8_t>(y); });
        EXPECT_NE(it, b.end()) << "no " << found;
        if (it != b.end()) std::copy(bytes.begin(), bytes.end(), it + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const std::string_view wide("\0\xE9\xD8\x3D\xDE\x00", 6); // "é😀" in UTF-16
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"NUL in a dictionary key", patched("key", 1, {0})},
        {"NUL in a value", patched("text", 1, {0})},
        {"a byte beyond ASCII in ASCII text", patched("text", 1, {0xC3})},
        {"NUL in UTF-16 text", patched(wide, 0, {0, 0})},
        {"an unpaired high surrogate", patched(wide, 4, {0, '!'})},
        {"an unpaired low surrogate", patched(wide, 2, {0, '!'})},
    };
    // Control: the unpatched UTF-16 string reads back intact.
    EXPECT_EQ(*PropertyList::fromBinary(valid).find("wide"), PropertyList("é😀"));
    for (const auto& c : cases) EXPECT_THROW(PropertyList::fromBinary(c.bytes), PropertyListError) << c.name;
}
