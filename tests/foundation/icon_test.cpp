/*
 * Exercises the icon layer: IconPosition's raw numbers, IconInfo's bar-separated text of position,
 * name, colour and size, IconArtwork's checked and unchecked construction, and IconRegistry's
 * line-based text, lookup and non-mutating adding. The final tests cross-check the built-in and
 * maker tables: their names, that every entry passes the same checks as user artwork, and that all
 * of them survive a round trip through registry text. The helpers thrownBy and art keep the cases
 * short by capturing a ZError and by building a 24 by 24 artwork.
 */
#include "foundation/attribute_type.hpp"
#include "foundation/icon.hpp"
#include "foundation/zerror.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace zgraph;

// Compile-time checks that icon settings and a whole registry can serve as attribute values.
static_assert(AttributeType<IconInfo>);
static_assert(AttributeType<IconRegistry>);

namespace {

// The error a call throws; fails the test when it throws none.
template <typename F> ZError thrownBy(F&& call) {
    // Only ZError is caught; any other exception propagates out of the test body.
    try {
        call();
    } catch (const ZError& error) {
        return error;
    }
    // Reached only when the call returns normally; the placeholder error lets the caller's checks
    // run and fail visibly.
    ADD_FAILURE() << "no ZError thrown";
    return ZError::other("none");
}

IconArtwork art(std::string path = "M2 2h4v4z") {
    // The viewBox is fixed at 0 0 24 24 and only the path varies, so tests can compare artworks
    // that differ in a single field.
    return IconArtwork(0, 0, 24, 24, std::move(path));
}

} // namespace

// --- IconPosition and IconInfo ---

TEST(IconPosition, RawValuesAndNames) {
    // Per these tests the raw values run from 0 to 3, with none at 0, left at 1, center at 2 and
    // top at 3; anything else, including negatives, maps to nothing.
    EXPECT_EQ(iconPositionFromRawValue(0), IconPosition::none);
    EXPECT_EQ(iconPositionFromRawValue(3), IconPosition::top);
    EXPECT_EQ(iconPositionFromRawValue(4), std::nullopt);
    EXPECT_EQ(iconPositionFromRawValue(-1), std::nullopt);
    EXPECT_EQ(rawValue(IconPosition::center), 2);
    EXPECT_EQ(caseName(IconPosition::left), "left");
}

TEST(IconInfo, TextFormAndDescription) {
    EXPECT_EQ(typeName<IconInfo>(), "IconInfo");
    // The text is the position number, the name, the colour as #rrggbbaa and the size with at
    // least one decimal, joined by '|'.
    EXPECT_EQ(IconInfo::completeTask().asString(), "0|checkmark|#00ff00ff|24.0");
    EXPECT_EQ(IconInfo::incompleteTask().asString(), "0|untickedCheckmark|#ff0000ff|24.0");
    IconInfo info{IconPosition::top, "lightBulb", ZColor(0, 0, 1, 0.5), 18.25};
    // Alpha 0.5 is written as 7f.
    EXPECT_EQ(info.asString(), "3|lightBulb|#0000ff7f|18.25");
    EXPECT_EQ(info.description(),
              "IconInfo(iconPosition: top, iconName: lightBulb, iconColor: #0000ff7f, iconSize: 18.25)");
    for (const IconInfo& value : {IconInfo::completeTask(), IconInfo::incompleteTask()})
        EXPECT_EQ(IconInfo::fromString(value.asString()), value);
}

TEST(IconInfo, EmptyNameReadsBack) {
    // The "no icon" setting, the default of a node's icon attribute.
    IconInfo none;
    // A default IconInfo writes position 0, an empty name, opaque black and size 0.0, and that
    // exact text reads back.
    EXPECT_EQ(none.asString(), "0||#000000ff|0.0");
    EXPECT_EQ(IconInfo::fromString("0||#000000ff|0.0"), none);
    IconInfo empty{IconPosition::left, "", ZColor(1, 0, 0, 1), 12};
    // An empty name together with non-default fields round-trips as well.
    EXPECT_EQ(fromString<IconInfo>(asString(empty)), empty);
    // Only the name may be the empty part.
    for (const char* text : {"0||#000000ff|", "||#000000ff|0.0", "0||#000000ff||", "0|||0.0"})
        EXPECT_TRUE(thrownBy([&] { (void)IconInfo::fromString(text); }).is(ZError::Case::conversionError)) << text;
}

TEST(IconInfo, Reading) {
    // Reading is more lenient than writing: a signed position, uppercase or six-digit hex, colour
    // names and empty pieces between bars are all accepted.
    struct Case {
        const char* text;
        IconInfo expected;
    } cases[] = {
        {"+2|a|red|1", {IconPosition::center, "a", ZColor(1, 0, 0, 1), 1}},
        {"-0|a|#00FF00|1.5", {IconPosition::none, "a", ZColor(0, 1, 0, 1), 1.5}},
        {"|1||a|||#0000ff80|2", {IconPosition::left, "a", ZColor(0, 0, 1, 128 / 255.0), 2}},
        {"3|a b|teal|-0", {IconPosition::top, "a b", *ZColor::named("teal"), -0.0}},
        {"0|a|red|1e3", {IconPosition::none, "a", ZColor(1, 0, 0, 1), 1000}},
        {"||3|a|red|1", {IconPosition::top, "a", ZColor(1, 0, 0, 1), 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconInfo::fromString(c.text), c.expected) << c.text;
}

TEST(IconInfo, ReadingFailures) {
    struct Case {
        const char* text;
        ZError::Case failure;
        std::string carried; // the first field of the error
    } cases[] = {
        {"", ZError::Case::conversionError, ""},
        {"0|a|red", ZError::Case::conversionError, "0|a|red"},
        {"3|a|teal|", ZError::Case::conversionError, "3|a|teal|"}, // the empty size part is dropped
        {"4|a|red|1", ZError::Case::conversionError, "4|a|red|1"},
        {"-1|a|red|1", ZError::Case::conversionError, "-1|a|red|1"},
        {"x|a|red|1", ZError::Case::conversionError, "x|a|red|1"},
        {" 1|a|red|1", ZError::Case::conversionError, " 1|a|red|1"},
        {"0|a|red|-", ZError::Case::conversionError, "0|a|red|-"},
        {"0|a|red|1e400", ZError::Case::conversionError, "0|a|red|1e400"},
        {"0|a|red|1|2", ZError::Case::conversionError, "0|a|red|1|2"}, // the size part is "1|2"
        {"1|a|red|2|", ZError::Case::conversionError, "1|a|red|2|"},   // and here "2|"
        {"0|a|#zzz|1", ZError::Case::invalidHexString, "#zzz"},
        {"x|a|#zzz|1", ZError::Case::conversionError, "x|a|#zzz|1"}, // the position is checked first
        {"0|a|#zzz|x", ZError::Case::invalidHexString, "#zzz"},      // then the colour
    };
    // Each failure is checked by case and by payload: conversion errors carry the whole text and
    // the target name IconInfo, while a bad colour reports only the colour piece as its subject.
    for (const auto& c : cases) {
        ZError error = thrownBy([&] { (void)IconInfo::fromString(c.text); });
        EXPECT_EQ(error.case_(), c.failure) << c.text;
        if (c.failure == ZError::Case::conversionError) {
            // Asserted so that a wrong payload type stops before a null pointer is dereferenced.
            ASSERT_NE(error.payload<ZError::Conversion>(), nullptr);
            EXPECT_EQ(error.payload<ZError::Conversion>()->from, c.carried) << c.text;
            EXPECT_EQ(error.payload<ZError::Conversion>()->to, "IconInfo");
        } else {
            ASSERT_NE(error.payload<ZError::Subject>(), nullptr);
            EXPECT_EQ(error.payload<ZError::Subject>()->text, c.carried) << c.text;
        }
    }
}

TEST(IconInfo, SizesOfEveryMagnitudeReadBack) {
    // Very small and very large sizes are written in exponent form ("1e-05", "1e+20").
    for (double size : {1e-5, 1e20, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()}) {
        const IconInfo info{IconPosition::left, "a", ZColor(0, 0, 0, 1), size};
        EXPECT_EQ(IconInfo::fromString(info.asString()), info) << info.asString();
    }
}

TEST(IconInfo, NameWithBarReadsBackInTheWritersForm) {
    // Names containing bars, including one that mimics a colour and size, or a lone bar, must all
    // read back to the same info.
    for (const char* name : {"a|b", "x|#00ff00ff|1.0", "|", ""}) {
        IconInfo info{IconPosition::left, name, ZColor(0, 0, 0, 1), 1};
        EXPECT_EQ(IconInfo::fromString(info.asString()), info) << info.asString();
    }
    // The writer does not escape the bar, so the reader must cope with extra pieces inside the
    // name.
    EXPECT_EQ((IconInfo{IconPosition::left, "a|b", ZColor(0, 0, 0, 1), 1}.asString()), "1|a|b|#000000ff|1.0");
    // A text that is in neither form still fails with the first reading's error.
    EXPECT_TRUE(thrownBy([] { (void)IconInfo::fromString("1|a|b|nocolour|1.0"); }).is(ZError::Case::invalidHexString));
}

TEST(IconInfo, EqualityAndHash) {
    // The two names are different byte sequences, yet they compare equal and hash alike; changing
    // only the colour still breaks equality.
    IconInfo composed{IconPosition::left, "caf\xc3\xa9", ZColor(0, 0, 0, 1), 1};
    IconInfo decomposed{IconPosition::left, "cafe\xcc\x81", ZColor(0, 0, 0, 1), 1};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<IconInfo>{}(composed), std::hash<IconInfo>{}(decomposed));
    IconInfo other = composed;
    other.iconColor = ZColor(0, 0, 0, 0.5);
    EXPECT_NE(other, composed);
}

// --- IconArtwork ---

TEST(IconArtwork, MakeChecksViewBoxAndPath) {
    // A path of exactly maxPathLength characters is the longest one accepted.
    const std::string longest(IconArtwork::maxPathLength, '1');
    // viewBox parts may be separated by spaces, tabs, newlines or commas, in any mix and with
    // trailing separators, but there must be exactly four numbers with positive width and height,
    // and a '+' sign or an out-of-range number is refused. Paths are trimmed, must not be empty
    // and must hold only path-data characters, so a bar or the escaped bytes in one case fail.
    struct Case {
        std::string viewBox;
        std::string path;
        bool accepted;
    } cases[] = {
        {"0,0,24,24", "M1 1z", true},
        {"  0 0\t24\n24 , ", "M1 1z", true},
        {"0, -1.44, 25.45, 25.44", "M1 1z", true},
        {"0 0 24", "M1 1z", false},
        {"0 0 24 24 1", "M1 1z", false},
        {"0 0 0 24", "M1 1z", false},
        {"0 0 24 -1", "M1 1z", false},
        {"0 0 24 +1", "M1 1z", false},
        {"0 0 24 1e3", "M1 1z", true},
        {"0\r0 24 24", "M1 1z", false},                      // a carriage return separates nothing
        {"0 0 24 " + std::string(400, '9'), "M1 1z", false}, // beyond the double range
        {"0 0 24 " + std::string(46, '1'), "M1 1z", true},   // written "1.1111111111111111e+45"
        {"0.00001 0 24 24", "M1 1z", true},                  // written "1e-05"
        {"0.0001 -9007199254740992 24 24", "M1 1z", true},
        {"0 0 24 24", " \t ", false},
        {"0 0 24 24", "", false},
        {"0 0 24 24", "M1 1X", false},
        {"0 0 24 24", "B", false},
        {"0 0 24 24", "M1 1|z", false},
        {"0 0 24 24", "M1 1z\r\n", false},
        {"0 0 24 24", "M1\r\n1z", false},
        {"0 0 24 24", "M1 1\xc3\xa9", false},
        {"0 0 24 24", "M1e-2,+3.5E1 2zm0 0", true},
        {"0 0 24 24", longest, true},
        {"0 0 24 24", longest + "1", false},
        {"0 0 24 24", " " + longest + "\n", true}, // the length counts after trimming
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconArtwork::make(c.viewBox, c.path).has_value(), c.accepted)
            << c.viewBox << " / " << c.path;

    // make trims the path and keeps the viewBox numbers as given, including a negative minY.
    auto made = IconArtwork::make("0 -1.44 25.45 25.44", "\t M1 1z\n");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->path(), "M1 1z");
    EXPECT_EQ(made->minY(), -1.44);
    EXPECT_EQ(made->width(), 25.45);
    EXPECT_TRUE(made->isValid());
}

TEST(IconArtwork, ViewBoxText) {
    // Whole numbers are written without a decimal, and -0.0 is written as 0.
    EXPECT_EQ(IconArtwork(0, -1.44, 25.45, 25.44, "M0 0").viewBox(), "0 -1.44 25.45 25.44");
    EXPECT_EQ(IconArtwork(-0.0, -3, 24, 20.2832, "M0 0").viewBox(), "0 -3 24 20.2832");
    // At 1e15 the written form gains .0, while 999999999999999 stays bare.
    EXPECT_EQ(IconArtwork(-0.04, 96, 1e15, 999999999999999, "M0 0").viewBox(),
              "-0.04 96 1000000000000000.0 999999999999999");
    // missing() is a 24 by 24 box at the origin.
    EXPECT_EQ(IconArtwork::missing().viewBox(), "0 0 24 24");
}

TEST(IconArtwork, ValidityOfUncheckedArtwork) {
    // The constructor does not check its input; isValid judges the stored fields, so a path with a
    // leading space, a character that is not path data, or a zero width fails.
    EXPECT_TRUE(IconArtwork::missing().isValid());
    EXPECT_TRUE(art().isValid());
    EXPECT_FALSE(art(" M2 2z").isValid()); // make would trim it
    EXPECT_FALSE(art("X").isValid());
    EXPECT_FALSE(IconArtwork(0, 0, 0, 24, "M2 2z").isValid());
}

TEST(IconArtwork, EqualityAndHash) {
    // Equality covers both the path and the viewBox numbers, and equal artworks hash alike.
    EXPECT_EQ(art(), art());
    EXPECT_NE(art(), art("M2 2h4z"));
    EXPECT_NE(art(), IconArtwork(0, 0, 24, 23, "M2 2h4v4z"));
    EXPECT_EQ(std::hash<IconArtwork>{}(art()), std::hash<IconArtwork>{}(art()));
}

// --- IconRegistry ---

TEST(IconRegistry, TextFormAndRoundTrip) {
    EXPECT_EQ(typeName<IconRegistry>(), "IconRegistry");
    // An empty registry and empty text map to each other in both directions.
    EXPECT_EQ(IconRegistry().asString(), "");
    EXPECT_EQ(IconRegistry::fromString(""), IconRegistry());

    // adding returns a new registry, so calls chain; entries are written sorted by name with the
    // empty name first, each as the name, four viewBox numbers with .0 and the path, one per line
    // with no final newline.
    IconRegistry registry = IconRegistry()
                                .adding("b", art("M1 1z"))
                                .adding("a", IconArtwork(0, -1.5, 25.25, 0.5, "M2 2h4v4z"))
                                .adding("", art("M3 3z"));
    const std::string text = "|0.0|0.0|24.0|24.0|M3 3z\n"
                             "a|0.0|-1.5|25.25|0.5|M2 2h4v4z\n"
                             "b|0.0|0.0|24.0|24.0|M1 1z";
    EXPECT_EQ(registry.asString(), text);
    EXPECT_EQ(IconRegistry::fromString(text), registry);
    EXPECT_EQ(fromString<IconRegistry>(text).asString(), text);
}

TEST(IconRegistry, Reading) {
    // Empty lines are dropped, a later line replaces an earlier one, paths are checked and trimmed.
    IconRegistry read =
        IconRegistry::fromString("\n\na|0|0|24|24|M1 1z\n\nb|1|2|3|4| M2 2z\t\na|0|0|1|1|M9 9z\n");
    // Reading drops blank lines, trims paths and keeps the last line for a repeated name, so 'a'
    // ends with the 1 by 1 box and path M9 9z.
    EXPECT_EQ(read, IconRegistry()
                        .adding("a", IconArtwork(0, 0, 1, 1, "M9 9z"))
                        .adding("b", IconArtwork(1, 2, 3, 4, "M2 2z")));
}

TEST(IconRegistry, ReadingRefusesBadLinesAndArtwork) {
    const std::string good = "a|0|0|24|24|M1 1z\n";
    // Each bad line follows a good one, so a single bad line fails the whole text, and the error
    // carries the entire text rather than just that line.
    for (const std::string& bad : std::vector<std::string>{
             "a|0|0|24",                                     // four parts
             "a|0|0|24|x|M1 1z",                             // a number that is none
             "a|0|0|24|24|",                                 // no path
             "a|0|0|0|24|M1 1z",                             // width 0
             "a|0|0|24|24|M1 1X",                            // not path data
             "a|0|0|24|24|M1|1z",                            // a "|" is not path data either
             "a|0|0|24|24|M1 1z\r\nb|0|0|24|24|M2 2z",       // one line: its path runs into the next
             "a|0|0|24|" + std::string(400, '9') + "|M1 1z", // infinite height
         }) {
        std::string text = good + bad;
        ZError error = thrownBy([&] { (void)IconRegistry::fromString(text); });
        EXPECT_TRUE(error.is(ZError::Case::conversionError)) << bad;
        ASSERT_NE(error.payload<ZError::Conversion>(), nullptr);
        EXPECT_EQ(error.payload<ZError::Conversion>()->from, text) << bad;
        EXPECT_EQ(error.payload<ZError::Conversion>()->to, "IconRegistry");
    }
}

TEST(IconRegistry, LookupAndAdding) {
    const IconRegistry base = IconRegistry().adding("caf\xc3\xa9", art());
    EXPECT_EQ(base["cafe\xcc\x81"], art()); // canonically equivalent names are one
    EXPECT_EQ(base["cafe"], std::nullopt);

    // Adding under an equivalent name replaces the entry rather than creating a second one.
    IconRegistry changed = base.adding("cafe\xcc\x81", art("M5 5z"));
    EXPECT_EQ(base["caf\xc3\xa9"], art()); // the original is untouched
    EXPECT_EQ(changed.entries().size(), 1u);
    EXPECT_EQ(changed["caf\xc3\xa9"], art("M5 5z"));
    EXPECT_NE(changed, base);
    // Registries built from either byte form compare equal and hash alike.
    EXPECT_EQ(IconRegistry().adding("cafe\xcc\x81", art()), base);
    EXPECT_EQ(std::hash<IconRegistry>{}(IconRegistry().adding("cafe\xcc\x81", art())),
              std::hash<IconRegistry>{}(base));
}

// --- the built-in and maker tables ---

namespace {

// The 18 names expected at the front of BuiltinIcons::names(), compared as a set because their
// order there is not pinned.
const std::vector<std::string> builtinNames = {
    "arrow.up.circle.fill",
    "questionmark.circle.fill",
    "lightbulb.fill",
    "plus.circle.fill",
    "minus.circle.fill",
    "flag.pattern.checkered",
    "person.circle.fill",
    "bolt.circle.fill",
    "shippingbox.fill",
    "tray.full.fill",
    "hand.thumbsup.circle.fill",
    "hand.thumbsdown.circle.fill",
    "and",
    "or",
    "conflict",
    "arrow.triangle.branch",
    "checkmark.circle.fill",
    "exclamationmark.triangle",
};

// The 82 maker names, in the exact order that names() lists them after the first 18.
const std::vector<std::string> makerNames = {
    "addCluster",
    "addSelection",
    "analysis",
    "box",
    "brighter",
    "checkmark",
    "copy",
    "darker",
    "decision",
    "delete",
    "details",
    "down",
    "dragLine",
    "dragLineEnd",
    "edgeToSelf",
    "edit",
    "email",
    "exchange",
    "export",
    "eye",
    "fileImage",
    "flash",
    "focus2",
    "fold",
    "font",
    "forbidden",
    "goIncoming",
    "goOutgoing",
    "group",
    "heart",
    "importer",
    "info",
    "intoNode",
    "key",
    "layeredView",
    "leaf",
    "left",
    "lightBulb",
    "magnifier",
    "medicin",
    "menu",
    "minusSign",
    "new",
    "next",
    "nextSibling",
    "outOfNode",
    "play",
    "plusSign",
    "powerOnOff",
    "previousSibling",
    "print",
    "purchase",
    "questionMark",
    "questionMark2",
    "quickEntry",
    "reload",
    "return",
    "right",
    "speech",
    "split",
    "star",
    "starView",
    "table",
    "template",
    "text",
    "thumbsDown",
    "thumbsUp",
    "toggle",
    "untickedCheckmark",
    "up",
    "update",
    "upsideDown",
    "usecase",
    "user",
    "warning",
    "warning2",
    "wrench",
    "zembrel",
    "zoomIn",
    "zoomOut",
    "zoomTo100",
    "zoomToFit",
};

} // namespace

TEST(IconTables, NamesOfBothTables) {
    std::vector<std::string> names = BuiltinIcons::names();
    // 18 built-in names plus 82 maker names make 100.
    ASSERT_EQ(names.size(), 100u);
    std::vector<std::string> builtinPart(names.begin(), names.begin() + 18);
    std::vector<std::string> makerPart(names.begin() + 18, names.end());
    EXPECT_EQ(std::set<std::string>(builtinPart.begin(), builtinPart.end()),
              std::set<std::string>(builtinNames.begin(), builtinNames.end()));
    EXPECT_EQ(makerPart, makerNames); // the maker's names are in text order already

    // The maker table holds exactly those 82 entries and none of the built-in names, so no name
    // appears in both tables.
    ASSERT_EQ(ZembrelIcons::table().size(), 82u);
    for (const auto& name : builtinNames)
        EXPECT_FALSE(ZembrelIcons::table().contains(name)) << name;
}

TEST(IconTables, EveryEntryIsValidArtwork) {
    IconRegistry all;
    for (const std::string& name : BuiltinIcons::names()) {
        // Every listed name must resolve, pass isValid and survive make when rebuilt from its own
        // viewBox and path text, so the tables obey the same limits as user artwork.
        auto artwork = BuiltinIcons::artwork(name);
        ASSERT_TRUE(artwork) << name;
        EXPECT_TRUE(artwork->isValid()) << name;
        EXPECT_TRUE(IconArtwork::make(artwork->viewBox(), artwork->path())) << name;
        // The registry is rebuilt one entry at a time, with all replaced by each result.
        all = std::move(all).adding(name, *artwork);
    }
    // Declared in a document, every table icon reads back from the registry text.
    IconRegistry back = IconRegistry::fromString(all.asString());
    // All 100 entries come back, so no two names collide and no path breaks the line format.
    ASSERT_EQ(back.entries().size(), 100u);
    for (const auto& [name, artwork] : all.entries())
        EXPECT_EQ(back[name]->path(), artwork.path()) << name;
}

TEST(IconTables, ViewBoxes) {
    // Spot checks of viewBox text across both tables, including negative and non-zero origins and
    // boxes that are not square.
    struct Case {
        const char* name;
        const char* viewBox;
    } cases[] = {
        {"arrow.up.circle.fill", "0 0 20.2832 19.9316"},
        {"lightbulb.fill", "0 0 13.4277 23.3301"},
        {"tray.full.fill", "0 0 23.9648 24.7363"},
        {"and", "0 0 24 24"},
        {"exclamationmark.triangle", "0 0 20.8301 18.6621"},
        {"analysis", "-0.04 0 22.04 24.03"},
        {"goIncoming", "4 0 16 24"},
        {"heart", "0 0.04 1 1.01"},
        {"magnifier", "0 -1.44 25.45 25.44"},
        {"return", "0 0 24.04 24"},
        {"update", "0 96 24 24"},
        {"user", "0 0 1 1"},
        {"zoomToFit", "0 0 24 24"},
    };
    for (const auto& c : cases) {
        auto artwork = BuiltinIcons::artwork(c.name);
        ASSERT_TRUE(artwork) << c.name;
        EXPECT_EQ(artwork->viewBox(), c.viewBox) << c.name;
    }
}

TEST(IconTables, Lookup) {
    // artwork also resolves maker icons, returning the same entry as the maker table.
    EXPECT_EQ(BuiltinIcons::artwork("checkmark"), ZembrelIcons::table().at("checkmark"));
    auto builtin = BuiltinIcons::artwork("checkmark.circle.fill");
    ASSERT_TRUE(builtin);
    // The built-in checkmark.circle.fill box is 20.2832 wide.
    EXPECT_EQ(builtin->width(), 20.2832);
    // Unknown names and an empty name give nothing rather than an error.
    EXPECT_EQ(BuiltinIcons::artwork("checkmark.circle"), std::nullopt);
    EXPECT_EQ(BuiltinIcons::artwork(""), std::nullopt);
    EXPECT_EQ(BuiltinIcons::artwork("Checkmark"), std::nullopt); // names are case-sensitive
}
