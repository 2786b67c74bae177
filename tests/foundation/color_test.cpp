/*
 * Tests ZColor, an RGBA colour stored as four doubles, covering reading from hex digits and from
 * keyword text, the writers that truncate and clamp, and the keyword table. It also covers
 * constructors and named constants, darkening and brightening, greys and mixing, luminance and
 * contrast, and use as an AttributeType named Color. The hex helper unwraps fromHexString and
 * assumes the text parses. HSVColor is checked only as a plain record with equality and a hash.
 */
#include "foundation/attribute_type.hpp"
#include "foundation/color.hpp"
#include "foundation/zerror.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>

using namespace zgraph;

namespace {
// Not-a-number and infinity are passed to the writer to show how it clamps values that are out of
// range or undefined.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// value() throws on a text that does not parse, so a bad sample fails the test loudly.
ZColor hex(std::string_view text) {
    return ZColor::fromHexString(text).value();
}
} // namespace

// Like Pair in the attribute tests, ZColor qualifies through its own members.
static_assert(AttributeType<ZColor>);

// The reader trims blanks, including tab, newline and '\r'. It then takes one optional leading '#'
// and exactly six or eight hex digits in either case. Six digits get alpha ff, and the written
// form is always '#' with eight lower-case digits.
TEST(ZColor, HexParsing) {
    struct Case {
        const char* text;
        std::optional<std::string> written; // asString of the parsed colour, absent for no colour
    } cases[] = {
        {"#FF8040", "#ff8040ff"},
        {"ff8040", "#ff8040ff"},
        {"  #ff8040\n", "#ff8040ff"},
        {"\t#ff8040\r", "#ff8040ff"},
        {"#ff804080", "#ff804080"},
        {"FfA0b1C2", "#ffa0b1c2"},
        {"#000000", "#000000ff"},
        {"##ff8040", std::nullopt},
        {"#ff804", std::nullopt},
        {"#ff80400", std::nullopt},
        {"#ff8040ff0", std::nullopt},
        {"#ff8040ff00112233", std::nullopt},
        {"#ff8040ff001122334", std::nullopt},
        {"", std::nullopt},
        {" \t\n", std::nullopt},
        {"#", std::nullopt},
        {"#ff80zz", std::nullopt},
        {"#ff 8040", std::nullopt},
        {"+ff8040", std::nullopt},
        {"#ff804\xc3\xa9", std::nullopt}, // "é" where a digit belongs
        {"ff8040#", std::nullopt},
        {"red", std::nullopt}, // keywords are not hex
    };
    for (const auto& c : cases) {
        auto color = ZColor::fromHexString(c.text);
        ASSERT_EQ(color.has_value(), c.written.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(color->asString(), *c.written) << c.text;
        }
    }
    // Each byte is divided by 255: 0x80 is 128, so the green component is 128/255.
    EXPECT_EQ(hex("#FF8040"), ZColor(1, 128 / 255.0, 64 / 255.0, 1));
    // With eight digits the last pair is the alpha.
    EXPECT_EQ(hex("#ff804080").alphaComponent(), 128 / 255.0);
}

// fromString first tries hex with trimming, then the keywords without trimming and in any letter
// case, so "abcdef01" reads as hex.
TEST(ZColor, FromStringReadsHexThenKeywords) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"Red", "#ff0000ff"},       {"RED", "#ff0000ff"},       {"red", "#ff0000ff"},
        {"grey", "#808080ff"},      {"gray", "#808080ff"},      {"DarkSlateGrey", "#2f4f4fff"},
        {"teal", "#008080ff"},      {"aliceblue", "#f0f8ffff"}, {"yellowgreen", "#9acd32ff"},
        {" #abcdef ", "#abcdefff"}, {"abcdef01", "#abcdef01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZColor::fromString(c.text).asString(), c.written) << c.text;

    // Keywords are not trimmed; the error carries the text exactly as given.
    for (const char* bad : {" red", "red ", "nocolour", "rebeccapurple", "", "#12345"}) {
        try {
            (void)ZColor::fromString(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ZError& e) {
            // A keyword miss reports the same invalidHexString case as a bad hex text.
            EXPECT_EQ(e.case_(), ZError::Case::invalidHexString) << bad;
            EXPECT_EQ(e.description(), std::string("Invalid hex string: ") + bad);
        }
    }
    // named gives an empty result, not an error, for a text that is not a keyword.
    EXPECT_FALSE(ZColor::named(" red"));
    EXPECT_EQ(ZColor::named("grey"), ZColor::named("GRAY"));
}

TEST(ZColor, KeywordTable) {
    // The table holds 147 unique names in alphabetical order, each mapped to a six-digit hex text.
    const auto& table = svgColorKeywords();
    ASSERT_EQ(table.size(), 147u);
    EXPECT_EQ(table.front().first, "aliceblue");
    EXPECT_EQ(table.back().first, "yellowgreen");
    std::unordered_set<std::string_view> names;
    for (const auto& [name, value] : table) {
        EXPECT_TRUE(names.insert(name).second) << name;
        // Six lower-case digits that read back to themselves; no keyword reads as hex.
        auto parsed = ZColor::fromHexString(value);
        ASSERT_TRUE(parsed) << name;
        // hexString() without alpha writes six digits, so this round trip shows every value is
        // stored in that lower-case form.
        EXPECT_EQ(parsed->hexString(), value) << name;
        // No name may also read as hex, or fromString would return the hex colour instead of the
        // keyword.
        EXPECT_FALSE(ZColor::fromHexString(name)) << name;
        EXPECT_EQ(ZColor::named(name), parsed) << name;
        EXPECT_EQ(ZColor::named(text::uppercased(name)), parsed) << name;
        // Both spellings of grey, and their compounds, name the same colour.
        std::string other(name);
        // Offset 2 in "gray" or "grey" is the vowel that differs, so "darkslategray" becomes
        // "darkslategrey". Names with neither spelling skip this check.
        if (auto at = other.find("gray"); at != std::string::npos)
            other[at + 2] = 'e';
        else if (auto at2 = other.find("grey"); at2 != std::string::npos)
            other[at2 + 2] = 'a';
        else
            continue;
        EXPECT_EQ(ZColor::named(other), parsed) << name;
    }
    struct Sample {
        const char* name;
        const char* value;
    } samples[] = {{"fuchsia", "#ff00ff"},
                   {"magenta", "#ff00ff"},
                   {"aqua", "#00ffff"},
                   {"lime", "#00ff00"},
                   {"green", "#008000"},
                   {"maroon", "#800000"},
                   {"navy", "#000080"},
                   {"olive", "#808000"},
                   {"purple", "#800080"},
                   {"silver", "#c0c0c0"},
                   {"orange", "#ffa500"},
                   {"cornflowerblue", "#6495ed"},
                   {"lightgoldenrodyellow", "#fafad2"}};
    // Samples fix some values, including the aliases fuchsia/magenta and aqua/cyan sharing one
    // colour.
    for (const auto& s : samples)
        EXPECT_EQ(ZColor::named(s.name)->hexString(), s.value) << s.name;
}

// Components are scaled by 255 and truncated: 0.5 gives 127.5, which writes as 7f, and 0.75 gives
// 191.25, which writes as bf.
TEST(ZColor, WriterTruncatesAndClamps) {
    struct Case {
        ZColor color;
        const char* six;
        const char* eight;
        const char* friendly;
    } cases[] = {
        {ZColor(0.5, 0.5, 0.5, 1), "#7f7f7f", "#7f7f7fff", "R:127,G:127,B:127 A:255"},
        {ZColor(0.75, 0.75, 0.75, 1), "#bfbfbf", "#bfbfbfff", "R:191,G:191,B:191 A:255"},
        {ZColor(1, 0, 0, 1), "#ff0000", "#ff0000ff", "R:255,G:0,B:0 A:255"},
        {ZColor::clear(), "#000000", "#00000000", "R:0,G:0,B:0 A:0"},
        // Outside 0 to 1 (memberwise or combine): clamped; not-a-number counts as 0.
        {ZColor(1.5, -0.2, notANumber, infinity), "#ff0000", "#ff0000ff", "R:255,G:0,B:0 A:255"},
        {ZColor(-infinity, 1e300, -0.0, notANumber), "#00ff00", "#00ff0000", "R:0,G:255,B:0 A:0"},
        {ZColor::white().combine(ZColor::white()), "#ffffff", "#ffffffff", "R:255,G:255,B:255 A:255"},
    };
    // hexString(true), hexStringWithAlpha, asString, description, id and toString all give the
    // eight-digit form, and debugDescription gives the friendly form.
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.hexString(), c.six);
        EXPECT_EQ(c.color.hexString(true), c.eight);
        EXPECT_EQ(c.color.hexStringWithAlpha(), c.eight);
        EXPECT_EQ(c.color.asString(), c.eight);
        EXPECT_EQ(c.color.description(), c.eight);
        EXPECT_EQ(c.color.id(), c.eight);
        EXPECT_EQ(ZColor::toString(c.color), c.eight);
        EXPECT_EQ(c.color.userFriendlyRGBString(), c.friendly);
        EXPECT_EQ(c.color.debugDescription(), c.friendly);
    }
    // Every byte survives a read and a write.
    for (int b = 0; b < 256; ++b) {
        static constexpr char digits[] = "0123456789abcdef";
        // The high and low four bits pick the two digits, so b = 171 gives 10 and 11, which is
        // "ab".
        const std::string two{digits[b >> 4], digits[b & 15]};
        const std::string text = "#" + two + two + two + two;
        EXPECT_EQ(hex(text).asString(), text);
        // rgb divides each integer by 255, which must write back to the same byte.
        EXPECT_EQ(rgb(b, b, b, b).asString(), text);
    }
}

TEST(ZColor, AttributeValue) {
    EXPECT_EQ(typeName<ZColor>(), "Color");
    EXPECT_EQ(zgraph::asString(hex("#ff8040")), "#ff8040ff");
    // fromString<ZColor> goes through the keyword path too, so "Teal" reads case-insensitively.
    EXPECT_EQ(zgraph::fromString<ZColor>("Teal"), hex("008080"));
    EXPECT_THROW((void)zgraph::fromString<ZColor>("nocolour"), ZError);
    // Two spellings of one colour must hash alike.
    EXPECT_EQ(std::hash<ZColor>{}(hex("#ff8040")), std::hash<ZColor>{}(ZColor::fromString("#FF8040FF")));
    EXPECT_NE(hex("#ff8040"), hex("#ff8041"));
}

TEST(ZColor, Constructors) {
    // Integer forms divide by 255 (51 gives 0.2), and rgb's alpha defaults to 255, that is 1.
    EXPECT_EQ(ZColor::withRedInt(255, 0, 51, 255), ZColor(1, 0, 0.2, 1));
    EXPECT_EQ(rgb(255, 0, 51), ZColor(1, 0, 0.2, 1));
    // withWhite sets all three colour components to the first argument and the alpha to the
    // second.
    EXPECT_EQ(ZColor::withWhite(0.25, 0.5), ZColor(0.25, 0.25, 0.25, 0.5));
    const ZColor c(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(c.components(), (std::array<double, 4>{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(c.redComponent(), 0.1);
    EXPECT_EQ(c.greenComponent(), 0.2);
    EXPECT_EQ(c.blueComponent(), 0.3);
    EXPECT_EQ(c.alphaComponent(), 0.4);
    // hexValue reads exactly one hex digit in either case and is empty for anything else,
    // including the empty text.
    EXPECT_EQ(hexValue("a"), 10);
    EXPECT_EQ(hexValue("F"), 15);
    EXPECT_EQ(hexValue("7"), 7);
    EXPECT_FALSE(hexValue("g"));
    EXPECT_FALSE(hexValue("ab"));
    EXPECT_FALSE(hexValue(""));
}

// The greys are written by truncation: lightGray 0.75 writes as bf and gray 0.5 as 7f.
TEST(ZColor, NamedConstants) {
    struct Case {
        const ZColor& color;
        const char* text;
    } cases[] = {
        {ZColor::white(), "#ffffffff"},
        {ZColor::black(), "#000000ff"},
        {ZColor::lightGray(), "#bfbfbfff"},
        {ZColor::gray(), "#7f7f7fff"},
        {ZColor::red(), "#ff0000ff"},
        {ZColor::green(), "#00ff00ff"},
        {ZColor::blue(), "#0000ffff"},
        {ZColor::yellow(), "#fee060ff"},
        {ZColor::cyan(), "#00ffffff"},
        {ZColor::clear(), "#00000000"},
        {ZColor::labelColor(), "#7f7f7fff"},
        {ZColor::clrHooverAqua(), "#8787e6ff"},
        {ZColor::clrHooverDarkAqua(), "#4c4c4cff"},
        {ZColor::clrConnectedToHooverAqua(), "#b9b9deff"},
        {ZColor::clrConnectedToHooverDarkAqua(), "#7f7f7fff"},
        {ZColor::clrSelectionAqua(), "#e19f9fff"},
        {ZColor::clrSelectionDarkAqua(), "#3232aaff"},
        {ZColor::clrNonConform(), "#ff1919ff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.color.asString(), c.text);
    // The exact equality shows this component is computed as a square root, not stored as a
    // rounded byte.
    EXPECT_EQ(ZColor::clrSelectionAqua().redComponent(), std::sqrt(200 / 255.0));
    // Each constant is one shared object, so every call returns the same address.
    EXPECT_EQ(&ZColor::white(), &ZColor::white());
}

// darken squares each colour component and caps it at 0.9, so 0.95 gives 0.9, not 0.9025. brighten
// takes the square root and raises components below 0.1 (0.09 here) to 0.1. The alpha is kept.
TEST(ZColor, DarkenAndBrighten) {
    struct Case {
        ZColor in;
        ZColor darkened;
        ZColor brightened;
    } cases[] = {
        {ZColor::white(), ZColor(0.9, 0.9, 0.9, 1), ZColor(1, 1, 1, 1)},
        {ZColor::black(), ZColor(0, 0, 0, 1), ZColor(0.1, 0.1, 0.1, 1)},
        {ZColor(0.5, 0.2, 1, 0.3), ZColor(0.25, 0.2 * 0.2, 0.9, 0.3),
         ZColor(std::sqrt(0.5), std::sqrt(0.2), 1, 0.3)},
        {ZColor(0.09, 0.25, 0.95, 1), ZColor(0.09 * 0.09, 0.0625, 0.9, 1),
         ZColor(0.1, 0.5, std::sqrt(0.95), 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.in.darken(), c.darkened) << c.in.asString();
        EXPECT_EQ(c.in.brighten(), c.brightened) << c.in.asString();
    }
}

// The target forms repeat one step while the average white is past the target and return the first
// colour at or beyond it.
TEST(ZColor, DarkenAndBrightenToATarget) {
    // Already at or below the target: unchanged.
    const ZColor mid(0.5, 0.5, 0.5, 0.7);
    // The average 0.5 already meets both targets 0.5 and 0.6, so no step is taken.
    EXPECT_EQ(mid.darken(0.5), mid);
    EXPECT_EQ(mid.darken(0.6), mid);
    EXPECT_EQ(mid.brighten(0.5), mid);
    // One step is enough, then it stops.
    EXPECT_EQ(mid.darken(0.3), mid.darken());
    EXPECT_EQ(mid.brighten(0.7), mid.brighten());
    // Down to black and up to white, keeping the alpha.
    const ZColor toBlack = ZColor::white().darken(0);
    EXPECT_EQ(toBlack, ZColor(0, 0, 0, 1));
    EXPECT_EQ(ZColor(0, 0, 0, 0.5).darken(0), ZColor(0, 0, 0, 0.5));
    // A target above 1 cannot be reached. The test only expects a return with near-white colour
    // components and the alpha kept.
    const ZColor up = ZColor(0, 0, 0, 0.25).brighten(2);
    EXPECT_EQ(up.alphaComponent(), 0.25);
    EXPECT_GT(up.avgWhite(), 0.999);
    // Stops at the first colour at or below the target.
    // (averages 1, 0.9, 0.81, 0.6561, 0.43...)
    EXPECT_EQ(ZColor::white().darken(0.5), ZColor::white().darken().darken().darken().darken());
    EXPECT_EQ(ZColor::white().darken(0.7), ZColor::white().darken().darken().darken());
    // Not-a-number stops at once.
    const ZColor broken(notANumber, notANumber, notANumber, 1);
    // Not-a-number never equals itself, so the test compares written texts, where such components
    // write as 0.
    EXPECT_EQ(broken.darken(0).asString(), broken.asString());
    EXPECT_EQ(broken.brighten(1).asString(), broken.asString());
}

TEST(ZColor, MixingAndGreys) {
    const ZColor c(0.2, 0.4, 0.6, 0.5);
    // grayScale weights red, green and blue by 0.299, 0.587 and 0.114.
    EXPECT_DOUBLE_EQ(c.grayScale(), 0.299 * 0.2 + 0.587 * 0.4 + 0.114 * 0.6);
    // The grey copy sets alpha to 1, not the source's 0.5.
    EXPECT_EQ(c.grayScaled(), ZColor(c.grayScale(), c.grayScale(), c.grayScale(), 1));
    // avgWhite is the plain mean of the three colour components: (0.2 + 0.4 + 0.6) / 3 = 0.4.
    EXPECT_DOUBLE_EQ(c.avgWhite(), 0.4);
    EXPECT_EQ(c.setAlpha(0.9).alphaComponent(), 0.9);
    // setAlpha clamps to between 0 and 1, and not-a-number becomes 0.
    EXPECT_EQ(c.setAlpha(7), ZColor(0.2, 0.4, 0.6, 1));
    EXPECT_EQ(c.setAlpha(-1), ZColor(0.2, 0.4, 0.6, 0));
    EXPECT_EQ(c.setAlpha(notANumber), ZColor(0.2, 0.4, 0.6, 0));

    // combine leaves components above 1, alpha included. The writer later clamps them to ff.
    const ZColor twice = ZColor::white().combine(ZColor::white());
    for (double component : twice.components())
        EXPECT_NEAR(component, 1.68179, 1e-5);

    struct Case {
        double percentage;
        ZColor expected;
    } cases[] = {
        {0.25, ZColor(0.75, 0.75, 0.75, 1)},
        {1, ZColor::black()},
        {7, ZColor::black()},
        {0, ZColor::white()},
        {-1, ZColor::white()},
    };
    // toColor moves each component, alpha included, linearly toward the target. The fraction is
    // clamped to between 0 and 1, so 0.25 from white to black gives 0.75.
    for (const auto& t : cases)
        EXPECT_EQ(ZColor::white().toColor(ZColor::black(), t.percentage), t.expected) << t.percentage;
    // Clear has alpha 0, so halfway from white the alpha also halves.
    EXPECT_EQ(ZColor::white().toColor(ZColor::clear(), 0.5), ZColor(0.5, 0.5, 0.5, 0.5));

    // Each component may differ by the tolerance. The 1e-12 covers 0.25 - 0.2 not being exactly
    // 0.05 in doubles.
    EXPECT_TRUE(c.isSimilar(ZColor(0.25, 0.35, 0.6, 0.45), 0.05 + 1e-12));
    // A difference exactly equal to the tolerance still counts as similar.
    EXPECT_TRUE(ZColor(0.5, 0.5, 0.5, 0.5).isSimilar(ZColor(0.75, 0.25, 0.5, 0.5), 0.25));
    // Alpha counts: a 0.26 difference exceeds 0.25.
    EXPECT_FALSE(ZColor(0.5, 0.5, 0.5, 0.5).isSimilar(ZColor(0.5, 0.5, 0.5, 0.76), 0.25));
}

TEST(ZColor, LuminanceAndContrast) {
    EXPECT_DOUBLE_EQ(ZColor::white().luminance(), 1.0);
    EXPECT_EQ(ZColor::black().luminance(), 0.0);
    // The contrast ratio is (lighter + 0.05) / (darker + 0.05), so white and black give 1.05 /
    // 0.05 = 21, in either argument order.
    EXPECT_DOUBLE_EQ(ZColor::black().contrastRatio(ZColor::white()), 21.0);
    EXPECT_DOUBLE_EQ(ZColor::contrastRatio(ZColor::white(), ZColor::black()), 21.0);
    EXPECT_DOUBLE_EQ(hex("#777777").contrastRatio(hex("#777777")), 1.0);
    EXPECT_NEAR(ZColor::white().contrastRatio(hex("#777777")), 4.48, 0.005);
    EXPECT_NEAR(ZColor::white().contrastRatio(hex("#767676")), 4.54, 0.005);
    // The threshold lies between the ratios 4.48 and 4.54 shown here.
    EXPECT_FALSE(ZColor::haveEnoughContrast(ZColor::white(), hex("#777777")));
    EXPECT_TRUE(ZColor::haveEnoughContrast(ZColor::white(), hex("#767676")));
    EXPECT_TRUE(hex("#767676").hasEnoughContrastTo(ZColor::white()));
    // Linear segment below 0.04045.
    EXPECT_DOUBLE_EQ(ZColor(0.04, 0, 0, 1).luminance(), 0.2126 * 0.04 / 12.92);

    // A dark colour gets white, and a mid grey already counts as light and gets black.
    EXPECT_EQ(hex("#202020").bwContrastColor(), ZColor::white());
    EXPECT_EQ(hex("#808080").bwContrastColor(), ZColor::black());
}

TEST(ZColor, ProvideContrastColorKeepsAColourThatAlreadyContrasts) {
    struct Case {
        const char* self;
        const char* other;
        const char* expected;
    } cases[] = {
        {"#ffffff", "#000000", "#000000ff"}, // ratio 21: black is kept
        {"#ffffff", "#767676", "#767676ff"}, // ratio 4.54: kept
        {"#ffffff", "#777777", "#000000ff"}, // ratio 4.48: white's contrast colour
        {"#808080", "#888888", "#000000ff"}, // ratio 1.11: #808080 is light, so black
        {"#202020", "#303030", "#ffffffff"}, // dark on dark: white
    };
    // The other colour is kept when its contrast with self is enough. Otherwise the result is
    // self's black-or-white contrast colour.
    for (const auto& c : cases)
        EXPECT_EQ(hex(c.self).provideContrastColor(hex(c.other)).asString(), c.expected)
            << c.self << " with " << c.other;
}

TEST(HSVColor, PlainRecord) {
    // Designated initializers fill h, s, v and alpha in order, and equality and the hash take all
    // four.
    const HSVColor a{.h = 120, .s = 0.5, .v = 0.25, .alpha = 1};
    EXPECT_EQ(a, (HSVColor{120, 0.5, 0.25, 1}));
    EXPECT_NE(a, (HSVColor{120, 0.5, 0.25, 0.5}));
    EXPECT_EQ(std::hash<HSVColor>{}(a), std::hash<HSVColor>{}(HSVColor{120, 0.5, 0.25, 1}));
}
