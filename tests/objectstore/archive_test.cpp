/*
 * Tests the keyed-archive codec for colours and fonts by building binary property lists byte by
 * byte, passing them to decodeArchivedColor and decodeArchivedFont, and checking the decoded form,
 * the sRGB components or the error case. Node describes a value tree, BPlistWriter flattens it
 * into an object table, and layOut adds the offset table and trailer. keyedArchive wraps a list of
 * objects in the archiver's top-level dictionary, with "$null" at index 0. The encoding tests go
 * the other way, writing with encodeArchivedColor and encodeArchivedFont and reading the bytes
 * back. A mutation test truncates, flips and overwrites the sample archives and requires each
 * outcome to be either a value that round-trips or an error.
 */
#include "objectstore/archive/archive.hpp"
#include "objectstore/archive/binary_plist.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace objectstore;
using namespace std::string_literals;

namespace {

// A property-list value, written to bytes below without libplist so that the archives under test
// are laid out independently of the code that reads them.
struct Node {
    // kind decides which of the other fields are read: text for String and Data, number for Int
    // and Uid, real for both real kinds, items for Array, and keys with items for Dict.
    enum Kind { String, Data, Int, Real32, Real64, Uid, Array, Dict } kind = String;
    std::string text;
    std::uint64_t number = 0;
    double real = 0;
    // For a Dict, keys and items are parallel: keys[i] is the key of items[i].
    std::vector<std::string> keys;
    std::vector<Node> items;
};

Node leaf(Node::Kind kind, std::string text = {}, std::uint64_t number = 0, double real = 0) {
    Node n;
    n.kind = kind;
    n.text = std::move(text);
    n.number = number;
    n.real = real;
    return n;
}
Node str(std::string s) { return leaf(Node::String, std::move(s)); }
Node data(std::string s) { return leaf(Node::Data, std::move(s)); }
Node num(std::uint64_t n) { return leaf(Node::Int, {}, n); }
Node real64(double d) { return leaf(Node::Real64, {}, 0, d); }
// The float is widened into `real` here and narrowed again when written, so a float value comes
// back exactly.
Node real32(float f) { return leaf(Node::Real32, {}, 0, f); }
Node uid(std::uint64_t n) { return leaf(Node::Uid, {}, n); }
Node array(std::vector<Node> items) {
    Node a = leaf(Node::Array);
    a.items = std::move(items);
    return a;
}
Node dict(std::initializer_list<std::pair<std::string, Node>> entries) {
    Node d = leaf(Node::Dict);
    for (const auto& [k, v] : entries) {
        d.keys.push_back(k);
        d.items.push_back(v);
    }
    return d;
}

using Bytes = std::vector<std::uint8_t>;

// Writes the low `width` bytes of v, most significant first; for example v = 0x0102 with width 4
// gives 00 00 01 02. Bytes above `width` are dropped.
void bigEndian(Bytes& out, std::uint64_t v, unsigned width) {
    for (unsigned i = width; i-- > 0;)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The type goes in the high nibble and the count in the low nibble. A count of 15 or more sets the
// nibble to 0xF and follows it with the count as an 8-byte integer object (0x13). For example, a
// 3-byte string gives 0x53, and a 20-item array gives 0xAF 0x13 followed by seven zero bytes and
// 0x14.
void marker(Bytes& out, unsigned kind, std::size_t n) {
    if (n < 15) {
        out.push_back(static_cast<std::uint8_t>(kind << 4 | n));
    } else {
        out.push_back(static_cast<std::uint8_t>(kind << 4 | 0xF));
        out.push_back(0x13);
        bigEndian(out, n, 8);
    }
}

// Binary property list ("bplist00"): the objects in table order (object 0 at the top), the offset
// table (4-byte offsets), then the 32-byte trailer; references inside the objects are `refSize`
// bytes wide.
Bytes layOut(const std::vector<Bytes>& objects, unsigned refSize) {
    Bytes out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::size_t> offsets;
    for (const Bytes& o : objects) {
        // Each offset is taken before its object is appended, so offset i points at object i's
        // marker, counted from the start of the file including the 8-byte header.
        offsets.push_back(out.size());
        out.insert(out.end(), o.begin(), o.end());
    }
    const std::size_t table = out.size();
    for (std::size_t off : offsets)
        bigEndian(out, off, 4);
    // Trailer: six unused bytes, the offset width 4 (matching the width used just above), the
    // reference width, the object count, top object 0 and the start of the offset table, 32 bytes
    // in all.
    out.insert(out.end(), 6, 0);
    out.push_back(4);
    out.push_back(static_cast<std::uint8_t>(refSize));
    bigEndian(out, objects.size(), 8);
    bigEndian(out, 0, 8);
    bigEndian(out, table, 8);
    return out;
}

// Flattens a tree of values into objects with 2-byte references.
class BPlistWriter {
public:
    // add(root) runs on an empty table, so the root gets index 0, which is the top object that
    // layOut writes into the trailer.
    Bytes write(const Node& root) {
        add(root);
        return layOut(objects_, 2);
    }

private:
    std::size_t add(const Node& n) {
        // The slot is reserved before any child is added, so a parent's index is lower than its
        // children's and stays fixed while the recursion grows objects_. The finished bytes fill
        // the slot at the end. With 2-byte references, the table must stay below 65536 objects.
        const std::size_t index = objects_.size();
        objects_.emplace_back();
        Bytes o;
        switch (n.kind) {
        case Node::String:
            marker(o, 0x5, n.text.size());
            o.insert(o.end(), n.text.begin(), n.text.end());
            break;
        case Node::Data:
            marker(o, 0x4, n.text.size());
            o.insert(o.end(), n.text.begin(), n.text.end());
            break;
        // Integers always use the 8-byte form whatever their size, so num(1) is 0x13, then seven
        // zero bytes, then 01.
        case Node::Int:
            o.push_back(0x13);
            bigEndian(o, n.number, 8);
            break;
        case Node::Real32:
            o.push_back(0x22);
            bigEndian(o, std::bit_cast<std::uint32_t>(static_cast<float>(n.real)), 4);
            break;
        case Node::Real64:
            o.push_back(0x23);
            bigEndian(o, std::bit_cast<std::uint64_t>(n.real), 8);
            break;
        // Only the low byte of `number` is written after the one-byte UID marker, so the archives
        // here use UIDs below 256.
        case Node::Uid:
            o.push_back(0x80);
            o.push_back(static_cast<std::uint8_t>(n.number));
            break;
        case Node::Array: {
            marker(o, 0xA, n.items.size());
            for (const Node& item : n.items)
                bigEndian(o, add(item), 2);
            break;
        }
        case Node::Dict: {
            // The count is the number of pairs. All key references come before all value
            // references, and every key is added as a new string object, so equal keys in
            // different dictionaries become separate objects.
            marker(o, 0xD, n.keys.size());
            std::vector<std::size_t> refs;
            for (const std::string& k : n.keys)
                refs.push_back(add(str(k)));
            for (const Node& item : n.items)
                refs.push_back(add(item));
            for (std::size_t r : refs)
                bigEndian(o, r, 2);
            break;
        }
        }
        objects_[index] = std::move(o);
        return index;
    }

    std::vector<Bytes> objects_;
};

// The class description lists the class name, then NSObject, under "$classes".
Node classInfo(const std::string& name) {
    return dict({{"$classname", str(name)}, {"$classes", array({str(name), str("NSObject")})}});
}

// A keyed archive whose object table is "$null" followed by `objects`; the root is object 1.
Bytes keyedArchive(std::vector<Node> objects, std::uint64_t root = 1) {
    // Putting "$null" first shifts the given objects by one: objects[0] becomes object 1, the
    // default root, and a root of 0 refers to "$null".
    objects.insert(objects.begin(), str("$null"));
    return BPlistWriter().write(dict({{"$version", num(100000)},
                                      {"$archiver", str("NSKeyedArchiver")},
                                      {"$top", dict({{"root", uid(root)}})},
                                      {"$objects", array(std::move(objects))}}));
}

// A colour whose own dictionary entries follow "$class" (class description at object 2).
Bytes colorArchive(std::initializer_list<std::pair<std::string, Node>> entries) {
    Node color = dict(entries);
    // "$class" is put first and points at object 2, the classInfo passed as the second object. The
    // caller's entries follow it.
    color.keys.insert(color.keys.begin(), "$class");
    color.items.insert(color.items.begin(), uid(2));
    return keyedArchive({color, classInfo("NSColor")});
}

// The reference's sRGB example, as the platform writes it (minus an ICC profile).
Bytes srgbArchive(std::uint64_t nsid = 7) {
    // Objects are 1 for the colour, 2 for the colour-space dictionary holding NSID, 3 for the
    // NSColorSpace class and 4 for the NSColor class. The s suffix keeps the trailing NUL in the
    // std::string; a plain literal would end at the NUL. Passing a value other than the default
    // nsid exercises the fallback to NSRGB.
    return keyedArchive({dict({{"$class", uid(4)},
                               {"NSColorSpace", num(1)},
                               {"NSRGB", data("0.2 0.4 0.6\0"s)},
                               {"NSComponents", data("0.2 0.4 0.6 1")},
                               {"NSCustomColorSpace", uid(2)}}),
                         dict({{"$class", uid(3)}, {"NSID", num(nsid)}}), classInfo("NSColorSpace"),
                         classInfo("NSColor")});
}

Bytes catalogArchive() {
    // Objects are 1 for the catalog colour, 2 for the catalog name, 3 for the colour name, 4 for
    // the fallback colour and 5 for the NSColor class, which objects 1 and 4 share.
    return keyedArchive(
        {dict({{"$class", uid(5)},
               {"NSColorSpace", num(6)},
               {"NSCatalogName", uid(2)},
               {"NSColorName", uid(3)},
               {"NSColor", uid(4)}}),
         str("System"), str("systemRedColor"),
         dict({{"$class", uid(5)}, {"NSColorSpace", num(1)}, {"NSRGB", data("1 0.231 0.188\0"s)}}),
         classInfo("NSColor")});
}

// NSSize takes any Node, so tests can give a 64-bit real, a 32-bit real, an integer or a value of
// the wrong type. Object 2 is the name and object 3 the NSFont class.
Bytes fontArchive(Node size = real64(13.0)) {
    return keyedArchive(
        {dict({{"$class", uid(3)}, {"NSName", uid(2)}, {"NSSize", size}, {"NSfFlags", num(16)}}),
         str("Menlo-Regular"), classInfo("NSFont")});
}

// Wraps the four components in an optional so that they compare directly with srgbComponents().
std::optional<SRGBComponents> rgba(double r, double g, double b, double a) {
    return SRGBComponents{r, g, b, a};
}

} // namespace

// The form is compared exactly while the sRGB components show the conversion. In the clamping case
// the form keeps 1.5 and -0.25, but the components become 1 and 0. CMYK 0 1 1 0 maps to red (1, 0,
// 0).
TEST(ArchivedColorDecoding, ReadsEveryColourSpaceForm) {
    struct Case {
        const char* name;
        Bytes archive;
        ArchivedColor expected;
        std::optional<SRGBComponents> srgb;
    };
    const std::vector<Case> cases = {
        {"calibrated RGB with alpha",
         colorArchive({{"NSColorSpace", num(1)}, {"NSRGB", data("0.25 0.5 0.75 0.63\0"s)}}),
         ArchivedColor::calibratedRGB(0.25, 0.5, 0.75, 0.63), rgba(0.25, 0.5, 0.75, 0.63)},
        {"device RGB without alpha or NUL",
         colorArchive({{"NSColorSpace", num(2)}, {"NSRGB", data("1 0 0")}}),
         ArchivedColor::deviceRGB(1, 0, 0), rgba(1, 0, 0, 1)},
        {"any float notation",
         colorArchive({{"NSColorSpace", num(1)}, {"NSRGB", data("+.5  5e-1\t0.500000\0\0"s)}}),
         ArchivedColor::calibratedRGB(0.5, 0.5, 0.5), rgba(0.5, 0.5, 0.5, 1)},
        {"calibrated white", colorArchive({{"NSColorSpace", num(3)}, {"NSWhite", data("0.95\0"s)}}),
         ArchivedColor::calibratedWhite(0.95), rgba(0.95, 0.95, 0.95, 1)},
        {"device white with alpha", colorArchive({{"NSColorSpace", num(4)}, {"NSWhite", data("0 0.5\0"s)}}),
         ArchivedColor::deviceWhite(0, 0.5), rgba(0, 0, 0, 0.5)},
        {"device CMYK", colorArchive({{"NSColorSpace", num(5)}, {"NSCMYK", data("0 1 1 0 1\0"s)}}),
         ArchivedColor::deviceCMYK(0, 1, 1, 0, 1), rgba(1, 0, 0, 1)},
        {"sRGB components", srgbArchive(), ArchivedColor::sRGB(0.2, 0.4, 0.6, 1), rgba(0.2, 0.4, 0.6, 1)},
        {"unknown colour space falls back to the legacy payload", srgbArchive(42),
         ArchivedColor::calibratedRGB(0.2, 0.4, 0.6), rgba(0.2, 0.4, 0.6, 1)},
        {"catalog with fallback", catalogArchive(),
         ArchivedColor::catalog("System", "systemRedColor", ArchivedColor::calibratedRGB(1, 0.231, 0.188)),
         rgba(1, 0.231, 0.188, 1)},
        {"catalog without fallback",
         keyedArchive({dict({{"$class", uid(4)},
                             {"NSColorSpace", num(6)},
                             {"NSCatalogName", uid(2)},
                             {"NSColorName", uid(3)}}),
                       str("System"), str("controlTextColor"), classInfo("NSColor")}),
         ArchivedColor::catalog("System", "controlTextColor", std::nullopt), std::nullopt},
        {"pattern", colorArchive({{"NSColorSpace", num(10)}, {"NSImage", uid(0)}}), ArchivedColor::pattern(),
         std::nullopt},
        {"out-of-range components clamp",
         colorArchive({{"NSColorSpace", num(1)}, {"NSRGB", data("1.5 -0.25 0.5")}}),
         ArchivedColor::calibratedRGB(1.5, -0.25, 0.5), rgba(1, 0, 0.5, 1)},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        auto decoded = decodeArchivedColor(c.archive);
        // ASSERT ends the test at the first failed decode, so value() is never called on an error.
        ASSERT_TRUE(decoded.ok()) << decoded.error().description();
        EXPECT_EQ(decoded.value().form(), c.expected.form());
        EXPECT_EQ(decoded.value().srgbComponents(), c.srgb);
    }
}

TEST(ArchivedColorDecoding, CatalogKeepsItsFallbackColour) {
    auto decoded = decodeArchivedColor(catalogArchive()).value();
    // std::get throws bad_variant_access if the decoded form is not a Catalog, which fails the
    // test.
    const auto& catalog = std::get<ArchivedColor::Catalog>(decoded.form());
    ASSERT_TRUE(catalog.fallback);
    EXPECT_EQ(catalog.fallback->form(), ArchivedColor::calibratedRGB(1, 0.231, 0.188).form());
}

TEST(ArchivedFontDecoding, ReadsNameSizeAndFlags) {
    // 13 is exact as a float and as an integer, so all three encodings of NSSize must compare
    // equal to 13.0.
    for (const Node& size : {real64(13.0), real32(13.0f), num(13)}) {
        auto font = decodeArchivedFont(fontArchive(size));
        ASSERT_TRUE(font.ok()) << font.error().description();
        EXPECT_EQ(font.value(), (ArchivedFont{"Menlo-Regular", 13.0, 16}));
    }
}

// image has root class NSImage. bareString's root is a string with no class at all.
// spaceOfWrongClass points NSCustomColorSpace at object 2, whose class 3 is NSImage.
// fallbackOfWrongClass has a fallback, object 3, of class 5, NSFont. The class check therefore
// reaches nested objects as well as the root.
TEST(ArchiveDecoding, RefusesEveryOtherClass) {
    const Bytes image =
        keyedArchive({dict({{"$class", uid(2)}, {"NSColorSpace", num(1)}}), classInfo("NSImage")});
    const Bytes bareString = keyedArchive({str("red")});
    const Bytes spaceOfWrongClass = keyedArchive({dict({{"$class", uid(4)},
                                                        {"NSColorSpace", num(1)},
                                                        {"NSRGB", data("1 0 0")},
                                                        {"NSComponents", data("1 0 0 1")},
                                                        {"NSCustomColorSpace", uid(2)}}),
                                                  dict({{"$class", uid(3)}, {"NSID", num(7)}}),
                                                  classInfo("NSImage"), classInfo("NSColor")});
    const Bytes fallbackOfWrongClass =
        keyedArchive({dict({{"$class", uid(4)},
                            {"NSColorSpace", num(6)},
                            {"NSCatalogName", uid(2)},
                            {"NSColorName", uid(2)},
                            {"NSColor", uid(3)}}),
                      str("System"), dict({{"$class", uid(5)}}), classInfo("NSColor"), classInfo("NSFont")});

    const Bytes font = fontArchive();
    for (const Bytes* archive : {&image, &bareString, &spaceOfWrongClass, &fallbackOfWrongClass, &font}) {
        auto decoded = decodeArchivedColor(*archive);
        ASSERT_FALSE(decoded.ok());
        EXPECT_TRUE(decoded.error().is(ArchiveError::Case::classRefused)) << decoded.error().description();
    }
    // The font decoder's message names both the class it found and the class it expected.
    auto notAFont = decodeArchivedFont(srgbArchive());
    ASSERT_FALSE(notAFont.ok());
    EXPECT_EQ(notAFont.error().description(), "Archived class NSColor is not allowed here (expected NSFont)");
}

TEST(ArchiveDecoding, DamagedArchivesAreErrors) {
    using C = ArchiveError::Case;
    // Builds a calibrated RGB colour around the given NSRGB payload, so those cases differ only in
    // the payload.
    auto rgb = [](Node payload) { return colorArchive({{"NSColorSpace", num(1)}, {"NSRGB", payload}}); };
    struct Case {
        const char* name;
        Bytes archive;
        C expected;
    };
    // A root of 0 refers to "$null" and is reported as noObject, not malformed. In "fallback
    // refers to itself", NSColor is uid(1), the colour itself, and must fail rather than recurse.
    // The cast of -1 gives the largest uint64 value.
    const std::vector<Case> cases = {
        {"empty", {}, C::malformed},
        {"not a property list", Bytes{'h', 'e', 'l', 'l', 'o'}, C::malformed},
        {"plain property list", BPlistWriter().write(dict({{"NSRGB", data("1 0 0")}})), C::malformed},
        {"nil root", keyedArchive({}, 0), C::noObject},
        {"root reference out of range", keyedArchive({}, 9), C::malformed},
        {"class reference out of range", keyedArchive({dict({{"$class", uid(7)}})}), C::malformed},
        {"object without class", keyedArchive({dict({{"NSColorSpace", num(1)}})}), C::malformed},
        {"fallback refers to itself",
         keyedArchive({dict({{"$class", uid(3)},
                             {"NSColorSpace", num(6)},
                             {"NSCatalogName", uid(2)},
                             {"NSColorName", uid(2)},
                             {"NSColor", uid(1)}}),
                       str("System"), classInfo("NSColor")}),
         C::malformed},
        {"payload of the wrong type", rgb(str("1 0 0")), C::malformed},
        {"colour space of the wrong type", colorArchive({{"NSColorSpace", str("1")}}), C::malformed},
        {"reference of the wrong type", colorArchive({{"NSColorSpace", num(6)}, {"NSCatalogName", num(2)}}),
         C::malformed},
        {"unreadable number", rgb(data("0.1 abc 0.3")), C::malformed},
        {"not a finite number", rgb(data("nan 0 0")), C::malformed},
        {"too few components", rgb(data("0.1 0.2")), C::malformed},
        {"too many components", rgb(data("0.1 0.2 0.3 0.4 0.5")), C::malformed},
        {"NUL inside the payload", rgb(data("0.1\0 0.2 0.3"s)), C::malformed},
        {"missing payload", colorArchive({{"NSColorSpace", num(3)}}), C::malformed},
        {"unsupported colour space", colorArchive({{"NSColorSpace", num(11)}}), C::malformed},
        {"negative colour space", colorArchive({{"NSColorSpace", num(static_cast<std::uint64_t>(-1))}}),
         C::malformed},
        {"catalog name not UTF-8",
         keyedArchive({dict({{"$class", uid(3)},
                             {"NSColorSpace", num(6)},
                             {"NSCatalogName", uid(2)},
                             {"NSColorName", uid(2)}}),
                       str("\xff\xfe"), classInfo("NSColor")}),
         C::malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = decodeArchivedColor(c.archive);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().case_(), c.expected) << decoded.error().description();
    }

    // A font whose NSSize is a string rather than a number.
    auto sizeless = decodeArchivedFont(fontArchive(str("13")));
    ASSERT_FALSE(sizeless.ok());
    EXPECT_EQ(sizeless.error().description(), "Archive is malformed: 'NSSize' is not a number");
}

// Shapes that make libplist 2.2 itself exhaust the stack or memory.
TEST(ArchiveDecoding, HostilePropertyListShapesAreErrors) {
    // Builds `levels` objects. Each one except the last is an array of `fanOut` 4-byte references
    // to the next object, and the last stays the one-byte 0x08. fanOut must stay below 15 to fit
    // the marker's low nibble.
    auto nestedArrays = [](std::size_t levels, std::size_t fanOut) {
        std::vector<Bytes> objects(levels, Bytes{0x08});
        for (std::size_t i = 0; i + 1 < levels; ++i) {
            objects[i] = {static_cast<std::uint8_t>(0xA0 | fanOut)};
            for (std::size_t k = 0; k < fanOut; ++k)
                bigEndian(objects[i], i + 1, 4);
        }
        return layOut(objects, 4);
    };
    // deep is a chain of 100000 arrays. expanding has only 48 objects, but following every
    // reference to the leaf gives 2^47 paths, so copying each reference separately grows
    // exponentially.
    const Bytes deep = nestedArrays(100000, 1);
    const Bytes expanding = nestedArrays(48, 2);
    // 9 MiB that is all zeros after the magic, trailer included.
    Bytes huge(9u << 20, 0);
    std::memcpy(huge.data(), "bplist00", 8);

    for (const Bytes* bytes : std::initializer_list<const Bytes*>{&deep, &expanding, &huge}) {
        EXPECT_FALSE(decodeArchivedColor(*bytes).ok());
        EXPECT_FALSE(decodeArchivedFont(*bytes).ok());
        EXPECT_THROW(parseBinaryPlist(*bytes), ArchiveError);
    }
    // A 40-level chain must still parse, so the depth limit lies above 40.
    EXPECT_NO_THROW(parseBinaryPlist(nestedArrays(40, 1)));
}

// Each form, including inColorSpace results and catalogs with and without a fallback, must come
// back equal in form and in sRGB components. The fonts cover size 0, negative flags and a
// multi-byte UTF-8 name.
TEST(ArchiveEncoding, RoundTripsWhatItWrites) {
    const std::vector<ArchivedColor> colors = {
        ArchivedColor::calibratedRGB(0.9, 0, 0),
        ArchivedColor::deviceRGB(0.1, 0.2, 0.3, 0.4),
        ArchivedColor::calibratedWhite(0.95),
        ArchivedColor::deviceWhite(0.5, 0.25),
        ArchivedColor::deviceCMYK(0.1, 0.2, 0.3, 0.4, 0.5),
        ArchivedColor::sRGB(1.0 / 3, 2.0 / 3, 1e-9, 1),
        *ArchivedColor::inColorSpace(ColorSpaceID::genericGray, {0.6666666667, 1}),
        *ArchivedColor::inColorSpace(ColorSpaceID::deviceCMYK, {0, 0, 0, 1, 0.5}),
        ArchivedColor::catalog("System", "systemGreenColor", ArchivedColor::sRGB(0.2, 0.78, 0.35)),
        ArchivedColor::catalog("System", "labelColor", std::nullopt),
    };
    for (const ArchivedColor& color : colors) {
        auto bytes = encodeArchivedColor(color);
        ASSERT_TRUE(bytes.ok()) << bytes.error().description();
        auto back = decodeArchivedColor(bytes.value());
        ASSERT_TRUE(back.ok()) << back.error().description();
        EXPECT_EQ(back.value().form(), color.form());
        EXPECT_EQ(back.value().srgbComponents(), color.srgbComponents());
    }
    for (const ArchivedFont& font :
         {ArchivedFont{"Helvetica", 12.5, 16}, ArchivedFont{".AppleSystemUIFont", 0, -3},
          ArchivedFont{"Zapfino \xe2\x80\x94 Ligatures", 1e-3, 20}}) {
        auto bytes = encodeArchivedFont(font);
        ASSERT_TRUE(bytes.ok()) << bytes.error().description();
        auto back = decodeArchivedFont(bytes.value());
        ASSERT_TRUE(back.ok()) << back.error().description();
        EXPECT_EQ(back.value(), font);
    }
}

// The writer follows the platform's layout, so other readers of these archives see the usual keys.
TEST(ArchiveEncoding, WritesThePlatformLayout) {
    auto bytes = encodeArchivedColor(ArchivedColor::sRGB(0.2, 0.4, 0.6)).value();
    // Reads the written bytes with libplist accessors, independently of the archive decoder.
    PlistPtr tree = parseBinaryPlist(bytes);
    plist_t top = tree.get();
    plist_t objects = plist_dict_get_item(top, "$objects");
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(plist_string_val_compare(plist_array_get_item(objects, 0), "$null"), 0);
    EXPECT_EQ(plist_string_val_compare(plist_dict_get_item(top, "$archiver"), "NSKeyedArchiver"), 0);
    plist_t color = plist_array_get_item(objects, 1);
    // Captures `color` by reference, so after `color` is reassigned for the white colour it reads
    // that object.
    auto dataText = [&](const char* key) {
        std::uint64_t length = 0;
        const char* p = plist_get_data_ptr(plist_dict_get_item(color, key), &length);
        return std::string(p, length);
    };
    // NSRGB ends in a NUL and NSComponents does not, the same as srgbArchive.
    EXPECT_EQ(dataText("NSRGB"), "0.2 0.4 0.6\0"s);
    EXPECT_EQ(dataText("NSComponents"), "0.2 0.4 0.6 1");
    EXPECT_EQ(plist_uint_val_compare(plist_dict_get_item(color, "NSColorSpace"), 1), 0);

    auto white = encodeArchivedColor(ArchivedColor::calibratedWhite(0.95, 0.5)).value();
    tree = parseBinaryPlist(white);
    color = plist_array_get_item(plist_dict_get_item(tree.get(), "$objects"), 1);
    EXPECT_EQ(dataText("NSWhite"), "0.95 0.5\0"s);
}

TEST(ArchiveEncoding, RefusesValuesWithoutArchivedForm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Refused: a pattern, a NaN component, a catalog whose fallback is a pattern (so the fallback
    // is checked too), and a catalog name holding a NUL, which the s suffix keeps.
    for (const ArchivedColor& color : {ArchivedColor::pattern(), ArchivedColor::calibratedRGB(nan, 0, 0),
                                       ArchivedColor::catalog("System", "x", ArchivedColor::pattern()),
                                       ArchivedColor::catalog("Sys\0tem"s, "x", std::nullopt)}) {
        auto bytes = encodeArchivedColor(color);
        ASSERT_FALSE(bytes.ok());
        EXPECT_TRUE(bytes.error().is(ArchiveError::Case::notEncodable));
    }
    EXPECT_FALSE(encodeArchivedFont({"Helvetica", std::numeric_limits<double>::infinity(), 16}).ok());
    EXPECT_FALSE(encodeArchivedFont({"\xc3", 12, 16}).ok());
    // A NaN component also yields no sRGB components.
    EXPECT_EQ(ArchivedColor::calibratedRGB(nan, 0, 0).srgbComponents(), std::nullopt);
}

// Catalog colours compare and hash by catalog and name only, so different fallbacks still match.
// 0.0 and -0.0 are equal and hash alike, while the colour-space kind always matters.
TEST(ArchivedColorValue, EqualityAndHashFollowThePlatform) {
    auto red1 = ArchivedColor::catalog("System", "systemRedColor", ArchivedColor::sRGB(1, 0.23, 0.19));
    auto red2 = ArchivedColor::catalog("System", "systemRedColor", ArchivedColor::sRGB(1, 0.27, 0.23));
    EXPECT_EQ(red1, red2);
    EXPECT_EQ(red1.hash(), red2.hash());
    EXPECT_NE(red1, ArchivedColor::catalog("System", "systemGreenColor", std::nullopt));
    EXPECT_EQ(ArchivedColor::calibratedWhite(0.0), ArchivedColor::calibratedWhite(-0.0));
    EXPECT_EQ(ArchivedColor::calibratedWhite(0.0).hash(), ArchivedColor::calibratedWhite(-0.0).hash());
    EXPECT_NE(ArchivedColor::calibratedWhite(0.5), ArchivedColor::deviceWhite(0.5));
    EXPECT_NE(ArchivedColor::calibratedRGB(0.2, 0.4, 0.6), ArchivedColor::sRGB(0.2, 0.4, 0.6));
    // The test expects no value for three sRGB components.
    EXPECT_FALSE(ArchivedColor::inColorSpace(ColorSpaceID::sRGB, {0.2, 0.4, 0.6}));
}

// Every truncation and every single-bit flip of valid archives decodes or fails cleanly; whatever
// decodes writes back to an equal value (patterns excepted: they are never written).
TEST(ArchiveDecoding, MutatedArchivesNeverCrash) {
    // Anything that decodes must re-encode to an equal value, or be refused as notEncodable
    // (patterns). Fonts must always re-encode. An ASSERT inside the lambda returns only from the
    // lambda.
    auto check = [](const Bytes& bytes) {
        if (auto color = decodeArchivedColor(bytes); color.ok()) {
            auto again = encodeArchivedColor(color.value());
            if (again.ok())
                EXPECT_EQ(decodeArchivedColor(again.value()).value(), color.value());
            else
                EXPECT_TRUE(again.error().is(ArchiveError::Case::notEncodable));
        }
        if (auto font = decodeArchivedFont(bytes); font.ok()) {
            auto again = encodeArchivedFont(font.value());
            ASSERT_TRUE(again.ok());
            EXPECT_EQ(decodeArchivedFont(again.value()).value(), font.value());
        }
    };
    for (const Bytes& valid : {srgbArchive(), catalogArchive(), fontArchive()}) {
        // Every proper prefix must fail, the empty one included.
        for (std::size_t length = 0; length < valid.size(); ++length) {
            Bytes truncated(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(decodeArchivedColor(truncated).ok());
            EXPECT_FALSE(decodeArchivedFont(truncated).ok());
        }
        // bit / 8 picks the byte and bit % 8 the bit within it; for example, bit 19 flips 0x08 of
        // byte 2.
        for (std::size_t bit = 0; bit < valid.size() * 8; ++bit) {
            Bytes flipped = valid;
            flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            check(flipped);
        }
        for (std::size_t at = 0; at < valid.size(); ++at) {
            // Four replacement values are tried at every position.
            for (std::uint8_t value : {0x00, 0xFF, 0x0F, 0x80}) {
                Bytes replaced = valid;
                replaced[at] = value;
                check(replaced);
            }
        }
    }
}
