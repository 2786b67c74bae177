#include "text/text.hpp"

#include "text/character_list.hpp"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>

namespace zgraph::text {

namespace {

const icu::Normalizer2* nfcNormalizer() {
    static const icu::Normalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return instance;
}

// A character break iterator per thread: creating one is far more costly than using it.
icu::BreakIterator* characterBreaker() {
    thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> bi(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) bi.reset();
        return bi;
    }();
    return breaker.get();
}

using detail::highBits;

[[nodiscard]] bool isAsciiByte(char c) noexcept { return static_cast<unsigned char>(c) < 0x80; }

// Normalising that ran out of memory fails as an allocation does: taking the text as it stands
// would make canonically equal ids compare, and hash, apart.
void throwIfOutOfMemory(UErrorCode status) {
    if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
}

std::string fromUnicodeString(const icu::UnicodeString& u) {
    std::string out;
    u.toUTF8String(out);
    return out;
}

} // namespace

bool isAscii(std::string_view s) noexcept {
    // Eight bytes at a time: identifiers and keys are checked on every comparison.
    const char* p = s.data();
    std::size_t n = s.size();
    std::uint64_t high = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; n > 0; ++p, --n) high |= static_cast<unsigned char>(*p);
    return (high & highBits) == 0;
}

bool isValidUtf8(std::string_view s) noexcept {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    int32_t length = static_cast<int32_t>(std::min<std::size_t>(s.size(), INT32_MAX));
    if (static_cast<std::size_t>(length) != s.size()) return false;
    int32_t i = 0;
    while (i < length) {
        // Most text is ASCII, which is well-formed eight bytes at a time.
        if (length - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if ((word & detail::highBits) == 0) {
                i += 8;
                continue;
            }
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string nfc(std::string_view s) {
    if (isAscii(s)) return std::string(s);
    const icu::Normalizer2* n = nfcNormalizer();
    if (n == nullptr || s.size() > INT32_MAX || !isValidUtf8(s)) return std::string(s);
    UErrorCode status = U_ZERO_ERROR;
    icu::StringPiece piece(s.data(), static_cast<int32_t>(s.size()));
    if (n->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return std::string(s);
    status = U_ZERO_ERROR;
    std::string out;
    icu::StringByteSink<std::string> sink(&out);
    n->normalizeUTF8(0, piece, sink, nullptr, status);
    throwIfOutOfMemory(status);
    return U_SUCCESS(status) ? out : std::string(s);
}

namespace {

// The slow path, kept out of the fast ones' way.
[[gnu::noinline]] int compareNfc(std::string_view a, std::string_view b) {
    if (sameBytes(a, b)) return 0;
    return nfc(a).compare(nfc(b));
}

} // namespace

bool detail::equalNfc(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) return false;
    return nfc(a) == nfc(b);
}

int detail::compareRest(std::string_view a, std::string_view b) {
    // UTF-8 byte order is Unicode scalar order. The first byte that differs decides when the
    // bytes up to it, and the byte after it in each text, are ASCII: NFC leaves such a run as it
    // is (an ASCII character neither composes with what precedes it nor, followed by another
    // ASCII one, with what follows), so both forms begin with it. Ids mostly differ early.
    if constexpr (std::endian::native == std::endian::little) {
        // Short ASCII texts, as node ids mostly are, are one word each; the bytes past a text's end
        // read as zero, so a difference there finds the shorter text a start of the other.
        if (a.size() < 8 && b.size() < 8) {
            // Two loads that overlap, or up to three bytes, rather than a copy of variable length.
            auto word = [](std::string_view s) -> std::uint64_t {
                const auto* p = reinterpret_cast<const unsigned char*>(s.data());
                const std::size_t n = s.size();
                if (n >= 4) {
                    std::uint32_t low, high;
                    std::memcpy(&low, p, 4);
                    std::memcpy(&high, p + n - 4, 4);
                    return low | (std::uint64_t{high} << (8 * (n - 4)));
                }
                if (n == 0)
                    return 0;
                return p[0] | (std::uint64_t{p[n / 2]} << (8 * (n / 2))) | (std::uint64_t{p[n - 1]} << (8 * (n - 1)));
            };
            const std::uint64_t x = word(a), y = word(b);
            if (((x | y) & highBits) == 0) {
                if (x == y)
                    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
                const int at = std::countr_zero(x ^ y) / 8;
                return ((x >> (8 * at)) & 0xFF) < ((y >> (8 * at)) & 0xFF) ? -1 : 1;
            }
        }
    }
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y || ((x | y) & highBits) != 0)
            break;
    }
    if (n >= 8 && i < n && i + 8 > n) { // the last common bytes in one overlapping word
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + n - 8, 8);
        std::memcpy(&y, b.data() + n - 8, 8);
        if (x == y && ((x | y) & highBits) == 0)
            i = n;
    }
    while (i < n && a[i] == b[i] && isAsciiByte(a[i]))
        ++i;
    auto asciiOrEnd = [](std::string_view s, std::size_t k) { return k >= s.size() || isAsciiByte(s[k]); };
    if (asciiOrEnd(a, i) && asciiOrEnd(b, i) && asciiOrEnd(a, i + 1) && asciiOrEnd(b, i + 1)) {
        if (i == a.size())
            return i == b.size() ? 0 : -1;
        if (i == b.size())
            return 1;
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    return compareNfc(a, b);
}

std::size_t detail::hashAny(std::string_view s) {
    if (std::size_t h = 0; hashAscii(s, h)) return h;
    // The bytes `nfc` gives, hashed without a copy where they are the text's own and normalised
    // on the stack where they fit: hashing an id allocates nothing, so a lookup cannot miss for
    // want of memory. Where it would have to, it fails as the allocation did.
    const icu::Normalizer2* n = nfcNormalizer();
    if (n == nullptr || s.size() > INT32_MAX || !isValidUtf8(s)) return hashBytes(s);
    UErrorCode status = U_ZERO_ERROR;
    icu::StringPiece piece(s.data(), static_cast<int32_t>(s.size()));
    if (n->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return hashBytes(s);
    char buffer[1024];
    icu::CheckedArrayByteSink sink(buffer, static_cast<int32_t>(sizeof buffer));
    status = U_ZERO_ERROR;
    n->normalizeUTF8(0, piece, sink, nullptr, status);
    throwIfOutOfMemory(status);
    if (U_FAILURE(status)) return hashBytes(s);
    if (!sink.Overflowed())
        return hashBytes(std::string_view(buffer, static_cast<std::size_t>(sink.NumberOfBytesWritten())));
    return hashBytes(nfc(s));
}

namespace {

// The first `limit` characters of the text (all of them by default): the characters found so
// far are the same however many more follow.
void appendCharacters(std::string_view s, std::vector<std::string_view>& out,
                      std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    if (s.empty() || limit == 0) return;
    const std::size_t full = out.size() + std::min(limit, s.size());
    if (isAscii(s)) {
        for (std::size_t i = 0; i < s.size() && out.size() < full; ++i) {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
                out.push_back(s.substr(i, 2));
                ++i;
            } else {
                out.push_back(s.substr(i, 1));
            }
        }
        return;
    }
    icu::BreakIterator* bi = characterBreaker();
    UErrorCode status = U_ZERO_ERROR;
    // On the stack: splitting a short text allocates nothing but the list.
    UText text = UTEXT_INITIALIZER;
    UText* ut = utext_openUTF8(&text, s.data(), static_cast<int64_t>(s.size()), &status);
    if (bi == nullptr || U_FAILURE(status)) {
        if (ut != nullptr) utext_close(ut);
        // Without ICU's iterator, fall back to whole scalars.
        out.push_back(s);
        return;
    }
    bi->setText(ut, status);
    int32_t start = bi->first();
    for (int32_t end = bi->next(); end != icu::BreakIterator::DONE && out.size() < full; start = end, end = bi->next()) {
        out.push_back(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
    // Detach the iterator from the text before it goes away.
    icu::UnicodeString empty;
    bi->setText(empty);
    utext_close(ut);
}

} // namespace

std::vector<std::string_view> characters(std::string_view s) {
    std::vector<std::string_view> out;
    if (isAscii(s)) out.reserve(s.size());
    appendCharacters(s, out);
    return out;
}

void appendCharactersOfAnyBytes(std::string_view s, std::vector<std::string_view>& out) {
    if (isAscii(s) || isValidUtf8(s)) {
        appendCharacters(s, out);
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const std::size_t length = s.size();
    std::size_t runStart = 0; // first byte of the well-formed stretch being collected
    std::size_t i = 0;
    while (i < length) {
        int32_t chunk = static_cast<int32_t>(std::min<std::size_t>(length - i, INT32_MAX));
        int32_t j = 0;
        UChar32 c;
        U8_NEXT(bytes + i, j, chunk, c);
        if (c >= 0) {
            i += static_cast<std::size_t>(j);
            continue;
        }
        appendCharacters(s.substr(runStart, i - runStart), out);
        for (std::size_t k = 0; k < static_cast<std::size_t>(j); ++k) out.push_back(s.substr(i + k, 1));
        i += static_cast<std::size_t>(j);
        runStart = i;
    }
    appendCharacters(s.substr(runStart), out);
}

std::vector<std::string_view> charactersOfAnyBytes(std::string_view s) {
    std::vector<std::string_view> out;
    if (isAscii(s)) out.reserve(s.size());
    appendCharactersOfAnyBytes(s, out);
    return out;
}

std::size_t characterCount(std::string_view s) { return characters(s).size(); }

bool startsWith(std::string_view s, std::string_view prefix) {
    if (prefix.empty()) return true;
    if (isAscii(prefix)) {
        // Between two ASCII bytes lies a character boundary ("\r\n" aside), and an ASCII
        // character is equivalent to nothing else: while the text's bytes are ASCII, they decide.
        // A byte above ASCII may be a mark that joins the character before it, or a character
        // equivalent to an ASCII one (the Kelvin sign is K): the characters decide then.
        const std::size_t n = prefix.size();
        std::size_t at = 0;
        for (; at < n && at < s.size() && static_cast<unsigned char>(s[at]) < 0x80; ++at)
            if (s[at] != prefix[at]) return false;
        if (at == s.size() && at < n) return false;
        if (at == n) {
            if (s.size() == n) return true;
            // "\r\n" is one character: a prefix ending in "\r" does not match it.
            if (static_cast<unsigned char>(s[n]) < 0x80) return !(prefix.back() == '\r' && s[n] == '\n');
        }
    }
    const auto cp = characters(prefix);
    // The text's characters past the prefix's count play no part.
    std::vector<std::string_view> cs;
    appendCharacters(s, cs, cp.size());
    if (cp.size() > cs.size()) return false;
    for (std::size_t i = 0; i < cp.size(); ++i) {
        if (!equal(cs[i], cp[i])) return false;
    }
    return true;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    if (suffix.empty()) return true;
    auto cs = characters(s);
    auto cx = characters(suffix);
    if (cx.size() > cs.size()) return false;
    std::size_t offset = cs.size() - cx.size();
    for (std::size_t i = 0; i < cx.size(); ++i) {
        if (!equal(cs[offset + i], cx[i])) return false;
    }
    return true;
}

std::string lowercased(std::string_view s) {
    if (isAscii(s)) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    if (s.size() > INT32_MAX) return std::string(s);
    auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    return fromUnicodeString(u.toLower(icu::Locale::getRoot()));
}

std::string uppercased(std::string_view s) {
    if (isAscii(s)) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return out;
    }
    if (s.size() > INT32_MAX) return std::string(s);
    auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    return fromUnicodeString(u.toUpper(icu::Locale::getRoot()));
}

std::string capitalizedFirst(std::string_view s) {
    auto chars = characters(s);
    if (chars.empty()) return std::string();
    std::string out = uppercased(chars.front());
    out.append(s.substr(chars.front().size()));
    return out;
}

bool isTrimSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

namespace {

template <typename InSet>
std::string_view trimClusters(std::string_view s, InSet inSet) {
    auto chars = characters(s);
    std::size_t b = 0, e = chars.size();
    while (b < e && inSet(chars[b])) ++b;
    while (e > b && inSet(chars[e - 1])) --e;
    if (b == e) return s.substr(0, 0);
    std::size_t start = static_cast<std::size_t>(chars[b].data() - s.data());
    std::size_t end = static_cast<std::size_t>(chars[e - 1].data() + chars[e - 1].size() - s.data());
    return s.substr(start, end - start);
}

} // namespace

std::string_view trimmingCharacters(std::string_view s, std::string_view set) {
    if (isAscii(s) && isAscii(set)) {
        auto in = [&](std::size_t i) { return set.find(s[i]) != std::string_view::npos; };
        std::size_t b = 0, e = s.size();
        // "\r\n" is a single character that no set of single characters holds.
        while (b < e && in(b) && !(s[b] == '\r' && b + 1 < e && s[b + 1] == '\n')) ++b;
        while (e > b && in(e - 1) && !(s[e - 1] == '\n' && e - 1 > b && s[e - 2] == '\r')) --e;
        return s.substr(b, e - b);
    }
    auto setChars = characters(set);
    return trimClusters(s, [&](std::string_view c) {
        return std::any_of(setChars.begin(), setChars.end(), [&](std::string_view x) { return equal(c, x); });
    });
}

std::string_view trimmed(std::string_view s) { return trimmingCharacters(s, " \t\n\r"); }

std::string_view trimmingWhitespace(std::string_view s) {
    return trimClusters(s, [](std::string_view c) { return isWhitespace(c); });
}

namespace {

// Splitting over a sequence of characters, with the semantics of the readers: empty pieces do not
// count towards maxSplits when they are omitted; the rest after the last split is one piece.
template <typename Pieces, typename IsSeparator>
std::vector<std::string_view> splitCharacters(std::string_view s, const Pieces& chars, IsSeparator isSeparator,
                                              SplitOptions options) {
    std::vector<std::string_view> result;
    std::size_t start = 0; // byte offset where the current piece starts
    auto append = [&](std::size_t end) {
        if (start == end && options.omitEmpty) return false;
        result.push_back(s.substr(start, end - start));
        return true;
    };
    if (options.maxSplits == 0 || s.empty()) {
        append(s.size());
        return result;
    }
    std::size_t offset = 0;
    for (const auto& c : chars) {
        std::size_t next = offset + c.size();
        if (isSeparator(c)) {
            bool appended = append(offset);
            start = next;
            if (appended && result.size() == options.maxSplits) break;
        }
        offset = next;
    }
    if (start != s.size() || !options.omitEmpty) result.push_back(s.substr(start));
    return result;
}

struct ByteChars {
    std::string_view s;
    struct It {
        const char* p;
        std::string_view operator*() const { return std::string_view(p, 1); }
        It& operator++() {
            ++p;
            return *this;
        }
        bool operator!=(const It& o) const { return p != o.p; }
    };
    It begin() const { return It{s.data()}; }
    It end() const { return It{s.data() + s.size()}; }
};

} // namespace

std::vector<std::string_view> split(std::string_view s, std::string_view separator, SplitOptions options) {
    bool asciiSeparator = separator.size() == 1 && isAscii(separator) && separator[0] != '\r' && separator[0] != '\n';
    if (asciiSeparator && isAscii(s) && s.find('\r') == std::string_view::npos) {
        char sep = separator[0];
        return splitCharacters(s, ByteChars{s}, [sep](std::string_view c) { return c[0] == sep; }, options);
    }
    auto chars = characters(s);
    return splitCharacters(s, chars, [&](std::string_view c) { return equal(c, separator); }, options);
}

std::vector<std::string_view> split(std::string_view s, char separator, SplitOptions options) {
    return split(s, std::string_view(&separator, 1), options);
}

std::vector<std::string_view> splitWhere(std::string_view s, const std::function<bool(std::string_view)>& isSeparator,
                                         SplitOptions options) {
    // Without "\r" an ASCII text is one character per byte ("\r\n" is the only ASCII cluster of two).
    if (isAscii(s) && s.find('\r') == std::string_view::npos)
        return splitCharacters(s, ByteChars{s}, isSeparator, options);
    return splitCharacters(s, characters(s), isSeparator, options);
}

std::vector<std::string_view> components(std::string_view s, std::string_view separator) {
    std::vector<std::string_view> out;
    if (separator.empty()) {
        out.push_back(s);
        return out;
    }
    std::size_t start = 0;
    for (std::size_t pos = s.find(separator); pos != std::string_view::npos; pos = s.find(separator, start)) {
        out.push_back(s.substr(start, pos - start));
        start = pos + separator.size();
    }
    out.push_back(s.substr(start));
    return out;
}

template <typename Piece>
static std::string joinPieces(const std::vector<Piece>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out.append(separator);
        out.append(pieces[i]);
    }
    return out;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    return joinPieces(pieces, separator);
}

std::string join(const std::vector<std::string_view>& pieces, std::string_view separator) {
    return joinPieces(pieces, separator);
}

std::vector<char32_t> scalars(std::string_view s) {
    std::vector<char32_t> out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    int64_t length = static_cast<int64_t>(s.size());
    int64_t i = 0;
    while (i < length) {
        int32_t chunk = static_cast<int32_t>(std::min<int64_t>(length - i, INT32_MAX));
        int32_t j = 0;
        UChar32 c;
        U8_NEXT(bytes + i, j, chunk, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
        i += j;
    }
    return out;
}

std::string fromScalar(char32_t c) {
    char buffer[4];
    int32_t length = 0;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buffer), length, static_cast<UChar32>(c));
    return std::string(buffer, static_cast<std::size_t>(length));
}

char32_t firstScalar(std::string_view character) {
    if (character.empty()) return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(character.data());
    int32_t length = static_cast<int32_t>(std::min<std::size_t>(character.size(), 4));
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

namespace {
int8_t category(std::string_view character) { return u_charType(static_cast<UChar32>(firstScalar(character))); }
} // namespace

bool isLetter(std::string_view character) {
    if (character.empty()) return false;
    int8_t t = category(character);
    return t == U_UPPERCASE_LETTER || t == U_LOWERCASE_LETTER || t == U_TITLECASE_LETTER || t == U_MODIFIER_LETTER ||
           t == U_OTHER_LETTER;
}

bool isDecimalDigit(std::string_view character) {
    return !character.empty() && category(character) == U_DECIMAL_DIGIT_NUMBER;
}

bool isNumber(std::string_view character) {
    if (character.empty()) return false;
    int8_t t = category(character);
    return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

bool isWhitespace(std::string_view character) {
    return !character.empty() && u_isUWhiteSpace(static_cast<UChar32>(firstScalar(character)));
}

bool isUppercase(std::string_view character) {
    return !character.empty() && u_isUUppercase(static_cast<UChar32>(firstScalar(character)));
}

bool isLowercase(std::string_view character) {
    return !character.empty() && u_isULowercase(static_cast<UChar32>(firstScalar(character)));
}

bool isPunctuation(std::string_view character) {
    return !character.empty() && u_ispunct(static_cast<UChar32>(firstScalar(character)));
}

bool isAlphanumeric(std::string_view character) { return isLetter(character) || isNumber(character); }

} // namespace zgraph::text
