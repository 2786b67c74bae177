/*
 * Pins down the font vocabulary: each FontFamily case's raw text, width ratio, monospace flag and
 * place in allFontFamilies, plus ZFont's written forms, its parser, and its equality and hash. Raw
 * values must match exactly, so the failing parser cases also record what is refused, such as
 * lowercase names or a space after the separator. ZFont text is family and size joined by ';', and
 * a lone size takes the default family.
 */
#include "foundation/attribute_type.hpp"
#include "foundation/font.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

using namespace zgraph;
using test_support::expectReads;

// Compile-time check that fonts, families and a list of families can all serve as attribute
// values; a failure here stops the build rather than a test.
static_assert(AttributeType<ZFont> && AttributeType<FontFamily> && AttributeType<std::vector<FontFamily>>);

TEST(FontFamily, TableInDeclarationOrder) {
    struct Row {
        FontFamily family;
        const char* raw;
        double ratio;
        bool monospace;
    };
    // Rows follow declaration order, so the loop can also compare each row with allFontFamilies at
    // the same index.
    const Row rows[] = {
        {FontFamily::helvetica, "Helvetica", 0.55, false},
        {FontFamily::arial, "Arial", 0.55, false},
        {FontFamily::verdana, "Verdana", 0.6, false},
        {FontFamily::times, "Times", 0.5, false},
        {FontFamily::timesNewRoman, "Times New Roman", 0.5, false},
        {FontFamily::courier, "Courier", 0.6, true},
        {FontFamily::courierNew, "Courier New", 0.6, true},
        {FontFamily::georgia, "Georgia", 0.52, false},
        {FontFamily::dmSans, "DM Sans", 0.54, false},
    };
    // Asserted rather than expected, so a size mismatch stops before the loop indexes past the
    // shorter list.
    ASSERT_EQ(allFontFamilies().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(allFontFamilies()[i], r.family) << r.raw;
        EXPECT_EQ(rawValue(r.family), r.raw);
        EXPECT_EQ(asString(r.family), r.raw);
        EXPECT_EQ(fromString<FontFamily>(r.raw), r.family);
        // Ratios are compared exactly, so the table must hold these very literals, not computed
        // values.
        EXPECT_EQ(charWidthRatio(r.family), r.ratio) << r.raw;
        EXPECT_EQ(isMonospace(r.family), r.monospace) << r.raw;
    }
    // Only DM Sans gets a quoted name with a fallback list; other families are written bare, even
    // with spaces in them.
    EXPECT_EQ(svgName(FontFamily::dmSans), "'DM Sans', Helvetica, sans-serif");
    EXPECT_EQ(svgName(FontFamily::timesNewRoman), "Times New Roman");
    EXPECT_EQ(defaultFontFamily(), FontFamily::dmSans);
    EXPECT_EQ(typeName<FontFamily>(), "FontFamily");
}

TEST(FontFamily, ReadsTheExactRawValueOnly) {
    EXPECT_EQ(fontFamilyFromRawValue("DM Sans"), FontFamily::dmSans);
    // No case folding, no trimming, no partial or camel-case match: each of these must yield
    // nothing.
    for (const char* bad : {"dm sans", "DM Sans ", " Arial", "Times New", "", "dmSans"}) {
        EXPECT_EQ(fontFamilyFromRawValue(bad), std::nullopt) << bad;
        expectReads<FontFamily>(bad, std::nullopt);
    }
}

TEST(ZFont, TextForms) {
    const ZFont font = ZFont::default_();
    EXPECT_EQ(font, (ZFont{FontFamily::dmSans, 11.0}));
    EXPECT_EQ(ZFont::defaultSize, 11.0);
    // The size keeps at least one decimal, so 11 writes as 11.0; description and id join with '-'
    // instead of ';'.
    EXPECT_EQ(font.asString(), "DM Sans;11.0");
    EXPECT_EQ(font.description(), "DM Sans-11.0");
    EXPECT_EQ(font.id(), "DM Sans-11.0");
    EXPECT_EQ(asString(ZFont{FontFamily::timesNewRoman, 9.5}), "Times New Roman;9.5");
    EXPECT_EQ(typeName<ZFont>(), "ZFont");
    EXPECT_EQ(ZFont::systemFont(13), (ZFont{FontFamily::dmSans, 13}));
    EXPECT_EQ((ZFont{FontFamily::georgia, 12}).charWidthRatio(), 0.52);
    EXPECT_EQ((ZFont{FontFamily::georgia, 12}).svgName(), "Georgia");
}

TEST(ZFont, Parser) {
    struct Case {
        const char* text;
        std::optional<ZFont> font;
    };
    // Traced from the cases: empty pieces before the first split are skipped and the text splits
    // at most once, so ';;12' and '12;' are a lone size with the default family, while
    // 'Georgia;;14' leaves ';14' as the size.
    const Case cases[] = {
        {"DM Sans;11.0", ZFont::default_()},
        {"12", ZFont{FontFamily::dmSans, 12}},
        {";12", ZFont{FontFamily::dmSans, 12}},
        {";;12", ZFont{FontFamily::dmSans, 12}},
        {"12;", ZFont{FontFamily::dmSans, 12}},
        {"Georgia;14.5", ZFont{FontFamily::georgia, 14.5}},
        {"Times New Roman;9", ZFont{FontFamily::timesNewRoman, 9}},
        {"Courier;", std::nullopt},      // "Courier" read as a size
        {"Arial", std::nullopt},         // read as a size
        {"arial;12", std::nullopt},      // raw values are case-sensitive
        {"Georgia; 12", std::nullopt},   // nothing is trimmed
        {"Georgia;14;x", std::nullopt},  // the size piece is "14;x"
        {"Georgia;;14", std::nullopt},   // the size piece is ";14"
        {"Georgia;1e3", ZFont{FontFamily::georgia, 1000}},
        {"Georgia;1e400", std::nullopt},
        {"", std::nullopt},
        {";", std::nullopt},
    };
    // 1e3 reads as 1000, but 1e400 is beyond the double range and is refused rather than read as
    // infinity.
    for (const Case& c : cases)
        expectReads(c.text, c.font);
    // 0.125 is exact in binary, so writing and reading it back must give the identical value.
    const ZFont odd{FontFamily::courierNew, 0.125};
    EXPECT_EQ(ZFont::fromString(odd.asString()), odd);
}

TEST(ZFont, EqualityAndHash) {
    EXPECT_NE((ZFont{FontFamily::arial, 11}), (ZFont{FontFamily::helvetica, 11}));
    EXPECT_NE((ZFont{FontFamily::arial, 11}), (ZFont{FontFamily::arial, 12}));
    // 0.0 and -0.0 compare equal, so the hash must treat them alike too.
    EXPECT_EQ(std::hash<ZFont>{}({FontFamily::arial, 0.0}), std::hash<ZFont>{}({FontFamily::arial, -0.0}));
    // A default-constructed font has writable fields; changing both then shows in the text form.
    ZFont writable;
    writable.size = 20;
    writable.family = FontFamily::verdana;
    EXPECT_EQ(writable.asString(), "Verdana;20.0");
}
