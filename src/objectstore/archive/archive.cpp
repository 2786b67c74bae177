/*
 * Reads and writes colour and font objects stored as keyed archives in binary property lists,
 * through libplist. On decode, Unarchiver parses the bytes within fixed size, depth and node
 * limits and checks the archive's top-level shape. It then resolves UID references into the object
 * table and checks class names. ColorDecoder and decodeFont turn the root object into an
 * ArchivedColor or ArchivedFont. On encode, Archiver hands out UIDs, interns strings and class
 * descriptions, and lays out the table in finish. Failures are thrown as ArchiveError and become
 * error results in catching or checkArchivedObject. ArchivedColor also converts itself to clamped
 * sRGB-style components and hashes its form.
 */
#include "objectstore/archive/archive.hpp"

#include "objectstore/archive/binary_plist.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

namespace objectstore {

namespace {

// A colour or font archive is a handful of objects; an ICC profile inside a colour space can take a
// few megabytes, nothing else comes near.
constexpr BinaryPlistLimits archiveLimits{.maxBytes = std::size_t{8} << 20, .maxDepth = 16, .maxNodes = 4096};
// Named colours carry a resolved fallback colour; deeper chains than this are damage.
constexpr std::size_t maxColorNesting = 8;

// Compared with the "$classname" of each object's class description when reading, and written as
// that name when archiving.
constexpr std::string_view colorClass = "NSColor";
constexpr std::string_view fontClass = "NSFont";
constexpr std::string_view colorSpaceClass = "NSColorSpace";

// Sorts the ColorSpaceIDs by component count: gray has 1, rgb has 3, cmyk has 4, with alpha not
// counted.
enum class ColorModel { rgb, gray, cmyk };

// The RGB spaces break out of the switch to the shared return, so any value not named as gray or
// CMYK counts as rgb.
ColorModel modelOf(ColorSpaceID space) {
    switch (space) {
    case ColorSpaceID::genericGray:
    case ColorSpaceID::deviceGray:
    case ColorSpaceID::genericGrayGamma22:
        return ColorModel::gray;
    case ColorSpaceID::genericCMYK:
    case ColorSpaceID::deviceCMYK:
        return ColorModel::cmyk;
    case ColorSpaceID::genericRGB:
    case ColorSpaceID::deviceRGB:
    case ColorSpaceID::sRGB:
    case ColorSpaceID::adobeRGB:
        break;
    }
    return ColorModel::rgb;
}

// Accepts exactly the numbers from genericRGB's value through genericGrayGamma22's; anything else,
// such as a negative or oversized NSID, gives nullopt rather than an out-of-range enum value.
std::optional<ColorSpaceID> colorSpaceID(std::int64_t raw) {
    if (raw < static_cast<int>(ColorSpaceID::genericRGB) ||
        raw > static_cast<int>(ColorSpaceID::genericGrayGamma22))
        return std::nullopt;
    return static_cast<ColorSpaceID>(raw);
}

// The NSColorSpace numbers of the archive's legacy form.
enum LegacySpace : std::int64_t {
    // Written to and read from "NSColorSpace". decodeObject refuses any other number, including 7
    // to 9 and 0, the value an absent key reads as.
    calibratedRGBSpace = 1,
    deviceRGBSpace = 2,
    calibratedWhiteSpace = 3,
    deviceWhiteSpace = 4,
    deviceCMYKSpace = 5,
    catalogSpace = 6,
    patternSpace = 10,
};

// Every decoding failure here is thrown. catching and checkArchivedObject turn it back into a
// value.
ArchiveError bad(const std::string& detail) { return ArchiveError::malformed(detail); }

// Archiver::string applies the same test, so any text that gets written passes Unarchiver::text
// when read back.
bool isCleanText(std::string_view s) {
    return s.find('\0') == std::string_view::npos && zgraph::text::isValidUtf8(s);
}

// Component texts: ASCII decimal numbers separated by blanks, in any float notation, usually with a
// trailing NUL. Absent when unreadable, non-finite, or more than `maxCount` numbers.
std::optional<std::vector<double>> parseComponents(std::string_view text, std::size_t maxCount) {
    // Strips every trailing NUL. A NUL inside the text stays in its token, makes from_chars stop
    // early, and so fails the parse.
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    // Only these four characters separate numbers; a comma, for example, stays inside a token and
    // fails it.
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::vector<double> values;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        std::string_view token = text.substr(i, end - i);
        i = end;
        // from_chars takes no leading '+'. So "+0.5" becomes "0.5", while "+-1" and a lone "+" are
        // kept as they are and then fail.
        if (token.size() > 1 && token.front() == '+' && token[1] != '-')
            token.remove_prefix(1);
        double v = 0;
        // The ptr test rejects partial numbers such as "1.2x". from_chars does parse "inf" and
        // "nan", and isfinite then rejects them.
        auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
        if (ec != std::errc() || ptr != token.data() + token.size() || !std::isfinite(v))
            return std::nullopt;
        // The count is checked before each push, so maxCount numbers pass and one more fails. With
        // maxCount 4, "1 2 3 4" passes and "1 2 3 4 5" gives nullopt. Empty text gives an empty
        // vector, not nullopt.
        if (values.size() == maxCount)
            return std::nullopt;
        values.push_back(v);
    }
    return values;
}

std::string numberText(double v) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

// Joins the numbers with single spaces and adds no NUL; legacyData appends it where needed.
std::string componentsText(const std::vector<double>& values) {
    std::string out;
    for (double v : values) {
        if (!out.empty())
            out += ' ';
        out += numberText(v);
    }
    return out;
}

// A missing item yields PLIST_NONE, so every type check on an absent key fails instead of touching
// a null node.
plist_type typeOf(plist_t node) { return node ? plist_get_node_type(node) : PLIST_NONE; }

// The view points into the parsed tree and is valid only while the Unarchiver's tree_ lives.
std::string_view stringOf(plist_t node) {
    std::uint64_t length = 0;
    const char* p = plist_get_string_ptr(node, &length);
    return p ? std::string_view(p, length) : std::string_view();
}

std::string_view dataOf(plist_t node) {
    std::uint64_t length = 0;
    const char* p = plist_get_data_ptr(node, &length);
    return p ? std::string_view(p, length) : std::string_view();
}

// Reads objects of a keyed archive: a dictionary with "$archiver", "$objects" (the object table,
// entry 0 standing for nil) and "$top"; objects refer to each other by UIDs into the table.
class Unarchiver {
public:
    // count_ must be set before reference is called for "root", because reference bounds-checks
    // against count_. Left at 0, it would reject every UID.
    explicit Unarchiver(std::span<const std::uint8_t> bytes) : tree_(parseBinaryPlist(bytes, archiveLimits)) {
        plist_t top = tree_.get();
        if (typeOf(top) != PLIST_DICT)
            throw bad("not a keyed archive");
        plist_t archiver = plist_dict_get_item(top, "$archiver");
        if (typeOf(archiver) != PLIST_STRING || stringOf(archiver) != "NSKeyedArchiver")
            throw bad("not a keyed archive");
        objects_ = plist_dict_get_item(top, "$objects");
        if (typeOf(objects_) != PLIST_ARRAY || plist_array_get_size(objects_) == 0)
            throw bad("archive has no object table");
        count_ = plist_array_get_size(objects_);
        plist_t roots = plist_dict_get_item(top, "$top");
        if (typeOf(roots) != PLIST_DICT)
            throw bad("archive has no top object");
        root_ = reference(plist_dict_get_item(roots, "root"), "root");
    }

    // A root of 0 means "$top" points at the nil entry; the public decoders report noObject for
    // it.
    std::uint64_t root() const { return root_; }

    // No bounds check happens here. Every UID passed in comes from reference, which already keeps
    // it below count_.
    plist_t object(std::uint64_t uid) const {
        return plist_array_get_item(objects_, static_cast<std::uint32_t>(uid));
    }

    // The class an entry stands for: plain property-list values are the platform's string, number
    // and data classes; every other object names its class through "$class".
    std::string className(std::uint64_t uid) const {
        // Nil gets its own name, so objectOfClass refuses a nil reference with classRefused.
        if (uid == 0)
            return "nil";
        plist_t entry = object(uid);
        switch (typeOf(entry)) {
        case PLIST_STRING:
            return "NSString";
        case PLIST_UINT:
        case PLIST_REAL:
        case PLIST_BOOLEAN:
            return "NSNumber";
        case PLIST_DATA:
            return "NSData";
        case PLIST_DICT:
            break;
        default:
            throw bad("object " + std::to_string(uid) + " is not an archived object");
        }
        // The class link must be a UID in range, pointing at a dictionary with a string
        // "$classname"; every other shape is malformed.
        plist_t classRef = plist_dict_get_item(entry, "$class");
        if (!classRef)
            throw bad("object " + std::to_string(uid) + " has no class");
        plist_t classInfo = object(reference(classRef, "$class"));
        plist_t name =
            typeOf(classInfo) == PLIST_DICT ? plist_dict_get_item(classInfo, "$classname") : nullptr;
        if (typeOf(name) != PLIST_STRING)
            throw bad("object " + std::to_string(uid) + " has an invalid class");
        return std::string(stringOf(name));
    }

    // The object's dictionary, after checking that it is of the one accepted class.
    plist_t objectOfClass(std::uint64_t uid, std::string_view expected) const {
        // Only an exact name match passes. A class that lists the expected one in its "$classes"
        // chain is still refused.
        std::string name = className(uid);
        if (name != expected)
            throw ArchiveError::classRefused(name, std::string(expected));
        return object(uid);
    }

    // With five objects in the table, UID 4 passes and UID 5 throws. UID 0, nil, passes here, and
    // each caller decides what nil means.
    std::uint64_t reference(plist_t node, std::string_view key) const {
        if (typeOf(node) != PLIST_UID)
            throw bad("'" + std::string(key) + "' is not an object reference");
        std::uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        if (uid >= count_)
            throw bad("reference " + std::to_string(uid) + " of '" + std::string(key) + "' is out of range");
        return uid;
    }

    // A reference that may be absent or nil (both give nullopt).
    std::optional<std::uint64_t> optionalReference(plist_t object, const char* key) const {
        // An absent key and a nil reference both give nullopt, but a present value that is not a
        // UID still throws.
        plist_t node = plist_dict_get_item(object, key);
        if (!node)
            return std::nullopt;
        std::uint64_t uid = reference(node, key);
        return uid == 0 ? std::nullopt : std::optional(uid);
    }

    // A missing or nil value is malformed. A non-string entry is refused under its own class name,
    // and className can itself throw for an entry that is not an archived object.
    std::string text(plist_t object, const char* key) const {
        auto uid = optionalReference(object, key);
        if (!uid)
            throw bad("'" + std::string(key) + "' is missing");
        plist_t node = this->object(*uid);
        if (typeOf(node) != PLIST_STRING)
            throw ArchiveError::classRefused(className(*uid), "NSString");
        std::string_view s = stringOf(node);
        if (!isCleanText(s))
            throw bad("'" + std::string(key) + "' is not valid text");
        return std::string(s);
    }

    // Scalars follow the keyed coder: an absent key reads as 0.
    static std::int64_t integer(plist_t object, const char* key) {
        plist_t node = plist_dict_get_item(object, key);
        if (!node)
            return 0;
        // A real stored under an integer key is refused, not truncated.
        if (typeOf(node) != PLIST_UINT)
            throw bad("'" + std::string(key) + "' is not an integer");
        std::uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return static_cast<std::int64_t>(v); // libplist hands 8-byte negative integers back unsigned
    }

    // An integer is accepted and widened. Infinities and NaN are rejected whether stored or not,
    // and an absent key reads as 0.
    static double real(plist_t object, const char* key) {
        plist_t node = plist_dict_get_item(object, key);
        if (!node)
            return 0;
        double v = 0;
        if (typeOf(node) == PLIST_REAL)
            plist_get_real_val(node, &v);
        else if (typeOf(node) == PLIST_UINT)
            v = static_cast<double>(integer(object, key));
        else
            throw bad("'" + std::string(key) + "' is not a number");
        if (!std::isfinite(v))
            throw bad("'" + std::string(key) + "' is not a finite number");
        return v;
    }

    // Absent gives nullopt, while present non-data throws. The view borrows the tree's bytes.
    static std::optional<std::string_view> data(plist_t object, const char* key) {
        plist_t node = plist_dict_get_item(object, key);
        if (!node)
            return std::nullopt;
        if (typeOf(node) != PLIST_DATA)
            throw bad("'" + std::string(key) + "' is not data");
        return dataOf(node);
    }

private:
    PlistPtr tree_;
    plist_t objects_ = nullptr;
    std::uint64_t count_ = 0;
    std::uint64_t root_ = 0;
};

// The legacy payload (NSRGB, NSWhite, NSCMYK): `count` components, alpha optional (default 1).
std::vector<double> legacyComponents(plist_t object, const char* key, std::size_t count) {
    // Reads at most count+1 numbers and needs at least count; exactly count gets alpha 1. For
    // NSRGB, "1 0 0\0" gives {1,0,0,1}, "1 0 0 0.5" keeps 0.5, and five numbers throw.
    auto text = Unarchiver::data(object, key);
    if (!text)
        throw bad("colour has no '" + std::string(key) + "'");
    auto values = parseComponents(*text, count + 1);
    if (!values || values->size() < count)
        throw bad("'" + std::string(key) + "' does not hold " + std::to_string(count) + " numbers");
    if (values->size() == count)
        values->push_back(1);
    return *values;
}

// Decodes one colour tree. path_ holds the UIDs on the current catalog-fallback chain, from the
// root down to the colour being decoded.
class ColorDecoder {
public:
    explicit ColorDecoder(const Unarchiver& archive) : archive_(archive) {}

    ArchivedColor decode(std::uint64_t uid) {
        // A UID already on the chain means a fallback refers back to an ancestor.
        if (std::find(path_.begin(), path_.end(), uid) != path_.end())
            throw bad("colour references form a cycle");
        // At most eight colours are allowed on one chain, so a ninth nested fallback is refused.
        if (path_.size() >= maxColorNesting)
            throw bad("named colours nest too deeply");
        // The class is checked before the UID joins the chain, so a fallback that is not a colour
        // throws classRefused. A throw skips the pop_back, but the decoder is always a temporary
        // that the exception discards.
        plist_t object = archive_.objectOfClass(uid, colorClass);
        path_.push_back(uid);
        ArchivedColor color = decodeObject(object);
        path_.pop_back();
        return color;
    }

private:
    ArchivedColor decodeObject(plist_t object) {
        // A colour made in a specific colour space carries its exact components next to the legacy
        // payload; the legacy payload stands in when that space is one we do not know.
        if (auto exact = componentsForm(object))
            return *exact;
        // Reached when there is no usable components form. An absent NSColorSpace reads as 0 and
        // ends in the unsupported-space error.
        const std::int64_t space = Unarchiver::integer(object, "NSColorSpace");
        switch (space) {
        case calibratedRGBSpace:
        case deviceRGBSpace: {
            auto v = legacyComponents(object, "NSRGB", 3);
            // legacyComponents always returns count+1 values, so v[3] is alpha; the space number
            // alone picks calibrated or device.
            return space == calibratedRGBSpace ? ArchivedColor::calibratedRGB(v[0], v[1], v[2], v[3])
                                               : ArchivedColor::deviceRGB(v[0], v[1], v[2], v[3]);
        }
        case calibratedWhiteSpace:
        case deviceWhiteSpace: {
            auto v = legacyComponents(object, "NSWhite", 1);
            return space == calibratedWhiteSpace ? ArchivedColor::calibratedWhite(v[0], v[1])
                                                 : ArchivedColor::deviceWhite(v[0], v[1]);
        }
        case deviceCMYKSpace: {
            auto v = legacyComponents(object, "NSCMYK", 4);
            // Four inks plus alpha, so v[4] is alpha.
            return ArchivedColor::deviceCMYK(v[0], v[1], v[2], v[3], v[4]);
        }
        case catalogSpace: {
            // Both names are required. The fallback is optional and decoded recursively through
            // decode, which guards its depth and cycles.
            std::string catalogName = archive_.text(object, "NSCatalogName");
            std::string colorName = archive_.text(object, "NSColorName");
            std::optional<ArchivedColor> fallback;
            if (auto ref = archive_.optionalReference(object, "NSColor"))
                fallback = decode(*ref);
            return ArchivedColor::catalog(std::move(catalogName), std::move(colorName), std::move(fallback));
        }
        case patternSpace:
            // Nothing beyond the space number is read, and encodeColor refuses to write this form.
            return ArchivedColor::pattern();
        default:
            throw bad("unsupported colour space " + std::to_string(space));
        }
    }

    // Needs both NSComponents and a non-nil NSCustomColorSpace. That object must be an
    // NSColorSpace or the whole decode throws, while an unknown NSID or unreadable text falls back
    // to the legacy payload.
    std::optional<ArchivedColor> componentsForm(plist_t object) {
        auto text = Unarchiver::data(object, "NSComponents");
        auto spaceRef = archive_.optionalReference(object, "NSCustomColorSpace");
        if (!text || !spaceRef)
            return std::nullopt;
        plist_t spaceObject = archive_.objectOfClass(*spaceRef, colorSpaceClass);
        auto space = colorSpaceID(Unarchiver::integer(spaceObject, "NSID"));
        if (!space)
            return std::nullopt;
        // Unlike the legacy form, alpha is required here. inColorSpace wants exactly count+1
        // values, so an sRGB "1 0 0" gives nullopt and the legacy payload is used.
        auto values = parseComponents(*text, componentCount(*space) + 1);
        if (!values)
            return std::nullopt;
        return ArchivedColor::inColorSpace(*space, std::move(*values));
    }

    // Borrowed: the Unarchiver must outlive the decoder.
    const Unarchiver& archive_;
    std::vector<std::uint64_t> path_;
};

// Builds a keyed archive the way the platform's archiver lays it out: the root object at 1, the
// objects it refers to after it, each class description after the first object of that class.
class Archiver {
public:
    // Takes a UID now and fills it later, so an object gets a lower UID than the objects it refers
    // to. The first reservation is 1. Each reserved UID must be filled before finish.
    std::uint64_t reserve() {
        objects_.emplace_back();
        return objects_.size() - 1;
    }

    // classUid may append the class description at this point, after everything appended so far.
    // For a components colour this gives the colour at 1, its NSColorSpace object at 2, the
    // NSColorSpace class at 3 and the NSColor class at 4.
    void fill(std::uint64_t uid, plist_t dict, std::string_view className) {
        plist_dict_set_item(dict, "$class", plist_new_uid(classUid(className)));
        objects_[uid].reset(dict);
    }

    // Strings are interned, so equal texts share one UID; a catalog and colour name that match
    // take a single entry.
    std::uint64_t string(const std::string& s) {
        if (!isCleanText(s))
            throw ArchiveError::notEncodable("text is not valid UTF-8 without NUL");
        auto found = strings_.find(s);
        if (found != strings_.end())
            return found->second;
        objects_.emplace_back(plist_new_string(s.c_str()));
        return strings_[s] = objects_.size() - 1;
    }

    // Entry 0 is written as "$null" here, and the remaining slots go out in UID order, so every
    // UID equals its index in "$objects".
    std::vector<std::uint8_t> finish(std::uint64_t root) {
        PlistPtr top(plist_new_dict());
        plist_dict_set_item(top.get(), "$version", plist_new_uint(100000));
        plist_dict_set_item(top.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_t roots = plist_new_dict();
        plist_dict_set_item(roots, "root", plist_new_uid(root));
        plist_dict_set_item(top.get(), "$top", roots);
        plist_t table = plist_new_array();
        plist_array_append_item(table, plist_new_string("$null"));
        for (std::size_t i = 1; i < objects_.size(); ++i)
            plist_array_append_item(table, objects_[i].release());
        plist_dict_set_item(top.get(), "$objects", table);
        return writeBinaryPlist(top.get());
    }

private:
    // One description per class name, holding "$classname" and a two-entry "$classes" chain that
    // ends in NSObject; later objects of that class reuse it.
    std::uint64_t classUid(std::string_view name) {
        std::string key(name);
        auto found = classes_.find(key);
        if (found != classes_.end())
            return found->second;
        plist_t info = plist_new_dict();
        plist_dict_set_item(info, "$classname", plist_new_string(key.c_str()));
        plist_t chain = plist_new_array();
        plist_array_append_item(chain, plist_new_string(key.c_str()));
        plist_array_append_item(chain, plist_new_string("NSObject"));
        plist_dict_set_item(info, "$classes", chain);
        objects_.emplace_back(info);
        return classes_[key] = objects_.size() - 1;
    }

    std::vector<PlistPtr> objects_ = std::vector<PlistPtr>(1); // entry 0 is "$null", added last
    // Text to UID, so each distinct string is stored once.
    std::map<std::string, std::uint64_t> strings_;
    // Class name to the UID of its description.
    std::map<std::string, std::uint64_t> classes_;
};

// Used by encodeColor before any numbers are written, so a non-finite component fails the encode
// instead of writing text that cannot be read back.
void requireFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            throw ArchiveError::notEncodable("colour component is not a finite number");
}

// The legacy payload: components, alpha only when not 1, and the NUL the platform ends it with.
plist_t legacyData(std::vector<double> components, double alpha) {
    // Alpha 1 is left out, and legacyComponents restores it on reading. RGB (1,0,0,0.5) gives "1 0
    // 0 0.5\0", and (1,0,0,1) gives "1 0 0\0".
    if (alpha != 1)
        components.push_back(alpha);
    std::string text = componentsText(components);
    text += '\0';
    return plist_new_data(text.data(), text.size());
}

// Reserves first, so the colour takes the lowest UID of its subtree, which is 1 at the root.
// Catalog fallbacks recurse and land after the names.
std::uint64_t encodeColor(Archiver& archive, const ArchivedColor& color) {
    const std::uint64_t uid = archive.reserve();
    PlistPtr dict(plist_new_dict());
    auto set = [&](const char* key, plist_t value) { plist_dict_set_item(dict.get(), key, value); };
    auto setSpace = [&](std::int64_t space) {
        set("NSColorSpace", plist_new_uint(static_cast<std::uint64_t>(space)));
    };

    std::visit(
        [&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, ArchivedColor::RGB>) {
                requireFinite({f.red, f.green, f.blue, f.alpha});
                setSpace(f.calibrated ? calibratedRGBSpace : deviceRGBSpace);
                set("NSRGB", legacyData({f.red, f.green, f.blue}, f.alpha));
            } else if constexpr (std::is_same_v<F, ArchivedColor::White>) {
                requireFinite({f.white, f.alpha});
                setSpace(f.calibrated ? calibratedWhiteSpace : deviceWhiteSpace);
                set("NSWhite", legacyData({f.white}, f.alpha));
            } else if constexpr (std::is_same_v<F, ArchivedColor::CMYK>) {
                requireFinite({f.cyan, f.magenta, f.yellow, f.black, f.alpha});
                setSpace(deviceCMYKSpace);
                set("NSCMYK", legacyData({f.cyan, f.magenta, f.yellow, f.black}, f.alpha));
            } else if constexpr (std::is_same_v<F, ArchivedColor::Catalog>) {
                // There are no numbers to check; the names are checked by Archiver::string.
                setSpace(catalogSpace);
                set("NSCatalogName", plist_new_uid(archive.string(f.catalogName)));
                set("NSColorName", plist_new_uid(archive.string(f.colorName)));
                if (f.fallback)
                    set("NSColor", plist_new_uid(encodeColor(archive, *f.fallback)));
            } else if constexpr (std::is_same_v<F, ArchivedColor::Components>) {
                // Alpha is checked along with the rest. The last component is taken as alpha and
                // the others are written as colour values.
                for (double v : f.components)
                    requireFinite({v});
                std::vector<double> values(f.components.begin(), f.components.end() - 1);
                const double alpha = f.components.back();
                // A legacy payload is written as well, so a reader without the custom space still
                // gets a colour. The sRGB, generic RGB and Adobe RGB spaces map to calibrated RGB,
                // the gray spaces other than deviceGray to calibrated white, and both CMYK spaces
                // to device CMYK.
                switch (modelOf(f.space)) {
                case ColorModel::rgb:
                    setSpace(f.space == ColorSpaceID::deviceRGB ? deviceRGBSpace : calibratedRGBSpace);
                    set("NSRGB", legacyData(values, alpha));
                    break;
                case ColorModel::gray:
                    setSpace(f.space == ColorSpaceID::deviceGray ? deviceWhiteSpace : calibratedWhiteSpace);
                    set("NSWhite", legacyData(values, alpha));
                    break;
                case ColorModel::cmyk:
                    setSpace(deviceCMYKSpace);
                    set("NSCMYK", legacyData(values, alpha));
                    break;
                }
                // Holds every component including alpha, with no trailing NUL. The decoder tries
                // this form first.
                std::string text = componentsText(f.components);
                set("NSComponents", plist_new_data(text.data(), text.size()));
                const std::uint64_t spaceUid = archive.reserve();
                plist_t spaceDict = plist_new_dict();
                plist_dict_set_item(spaceDict, "NSID", plist_new_uint(static_cast<std::uint64_t>(f.space)));
                archive.fill(spaceUid, spaceDict, colorSpaceClass);
                set("NSCustomColorSpace", plist_new_uid(spaceUid));
            } else {
                // This branch is reached only by the pattern form.
                throw ArchiveError::notEncodable("a pattern colour cannot be archived");
            }
        },
        color.form());
    // Filled last, so the NSColor class description follows the colour's nested objects.
    archive.fill(uid, dict.release(), colorClass);
    return uid;
}

// Turns a thrown ArchiveError into an error result; any other exception passes through.
template <typename T, typename F>
ArchiveResult<T> catching(F&& body) {
    try {
        return body();
    } catch (const ArchiveError& e) {
        return e;
    }
}

// Mixes value into seed; the order of calls changes the result.
void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Maps -0.0 to 0.0, since the two compare equal, so both give the same hash.
std::size_t hashNumber(double v) { return std::hash<double>{}(v == 0 ? 0.0 : v); }

} // namespace

// Alpha is not counted. For gray, 1 plus alpha makes 2 values.
std::size_t componentCount(ColorSpaceID space) noexcept {
    switch (modelOf(space)) {
    case ColorModel::gray:
        return 1;
    case ColorModel::cmyk:
        return 4;
    case ColorModel::rgb:
        break;
    }
    return 3;
}

// Calibrated and device forms differ only in the flag. No factory checks its numbers; encoding
// does that.
ArchivedColor ArchivedColor::calibratedRGB(double red, double green, double blue, double alpha) {
    return ArchivedColor(RGB{true, red, green, blue, alpha});
}

ArchivedColor ArchivedColor::deviceRGB(double red, double green, double blue, double alpha) {
    return ArchivedColor(RGB{false, red, green, blue, alpha});
}

ArchivedColor ArchivedColor::calibratedWhite(double white, double alpha) {
    return ArchivedColor(White{true, white, alpha});
}

ArchivedColor ArchivedColor::deviceWhite(double white, double alpha) {
    return ArchivedColor(White{false, white, alpha});
}

ArchivedColor ArchivedColor::deviceCMYK(double cyan, double magenta, double yellow, double black,
                                        double alpha) {
    return ArchivedColor(CMYK{cyan, magenta, yellow, black, alpha});
}

// Stored as a components form with exactly four values, skipping inColorSpace's count check.
ArchivedColor ArchivedColor::sRGB(double red, double green, double blue, double alpha) {
    return ArchivedColor(Components{ColorSpaceID::sRGB, {red, green, blue, alpha}});
}

// Needs exactly count+1 values; genericGray needs 2, and three values give nullopt.
std::optional<ArchivedColor> ArchivedColor::inColorSpace(ColorSpaceID space, std::vector<double> components) {
    if (!colorSpaceID(static_cast<std::int64_t>(space)) || components.size() != componentCount(space) + 1)
        return std::nullopt;
    return ArchivedColor(Components{space, std::move(components)});
}

// The fallback sits in a shared pointer to const, so the variant can hold a colour inside a colour
// and copies share it.
ArchivedColor ArchivedColor::catalog(std::string catalogName, std::string colorName,
                                     std::optional<ArchivedColor> fallback) {
    std::shared_ptr<const ArchivedColor> shared;
    if (fallback)
        shared = std::make_shared<const ArchivedColor>(std::move(*fallback));
    return ArchivedColor(Catalog{std::move(catalogName), std::move(colorName), std::move(shared)});
}

ArchivedColor ArchivedColor::pattern() { return ArchivedColor(Pattern{}); }

// Values are clamped to [0,1] with no colour-space conversion, so calibrated, device and other RGB
// spaces pass through as their numbers. Any non-finite value gives nullopt.
std::optional<SRGBComponents> ArchivedColor::srgbComponents() const {
    auto make = [](double r, double g, double b, double a) -> std::optional<SRGBComponents> {
        for (double v : {r, g, b, a})
            if (!std::isfinite(v))
                return std::nullopt;
        auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
        return SRGBComponents{unit(r), unit(g), unit(b), unit(a)};
    };
    // Inks are clamped before the arithmetic. c=1, m=0, y=0, k=0.5 gives white 0.5 and so r=0,
    // g=0.5, b=0.5.
    auto fromCMYK = [&](double c, double m, double y, double k, double a) {
        auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
        const double white = 1 - unit(k);
        return make((1 - unit(c)) * white, (1 - unit(m)) * white, (1 - unit(y)) * white, a);
    };
    return std::visit(
        [&](const auto& f) -> std::optional<SRGBComponents> {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, RGB>) {
                return make(f.red, f.green, f.blue, f.alpha);
            } else if constexpr (std::is_same_v<F, White>) {
                return make(f.white, f.white, f.white, f.alpha);
            } else if constexpr (std::is_same_v<F, CMYK>) {
                return fromCMYK(f.cyan, f.magenta, f.yellow, f.black, f.alpha);
            } else if constexpr (std::is_same_v<F, Catalog>) {
                // A catalog colour has sRGB values only through its fallback, and a pattern has
                // none.
                return f.fallback ? f.fallback->srgbComponents() : std::nullopt;
            } else if constexpr (std::is_same_v<F, Components>) {
                const auto& v = f.components;
                switch (modelOf(f.space)) {
                case ColorModel::rgb:
                    return make(v[0], v[1], v[2], v[3]);
                case ColorModel::gray:
                    return make(v[0], v[0], v[0], v[1]);
                case ColorModel::cmyk:
                    return fromCMYK(v[0], v[1], v[2], v[3], v[4]);
                }
                return std::nullopt;
            } else {
                return std::nullopt;
            }
        },
        form_);
}

// The seed starts at the variant index, so equal numbers in different forms hash apart. A catalog
// hashes only its two names, ignoring the fallback, and a pattern hashes only its index.
std::size_t ArchivedColor::hash() const noexcept {
    std::size_t seed = form_.index();
    std::visit(
        [&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            auto numbers = [&](std::initializer_list<double> values) {
                for (double v : values)
                    hashCombine(seed, hashNumber(v));
            };
            if constexpr (std::is_same_v<F, RGB>) {
                hashCombine(seed, f.calibrated);
                numbers({f.red, f.green, f.blue, f.alpha});
            } else if constexpr (std::is_same_v<F, White>) {
                hashCombine(seed, f.calibrated);
                numbers({f.white, f.alpha});
            } else if constexpr (std::is_same_v<F, CMYK>) {
                numbers({f.cyan, f.magenta, f.yellow, f.black, f.alpha});
            } else if constexpr (std::is_same_v<F, Catalog>) {
                hashCombine(seed, std::hash<std::string>{}(f.catalogName));
                hashCombine(seed, std::hash<std::string>{}(f.colorName));
            } else if constexpr (std::is_same_v<F, Components>) {
                hashCombine(seed, static_cast<std::size_t>(f.space));
                for (double v : f.components)
                    hashCombine(seed, hashNumber(v));
            }
        },
        form_);
    return seed;
}

// An archive whose root is nil is refused here with noObject.
ArchiveResult<ArchivedColor> decodeArchivedColor(std::span<const std::uint8_t> bytes) {
    return catching<ArchivedColor>([&] {
        Unarchiver archive(bytes);
        if (archive.root() == 0)
            throw ArchiveError::noObject();
        return ColorDecoder(archive).decode(archive.root());
    });
}

namespace {

// The name is required; size and flags read as 0 when absent.
ArchivedFont decodeFont(const Unarchiver& archive, std::uint64_t uid) {
    plist_t object = archive.objectOfClass(uid, fontClass);
    ArchivedFont font;
    font.name = archive.text(object, "NSName");
    font.size = Unarchiver::real(object, "NSSize");
    font.flags = Unarchiver::integer(object, "NSfFlags");
    return font;
}

} // namespace

ArchiveResult<ArchivedFont> decodeArchivedFont(std::span<const std::uint8_t> bytes) {
    return catching<ArchivedFont>([&] {
        Unarchiver archive(bytes);
        if (archive.root() == 0)
            throw ArchiveError::noObject();
        return decodeFont(archive, archive.root());
    });
}

// A nil root passes here, unlike in the decoders. The root is fully decoded as a check and its
// result dropped. Only the two known classes can ever match: a colour root with only "NSFont"
// allowed is refused as expecting "NSFont", and an empty list gives "no archived object".
std::optional<ArchiveError> checkArchivedObject(std::span<const std::uint8_t> bytes,
                                                const std::vector<std::string>& allowedClasses) {
    auto allowed = [&](std::string_view name) {
        return std::find(allowedClasses.begin(), allowedClasses.end(), name) != allowedClasses.end();
    };
    try {
        Unarchiver archive(bytes);
        if (archive.root() == 0)
            return std::nullopt;
        const std::string name = archive.className(archive.root());
        if (name == colorClass && allowed(colorClass))
            ColorDecoder(archive).decode(archive.root());
        else if (name == fontClass && allowed(fontClass))
            decodeFont(archive, archive.root());
        else {
            std::string expected;
            for (std::string_view known : {colorClass, fontClass})
                if (allowed(known))
                    expected += (expected.empty() ? "" : " or ") + std::string(known);
            throw ArchiveError::classRefused(name, expected.empty() ? "no archived object" : expected);
        }
        return std::nullopt;
    } catch (const ArchiveError& e) {
        return e;
    }
}

// The colour takes UID 1 as the root.
ArchiveResult<std::vector<std::uint8_t>> encodeArchivedColor(const ArchivedColor& color) {
    return catching<std::vector<std::uint8_t>>([&] {
        Archiver archive;
        return archive.finish(encodeColor(archive, color));
    });
}

// The size is checked before any writing. The font takes UID 1, its name 2 and the NSFont class 3.
// A negative flags value wraps when cast to unsigned and reads back through integer's signed cast.
ArchiveResult<std::vector<std::uint8_t>> encodeArchivedFont(const ArchivedFont& font) {
    return catching<std::vector<std::uint8_t>>([&] {
        if (!std::isfinite(font.size))
            throw ArchiveError::notEncodable("font size is not a finite number");
        Archiver archive;
        const std::uint64_t uid = archive.reserve();
        PlistPtr dict(plist_new_dict());
        plist_dict_set_item(dict.get(), "NSName", plist_new_uid(archive.string(font.name)));
        plist_dict_set_item(dict.get(), "NSSize", plist_new_real(font.size));
        plist_dict_set_item(dict.get(), "NSfFlags", plist_new_uint(static_cast<std::uint64_t>(font.flags)));
        archive.fill(uid, dict.release(), fontClass);
        return archive.finish(uid);
    });
}

} // namespace objectstore
