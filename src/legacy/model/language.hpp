#pragma once
// Language: the languages a legacy document can be written in. The raw value is the case name,
// spelled as documents store it ("ChinesTraditional" included); languages order by that text, not
// by declaration.
#include "objectstore/property_list.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZembrelDataModel {

enum class Language {
    English, Spanish, French, German, ChineseSimplified, ChinesTraditional, Russian, Japanese, Korean,
    Italian, Portuguese, Dutch, Arabic, Swedish, Norwegian, Finnish, Danish, Turkish, Greek, Polish,
    Czech, Hungarian, Hebrew, Hindi, Bengali, Urdu, Thai, Malay, Indonesian, Tamil, Vietnamese,
    Ukrainian, Romanian, Slovak, Bulgarian, Lithuanian, Latvian, Telugu, Croatian, Serbian, Slovenian,
    Estonian, other
};

struct LanguageCase {
    Language case_;
    std::string_view rawValue;
};

/// Every case in declaration order with its raw value.
[[nodiscard]] const std::array<LanguageCase, 43>& languageCases();
/// The cases in declaration order.
[[nodiscard]] std::vector<Language> allLanguages();
/// The raw values in declaration order.
[[nodiscard]] std::vector<std::string> languageReadableNames();

[[nodiscard]] std::string_view rawValue(Language language) noexcept;
/// Exact, case-sensitive match of the whole text.
[[nodiscard]] std::optional<Language> languageFromRawValue(std::string_view text) noexcept;

// By raw value in byte order; these replace the built-in order of declaration.
[[nodiscard]] bool operator<(Language a, Language b) noexcept;
[[nodiscard]] bool operator<=(Language a, Language b) noexcept;
[[nodiscard]] bool operator>(Language a, Language b) noexcept;
[[nodiscard]] bool operator>=(Language a, Language b) noexcept;

/// The raw value as a single text.
[[nodiscard]] objectstore::PropertyList encode(Language language);
/// Throws DecodingError (dataCorrupted) for a text that is no raw value, typeMismatch for no text.
[[nodiscard]] Language decodeLanguage(const objectstore::PropertyList& stored,
                                      const std::vector<std::string>& codingPath = {});

} // namespace ZembrelDataModel
