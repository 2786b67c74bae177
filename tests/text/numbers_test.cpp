/*
 * Pins the number texts of zgraph::text by table, with nullopt where a reader must refuse.
 * parseInteger and parseDecimal read whole texts in a strict grammar. shortestNumberText and
 * asString write doubles. parseFloatingLiteral reads C-like literals whole, and parseFloatPrefix
 * reads a leading number at float precision. The round-trip test ties the shortest writer to
 * parseDecimal: every finite value it writes must read back to the same double.
 */
#include "text/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zgraph;

namespace {
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
} // namespace

// The whole int64 range reads, and one past either end is refused, not wrapped. A lone sign,
// spaces, exponents, separators and non-ASCII digits are refused too.
TEST(NumberTexts, IntegerGrammarAndRange) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"-12", -12},
        {"9223372036854775807", int64Max},
        {"-9223372036854775808", int64Min},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"1e3", std::nullopt},
        {"1_000", std::nullopt},
        {"\u0663", std::nullopt},  // an Arabic-Indic digit
        {"1\u0301", std::nullopt}, // a digit carrying a combining mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::parseInteger(c.text), c.expected) << c.text;
}

// The table pins this reader's own sign rules: a leading '+' is refused, yet "--5" and "0-5" both
// read as -5, while "5-" and "0.-5" fail. 1e400 overflows and 1e-400 lies below the smallest
// subnormal; both are refused rather than made infinite or zero.
TEST(NumberTexts, DecimalReader) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"--5", -5.0},
        {"0-5", -5.0},
        {"12", 12.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"-2.25", -2.25},
        {"1e3", 1000.0},
        {"1E3", 1000.0},
        {"1.5e-05", 1.5e-05},
        {"-1e+16", -1e16},
        {"0e5", 0.0},
        {"", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {".e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1e3.5", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"5-", std::nullopt},
        {"1.2.3", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1,5", std::nullopt},
        {"0.-5", std::nullopt},
        {"\u0665", std::nullopt},
        {"5\u0301", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::parseDecimal(c.text), c.expected) << c.text;

    EXPECT_EQ(text::parseDecimal("-"), std::nullopt);
    // EXPECT_EQ cannot tell -0.0 from 0.0, so the sign bit is checked on its own.
    auto negativeZero = text::parseDecimal("-0");
    ASSERT_TRUE(negativeZero);
    EXPECT_EQ(*negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(*negativeZero));

    // Correctly rounded: each text reads as the double nearest to it.
    EXPECT_EQ(text::parseDecimal("0.3"), 0.3);
    EXPECT_EQ(text::parseDecimal("2.675"), 2.675);
    // 2^53 + 1 lies exactly halfway between the doubles 2^53 and 2^53 + 2, and the tie goes to the
    // even one, 2^53.
    EXPECT_EQ(text::parseDecimal("9007199254740993"), 9007199254740992.0);
    EXPECT_EQ(text::parseDecimal("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
}

// The values include both signs, the largest finite double, the smallest normal and a negative
// subnormal. The signbit check catches a minus lost in writing.
TEST(NumberTexts, EveryFiniteShortestTextReadsBack) {
    const double values[] = {0.0, 1.5e-5, 0.1 + 0.2, 1e16, -9007199254740994.0, 1.7976931348623157e308,
                             -std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min()};
    for (double value : values) {
        const std::string written = text::shortestNumberText(value);
        const std::optional<double> read = text::parseDecimal(written);
        ASSERT_TRUE(read) << written;
        EXPECT_EQ(*read, value) << written;
        EXPECT_EQ(std::signbit(*read), std::signbit(value)) << written;
    }
}

// Whole values keep a ".0". Exponent form starts below 0.0001 and just above 2^53: no double lies
// between 9007199254740992 and 9007199254740994. Exponents carry a sign and at least two digits.
TEST(NumberTexts, ShortestText) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {12.0, "12.0"},
        {0.25, "0.25"},
        {-3.5, "-3.5"},
        {100.0, "100.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456.789, "123456.789"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.00009, "9e-05"},
        {1.5e-5, "1.5e-05"},
        {1e15, "1000000000000000.0"},
        {9007199254740992.0, "9007199254740992.0"},
        {9007199254740994.0, "9.007199254740994e+15"},
        {1e16, "1e+16"},
        {-1e16, "-1e+16"},
        {1.5e300, "1.5e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::shortestNumberText(c.value), c.text) << c.text;
}

// Halves round away from zero: 0.125 is exact in binary, so it is a true tie and becomes 0.13.
// Trailing zeros are dropped but one decimal stays, a result of -0 loses its sign, and negative
// decimals act like 0.
TEST(NumberTexts, RoundedToDecimals) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {3.0, 2, "3.0"},
        {12.0, 2, "12.0"},
        {2.25, 2, "2.25"},
        {2.5, 2, "2.5"},
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {1.239, 2, "1.24"},
        {1.005, 2, "1.0"}, // its double lies just below the half step
        {-0.004, 2, "0.0"},
        {-0.0, 2, "0.0"},
        {0.1 + 0.2, 2, "0.3"},
        {1e16, 2, "1e+16"},
        {2.5, 0, "3.0"},
        {-2.5, 0, "-3.0"},
        {2.5, -1, "3.0"},
        // Outside what the rounding can hold: written unrounded.
        {1e17, 2, "1e+17"},
        {-1e300, 2, "-1e+300"},
        {0.123, 400, "0.123"},
        {nan, 2, "nan"},
        {inf, 2, "inf"},
        {-inf, 2, "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::asString(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

// Truncation goes toward zero. -2^63 is exact and fits int64, but 2^63 is one past int64Max and is
// refused; NaN and infinities are refused too.
TEST(NumberTexts, CheckedTruncation) {
    EXPECT_EQ(text::truncatedInteger(1.9), 1);
    EXPECT_EQ(text::truncatedInteger(-1.9), -1);
    EXPECT_EQ(text::truncatedInteger(-9223372036854775808.0), int64Min);
    EXPECT_EQ(text::truncatedInteger(9223372036854775808.0), std::nullopt);
    EXPECT_EQ(text::truncatedInteger(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(text::truncatedInteger(-std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(text::squared(-3.0), 9.0);
}

// The whole text is read or nothing, hexadecimal floats included: 0x1p4 is 1 × 2^4 = 16 and
// -0X1.8p1 is -1.5 × 2 = -3. The out-of-range 1e999 is refused.
TEST(NumberTexts, WholeFloatingLiterals) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"2.5", 2.5},
        {"1e3", 1000.0},
        {"+1.5E-2", 0.015},
        {"-.5", -0.5},
        {"0x1p4", 16.0},
        {"-0X1.8p1", -3.0},
        {"7", 7.0},
        {"2.5abc", std::nullopt},
        {" 2.5", std::nullopt},
        {"2.5 ", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1e", std::nullopt},
        {"0x", std::nullopt},
        {"1e999", std::nullopt},
        {"2,5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::parseFloatingLiteral(c.text), c.expected) << c.text;
    EXPECT_EQ(text::parseFloatingLiteral("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(text::parseFloatingLiteral("inf"), std::numeric_limits<double>::infinity());
    ASSERT_TRUE(text::parseFloatingLiteral("nan"));
    EXPECT_TRUE(std::isnan(*text::parseFloatingLiteral("NaN")));
}

// Leading whitespace is skipped, then the longest leading number is read at float precision, so
// "0.1" equals 0.1f widened. "1e" reads as 1 and "0xg" reads only the 0. 1e99 is beyond float
// range and is refused.
TEST(NumberTexts, FloatPrefixes) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"2.5abc", 2.5},
        {"  \t14.0", 14.0},
        {"0.1", static_cast<double>(0.1f)},
        {"1e3x", 1000.0},
        {"1e", 1.0},
        {"0xg", 0.0},
        {"-0x10", -16.0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e99", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::parseFloatPrefix(c.text), c.expected) << c.text;
}
