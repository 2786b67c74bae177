/*
 * Tests ColorMath's conversions between RGB and HSL and its derivation of a dark-mode colour. It
 * also tests SemanticColor, which pairs an id with a light hex text and a dark hex text. Named
 * tokens carry fixed dark texts. Colours built from a light text alone, or read by fromString,
 * derive their dark text through ColorMath::darkHex, and text that does not read as a colour is
 * passed through unchanged. Further tests cover the text form and its errors, darken,
 * bwContrastColor, resolve by mode, equality and hashing.
 */
#include "foundation/semantic_color.hpp"
#include "foundation/zerror.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace zgraph;

namespace {
// Unwraps the result of fromHexString, so every literal given to this helper must parse.
ZColor hex(std::string_view text) {
    return ZColor::fromHexString(text).value();
}
} // namespace

// rgbToHSL takes components in 0..1 and gives the hue in degrees and the saturation and lightness
// in percent. For #b0a898, max = 176/255 and min = 152/255, so l = 328/510 = 64.3137%. The
// difference d is 24/255, so s = d / (1 - |2l - 1|) = 13.1868%. Red is the maximum, so h = 60 ×
// (168 - 152) / 24 = 40.
TEST(ColorMath, HslConversions) {
    struct Case {
        const char* color;
        double h, s, l;
    } cases[] = {
        {"#ff0000", 0, 100, 50},        {"#00ff00", 120, 100, 50}, {"#0000ff", 240, 100, 50},
        {"#ff00ff", 300, 100, 50}, // red and blue tie: red wins, the hue wraps by 6
        {"#ffffff", 0, 0, 100},         {"#000000", 0, 0, 0},      {"#b0a898", 40, 13.1868, 64.3137},
        {"#008080", 180, 100, 25.0980},
    };
    for (const auto& c : cases) {
        const ZColor color = hex(c.color);
        // Converting back must reproduce each component to 1e-12, so hslToRGB inverts rgbToHSL.
        const auto hsl =
            ColorMath::rgbToHSL(color.redComponent(), color.greenComponent(), color.blueComponent());
        EXPECT_NEAR(hsl.h, c.h, 1e-3) << c.color;
        EXPECT_NEAR(hsl.s, c.s, 1e-3) << c.color;
        EXPECT_NEAR(hsl.l, c.l, 1e-3) << c.color;
        const auto rgb = ColorMath::hslToRGB(hsl.h, hsl.s, hsl.l);
        EXPECT_NEAR(rgb.r, color.redComponent(), 1e-12) << c.color;
        EXPECT_NEAR(rgb.g, color.greenComponent(), 1e-12) << c.color;
        EXPECT_NEAR(rgb.b, color.blueComponent(), 1e-12) << c.color;
    }
    // Each of the six hue sectors.
    for (double h : {30.0, 90.0, 150.0, 210.0, 270.0, 330.0}) {
        // Each hue lies at the middle of its sector, so every branch of both conversions is
        // exercised.
        const auto rgb = ColorMath::hslToRGB(h, 80, 40);
        EXPECT_NEAR(ColorMath::rgbToHSL(rgb.r, rgb.g, rgb.b).h, h, 1e-9);
    }
}

// The output always has eight digits, carrying over the input's alpha, or ff when the input has
// none.
TEST(ColorMath, DarkOf) {
    struct Case {
        const char* in;
        const char* out; // eight digits: the alpha is kept
    } cases[] = {
        {"#ffffff", "#000000ff"}, // grey: lightness mirrored
        {"#000000", "#ffffffff"},   {"#ffffff80", "#00000080"},
        {"#b0a898", "#b7aa90ff"},   // mid tone: lightness kept, saturation + 8
        {"#ff000080", "#e9525280"}, // mid tone: saturation capped at 78, lightness lifted to 62
        {"#fefce8", "#2b2916ff"},   // light: lightness 13
        {"#4a3c08", "#f0e7c5ff"},   // dark: lightness 86
        {"#008080", "#c5f0f0ff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorMath::darkOf(hex(c.in)).asString(), c.out) << c.in;

    // Greys keep hue and saturation 0 and get the lightness 100 - l.
    for (int b : {0, 17, 64, 128, 200, 255}) {
        // For b = 64, the expected component is 1 - 64/255 ≈ 0.749, the same in all three
        // channels.
        const ZColor dark = ColorMath::darkOf(rgb(b, b, b));
        EXPECT_NEAR(dark.redComponent(), 1 - b / 255.0, 1e-12);
        EXPECT_EQ(dark.redComponent(), dark.greenComponent());
        EXPECT_EQ(dark.redComponent(), dark.blueComponent());
    }

    // darkHex trims surrounding blanks, ignores case and accepts an alpha byte, and it writes six
    // lowercase digits. Text it cannot read, such as a keyword, a short string or the empty
    // string, comes back unchanged.
    EXPECT_EQ(ColorMath::darkHex("#fefce8"), "#2b2916");
    EXPECT_EQ(ColorMath::darkHex(" FEFCE8ff\n"), "#2b2916");
    EXPECT_EQ(ColorMath::darkHex("teal"), "teal"); // keywords are not read here
    EXPECT_EQ(ColorMath::darkHex("#12"), "#12");
    EXPECT_EQ(ColorMath::darkHex(""), "");
}

TEST(SemanticColor, Tokens) {
    struct Case {
        const SemanticColor& token;
        const char* id;
        const char* light;
        const char* dark;
    } cases[] = {
        {SemanticColor::edge(), "edge", "#b0a898", "#6e6a60"},
        {SemanticColor::edgeBold(), "edge.bold", "#5a564e", "#b0aca4"},
        {SemanticColor::edgeEndFill(), "edge.end.fill", "#ffffff", "#1e1e1e"},
        {SemanticColor::ink(), "ink", "#1a1816", "#ecebe5"},
        {SemanticColor::ink2(), "ink.2", "#5a564e", "#a8a49a"},
        {SemanticColor::ink3(), "ink.3", "#9a9690", "#6e6a62"},
        {SemanticColor::groupFill(), "group.fill", "#f4f3f0", "#1c1a16"},
        {SemanticColor::groupBorder(), "group.border", "#909088", "#7a766e"},
        {SemanticColor::groupText(), "group.text", "#505048", "#c8c4bc"},
        {SemanticColor::groupNestedFill(), "group.nested.fill", "#efefef", "#22201c"},
        {SemanticColor::groupStack(), "group.stack", "#e8e7e4", "#1a1814"},
        {SemanticColor::pillBg(), "pill.bg", "#eeece8", "#262420"},
        {SemanticColor::pillText(), "pill.text", "#807870", "#a8a49a"},
        {SemanticColor::loopIndicator(), "loop.indicator", "#808078", "#a8a49a"},
        {SemanticColor::watermark(), "watermark", "#c8c4bc", "#4a4842"},
        {SemanticColor::white(), "white", "#ffffff", "#ffffff"},
        {SemanticColor::black(), "black", "#000000", "#000000"},
        {SemanticColor::labelText(), "label.text", "#000000", "#ffffff"},
        {SemanticColor::ghostPillFill(), "ghost.pill.fill", "#eeece8", "#262420"},
        {SemanticColor::ghostPillText(), "ghost.pill.text", "#807870", "#a8a49a"},
        {SemanticColor::foldedBadgeFill(), "folded.badge.fill", "#909088", "#7a766e"},
        {SemanticColor::linkBadgeFill(), "link.badge.fill", "#909088", "#7a766e"},
        {SemanticColor::annotationFill(), "annotation.fill", "#fefce8", "#2b2916"},
        {SemanticColor::annotationBorder(), "annotation.border", "#b8980a", "#e9cd52"},
        {SemanticColor::annotationText(), "annotation.text", "#4a3c08", "#f0e7c5"},
        {SemanticColor::warningFill(), "warning.fill", "#fff1f2", "#2b1618"},
        {SemanticColor::warningBorder(), "warning.border", "#c02838", "#e55665"},
        {SemanticColor::warningText(), "warning.text", "#7a0810", "#f0c5c8"},
    };
    for (const auto& c : cases) {
        // hexString gives the light text. The fixed dark texts differ from derived ones: edge's
        // derived dark would be #b7aa90, not #6e6a60.
        EXPECT_EQ(c.token, SemanticColor(c.id, c.light, c.dark)) << c.id;
        EXPECT_EQ(c.token.hexString(), c.light);
    }
    // The fixed dark value of a token is not the derived one.
    EXPECT_EQ(ColorMath::darkHex(SemanticColor::edge().lightHex()), "#b7aa90");
}

// The two-argument constructor derives the dark text. literal names its colour "literal". From a
// ZColor with alpha, the light text keeps eight digits while the dark text drops the alpha.
TEST(SemanticColor, Construction) {
    EXPECT_EQ(SemanticColor("x.fill", "#fefce8").darkHex(), "#2b2916");
    EXPECT_EQ(SemanticColor("x.fill", "teal").darkHex(), "teal");
    EXPECT_EQ(SemanticColor::literal(std::string("#fefce8")), SemanticColor("literal", "#fefce8", "#2b2916"));
    EXPECT_EQ(SemanticColor::literal(std::string("nonsense")),
              SemanticColor("literal", "nonsense", "nonsense"));
    EXPECT_EQ(SemanticColor::literal(hex("#ff000080")), SemanticColor("literal", "#ff000080", "#e95252"));
    // The dark text follows the colour as its light text reads back (0.5 is written 7f).
    EXPECT_EQ(SemanticColor::literal(ZColor(0.5, 0.5, 0.5, 1)).darkHex(), ColorMath::darkHex("#7f7f7f"));
}

// fromString reads keywords in any case and hex with or without "#", trimming blanks around hex.
// It stores the light text as eight lowercase digits and derives a six-digit dark text.
TEST(SemanticColor, TextForm) {
    struct Case {
        const char* text;
        const char* light;
        const char* dark;
    } cases[] = {
        {"teal", "#008080ff", "#c5f0f0"},       {"TEAL", "#008080ff", "#c5f0f0"},
        {" #FEFCE8\n", "#fefce8ff", "#2b2916"}, {"ff000080", "#ff000080", "#e95252"},
        {"#ffffff", "#ffffffff", "#000000"},
    };
    for (const auto& c : cases) {
        const SemanticColor color = SemanticColor::fromString(c.text);
        EXPECT_EQ(color, SemanticColor("literal", c.light, c.dark)) << c.text;
        // Written as the light colour and read back to the same literal.
        EXPECT_EQ(color.asString(), c.light);
        EXPECT_EQ(SemanticColor::fromString(color.asString()), color);
    }
    // A token read back keeps its light colour, becomes "literal" and re-derives its dark text.
    EXPECT_EQ(SemanticColor::fromString(SemanticColor::edge().asString()),
              SemanticColor("literal", "#b0a898ff", "#b7aa90"));

    // A keyword with a leading blank, unknown words, the empty string and a four-digit hex all
    // fail. The error repeats the text as it was given.
    for (const char* bad : {"nonsense", " teal", "", "#ff80"}) {
        try {
            (void)SemanticColor::fromString(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ZError& e) {
            EXPECT_EQ(e.case_(), ZError::Case::invalidHexString);
            EXPECT_EQ(e.description(), std::string("Invalid hex string: ") + bad);
        }
    }
    // asString writes unreadable light text as opaque black.
    EXPECT_EQ(SemanticColor("x", "nonsense", "#ffffff").asString(), "#000000ff");
    EXPECT_EQ(SemanticColor::edge().description(), "edge(#b0a898/#6e6a60)");
}

// darken appends ".darken(x)" to the id, writing 1 as "1.0", and darkens both texts into
// seven-character hex. An unreadable light text darkens as black.
TEST(SemanticColor, Operations) {
    const SemanticColor once = SemanticColor::groupFill().darken(0.3);
    EXPECT_EQ(once.id(), "group.fill.darken(0.3)");
    EXPECT_EQ(once.lightHex(), hex("#f4f3f0").darken(0.3).hexString());
    EXPECT_EQ(once.darkHex(), hex("#1c1a16").darken(0.3).hexString());
    EXPECT_EQ(once.lightHex().size(), 7u);
    EXPECT_EQ(once.darken(0.3).id(), "group.fill.darken(0.3).darken(0.3)");
    EXPECT_EQ(SemanticColor("x", "bad", "#ffffff").darken(1).id(), "x.darken(1.0)");
    EXPECT_EQ(SemanticColor("x", "bad", "#ffffff").darken(1).lightHex(), "#000000");

    // The contrast colour's id gains ".bwContrast". Each of its two texts is black or white,
    // chosen from the matching text of the source. Unreadable text counts as dark, so its contrast
    // is white.
    struct Case {
        SemanticColor color;
        const char* light;
        const char* dark;
        bool isLight;
    } cases[] = {
        {SemanticColor::ink(), "#ffffff", "#000000", false},
        {SemanticColor::groupFill(), "#000000", "#ffffff", true},
        {SemanticColor("x", "#808080", "#7f7f7f"), "#000000", "#ffffff", true},
        {SemanticColor("x", "nonsense", "teal"), "#ffffff", "#ffffff", false},
    };
    for (const auto& c : cases) {
        const SemanticColor contrast = c.color.bwContrastColor();
        EXPECT_EQ(contrast, SemanticColor(c.color.id() + ".bwContrast", c.light, c.dark))
            << c.color.description();
        EXPECT_EQ(c.color.isLight(), c.isLight) << c.color.description();
    }

    // resolve(false) reads the light text and resolve(true) the dark one. An unreadable dark text
    // resolves to black.
    EXPECT_EQ(SemanticColor::labelText().resolve(false), ZColor::black());
    EXPECT_EQ(SemanticColor::labelText().resolve(true), ZColor::white());
    EXPECT_EQ(SemanticColor("x", "#ff8040", "nonsense").resolve(true), ZColor::black());
}

// Equality compares the id and both texts. The hash agrees with it, so the three inserts leave two
// distinct entries.
TEST(SemanticColor, EqualityAndHash) {
    const SemanticColor a("x", "#ffffff", "#000000");
    EXPECT_EQ(a, SemanticColor("x", "#ffffff", "#000000"));
    EXPECT_NE(a, SemanticColor("y", "#ffffff", "#000000"));
    EXPECT_NE(a, SemanticColor("x", "#fffffe", "#000000"));
    EXPECT_NE(a, SemanticColor("x", "#ffffff", "#000001"));
    std::unordered_set<SemanticColor> set{a, SemanticColor("x", "#ffffff", "#000000"), SemanticColor::ink()};
    EXPECT_EQ(set.size(), 2u);
}
