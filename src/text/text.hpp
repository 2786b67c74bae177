#pragma once
// Unicode text core. Every string of the library is UTF-8; texts are equal when canonically
// equivalent, ordered by their NFC form scalar by scalar, and "characters" are extended grapheme
// clusters. Nothing outside this library calls ICU.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph::text {

/// True when every byte is 7-bit ASCII (the fast path of every operation below).
[[nodiscard]] bool isAscii(std::string_view s) noexcept;

/// True when the bytes are well-formed UTF-8.
[[nodiscard]] bool isValidUtf8(std::string_view s) noexcept;

/// The canonically composed (NFC) form. Ill-formed UTF-8 is returned unchanged.
[[nodiscard]] std::string nfc(std::string_view s);

/// Whether the texts hold the same bytes (a sufficient test of `equal`); short ones, as ids mostly
/// are, without a call.
[[nodiscard]] inline bool sameBytes(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    auto same = [&](std::size_t at, auto word) {
        decltype(word) x, y;
        std::memcpy(&x, a.data() + at, sizeof x);
        std::memcpy(&y, b.data() + at, sizeof y);
        return x == y;
    };
    if (n >= 8 && n <= 16)
        return same(0, std::uint64_t{}) && same(n - 8, std::uint64_t{});
    if (n >= 4 && n < 8)
        return same(0, std::uint32_t{}) && same(n - 4, std::uint32_t{});
    if (n < 4) {
        for (std::size_t k = 0; k < n; ++k)
            if (a[k] != b[k])
                return false;
        return true;
    }
    return std::memcmp(a.data(), b.data(), n) == 0;
}

namespace detail {

/// `equal` for texts of different bytes, out of the way of the inline test of the same bytes.
[[gnu::noinline]] bool equalNfc(std::string_view a, std::string_view b);

} // namespace detail

/// Canonical equivalence. Hash tables keyed by text mostly meet the very bytes they hold: that
/// answer takes no call.
[[nodiscard]] inline bool equal(std::string_view a, std::string_view b) {
    return sameBytes(a, b) || detail::equalNfc(a, b);
}

/// Three-way comparison of the NFC forms, Unicode scalar by scalar (<0, 0, >0).
[[nodiscard]] int compare(std::string_view a, std::string_view b);

[[nodiscard]] inline bool less(std::string_view a, std::string_view b) { return compare(a, b) < 0; }

/// A hash under which canonically equivalent texts hash alike.
[[nodiscard]] std::size_t hash(std::string_view s) noexcept;

/// The extended grapheme clusters ("characters") of the text, in order.
[[nodiscard]] std::vector<std::string_view> characters(std::string_view s);

/// The characters of a byte string that may hold ill-formed UTF-8: well-formed stretches split as
/// by `characters`, and every byte of an ill-formed sequence a character of its own, so an
/// invalid byte never swallows the text around it.
[[nodiscard]] std::vector<std::string_view> charactersOfAnyBytes(std::string_view s);

/// The number of characters (grapheme clusters); "\r\n" counts as one.
[[nodiscard]] std::size_t characterCount(std::string_view s);

/// Whether `s` begins with `prefix`, character by character under canonical equivalence.
[[nodiscard]] bool startsWith(std::string_view s, std::string_view prefix);

/// Whether `s` ends with `suffix`, character by character under canonical equivalence.
[[nodiscard]] bool endsWith(std::string_view s, std::string_view suffix);

/// Full Unicode lower- and upper-casing (root locale): "ß" upper-cases to "SS".
[[nodiscard]] std::string lowercased(std::string_view s);
[[nodiscard]] std::string uppercased(std::string_view s);

/// Upper-cases the first character only, leaving the rest unchanged.
[[nodiscard]] std::string capitalizedFirst(std::string_view s);

/// The characters trimmed by the text-form readers: blank, tab, line feed, carriage return.
[[nodiscard]] bool isTrimSpace(char c) noexcept;

/// Without the leading and trailing characters (whole grapheme clusters) that are in `set`.
/// "\r\n" is one character, so it is never in a set of single characters and stays.
[[nodiscard]] std::string_view trimmingCharacters(std::string_view s, std::string_view set);

/// Without leading and trailing blanks, tabs, line feeds and carriage returns (a trailing "\r\n"
/// stays: it is one character of its own).
[[nodiscard]] std::string_view trimmed(std::string_view s);

/// Without leading and trailing Unicode whitespace characters ("\r\n" included).
[[nodiscard]] std::string_view trimmingWhitespace(std::string_view s);

struct SplitOptions {
    /// Drop empty pieces (the readers' default).
    bool omitEmpty = true;
    /// At most this many splits; the rest of the text stays in the last piece.
    std::size_t maxSplits = static_cast<std::size_t>(-1);
};

/// Splits at every character equal to `separator` (a single character, compared as a whole
/// grapheme cluster: "," followed by a combining mark is not a separator).
std::vector<std::string_view> split(std::string_view s, std::string_view separator, SplitOptions options = {});
std::vector<std::string_view> split(std::string_view s, char separator, SplitOptions options = {});

/// Splits at every character (whole grapheme cluster) for which `isSeparator` holds.
std::vector<std::string_view> splitWhere(std::string_view s, const std::function<bool(std::string_view)>& isSeparator,
                                         SplitOptions options = {});

/// Splits at every occurrence of the separator text (byte-wise); keeps empty pieces.
[[nodiscard]] std::vector<std::string_view> components(std::string_view s, std::string_view separator);

/// Joins the pieces with the separator between them.
[[nodiscard]] std::string join(const std::vector<std::string>& pieces, std::string_view separator);
[[nodiscard]] std::string join(const std::vector<std::string_view>& pieces, std::string_view separator);

/// Unicode scalars of a text (ill-formed sequences decode as U+FFFD).
[[nodiscard]] std::vector<char32_t> scalars(std::string_view s);

/// UTF-8 encoding of one scalar.
[[nodiscard]] std::string fromScalar(char32_t c);

/// The first scalar of a character (cluster), or 0 for the empty text.
[[nodiscard]] char32_t firstScalar(std::string_view character);

// Character properties of a whole character (grapheme cluster), judged by its first scalar.
[[nodiscard]] bool isLetter(std::string_view character);
[[nodiscard]] bool isDecimalDigit(std::string_view character);
[[nodiscard]] bool isNumber(std::string_view character);
[[nodiscard]] bool isWhitespace(std::string_view character);
[[nodiscard]] bool isUppercase(std::string_view character);
[[nodiscard]] bool isLowercase(std::string_view character);
[[nodiscard]] bool isPunctuation(std::string_view character);
[[nodiscard]] bool isAlphanumeric(std::string_view character);

/// Hash functor and comparators for containers keyed by canonical text.
struct Hash {
    using is_transparent = void;
    [[nodiscard]] std::size_t operator()(std::string_view s) const noexcept { return hash(s); }
};
struct Equal {
    using is_transparent = void;
    [[nodiscard]] bool operator()(std::string_view a, std::string_view b) const { return equal(a, b); }
};
struct Less {
    using is_transparent = void;
    [[nodiscard]] bool operator()(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }
};

} // namespace zgraph::text
