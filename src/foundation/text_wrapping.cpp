/*
 * Cuts text into words and wrap tokens and arranges the tokens into lines, counting grapheme
 * clusters. tokenizeForWrapping cuts each word after slashes and hyphens and marks the pieces that
 * continue a word. splitText balances those tokens into at most a given number of lines through
 * balancedLines. findOptimalLineBreaks calls splitText for each line count near the square root of
 * the token count and keeps the block of least area, falling back on a greedy count when a maximum
 * width admits none.
 */
#include "foundation/text_wrapping.hpp"

#include "foundation/math.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <limits>

namespace zgraph::TextWrapping {

namespace {

constexpr std::size_t maxWordCuts = 1000;

std::vector<std::string_view> words(std::string_view text) {
    return text::splitWhere(
        text, [](std::string_view c) { return c == " " || c == "\n"; },
        {.omitEmpty = true, .maxSplits = maxWordCuts});
}

std::vector<std::string> strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

std::size_t longestLine(const std::vector<std::string>& lines) {
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, text::characterCount(line));
    return longest;
}

// Balanced breaking of n ≥ 1 tokens into at most k lines, 1 ≤ k ≤ n, by least squared deviation
// from the mean line length. Costs are single precision so that ties fall as they always have.
std::vector<std::string> balancedLines(const WrapTokens& wrap, std::size_t k) {
    const auto& tokens = wrap.tokens;
    const std::size_t n = tokens.size();

    // P(i): characters of t0 … t(i−1); S(i): tokens among t1 … t(i−1) that a blank precedes.
    std::vector<std::int64_t> P(n + 1, 0), S(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        P[i + 1] = P[i] + static_cast<std::int64_t>(text::characterCount(tokens[i]));
        S[i + 1] = S[i] + (i >= 1 && !wrap.softBreakBefore[i] ? 1 : 0);
    }
    // Counts the characters of tokens a to b−1, plus one blank before each token that is not a
    // soft break, the first token excepted. For "a" and "bc", P is 0, 1, 3 and S is 0, 0, 1, so
    // len(0, 2) is 4, the length of "a bc".
    auto len = [&](std::size_t a, std::size_t b) { return (P[b] - P[a]) + (S[b] - S[a + 1]); };

    const auto lines = static_cast<std::int64_t>(k);
    // The mean line length once k − 1 blanks become line breaks: "a bc" in 2 lines aims at (3 + 1
    // − 1) / 2 = 1.5.
    const float target = static_cast<float>(P[n] + S[n] - (lines - 1)) / static_cast<float>(lines);

    // Costs of the previous and current line count; back pointers for every count.
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<float> previous(n + 1, infinity), current(n + 1, 0.0f);
    previous[0] = 0.0f;
    std::vector<std::vector<std::size_t>> back(k + 1, std::vector<std::size_t>(n + 1, 0));
    for (std::size_t j = 1; j <= k; ++j) {
        // A line that takes no token still costs target squared; when that beats splitting, the
        // leading lines stay empty and fewer lines come out.
        current[0] = previous[0] + target * target;
        back[j][0] = 0;
        for (std::size_t i = 1; i <= n; ++i) {
            float best = 0.0f;
            std::size_t bestA = 0;
            for (std::size_t a = 0; a < i; ++a) {
                const float deviation = target - static_cast<float>(len(a, i));
                const float cost = previous[a] + deviation * deviation;
                // Starts are tried in ascending order, and only a strictly lower cost replaces the
                // best, so on a tie the earliest start wins and the last line takes more tokens.
                if (a == 0 || cost < best) {
                    best = cost;
                    bestA = a;
                }
            }
            current[i] = best;
            back[j][i] = bestA;
        }
        std::swap(previous, current);
    }

    std::vector<std::string> out;
    std::size_t i = n;
    for (std::size_t j = k; j >= 1; --j) {
        const std::size_t a = back[j][i];
        // An empty line (a equal to i) adds nothing to the output.
        if (a < i) {
            std::string line = tokens[a];
            for (std::size_t t = a + 1; t < i; ++t) {
                if (!wrap.softBreakBefore[t])
                    line.push_back(' ');
                line.append(tokens[t]);
            }
            out.push_back(std::move(line));
        }
        i = a;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// The fewest lines a greedy fill reaches when a line holds at most `maxCharacters` characters; a
// token on an empty line is taken however long it is.
std::int64_t greedyLineCount(const WrapTokens& wrap, std::int64_t maxCharacters) {
    std::int64_t lines = 1;
    std::int64_t length = 0;
    for (std::size_t i = 0; i < wrap.tokens.size(); ++i) {
        const auto tokenLength = static_cast<std::int64_t>(text::characterCount(wrap.tokens[i]));
        const std::int64_t separator = (i == 0 || wrap.softBreakBefore[i]) ? 0 : 1;
        const std::int64_t extended = length + separator + tokenLength;
        // The test length ≥ 1 lets a token longer than the limit fill an empty line. Example with
        // limit 5 and tokens "ab", "cde", "f": 2, then 2 + 1 + 3 = 6 opens a second line at 3, and
        // 3 + 1 + 1 = 5 fits, giving 2 lines.
        if (length >= 1 && extended > maxCharacters) {
            ++lines;
            length = tokenLength;
        } else {
            length = extended;
        }
    }
    return lines;
}

} // namespace

std::vector<std::string> splitText(std::string_view text) {
    return strings(words(text));
}

std::size_t countWords(std::string_view text) {
    return words(text).size();
}

WrapTokens tokenizeForWrapping(std::string_view text) {
    WrapTokens out;
    for (std::string_view word : words(text)) {
        std::size_t start = 0; // byte offset of the current piece in the word
        std::size_t offset = 0;
        bool first = true;
        for (std::string_view c : text::characters(word)) {
            offset += c.size();
            // A slash or hyphen that ends the word does not cut, so no token is empty: "a-b/"
            // gives "a-" and "b/", the second marked soft.
            if ((c == "/" || c == "-") && offset < word.size()) {
                out.tokens.emplace_back(word.substr(start, offset - start));
                out.softBreakBefore.push_back(!first);
                first = false;
                start = offset;
            }
        }
        out.tokens.emplace_back(word.substr(start));
        out.softBreakBefore.push_back(!first);
    }
    return out;
}

std::vector<std::string> splitText(std::string_view text, std::int64_t numberOfLines) {
    if (numberOfLines < 1 || text::trimmed(text).empty())
        return {};
    WrapTokens wrap = tokenizeForWrapping(text);
    if (wrap.tokens.empty())
        return {};
    // balancedLines needs 1 ≤ k ≤ the token count.
    const auto k = std::min(wrap.tokens.size(), static_cast<std::size_t>(numberOfLines));
    return balancedLines(wrap, k);
}

LineBreaks findOptimalLineBreaks(std::string_view text, double characterWidthToHeightRatio, double lineHeightMultiplier,
                                 std::optional<double> maxWidth) {
    const double w = characterWidthToHeightRatio;
    const double h = lineHeightMultiplier;
    WrapTokens wrap = tokenizeForWrapping(text);
    if (wrap.tokens.empty())
        return {};
    const auto n = static_cast<std::int64_t>(wrap.tokens.size());

    // Math::floor saturates: a character width of 0 allows any line, a width that is not a
    // number none beyond the first token.
    const std::int64_t minimum = maxWidth ? greedyLineCount(wrap, Math::floor(*maxWidth / w)) : 1;

    // Example: 20 tokens and no maximum width give q 4, lo 1 and hi 9. A greedy minimum above the
    // token count leaves the range empty and goes to the fallback.
    const std::int64_t q = Math::floor(Math::sqrt(static_cast<double>(n)));
    const std::int64_t lo = std::max(q - 3, minimum);
    const std::int64_t hi = std::min(std::max(q + 5, lo), n);

    std::optional<LineBreaks> best;
    double bestArea = std::numeric_limits<double>::infinity();
    for (std::int64_t k = lo; k <= hi; ++k) {
        std::vector<std::string> lines = splitText(text, k);
        const double width = w * static_cast<double>(longestLine(lines));
        // The negated test also rejects a width that is not a number.
        if (maxWidth && !(width <= *maxWidth))
            continue;
        const double height = h * static_cast<double>(k);
        // Only a strictly smaller area replaces the best, so the least line count wins ties.
        if (height * width < bestArea) {
            bestArea = height * width;
            best = LineBreaks{k, std::move(lines), width, height};
        }
    }
    if (best && !best->lines.empty())
        return *best;

    // Fallback: the greedy count to the maximum width (1 without one), kept even if its block is
    // wider.
    const std::int64_t k = std::max<std::int64_t>(minimum, 1);
    std::vector<std::string> lines = splitText(text, k);
    const double width = w * static_cast<double>(longestLine(lines));
    return {k, std::move(lines), width, h * static_cast<double>(k)};
}

} // namespace zgraph::TextWrapping
