/*
 * Tests value types of the legacy model and their stored forms. Identifier<Notation> handles
 * dotted string ids with canonical comparison, and NodeStyle covers raw numbers, the index form,
 * names and traits. IconInfo is stored as a dictionary with an archived colour. The helpers list
 * dictionary keys in stored order, turn a thrown DecodingError into a value, and build a keyed
 * archive whose root is nil for use as broken colour data.
 */
#include "legacy/model/coding_error.hpp"
#include "legacy/model/icon_info.hpp"
#include "legacy/model/identifier.hpp"
#include "legacy/model/node_style.hpp"
#include "legacy/model/node_type.hpp"
#include "loaded_document.hpp"
#include "objectstore/archive/binary_plist.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace ZembrelDataModel;
using objectstore::ArchivedColor;
using objectstore::PropertyList;

namespace {

// An empty tag that serves only to instantiate Identifier.
struct Notation {};

// Expects a dictionary and returns its keys in the Dictionary's iteration order, which the
// IconInfo tests compare against.
std::vector<std::string> keysOf(const PropertyList& dict) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : *dict.as<PropertyList::Dictionary>()) keys.push_back(key);
    return keys;
}

// If read returns without throwing, records a test failure and returns a placeholder dataCorrupted
// error so the caller's checks can still run.
template <class F> DecodingError decodingError(F read) {
    try {
        read();
    } catch (const DecodingError& e) {
        return e;
    }
    ADD_FAILURE() << "no decoding error";
    return DecodingError::dataCorrupted({}, "");
}

// A well-formed keyed archive whose root object is nil.
objectstore::Bytes archiveOfNothing() {
    // $top's root points at uid 0, the "$null" entry in $objects, so unarchiving yields nil rather
    // than a colour.
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(0));
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$version", plist_new_uint(100000));
    plist_dict_set_item(root, "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(root, "$top", top);
    plist_dict_set_item(root, "$objects", objects);
    // Holds the root for the rest of the function. In libplist the dictionaries own the nodes set
    // into them, so freeing the root frees the whole tree.
    objectstore::PlistPtr owned(root);
    return objectstore::writeBinaryPlist(root);
}

} // namespace

// add appends "." and the suffix, so an empty suffix leaves a trailing dot. startsWith is a plain
// prefix test: the empty prefix always matches, and a prefix longer than the id never does.
TEST(LegacyIdentifier, AddsSuffixesTestsPrefixesAndComparesCanonically) {
    const Identifier<Notation> domains("com.zembrel.domains");
    EXPECT_EQ(domains.add("basics").string(), "com.zembrel.domains.basics");
    EXPECT_EQ(domains.add("").string(), "com.zembrel.domains.");
    const Identifier<Notation> basics = Identifier<Notation>::fromRawValue("com.zembrel.domains.basics");
    EXPECT_TRUE(basics.startsWith("com.zembrel."));
    EXPECT_TRUE(basics.startsWith(""));
    EXPECT_FALSE(basics.startsWith("com.zembrel.domains.basics."));
    EXPECT_TRUE(basics.startsWithID(domains));
    EXPECT_EQ(basics.description(), "com.zembrel.domains.basics");

    // Equality and hashing use a canonical Unicode form, so precomposed é equals e followed by a
    // combining acute. Case is not folded.
    const Identifier<Notation> composed("caf\u00e9"), decomposed("cafe\u0301");
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<Identifier<Notation>>{}(composed), std::hash<Identifier<Notation>>{}(decomposed));
    EXPECT_NE(composed, Identifier<Notation>("Caf\u00e9"));

    // The stored form is a plain string, and decoding an integer fails with typeMismatch.
    EXPECT_EQ(basics.encode(), PropertyList("com.zembrel.domains.basics"));
    EXPECT_EQ(Identifier<Notation>::decode(basics.encode()), basics);
    EXPECT_EQ(decodingError([] { Identifier<Notation>::decode(PropertyList(std::int64_t{3})); }).case_(),
              DecodingError::Case::typeMismatch);
}

TEST(LegacyNodeStyle, RawValuesIndicesNamesAndTraits) {
    // Raw values 16 and −1 are rejected, while 1010 (measure) and 15 (relationship) are accepted.
    EXPECT_EQ(fromRawValue<NodeStyle>(16), std::nullopt);
    EXPECT_EQ(fromRawValue<NodeStyle>(-1), std::nullopt);
    EXPECT_EQ(fromRawValue<NodeStyle>(1010), NodeStyle::measure);
    EXPECT_EQ(fromRawValue<NodeStyle>(15), NodeStyle::relationship);
    // The index form does not take over "Relationship".
    const std::vector<std::pair<std::int64_t, std::int64_t>> indices{
        {0, 0}, {1, 1}, {2, 2}, {3, 3}, {14, 14}, {15, 2}, {16, 2}, {99, 2}, {-1, 2}, {1010, 1010}};
    // nodeStyleFromIndex keeps 0 to 14 and 1010. Every other number, including 15, falls back to
    // raw 2.
    for (auto [index, raw] : indices) EXPECT_EQ(rawValue(nodeStyleFromIndex(index)), raw) << index;

    const auto& names = readableNames<NodeStyle>();
    // The names table has seventeen entries and ends with "Measure", matching the last case.
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names.back(), "Measure");
    EXPECT_EQ(allCases<NodeStyle>().back(), NodeStyle::measure);
    EXPECT_EQ(readableName(NodeStyle::branchLeaf), "Branch/Leaf");
    EXPECT_EQ(debugDescription(NodeStyle::roundedBoxWithTypeNameAndMultiText),
              "Rounded Box with Type Name and Multi-text");

    // Collects the raw values of styles with each trait. Only hidden reports the small size.
    std::vector<std::int64_t> withIcon, withoutText, withoutColor, withImage;
    for (NodeStyle s : allCases<NodeStyle>()) {
        if (hasIcon(s)) withIcon.push_back(rawValue(s));
        if (!hasText(s)) withoutText.push_back(rawValue(s));
        if (!hasColor(s)) withoutColor.push_back(rawValue(s));
        if (hasImage(s)) withImage.push_back(rawValue(s));
        EXPECT_EQ(size(s), s == NodeStyle::hidden ? NodeStyleSize::small : NodeStyleSize::regular);
    }
    EXPECT_EQ(withIcon, (std::vector<std::int64_t>{1, 4, 9, 12, 13, 14}));
    EXPECT_EQ(withoutText, (std::vector<std::int64_t>{4, 5, 12}));
    EXPECT_EQ(withoutColor, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(withImage, (std::vector<std::int64_t>{8}));

    // A number that is no style answers, but with nothing.
    const auto unknown = static_cast<NodeStyle>(16);
    EXPECT_EQ(readableName(unknown), "");
    EXPECT_FALSE(hasColor(unknown) || hasIcon(unknown) || hasText(unknown) || hasImage(unknown));

    EXPECT_EQ(fromRawValue<IconPosition>(2), IconPosition::center);
    EXPECT_EQ(fromRawValue<IconPosition>(3), std::nullopt);
    EXPECT_EQ(fromRawValue<NodeStyleSize>(2), std::nullopt);

    EXPECT_EQ(encodeRawValue(NodeStyle::measure), PropertyList(std::int64_t{1010}));
    EXPECT_EQ(decodeRawValue<NodeStyle>(PropertyList(std::int64_t{1010})), NodeStyle::measure);
    // 16 is a well-typed number but not a case, so it gives dataCorrupted. The string "1" gives
    // typeMismatch.
    const auto corrupted = decodingError([] { decodeRawValue<NodeStyle>(PropertyList(std::int64_t{16})); });
    EXPECT_EQ(corrupted.case_(), DecodingError::Case::dataCorrupted);
    EXPECT_EQ(corrupted.description(), "Cannot initialize NodeStyle from invalid Int64 value 16");
    EXPECT_EQ(decodingError([] { decodeRawValue<IconPosition>(PropertyList("1")); }).case_(),
              DecodingError::Case::typeMismatch);
}

// Node types keep whatever numbers the document holds; readers check them with fromRawValue.
TEST(LegacyNodeStyle, StoredNumbersArePassedOnUnchecked) {
    zgtest::LegacyDocumentWriter doc;
    auto& domain = doc.domain("IBIS");
    for (std::int64_t raw : {15, 1010, 16, -7}) {
        auto& type = doc.nodeType(domain, "T" + std::to_string(raw));
        type.setValue("nodeStyle", raw);
        type.setValue("iconPosition", raw);
    }
    zgtest::LoadedDocument loaded(doc);
    std::vector<std::int64_t> styles, positions, byIndex;
    std::vector<std::string> names;
    for (const NodeType* t : loaded.all<NodeType>()) {
        styles.push_back(rawValue(t->nodeStyle()));
        byIndex.push_back(rawValue(nodeStyleFromIndex(rawValue(t->nodeStyle()))));
        positions.push_back(rawValue(t->iconPosition()));
        names.emplace_back(readableName(t->nodeStyle()));
    }
    EXPECT_EQ(styles, (std::vector<std::int64_t>{15, 1010, 16, -7}));
    EXPECT_EQ(positions, styles);
    EXPECT_EQ(names, (std::vector<std::string>{"Relationship", "Measure", "", ""}));
    EXPECT_EQ(byIndex, (std::vector<std::int64_t>{2, 1010, 2, 2}));
}

TEST(LegacyIconInfo, StoredFormWithoutNameAndColourHasTwoKeys) {
    // With no name and no colour, only position and size are written. center is stored as 2, and
    // the value reads back equal both directly and after a binary round trip.
    const IconInfo info{.iconPosition = IconPosition::center, .iconSize = 16.5};
    const PropertyList stored = info.encode();
    EXPECT_EQ(keysOf(stored), (std::vector<std::string>{"iconPosition", "iconSize"}));
    EXPECT_EQ(*stored.find("iconPosition"), PropertyList(std::int64_t{2}));
    EXPECT_EQ(IconInfo::decode(stored), info);
    EXPECT_EQ(IconInfo::decode(PropertyList::fromBinary(stored.toBinary())), info);
}

TEST(LegacyIconInfo, StoredFormWithNameAndColourReadsBackEqual) {
    for (const IconInfo& info : {IconInfo::incompleteTask(), IconInfo::completeTask(),
                                 IconInfo{.iconPosition = IconPosition::left,
                                          .iconName = "star",
                                          .iconColor = ArchivedColor::sRGB(0.2, 0.4, 0.6, 0.5),
                                          .iconSize = 24}}) {
        const PropertyList stored = info.encode();
        // Name and colour add two keys, and this order is the dictionary's iteration order. Values
        // read back keep equal hashes.
        EXPECT_EQ(keysOf(stored), (std::vector<std::string>{"iconPosition", "iconName", "iconSize", "iconColor"}));
        const IconInfo back = IconInfo::decode(stored);
        EXPECT_EQ(back, info);
        EXPECT_EQ(back.hash(), info.hash());
    }
    // A size written as an integer reads as a number.
    PropertyList stored = IconInfo::zero().encode();
    // The size is written as integer 0 instead of a real, and it still decodes equal to zero().
    stored.set("iconSize", std::int64_t{0});
    EXPECT_EQ(IconInfo::decode(stored), IconInfo::zero());
}

TEST(LegacyIconInfo, EqualityAndReadyMadeValues) {
    EXPECT_EQ(IconInfo::zero(), (IconInfo{.iconPosition = IconPosition::automatic, .iconSize = 0.0}));
    // zero() with +0.0 and a size of −0.0 must hash alike.
    EXPECT_EQ(IconInfo::zero().hash(), (IconInfo{.iconPosition = IconPosition::automatic, .iconSize = -0.0}).hash());
    EXPECT_EQ(IconInfo::incompleteTask().iconName, "untickedCheckmark");
    EXPECT_EQ(IconInfo::completeTask().iconName, "checkmark");
    EXPECT_EQ(IconInfo::completeTask().iconSize, 24.0);
    EXPECT_NE(IconInfo::incompleteTask().iconColor, IconInfo::completeTask().iconColor);
    IconInfo named = IconInfo::zero();
    named.iconName = "";
    EXPECT_NE(named, IconInfo::zero()); // an empty name is not an absent one
    IconInfo coloured = IconInfo::zero();
    // Setting any colour differs from having none, just as an empty name differs from no name.
    coloured.iconColor = ArchivedColor::sRGB(0, 0, 0);
    EXPECT_NE(coloured, IconInfo::zero());
}

TEST(LegacyIconInfo, DamagedStoredFormsFailToRead) {
    const PropertyList good = IconInfo::completeTask().encode();
    auto without = [&](const char* key) {
        PropertyList p = good;
        p.erase(key);
        return p;
    };
    auto with = [&](const char* key, PropertyList value) {
        PropertyList p = good;
        p.set(key, std::move(value));
        return p;
    };
    using C = DecodingError::Case;
    // Each damaged form must fail with the listed case. The coding path names the bad key, or is
    // empty when the top level is not a dictionary.
    const std::vector<std::tuple<const char*, PropertyList, C, std::string>> cases{
        {"no position", without("iconPosition"), C::keyNotFound, "iconPosition"},
        {"no size", without("iconSize"), C::keyNotFound, "iconSize"},
        {"position 3", with("iconPosition", std::int64_t{3}), C::dataCorrupted, "iconPosition"},
        {"position as text", with("iconPosition", "2"), C::typeMismatch, "iconPosition"},
        {"name as number", with("iconName", std::int64_t{1}), C::typeMismatch, "iconName"},
        {"size as text", with("iconSize", "24"), C::typeMismatch, "iconSize"},
        {"colour as text", with("iconColor", "red"), C::typeMismatch, "iconColor"},
        {"no colour in the archive", with("iconColor", archiveOfNothing()), C::dataCorrupted, "iconColor"},
        {"not a dictionary", PropertyList(std::int64_t{1}), C::typeMismatch, ""},
    };
    for (const auto& [name, stored, expected, key] : cases) {
        const DecodingError e = decodingError([&stored = stored] { IconInfo::decode(stored); });
        EXPECT_EQ(e.case_(), expected) << name;
        EXPECT_EQ(e.codingPath(), key.empty() ? std::vector<std::string>{} : std::vector<std::string>{key}) << name;
    }
    // A well-formed archive whose root is nil is reported as dataCorrupted with this description.
    EXPECT_EQ(decodingError([&] { IconInfo::decode(with("iconColor", archiveOfNothing())); }).description(),
              "Color data is not valid NSColor");

    // Data that cannot be unarchived as a colour passes on the unarchiver's error.
    const auto font = objectstore::encodeArchivedFont({.name = "Helvetica", .size = 12}).value();
    EXPECT_THROW(IconInfo::decode(with("iconColor", font)), objectstore::ArchiveError);
    EXPECT_THROW(IconInfo::decode(with("iconColor", objectstore::Bytes{1, 2, 3})), objectstore::ArchiveError);
}

TEST(LegacyIconInfo, AColourWithoutArchivedFormFailsToWrite) {
    // A pattern colour has no archived form, so encoding throws EncodingError with the path
    // iconColor.
    const IconInfo info{.iconPosition = IconPosition::automatic, .iconColor = ArchivedColor::pattern(), .iconSize = 1};
    try {
        info.encode();
        ADD_FAILURE() << "no encoding error";
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.codingPath(), std::vector<std::string>{"iconColor"});
    }
}
