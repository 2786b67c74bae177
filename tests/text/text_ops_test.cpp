/*
 * Pins the text and list helpers of zgraph::text. Searches and indices work on whole characters
 * rather than bytes, and substring indices clamp to the text instead of failing. The list helpers
 * return new vectors or edit them in place, keeping input order where the cases check it.
 */
#include "text/list_ops.hpp"
#include "text/text_ops.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace zgraph::text;

TEST(TextOps, SearchAndReplace) {
    // For an empty needle, contains gives false but containsCaseInsensitive gives true.
    EXPECT_FALSE(contains("abc", ""));
    EXPECT_TRUE(containsCaseInsensitive("abc", ""));
    EXPECT_TRUE(containsCaseInsensitive("Typed graph", "GRAPH"));
    EXPECT_FALSE(containsCaseInsensitive("ab", "abc"));
    // The first match wins: "aa" in "aaa" starts at 0 and spans 2.
    EXPECT_EQ(rangeOf("aaa", "aa"), (CharacterRange{0, 2}));
    EXPECT_FALSE(rangeOf("", "a").has_value());
    EXPECT_FALSE(contains("Junctor", "junctor"));
    EXPECT_TRUE(contains("andjunctor", "junctor"));
    EXPECT_FALSE(contains("ab", "abc"));
    // Whole characters under canonical equivalence.
    EXPECT_FALSE(contains("cafe\xCC\x81", "cafe"));
    EXPECT_TRUE(contains("xcafe\xCC\x81y", "caf\xC3\xA9"));
    // A lone "\r" does not match inside a "\r\n" pair, which counts as one character.
    EXPECT_FALSE(contains("a\r\n", "\r"));
    // Replacement runs left to right without overlap, so "aaa" becomes "ba"; an empty target
    // leaves the text as it was.
    EXPECT_EQ(replacingOccurrences("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replacingOccurrences("abc", "", "x"), "abc");
    using V = std::vector<std::string>;
    // componentsSeparatedBy keeps the empty piece after a trailing separator and gives one empty
    // piece for empty text. componentsSeparatedByCharacter drops that trailing empty piece.
    EXPECT_EQ(componentsSeparatedBy("a,b,", ","), (V{"a", "b", ""}));
    EXPECT_EQ(componentsSeparatedByCharacter("a,b,", ","), (V{"a", "b"}));
    EXPECT_EQ(componentsSeparatedBy("a::b::c", "::"), (V{"a", "b", "c"}));
    EXPECT_EQ(componentsSeparatedBy("", ","), (V{""}));
    EXPECT_EQ(componentsSeparatedBy("abc", ""), (V{"abc"}));
    // Empty text has 0 lines. Otherwise each "\n" adds one, so "a\nb\n" has 3, while the "\r\n" in
    // "a\r\nb" is not counted.
    EXPECT_EQ(nrOfLines(""), 0u);
    EXPECT_EQ(nrOfLines("a"), 1u);
    EXPECT_EQ(nrOfLines("a\nb\n"), 3u);
    EXPECT_EQ(nrOfLines("a\r\nb"), 1u);
}

TEST(TextOps, Substrings) {
    const std::string s = "abcdef";
    // Indices start at 0 and both ends are inclusive: substring(s, 2, 3) is "cd" and
    // substringTo(s, 2) is "abc". A negative start clamps to 0; a start past the end, or an end
    // before the start, gives empty text.
    struct Case {
        std::string got, expected;
    } cases[] = {
        {substring(s, 2, 3), "cd"},
        {substring(s, 4, 1), ""},
        {substring(s, -2, 1), "ab"},
        {substring(s, 6, std::nullopt), ""},
        {substring(s, std::nullopt, -1), ""},
        {substringFrom(s, 2), "cdef"},
        {substringFrom(s, -3), "abcdef"},
        {substringFrom(s, 9), ""},
        {substringTo(s, 2), "abc"},
        {substringTo(s, 9), "abcdef"},
        {substringTo(s, -1), ""},
        {substringFromLength(s, 1, 3), "bcd"},
        {substringFromLength(s, 0, 2), "ab"},
        {substringFromLength(s, std::nullopt, 0), ""},
        {substringLengthTo(s, 2, 3), "cd"},
        {substringLengthTo(s, 3, 3), "bcd"},
        {substringLengthTo(s, 5, 2), "abc"},
        {substringLengthTo(s, 2, 0), ""},
        {substring("e\xCC\x81x", 1, 1), "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(TextOps, SubstringLengthsNearTheLimitSaturate) {
    // from + length - 1 does not fit 64 bits: the rest of the text.
    constexpr long long max = std::numeric_limits<long long>::max();
    // Without saturation, 3 + max - 1 would overflow; instead the range runs to the end of the
    // text.
    EXPECT_EQ(substringFromLength("abcdef", 3, max), "def");
    EXPECT_EQ(substringFromLength("abcdef", 1, max - 1), "bcdef");
    EXPECT_EQ(substringFromLength("abcdef", max, max), "");
    EXPECT_EQ(substringFromLength("abcdef", std::nullopt, max), "abcdef");
    EXPECT_EQ(substringFromLength("abcdef", -5, max), "abcdef");
    EXPECT_EQ(substringLengthTo("abcdef", max, max), "bcdef"); // starts at max - max + 1
    EXPECT_EQ(substringLengthTo("abcdef", max, 5), "abcdef");
    EXPECT_EQ(substringLengthTo("abcdef", max, 2), "abc");
    // A start past the end gives empty text, however large the end.
    EXPECT_EQ(substring("abcdef", max, max), "");
}

TEST(TextOps, TrailsAndEnds) {
    EXPECT_EQ(removeTrailing("a.bak.bak", ".bak"), "a.bak");
    EXPECT_EQ(removeTrailing("a.txt", ".bak"), "a.txt");
    EXPECT_EQ(ensureEndsWith("dir/", "/"), "dir/");
    EXPECT_EQ(ensureEndsWith("dir", "/"), "dir/");
    EXPECT_EQ(ensureStartsWith("x", "#"), "#x");
}

TEST(ListOps, EditsAndRotations) {
    std::vector<int> v{1, 2, 3};
    // toggle appends a missing value and removes a present one. removeObject takes a value, not an
    // index: removing 2 from {1, 2, 3} leaves {1, 3}.
    toggle(v, 3);
    EXPECT_EQ(v, (std::vector<int>{1, 2}));
    toggle(v, 3);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    removeObject(v, 2);
    EXPECT_EQ(v, (std::vector<int>{1, 3}));
    // uniqueElements keeps each value's first occurrence, in order.
    EXPECT_EQ(uniqueElements(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(splitAndCombine(std::vector<int>{1, 2, 3, 4}, 3), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(splitAndCombine(std::vector<int>{1, 2}, 9), (std::vector<int>{1, 2}));
    EXPECT_EQ(chunked(std::vector<int>{1, 2, 3, 4, 5}, 2), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5}}));
    EXPECT_TRUE(chunked(std::vector<int>{1, 2}, 0).empty());
    struct P {
        int k;
        char c;
    };
    // sortedBy is stable: the two elements with key 2 keep their input order, 'a' before 'c'.
    auto sorted = sortedBy(std::vector<P>{{2, 'a'}, {1, 'b'}, {2, 'c'}}, [](const P& p) { return p.k; });
    EXPECT_EQ(sorted[0].c, 'b');
    EXPECT_EQ(sorted[1].c, 'a');
    EXPECT_EQ(sorted[2].c, 'c');
}

TEST(ListOps, AsArrayListsAnySequenceInItsOrder) {
    EXPECT_EQ(asArray(std::set<int>{3, 1, 2}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(asArray(std::vector<std::string>{"b", "a", "b"}), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_TRUE(asArray(std::set<int>{}).empty());
    // Through a hash set: the same elements, in the set's own iteration order.
    const auto set = asSet(std::vector<int>{5, 4, 5, 6});
    const auto list = asArray(set);
    // A hash set's iteration order is not fixed. The list is compared with that order, then as a
    // multiset with the deduplicated values.
    EXPECT_EQ(list, std::vector<int>(set.begin(), set.end()));
    EXPECT_EQ(std::multiset<int>(list.begin(), list.end()), (std::multiset<int>{4, 5, 6}));
}
