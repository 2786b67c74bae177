/*
 * Tests the AttributeType concept and the text conversions that go with it. Compile-time checks
 * decide which types qualify, including a local Pair that qualifies only through its own static
 * typeName and fromString and its asString member. The runtime tests fix typeName, fromString and
 * asString for strings, 64-bit integers, doubles, booleans, optionals and lists. Failures go
 * through expectConversionError, which expects the exact ZError naming the offending text and the
 * target type name. The tests share no state.
 */
#include "foundation/attribute_type.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zgraph;

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<std::int64_t>;

// Expects `parse` to throw the ZError conversionError from `from` to `to`.
template <typename Parse>
void expectConversionError(Parse parse, const std::string& from, const std::string& to) {
    // The thrown error is compared with a freshly built conversionError, so both the text and the
    // target name must match exactly.
    test_support::expectError(parse, ZError::conversionError(from, to));
}

// A value type of a later subsystem, made an attribute type through members alone.
struct Pair {
    // Both fields start at zero, so a default Pair compares equal to Pair{0, 0}.
    std::int64_t a = 0, b = 0;
    static constexpr std::string_view typeName = "Pair";
    static Pair fromString(std::string_view text) {
        // Empty pieces are kept, so "1|" gives two parts and its empty second part then fails as
        // an Int. "1|2|3" gives three parts and fails as a Pair.
        auto parts = text::split(text, '|', {.omitEmpty = false});
        if (parts.size() != 2)
            throw ZError::conversionError(std::string(text), "Pair");
        // Each part is read with the Int rules, which reject surrounding blanks. A list reaches
        // this code with its pieces already trimmed.
        return Pair{zgraph::fromString<std::int64_t>(parts[0]), zgraph::fromString<std::int64_t>(parts[1])};
    }
    // The written form joins the two numbers with '|' and no blanks, so fromString reads it back
    // unchanged.
    std::string asString() const { return std::to_string(a) + "|" + std::to_string(b); }
    friend bool operator==(const Pair&, const Pair&) = default;
};

} // namespace

static_assert(AttributeType<std::string> && AttributeType<std::int64_t> && AttributeType<double> &&
              AttributeType<bool> && AttributeType<std::optional<double>> &&
              AttributeType<std::vector<Strings>>);
// Pair needs no registration: its members alone make it and its lists qualify.
static_assert(AttributeType<Pair> && AttributeType<std::vector<Pair>>);
// Only the 64-bit integer counts as an integer type, so plain int and a vector of int are refused.
static_assert(!AttributeType<int> && !AttributeType<const char*> && !AttributeType<std::vector<int>>);

// List names wrap the element name in brackets and optionals wrap it in Optional<>, nesting in the
// same way: a vector of optional double becomes "[Optional<Double>]".
TEST(AttributeType, TypeNames) {
    EXPECT_EQ(typeName<std::string>(), "String");
    EXPECT_EQ(typeName<std::int64_t>(), "Int");
    EXPECT_EQ(typeName<double>(), "Double");
    EXPECT_EQ(typeName<bool>(), "Bool");
    EXPECT_EQ(typeName<Ints>(), "[Int]");
    EXPECT_EQ(typeName<std::optional<std::string>>(), "Optional<String>");
    EXPECT_EQ(typeName<std::vector<std::optional<double>>>(), "[Optional<Double>]");
    EXPECT_EQ(typeName<Pair>(), "Pair");
}

TEST(AttributeType, TextIsUnchanged) {
    // A string reads as exactly its text, blanks and line ends included.
    EXPECT_EQ(fromString<std::string>(" a \r\n"), " a \r\n");
    EXPECT_EQ(asString(std::string("x,y")), "x,y");
}

TEST(AttributeType, IntegerTextsAndErrors) {
    // A leading '+' is accepted. The minimum parses even though its magnitude has no positive
    // int64 counterpart.
    EXPECT_EQ(fromString<std::int64_t>("+7"), 7);
    EXPECT_EQ(fromString<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(asString(std::int64_t{-42}), "-42");
    EXPECT_EQ(asString(std::int64_t{0}), "0");
    // Every length of text, inline in a string and past it, reads back as the value.
    for (std::int64_t value = 1; value <= std::numeric_limits<std::int64_t>::max() / 10; value *= 10)
        for (const std::int64_t each : {value, value - 1, 9 * value + (value - 1), -value, -(9 * value + (value - 1))})
            EXPECT_EQ(asString(each), std::to_string(each));
    EXPECT_EQ(asString(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(asString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    // Rejected texts: empty, a lone sign, a leading blank, an exponent, one past the maximum, and
    // a fraction.
    for (const char* bad : {"", "-", " 7", "1e3", "9223372036854775808", "1.5"})
        expectConversionError([&] { (void)fromString<std::int64_t>(bad); }, bad, "Int");
}

TEST(AttributeType, DoubleTextsAndErrors) {
    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {{"3", "3.0"},        {"2.25", "2.25"},   {"0.125", "0.13"},
                 {"1.005", "1.0"},    {"1e+16", "1e+16"}, {"1.5e-05", "0.0"}};
    // The printed form has at most two decimals and at least one: "3" prints "3.0". The 0.125 tie
    // rounds up to "0.13", while 1.005, stored just below its text, prints "1.0". 1.5e-05 falls to
    // "0.0", and large values use the exponent form.
    for (const auto& c : cases)
        EXPECT_EQ(asString(fromString<double>(c.text)), c.printed) << c.text;
    // The exponent form is written and read back.
    EXPECT_EQ(asString(1e16), "1e+16");
    EXPECT_EQ(fromString<double>("1e+16"), 1e16);
    // Unlike Int, Double refuses a leading '+'. An out-of-range exponent such as 1e400 is an
    // error, not infinity.
    for (const char* bad : {"", "-", ".", "abc", "+5", " 5", "1.2.3", "1e", "1e400"})
        expectConversionError([&] { (void)fromString<double>(bad); }, bad, "Double");
}

// Only "true", in any letter case and with no blanks, reads as true. Every other text, "false"
// included, reads as false and never throws.
TEST(AttributeType, BooleansNeverFail) {
    for (const char* yes : {"true", "TRUE", "True", "tRuE"})
        EXPECT_TRUE(fromString<bool>(yes)) << yes;
    for (const char* no : {"", "yes", "1", " true", "true ", "false", "anything"})
        EXPECT_FALSE(fromString<bool>(no)) << no;
    EXPECT_EQ(asString(true), "true");
    EXPECT_EQ(asString(false), "false");
}

// An optional turns any failure of its inner type into nullopt instead of throwing.
TEST(AttributeType, OptionalsAbsorbFailures) {
    using OptInt = std::optional<std::int64_t>;
    EXPECT_EQ(fromString<OptInt>("abc"), std::nullopt);
    EXPECT_EQ(fromString<OptInt>(""), std::nullopt);
    EXPECT_EQ(fromString<OptInt>("12"), 12);
    // String reading never fails, so an empty text gives a present empty string, not nullopt.
    EXPECT_EQ(fromString<std::optional<std::string>>(""), std::optional<std::string>(""));
    // An empty optional writes as the empty text.
    EXPECT_EQ(asString(OptInt()), "");
    EXPECT_EQ(asString(std::optional<double>(2.0)), "2.0");
}

// Reading trims blanks outside the brackets, splits the inside at every comma, drops pieces that
// are empty before trimming, and then trims each piece. Example: " \t[ a , b ]\n" becomes "[ a , b
// ]", which splits into " a " and " b " and then into "a" and "b".
TEST(AttributeType, ListTexts) {
    struct Case {
        const char* text;
        Strings expected;
    } cases[] = {
        {"[]", {}},
        {"[a]", {"a"}},
        {" \t[ a , b ]\n", {"a", "b"}},
        {"[a,,b]", {"a", "b"}},
        {"[,a,b,]", {"a", "b"}},
        {"[,]", {}},
        {"[ ]", {""}},                 // one blank piece, trimmed to an empty text
        {"[[a],[b]]", {"[a]", "[b]"}}, // brackets group nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromString<Strings>(c.text), c.expected) << c.text;

    // Each trimmed piece goes through the element's own fromString, so "+3" follows the Int rules.
    EXPECT_EQ(fromString<Ints>("[1, 2 ,+3]"), (Ints{1, 2, 3}));
    EXPECT_EQ(asString(Ints{1, -2}), "[1,-2]");
    EXPECT_EQ(asString(Strings{}), "[]");
    // Elements are written with their own writer and joined by commas with no blanks, so 1.239
    // becomes "1.24" and 2 becomes "2.0".
    EXPECT_EQ(asString(std::vector<double>{1.239, 2}), "[1.24,2.0]");
    EXPECT_EQ(asString(std::vector<bool>{true, false}), "[true,false]");
    EXPECT_EQ(asString(std::vector<Pair>{{1, 2}, {3, 4}}), "[1|2,3|4]");
    // The piece " 3|4" is trimmed before Pair::fromString sees it, so the blank after the comma is
    // allowed.
    EXPECT_EQ(fromString<std::vector<Pair>>("[1|2, 3|4]"), (std::vector<Pair>{{1, 2}, {3, 4}}));

    // No escaping: an element holding "," reads back as two.
    EXPECT_EQ(fromString<Strings>(asString(Strings{"a,b"})), (Strings{"a", "b"}));
}

// A bracket error names "Array of" followed by the element's type name.
TEST(AttributeType, ListErrors) {
    // The untrimmed text is named, with the element type.
    expectConversionError([] { (void)fromString<Strings>(" a,b "); }, " a,b ", "Array of String");
    expectConversionError([] { (void)fromString<Strings>("[a"); }, "[a", "Array of String");
    expectConversionError([] { (void)fromString<Ints>("]"); }, "]", "Array of Int");
    // "\r\n" is one character, not among the trimmed ones.
    expectConversionError([] { (void)fromString<Strings>("[a]\r\n"); }, "[a]\r\n", "Array of String");
    // An element's own error, for its trimmed piece.
    expectConversionError([] { (void)fromString<Ints>("[1, x ]"); }, "x", "Int");
    // For Ints the single blank piece, trimmed to "", fails as an Int, whereas for Strings it
    // reads as an empty string.
    expectConversionError([] { (void)fromString<Ints>("[ ]"); }, "", "Int");
    // Lists of lists do not read: every comma splits.
    expectConversionError([] { (void)fromString<std::vector<Strings>>("[[a,b],[c]]"); }, "[a", "Array of String");
}
