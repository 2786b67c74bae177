/*
 * Tests EdgeLayoutData, the layout of one graph edge: its spline points, optional arrow ends each
 * with a shape and a colour, an optional line colour, style and pen width, and three optional
 * labels. asString writes members in a fixed order and leaves out absent optionals. fromString
 * needs at least one readable spline point and otherwise fails with the single error
 * missingSplinePoints; other parts that do not read are dropped rather than failing the read. The
 * tests cover round trips of every member, text escaping, numbers in exponent form, the reader's
 * tolerance, a truncation and byte-mutation sweep, and memberwise equality and hashing.
 */
#include "style/edge_layout.hpp"

#include "foundation/attribute_type.hpp"
#include "support/expect_error.hpp"
#include "support/print_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

using namespace zgraph;
using test_support::expectError;

// Compile-time check that EdgeLayoutData satisfies the AttributeType concept, the same type later
// passed to typeName and fromString.
static_assert(AttributeType<EdgeLayoutData>);

namespace {

// Every failed read in this file produces this one error, whatever is wrong with the text.
const ZError missingSplinePoints = ZError::parsingError("EdgeLayoutData: missing or empty splinePoints field");

// Builds the smallest layout that reads back: one spline point and nothing optional.
EdgeLayoutData onePoint(ZPoint point) {
    return EdgeLayoutData{.splinePoints = {point}};
}

// Every member is set. The label text holds a quote, a backslash and a line feed to exercise
// escaping, and the three labels differ in which optional parts they carry.
EdgeLayoutData fullLayout() {
    return EdgeLayoutData{
        .splinePoints = {{1, 2}, {3.5, -4}},
        .arrowHead = ArrowHeadData(Shape::polygon({{0, 0}, {1, 1}, {2, 0}}), "#ff0000"),
        .arrowTail = ArrowHeadData(Shape::circle({3, 4}, 0.5), "black"),
        .color = "blue",
        .style = "dashed",
        .penwidth = 1.5,
        .label = LabelData("a \"quoted\" \\ back\nline", {5, 6}, 12, "Helvetica"),
        .headLabel = LabelData("h", {7, 8}, std::nullopt, std::nullopt),
        .tailLabel = LabelData("t", {9, 10}, std::nullopt, "Times"),
    };
}

// This is the exact text fullLayout writes. Members appear in declaration order, absent label
// parts are left out, font size 12 is written as 12.0, and the label's quote, backslash and line
// feed are escaped.
const char* const fullLayoutText =
    R"({"splinePoints":[{"x":1.0,"y":2.0},{"x":3.5,"y":-4.0}],)"
    R"("arrowHead":{"shape":{"type":"polygon","points":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0},{"x":2.0,"y":0.0}]},"color":"#ff0000"},)"
    R"("arrowTail":{"shape":{"type":"circle","center":{"x":3.0,"y":4.0},"radius":0.5},"color":"black"},)"
    R"("color":"blue","style":"dashed","penwidth":1.5,)"
    R"("label":{"text":"a \"quoted\" \\ back\nline","position":{"x":5.0,"y":6.0},"fontSize":12.0,"fontFamily":"Helvetica"},)"
    R"("headLabel":{"text":"h","position":{"x":7.0,"y":8.0}},)"
    R"("tailLabel":{"text":"t","position":{"x":9.0,"y":10.0},"fontFamily":"Times"}})";

/// Whether two layouts have the same parts and texts; numbers are left out.
void expectSameParts(const EdgeLayoutData& a, const EdgeLayoutData& b, const std::string& context) {
    EXPECT_EQ(a.splinePoints.size(), b.splinePoints.size()) << context;
    auto sameArrow = [](const std::optional<ArrowHeadData>& x, const std::optional<ArrowHeadData>& y) {
        // Two arrow ends match when both are absent, or when both are present with the same colour
        // and shape kind; shape coordinates are not compared.
        return x.has_value() == y.has_value() && (!x || (x->color == y->color && x->shape.case_() == y->shape.case_()));
    };
    auto sameLabel = [](const std::optional<LabelData>& x, const std::optional<LabelData>& y) {
        // Two labels match on text, font family and whether a font size is present.
        return x.has_value() == y.has_value() &&
               (!x || (x->text == y->text && x->fontFamily == y->fontFamily && x->fontSize.has_value() == y->fontSize.has_value()));
    };
    EXPECT_TRUE(sameArrow(a.arrowHead, b.arrowHead)) << context;
    EXPECT_TRUE(sameArrow(a.arrowTail, b.arrowTail)) << context;
    EXPECT_EQ(a.color, b.color) << context;
    EXPECT_EQ(a.style, b.style) << context;
    // Only the presence of a pen width is compared, not its value.
    EXPECT_EQ(a.penwidth.has_value(), b.penwidth.has_value()) << context;
    EXPECT_TRUE(sameLabel(a.label, b.label)) << context;
    EXPECT_TRUE(sameLabel(a.headLabel, b.headLabel)) << context;
    EXPECT_TRUE(sameLabel(a.tailLabel, b.tailLabel)) << context;
}

} // namespace

TEST(EdgeLayoutData, TheEmptyLayoutIsTheDefaultTextAndDoesNotRead) {
    // The default layout writes an empty point list, and reading that same text fails, so this
    // value does not round-trip.
    EXPECT_EQ(EdgeLayoutData{}.asString(), R"({"splinePoints":[]})");
    EXPECT_EQ(typeName<EdgeLayoutData>(), "EdgeLayoutData");
    expectError([] { (void)EdgeLayoutData::fromString(R"({"splinePoints":[]})"); }, missingSplinePoints);
}

TEST(EdgeLayoutData, WritesAndReadsBackEveryMember) {
    auto single = onePoint({1, 2});
    EXPECT_EQ(single.asString(), R"({"splinePoints":[{"x":1.0,"y":2.0}]})");
    EXPECT_EQ(EdgeLayoutData::fromString(single.asString()), single);

    auto full = fullLayout();
    EXPECT_EQ(full.asString(), fullLayoutText);
    // The free template fromString reads the same way as the static member.
    EXPECT_EQ(fromString<EdgeLayoutData>(fullLayoutText), full);

    // The other two shape kinds at the arrow ends, and labels carrying only one optional part each.
    auto other = onePoint({0, 0});
    other.arrowHead = ArrowHeadData(Shape::ellipse({1, 1}, 2, 3), "red");
    other.arrowTail = ArrowHeadData(Shape::spline({{0, 1}, {2, 3}, {4, 5}}), "#00ff00");
    other.headLabel = LabelData("head", {-1, -2}, 9.5, std::nullopt);
    // A whole-number pen width must also read back equal.
    other.penwidth = 2;
    EXPECT_EQ(EdgeLayoutData::fromString(other.asString()), other) << other.asString();
}

TEST(EdgeLayoutData, EveryTextReadsBack) {
    // Texts the bare quote-and-line-feed escaping could not carry: braces (written as \u007b and
    // \u007d), empty texts, a leading combining mark, and texts that look like keys.
    const std::string texts[] = {
        "a\"b",     "back\\slash",  "line\nfeed", "\\n",         "\\",           "\r\n",
        "{",        "}",            "a}b{c",      "\\u007b",     "",             "\u0301x",
        "\n\u0301", "x\u0600",      "\xff\xfe",   "\"label\":{", "\"x\":1.0,\"y\":2.0}", "ünï € 🎉",
    };
    // Each text goes into every string member at once, so a text that confuses the reader anywhere
    // shows up as a mismatch.
    for (const auto& text : texts) {
        auto layout = onePoint({1, 1});
        layout.arrowHead = ArrowHeadData(Shape::circle({0, 0}, 1), text);
        layout.arrowTail = ArrowHeadData(Shape::polygon({{0, 0}}), text);
        layout.color = text;
        layout.style = text;
        layout.label = LabelData(text, {1, 2}, std::nullopt, text);
        layout.headLabel = LabelData(text, {3, 4}, 10, std::nullopt);
        layout.tailLabel = LabelData(text, {5, 6}, std::nullopt, text);
        EXPECT_EQ(EdgeLayoutData::fromString(layout.asString()), layout) << layout.asString();
    }

    auto braces = onePoint({0, 0});
    braces.label = LabelData("{x}", {0, 0}, std::nullopt, std::nullopt);
    EXPECT_EQ(braces.asString(),
              R"({"splinePoints":[{"x":0.0,"y":0.0}],"label":{"text":"\u007bx\u007d","position":{"x":0.0,"y":0.0}}})");
}

TEST(EdgeLayoutData, NumbersBeyondDecimalTextReadBackAsWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    // Values in exponent form, infinities and a pen width of 1e+100 must all read back exactly.
    auto layout = EdgeLayoutData{.splinePoints = {{1e-05, -2.5e+20}, {inf, -inf}}, .penwidth = 1e+100};
    layout.label = LabelData("l", {3e-10, 0}, 1e+17, std::nullopt);
    EXPECT_EQ(EdgeLayoutData::fromString(layout.asString()), layout) << layout.asString();

    // NaN cannot compare equal, so only this one point is checked with isnan.
    auto nan = EdgeLayoutData::fromString(onePoint({std::nan(""), 1}).asString());
    ASSERT_EQ(nan.splinePoints.size(), 1u);
    EXPECT_TRUE(std::isnan(nan.splinePoints[0].x));
}

TEST(EdgeLayoutData, ReadingFailsWithoutSplinePoints) {
    // Besides empty or missing lists, the key must be spelled exactly "splinePoints" and be
    // followed at once by a colon and an array. A list whose only point lacks y or has an
    // unreadable number counts as empty, and the last text fails even though its label would read.
    const char* const texts[] = {
        "",
        "{}",
        R"({"splinePoints":[]})",
        R"({"splinePoints":[{"x":1.0}]})",
        R"({"splinePoints":[{"x":1.0,"y":1-2}]})",
        R"({"splinePoints":{"x":1.0,"y":2.0}})",
        R"({"splinepoints":[{"x":1.0,"y":2.0}]})",
        R"({"splinePoints" :[{"x":1.0,"y":2.0}]})",
        R"({"color":"x","splinePoints":[],"label":{"text":"t","position":{"x":1.0,"y":2.0}}})",
    };
    for (const char* text : texts)
        expectError([&] { (void)EdgeLayoutData::fromString(text); }, missingSplinePoints);
}

TEST(EdgeLayoutData, ReadingIsTolerant) {
    struct Case {
        const char* text;
        EdgeLayoutData expected;
    };
    // Each helper takes the layout by value, changes one member and returns the copy, so a case
    // can be built in one expression.
    auto withColor = [](EdgeLayoutData layout, std::optional<std::string> color) {
        layout.color = std::move(color);
        return layout;
    };
    auto headArrow = [](EdgeLayoutData layout) {
        layout.arrowHead = ArrowHeadData(Shape::circle({0, 0}, 1), "red");
        return layout;
    };
    const Case cases[] = {
        // A blank after the colon ends the number at once: x reads as 0.
        {R"({"splinePoints":[{"x": 5.0,"y":2.0}]})", onePoint({0, 2})},
        // Points that do not read are skipped; a list without its closing bracket runs to the end.
        {R"({"splinePoints":[{"x":1.0,"y":2.0},{"x":1-2,"y":1.0},{"x":3.0)", onePoint({1, 2})},
        {R"({"splinePoints":[{"x":1.0,"y":2.0},{"x":3.0,"y":)", EdgeLayoutData{.splinePoints = {{1, 2}, {3, 0}}}},
        // Digits of other scripts are numeric characters, but the decimal reader refuses them.
        {"{\"splinePoints\":[{\"x\":\u0663,\"y\":1.0},{\"x\":4.0,\"y\":1.0}]}", onePoint({4, 1})},
        // The line colour is looked for after the arrow objects, not in them.
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"arrowHead":{"shape":{"type":"circle","center":{"x":0.0,"y":0.0},"radius":1.0},"color":"red"},"color":"blue"})",
         withColor(headArrow(onePoint({0, 0})), "blue")},
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"arrowHead":{"shape":{"type":"circle","center":{"x":0.0,"y":0.0},"radius":1.0},"color":"red"}})",
         headArrow(onePoint({0, 0}))},
        // Also after an arrow object that does not read (its shape has no points).
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"arrowHead":{"shape":{"type":"polygon","points":[]},"color":"red"},"color":"blue"})",
         withColor(onePoint({0, 0}), "blue")},
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"arrowHead":{"shape":{"type":"polygon","points":[]},"color":"red"}})",
         onePoint({0, 0})},
        // Arrow ends without a colour, or without a closed object, are absent.
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"arrowTail":{"shape":{"type":"circle","center":{"x":0.0,"y":0.0},"radius":1.0}}})",
         onePoint({0, 0})},
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"arrowTail":{"shape":{"type":"circle","center":{"x":0.0,"y":0.0},"radius":1.0},"color":"red")",
         withColor(onePoint({0, 0}), "red")},
        // An unescaped closing brace in a label text, as older writers left it, ends the label early.
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"label":{"text":"a}b","position":{"x":1.0,"y":2.0}}})", onePoint({0, 0})},
        // Labels missing a required member, or not closed, are absent.
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"label":{"text":"a","position":{"x":1.0}}})", onePoint({0, 0})},
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"label":{"position":{"x":1.0,"y":2.0}}})", onePoint({0, 0})},
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"label":{"text":"a","position":{"x":1.0,"y":2.0})", onePoint({0, 0})},
        // A quoted name that is no key does not make a label.
        {R"({"splinePoints":[{"x":0.0,"y":0.0}],"style":"label","headLabel":{"text":"h","position":{"x":1.0,"y":2.0}}})",
         [] {
             // The quoted word "label" here is the style's value; the reader must not take it for
             // the label key, and headLabel still reads.
             auto layout = onePoint({0, 0});
             layout.style = "label";
             layout.headLabel = LabelData("h", {1, 2}, std::nullopt, std::nullopt);
             return layout;
         }()},
    };
    // Each text must read to exactly the expected layout, not merely to the same parts.
    for (const auto& c : cases)
        EXPECT_EQ(EdgeLayoutData::fromString(c.text), c.expected) << c.text;
}

TEST(EdgeLayoutData, MalformedTextsNeverCrash) {
    // Every truncation and many single-byte changes of a full text: each either fails with the
    // reader's error or gives a layout that writes and reads back with the same parts.
    const std::string base = fullLayoutText;
    // A text passes if reading fails with missingSplinePoints, or if the layout it gives writes
    // and reads back with the same parts. Any other exception escapes check and fails the test.
    auto check = [](const std::string& text) {
        std::optional<EdgeLayoutData> layout;
        try {
            layout = EdgeLayoutData::fromString(text);
        } catch (const ZError& e) {
            EXPECT_EQ(e, missingSplinePoints) << text;
            return;
        }
        expectSameParts(EdgeLayoutData::fromString(layout->asString()), *layout, text);
    };
    // Checks every prefix from the empty text up to the whole text, base.size() + 1 texts in all.
    for (std::size_t length = 0; length <= base.size(); ++length)
        check(base.substr(0, length));
    // The replacements are JSON punctuation, a blank, a sign, an exponent letter, two bytes
    // outside ASCII and a NUL.
    const char replacements[] = {'{', '}', '[', ']', '"', '\\', ':', ',', ' ', '-', 'e', '\xcc', '\xff', '\0'};
    for (std::size_t i = 0; i < base.size(); ++i)
        for (char replacement : replacements) {
            std::string mutated = base;
            // Each position is tried with its byte replaced, then with it removed. Erasing the
            // replaced byte leaves the base without byte i, so the same deletion is checked once
            // per replacement.
            mutated[i] = replacement;
            check(mutated);
            mutated.erase(i, 1);
            check(mutated);
        }
}

TEST(EdgeLayoutData, EqualityAndHashingAreMemberwise) {
    auto a = fullLayout();
    auto b = fullLayout();
    EXPECT_EQ(a, b);
    // tailLabel has no font size in fullLayout, so setting one makes b differ.
    b.tailLabel->fontSize = 1;
    EXPECT_NE(a, b);
    auto c = fullLayout();
    c.style.reset();
    EXPECT_NE(a, c);
    // a and fullLayout() are equal and collapse into one entry; b, c and the empty layout differ
    // from it and from each other, leaving 4.
    std::unordered_set<EdgeLayoutData> set{a, fullLayout(), b, c, EdgeLayoutData{}};
    EXPECT_EQ(set.size(), 4u);
    // The circle tail converts to sixteen points, the same count Shape's own conversion gives for
    // a circle.
    EXPECT_EQ(fullLayout().arrowTail->polygonPoints().size(), 16u);
}
