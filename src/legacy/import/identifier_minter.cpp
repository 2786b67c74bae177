#include "legacy/import/identifier_minter.hpp"

#include "text/text.hpp"
#include "zgl/character_cursor.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace ZembrelLegacyImport {

namespace {

bool isAllowed(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

char asciiLower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char asciiUpper(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr std::array<std::string_view, 17> reservedWords{
    "zgraph", "znotation", "metagraph", "metadescription", "group", "folded", "node", "edge", "extends",
    "from",   "to",        "type",      "layout",          "graph", "digraph", "subgraph", "strict",
};

bool isReserved(std::string_view text) {
    // Every id minted is ASCII, which is compared in place: lower-casing a copy and searching the
    // set took more than the rest of the check of an id.
    if (!zgraph::text::isAscii(text)) {
        const auto& words = IdentifierMinter::reserved();
        return words.find(zgraph::text::lowercased(text)) != words.end();
    }
    return std::ranges::any_of(reservedWords, [&](std::string_view word) {
        return word.size() == text.size() &&
               std::ranges::equal(word, text, [](char w, char t) { return w == asciiLower(t); });
    });
}

} // namespace

const std::set<std::string>& IdentifierMinter::reserved() {
    static const std::set<std::string> words(reservedWords.begin(), reservedWords.end());
    return words;
}

std::string IdentifierMinter::slug(std::string_view text, std::int64_t maxLength) {
    // After the filter every character is one ASCII byte, so lengths in bytes are lengths in characters.
    const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(maxLength, 0));
    constexpr std::string_view apostrophe = "'";
    constexpr std::string_view rightSingleQuote = "\xE2\x80\x99";
    // Words of allowed characters, after the apostrophes are removed; every other character (a
    // whole grapheme cluster, so an accented letter too) separates words. Apostrophes join a word
    // instead of splitting it ("don't" reads as "dont"); an apostrophe is a whole character, so
    // one followed by a combining mark is another character, which separates words like any
    // other. The first word is lower-cased at its start, the others upper-cased, and the words
    // go into the slug as long as they fit. A word that does not fit ends the slug: later,
    // shorter words are not squeezed in, so nothing after it is read, and a label of megabytes
    // costs no more than its slug.
    std::string slug;
    std::string word;
    bool full = false;
    // False once a word did not fit.
    const auto endWord = [&] {
        if (word.empty()) return true;
        if (slug.empty()) {
            word.front() = asciiLower(word.front());
            slug = word;
        } else if (slug.size() + word.size() > limit) {
            full = true;
        } else {
            word.front() = asciiUpper(word.front());
            slug += word;
        }
        word.clear();
        return !full && slug.size() <= limit;
    };
    bool reading = true;
    for (zgraph::CharacterCursor characters(text); reading && !characters.isAtEnd();) {
        const std::string_view character = characters.advance();
        if (character == apostrophe || character == rightSingleQuote) continue;
        if (character.size() == 1 && isAllowed(character.front())) {
            word.push_back(character.front());
            // A word longer than the limit ends the slug wherever it stands.
            if (word.size() > limit) reading = endWord();
        } else {
            reading = endWord();
        }
    }
    if (reading) endWord();
    if (slug.size() > limit) slug.resize(limit);
    if (!slug.empty() && slug.front() >= '0' && slug.front() <= '9') slug.insert(0, "n");
    return slug;
}

std::string IdentifierMinter::unreserved(std::string_view text) {
    std::string out(text);
    // No reserved word ends in "_", so one is always enough.
    if (isReserved(out)) out.push_back('_');
    return out;
}

std::string IdentifierMinter::mint(std::optional<std::string_view> preferred, std::string_view fallback) {
    return mint(preferred, [&] { return fallback; });
}

std::string IdentifierMinter::unique(std::string s) {
    if (s.empty()) s = "n";
    if (isReserved(s)) s.push_back('_');
    if (take(s)) return s;
    // Ids are never given back, so every counter below the one this slug reached last time is
    // still taken: starting there keeps many equal labels from costing a scan each.
    std::int64_t& counter = nextCounter_.try_emplace(s, 2).first->second;
    for (;; ++counter) {
        std::string candidate = s + "_" + std::to_string(counter);
        if (take(candidate)) return candidate;
    }
}

void IdentifierMinter::reserveNumbered(std::string_view prefix, std::int64_t number) {
    if (numbered_.empty()) numberedPrefix_ = prefix;
    // The edges mostly come in the order of their numbers, which then need no sort.
    numberedSorted_ = numberedSorted_ && (numbered_.empty() || numbered_.back() <= number);
    numbered_.push_back(number);
}

bool IdentifierMinter::isReservedNumber(std::string_view id) const {
    if (numbered_.empty() || !id.starts_with(numberedPrefix_)) return false;
    const std::string_view digits = id.substr(numberedPrefix_.size());
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Only the number's own writing is its id: "e007" is not "e7".
    return error == std::errc() && end == digits.data() + digits.size() && std::to_string(number) == digits &&
           std::binary_search(numbered_.begin(), numbered_.end(), number);
}

bool IdentifierMinter::take(const std::string& id) {
    if (!numberedSorted_) {
        std::sort(numbered_.begin(), numbered_.end());
        numberedSorted_ = true;
    }
    return !isReservedNumber(id) && used_.insert(id).second;
}

} // namespace ZembrelLegacyImport
