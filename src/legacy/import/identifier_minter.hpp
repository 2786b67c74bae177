#pragma once
// Turns free text (labels typed by users, in any script) into ZGL identifiers: ASCII letters,
// digits and "_", not starting with a digit, never a keyword, unique within one minter.
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ZembrelLegacyImport {

class IdentifierMinter {
public:
    /// `maxLength` is the longest slug `mint` asks for; the converter's minters use 32.
    explicit IdentifierMinter(std::int64_t maxLength) : maxLength_(maxLength) {}

    /// The lower-camel-case word for `text`, at most `maxLength` characters plus a leading "n"
    /// before a digit; empty when the text holds no ASCII letter, digit or "_". A negative
    /// `maxLength` counts as 0.
    static std::string slug(std::string_view text, std::int64_t maxLength);

    /// `text` with "_" appended when it is a reserved word in any letter case, else unchanged.
    static std::string unreserved(std::string_view text);

    /// A new identifier, never empty and never handed out before by this minter: the slug of
    /// `preferred`, else of `fallback`, else "n"; kept clear of the reserved words, then made
    /// unique with "_2", "_3", ... The suffixes come on top of the length limit.
    std::string mint(std::optional<std::string_view> preferred, std::string_view fallback);
    /// As `mint`, with the fallback text made by `fallback` only when `preferred` gives no slug.
    template <std::invocable Fallback>
    std::string mint(std::optional<std::string_view> preferred, Fallback fallback) {
        std::string s = slug(preferred.value_or(std::string_view()), maxLength_);
        if (s.empty()) s = slug(fallback(), maxLength_);
        return unique(std::move(s));
    }

    /// Counts the id as handed out, so that `mint` never returns it: for ids taken otherwise.
    void reserve(std::string id) { used_.insert(std::move(id)); }
    /// Counts `prefix` followed by the decimal digits of `number` (as std::to_string writes it) as
    /// handed out, as `reserve` does, without keeping that text: for the many ids of one kind
    /// (the edges'). All numbered ids of a minter share the prefix of the first.
    void reserveNumbered(std::string_view prefix, std::int64_t number);
    /// Room for `count` ids in all, reserved and minted, so that a large document's ids do not
    /// rehash the set again and again as they come.
    void reserveCapacity(std::size_t count) { used_.reserve(count); }

    /// The 17 lower-case words that ZGL reads as keywords.
    static const std::set<std::string>& reserved();

    /// The ids handed out or reserved as text (not those reserved by number).
    const std::unordered_set<std::string>& used() const noexcept { return used_; }
    std::int64_t maxLength() const noexcept { return maxLength_; }

private:
    /// The slug, "n" for none, kept clear of the reserved words and of the ids handed out.
    std::string unique(std::string slug);
    /// Whether the id is one reserved by number.
    bool isReservedNumber(std::string_view id) const;
    /// Takes the id unless it is taken already, by text or by number; whether it did.
    bool take(const std::string& id);

    std::string numberedPrefix_;
    /// Sorted before the first id is minted: a plain array, as a set of hundreds of thousands
    /// of numbers would take several times their size.
    std::vector<std::int64_t> numbered_;
    bool numberedSorted_ = true;
    // Only asked whether it holds an id: a large document reserves and mints hundreds of
    // thousands, which a hash set takes at a fraction of an ordered set's cost.
    std::unordered_set<std::string> used_;
    /// Per slug, the first counter that may still be free.
    std::map<std::string, std::int64_t> nextCounter_;
    std::int64_t maxLength_;
};

} // namespace ZembrelLegacyImport
