/*
 * Character-level search, splitting, replacement and substring operations built on the text core.
 * Each operation splits its inputs into grapheme clusters with `characters`, matches cluster
 * against cluster with canonical `equal`, and builds results by appending the original cluster
 * bytes. Positions, lengths and counts are therefore in characters, not bytes. `findFrom` is the
 * shared linear search; callers that loop resume it just past each match, so matches never
 * overlap.
 */
#include "text/text_ops.hpp"

#include "text/text.hpp"

#include <algorithm>
#include <limits>

namespace zgraph::text {

namespace {

using Chars = std::vector<std::string_view>;

// Needs at + search.size() <= s.size(); `findFrom` keeps this before each call.
bool matchesAt(const Chars& s, const Chars& search, std::size_t at) {
    for (std::size_t i = 0; i < search.size(); ++i)
        if (!equal(s[at + i], search[i])) return false;
    return true;
}

std::optional<std::size_t> findFrom(const Chars& s, const Chars& search, std::size_t start) {
    // An empty search finds nothing here, so each caller decides what empty means for it.
    if (search.empty() || s.size() < search.size()) return std::nullopt;
    for (std::size_t at = start; at + search.size() <= s.size(); ++at)
        if (matchesAt(s, search, at)) return at;
    return std::nullopt;
}

// `end` is clamped to the cluster count, and begin >= end gives the empty string.
std::string concat(const Chars& chars, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < end && i < chars.size(); ++i) out.append(chars[i]);
    return out;
}

} // namespace

std::optional<CharacterRange> rangeOf(std::string_view s, std::string_view search) {
    auto cs = characters(s);
    auto cx = characters(search);
    auto at = findFrom(cs, cx, 0);
    if (!at) return std::nullopt;
    // A half-open range in characters: searching "b" in "abc" gives {1, 2}.
    return CharacterRange{*at, *at + cx.size()};
}

// An empty search gives false, because `findFrom` returns nothing for it.
bool contains(std::string_view s, std::string_view search) { return rangeOf(s, search).has_value(); }

bool containsCaseInsensitive(std::string_view s, std::string_view search) {
    // Both texts are lowercased before clustering, so the match is made on lowercased clusters. An
    // empty search returns true below.
    std::string ls = lowercased(s), lx = lowercased(search);
    auto cs = characters(ls);
    auto cx = characters(lx);
    if (cx.empty()) return true;
    return findFrom(cs, cx, 0).has_value();
}

std::vector<std::string> componentsSeparatedBy(std::string_view s, std::string_view separator) {
    auto cs = characters(s);
    auto cx = characters(separator);
    if (cx.empty()) return {std::string(s)};
    std::vector<std::string> out;
    std::size_t start = 0;
    // Empty pieces are kept: "a,,b" split on "," gives "a", "", "b".
    while (auto at = findFrom(cs, cx, start)) {
        out.push_back(concat(cs, start, *at));
        start = *at + cx.size();
    }
    out.push_back(concat(cs, start, cs.size()));
    return out;
}

std::vector<std::string> componentsSeparatedByCharacter(std::string_view s, std::string_view character) {
    std::vector<std::string> out;
    // `split` uses its default options, so empty pieces are dropped here.
    for (auto piece : split(s, character)) out.emplace_back(piece);
    return out;
}

std::string replacingOccurrences(std::string_view s, std::string_view search, std::string_view replacement) {
    auto cs = characters(s);
    auto cx = characters(search);
    if (cx.empty()) return std::string(s);
    std::string out;
    std::size_t start = 0;
    while (auto at = findFrom(cs, cx, start)) {
        out.append(concat(cs, start, *at)).append(replacement);
        start = *at + cx.size();
    }
    out.append(concat(cs, start, cs.size()));
    return out;
}

std::size_t nrOfLines(std::string_view s) {
    if (s.empty()) return 0;
    auto cs = characters(s);
    // Only standalone "\n" clusters count. "\r\n" is one cluster unequal to "\n", so it adds no
    // line. "a\nb" and "a\n" both give 2.
    return 1 + static_cast<std::size_t>(std::count(cs.begin(), cs.end(), std::string_view("\n")));
}

// `to` is inclusive. A negative `to` gives nothing; `from` at or past the end, or `to` before
// `from`, gives nothing; a negative `from` starts at the first character; `to` at or past the last
// character runs to the end.
std::string substring(std::string_view s, std::optional<long long> from, std::optional<long long> to) {
    auto cs = characters(s);
    const long long length = static_cast<long long>(cs.size());
    if (to && *to < 0) return std::string();
    long long start = 0;
    if (from) {
        if (*from >= length) return std::string();
        if (to && *to < *from) return std::string();
        start = std::max(0LL, *from);
    }
    // Example: "hello" with from 1 and to 3 gives start 1 and end 4, so the result is "ell".
    long long end = (to && *to < length) ? *to + 1 : length;
    return concat(cs, static_cast<std::size_t>(start), static_cast<std::size_t>(end));
}

std::string substringFrom(std::string_view s, long long from) {
    auto cs = characters(s);
    if (from >= static_cast<long long>(cs.size())) return std::string();
    return concat(cs, static_cast<std::size_t>(std::max(0LL, from)), cs.size());
}

std::string substringTo(std::string_view s, long long to) { return substring(s, std::nullopt, to); }

std::string substringFromLength(std::string_view s, std::optional<long long> from, long long length) {
    if (length < 1) return std::string();
    // With no `from`, or one below 1, the range ends at character length-1. From 0 with length 3
    // gives characters 0 to 2.
    if (!from || *from < 1) return substring(s, from, length - 1);
    // from + length - 1, saturated: a length near the 64-bit maximum means "to the end".
    const long long to = length - 1 > std::numeric_limits<long long>::max() - *from
                             ? std::numeric_limits<long long>::max()
                             : *from + (length - 1);
    return substring(s, from, to);
}

std::string substringLengthTo(std::string_view s, long long length, std::optional<long long> to) {
    // A `to` of 0 gives nothing, even though character 0 exists.
    if (!to || *to < 1 || length < 1) return std::string();
    // Example: to 4 with length 2 starts at 3, giving characters 3 and 4.
    long long start = std::max(0LL, *to - length + 1);
    return substring(s, start, to);
}

std::string removeTrailing(std::string_view s, std::string_view trail) {
    if (trail.empty() || !endsWith(s, trail)) return std::string(s);
    auto cs = characters(s);
    // `endsWith` has confirmed the match, so dropping exactly as many clusters as `trail` has
    // removes it.
    return concat(cs, 0, cs.size() - characterCount(trail));
}

std::string ensureEndsWith(std::string_view s, std::string_view suffix) {
    return endsWith(s, suffix) ? std::string(s) : std::string(s).append(suffix);
}

std::string ensureStartsWith(std::string_view s, std::string_view prefix) {
    return startsWith(s, prefix) ? std::string(s) : std::string(prefix).append(s);
}

} // namespace zgraph::text
