/*
 * Maps each Language case to the text documents store for it through one fixed table, and builds
 * on that table the lists of cases and names, the conversions both ways, the text-based ordering
 * and the stored form. Every lookup is a linear scan of the 43 rows, so a case's position in the
 * table sets the order of allLanguages and languageReadableNames.
 */
#include "legacy/model/language.hpp"

#include "legacy/model/coding_error.hpp"

namespace ZembrelDataModel {

const std::array<LanguageCase, 43>& languageCases() {
    using L = Language;
    // A function-local static, built once on the first call and shared by every later one; its
    // rows must stay in declaration order, one per case, for the lists and lookups to hold.
    static const std::array<LanguageCase, 43> cases{{
        {L::English, "English"}, {L::Spanish, "Spanish"}, {L::French, "French"}, {L::German, "German"},
        {L::ChineseSimplified, "ChineseSimplified"}, {L::ChinesTraditional, "ChinesTraditional"},
        {L::Russian, "Russian"}, {L::Japanese, "Japanese"}, {L::Korean, "Korean"}, {L::Italian, "Italian"},
        {L::Portuguese, "Portuguese"}, {L::Dutch, "Dutch"}, {L::Arabic, "Arabic"}, {L::Swedish, "Swedish"},
        {L::Norwegian, "Norwegian"}, {L::Finnish, "Finnish"}, {L::Danish, "Danish"}, {L::Turkish, "Turkish"},
        {L::Greek, "Greek"}, {L::Polish, "Polish"}, {L::Czech, "Czech"}, {L::Hungarian, "Hungarian"},
        {L::Hebrew, "Hebrew"}, {L::Hindi, "Hindi"}, {L::Bengali, "Bengali"}, {L::Urdu, "Urdu"}, {L::Thai, "Thai"},
        {L::Malay, "Malay"}, {L::Indonesian, "Indonesian"}, {L::Tamil, "Tamil"}, {L::Vietnamese, "Vietnamese"},
        {L::Ukrainian, "Ukrainian"}, {L::Romanian, "Romanian"}, {L::Slovak, "Slovak"}, {L::Bulgarian, "Bulgarian"},
        {L::Lithuanian, "Lithuanian"}, {L::Latvian, "Latvian"}, {L::Telugu, "Telugu"}, {L::Croatian, "Croatian"},
        {L::Serbian, "Serbian"}, {L::Slovenian, "Slovenian"}, {L::Estonian, "Estonian"}, {L::other, "other"},
    }};
    return cases;
}

std::vector<Language> allLanguages() {
    std::vector<Language> all;
    for (const auto& c : languageCases()) all.push_back(c.case_);
    return all;
}

std::vector<std::string> languageReadableNames() {
    std::vector<std::string> names;
    for (const auto& c : languageCases()) names.emplace_back(c.rawValue);
    return names;
}

std::string_view rawValue(Language language) noexcept {
    for (const auto& c : languageCases())
        if (c.case_ == language) return c.rawValue;
    // A number that is no case gets an empty view, so it sorts before every language and encodes
    // as an empty text.
    return {};
}

std::optional<Language> languageFromRawValue(std::string_view text) noexcept {
    for (const auto& c : languageCases())
        if (c.rawValue == text) return c.case_;
    return std::nullopt;
}

// Compared as text, not by enumerator: Spanish precedes French by declaration, yet French <
// Spanish here since "French" < "Spanish"; "other" starts lower-case and so follows every
// capitalized name in byte order.
bool operator<(Language a, Language b) noexcept { return rawValue(a) < rawValue(b); }
bool operator<=(Language a, Language b) noexcept { return rawValue(a) <= rawValue(b); }
bool operator>(Language a, Language b) noexcept { return rawValue(a) > rawValue(b); }
bool operator>=(Language a, Language b) noexcept { return rawValue(a) >= rawValue(b); }

objectstore::PropertyList encode(Language language) { return objectstore::PropertyList(std::string(rawValue(language))); }

Language decodeLanguage(const objectstore::PropertyList& stored, const std::vector<std::string>& codingPath) {
    const auto* text = stored.as<std::string>();
    if (!text) throw DecodingError::typeMismatch(codingPath, "Expected to decode String but found another kind of value.");
    if (auto language = languageFromRawValue(*text)) return *language;
    throw DecodingError::dataCorrupted(codingPath, "Not a language: " + *text);
}

} // namespace ZembrelDataModel
