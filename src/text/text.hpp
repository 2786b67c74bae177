#pragma once
// Unicode text core. Every string of the library is UTF-8; texts are equal when canonically
// equivalent, ordered by their NFC form scalar by scalar, and "characters" are extended grapheme
// clusters. Nothing outside this library calls ICU.
#include <bit>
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
[[nodiscard, gnu::always_inline]] inline bool sameBytes(std::string_view a, std::string_view b) noexcept {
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
[[nodiscard, gnu::always_inline]] inline bool equal(std::string_view a, std::string_view b) {
    return sameBytes(a, b) || detail::equalNfc(a, b);
}

namespace detail {

/// The top bit of each byte of a word: a word of ASCII bytes has none of them set.
inline constexpr std::uint64_t highBits = 0x8080808080808080ULL;

/// `compare` for the texts its inline test leaves undecided.
[[gnu::noinline]] int compareRest(std::string_view a, std::string_view b);

} // namespace detail

/// Three-way comparison of the NFC forms, Unicode scalar by scalar (<0, 0, >0). Ordered tables of
/// ids compare on every step of every search, and ids mostly differ within their first eight
/// bytes, in ASCII: that answer takes no call. It is the one `compareRest` gives (see there).
[[nodiscard, gnu::always_inline]] inline int compare(std::string_view a, std::string_view b) {
    if constexpr (std::endian::native == std::endian::little) {
        if (a.size() >= 8 && b.size() >= 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a.data(), 8);
            std::memcpy(&y, b.data(), 8);
            // The first byte that differs, and the one after it, within the word.
            const int at = std::countr_zero(x ^ y) / 8;
            if (at < 7) {
                const std::uint64_t upToNext = ~std::uint64_t{0} >> (8 * (6 - at));
                if (((x | y) & upToNext & detail::highBits) == 0)
                    return ((x >> (8 * at)) & 0xFF) < ((y >> (8 * at)) & 0xFF) ? -1 : 1;
            }
        }
    }
    return detail::compareRest(a, b);
}

[[nodiscard]] inline bool less(std::string_view a, std::string_view b) { return compare(a, b) < 0; }

namespace detail {

[[nodiscard]] inline std::size_t hashBytes(std::string_view s) noexcept { return std::hash<std::string_view>{}(s); }

// `hashBytes` of an ASCII text with the ASCII test in the same pass; false when a byte is not
// ASCII. Ids are hashed several times per graph edit, and a call into the library's hash after
// a scan of its own cost twice this. The values are the library's own (its 64-bit byte hash,
// seed and all), so anything keyed by text hashes and iterates as before.
[[nodiscard]] inline bool hashAscii(std::string_view s, std::size_t& out) noexcept {
    if constexpr (sizeof(std::size_t) != 8 || std::endian::native != std::endian::little) {
        if (!isAscii(s))
            return false;
        out = hashBytes(s);
        return true;
    } else {
        constexpr std::uint64_t mul = 0xc6a4a7935bd1e995ULL;
        auto shiftMix = [](std::uint64_t v) { return v ^ (v >> 47); };
        const char* p = s.data();
        const std::size_t length = s.size();
        const char* const wordsEnd = p + (length & ~std::size_t{7});
        std::uint64_t hash = 0xc70f6907ULL ^ (length * mul);
        std::uint64_t high = 0;
        for (; p != wordsEnd; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            high |= word;
            hash ^= shiftMix(word * mul) * mul;
            hash *= mul;
        }
        if (const std::size_t rest = length & 7; rest != 0) {
            std::uint64_t word = 0; // the last bytes, the first of them lowest
            // Overlapping loads; the bytes they share land in the same place.
            if (length >= 8) {
                std::memcpy(&word, p + rest - 8, 8);
                word >>= 8 * (8 - rest);
            } else if (rest >= 4) {
                std::uint32_t low, high4;
                std::memcpy(&low, p, 4);
                std::memcpy(&high4, p + rest - 4, 4);
                word = low | (std::uint64_t{high4} << (8 * (rest - 4)));
            } else {
                word = static_cast<unsigned char>(p[0]) | std::uint64_t{static_cast<unsigned char>(p[rest / 2])} << (8 * (rest / 2)) |
                       std::uint64_t{static_cast<unsigned char>(p[rest - 1])} << (8 * (rest - 1));
            }
            high |= word;
            hash ^= word;
            hash *= mul;
        }
        if ((high & highBits) != 0)
            return false;
        hash = shiftMix(hash) * mul;
        out = static_cast<std::size_t>(shiftMix(hash));
        return true;
    }
}

/// `hash` of any text, out of the way of the inline one for short ASCII texts.
[[nodiscard]] std::size_t hashAny(std::string_view s);

} // namespace detail

/// A hash under which canonically equivalent texts hash alike. Short ASCII texts, as ids mostly
/// are, take no call. Throws std::bad_alloc only for a long text that is not in its canonical
/// form and cannot be normalised for want of memory.
[[nodiscard]] inline std::size_t hash(std::string_view s) {
    if (std::size_t h = 0; s.size() <= 16 && detail::hashAscii(s, h))
        return h;
    return detail::hashAny(s);
}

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
    [[nodiscard, gnu::always_inline]] std::size_t operator()(std::string_view s) const { return hash(s); }
};
struct Equal {
    using is_transparent = void;
    [[nodiscard, gnu::always_inline]] bool operator()(std::string_view a, std::string_view b) const { return equal(a, b); }
};
struct Less {
    using is_transparent = void;
    [[nodiscard]] bool operator()(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }
};

} // namespace zgraph::text
