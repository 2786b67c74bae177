#include "commands/zurl.hpp"

#include "text/text.hpp"

#include <algorithm>
#include <array>

namespace zgraph {

namespace {

// Every character ZURL looks for is ASCII, and UTF-8 never uses ASCII bytes inside a multi-byte
// sequence, so testing bytes is testing scalars: a CR LF pair is two white space characters and a
// combining mark after a colon cannot hide it.
bool isLinkWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Cc: C0 controls, DEL and the C1 controls U+0080 to U+009F.
bool containsControlCharacter(std::string_view text) {
    for (char32_t scalar : text::scalars(text)) {
        if (scalar < 0x20 || (scalar >= 0x7f && scalar <= 0x9f))
            return true;
    }
    return false;
}

constexpr std::array<std::string_view, 3> acceptedSchemes = {"http", "https", "mailto"};
constexpr std::string_view bareHostPrefix = "https://";

} // namespace

std::string_view ZURL::trim(std::string_view text) {
    while (!text.empty() && isLinkWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isLinkWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool ZURL::containsWhitespace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isLinkWhitespace);
}

std::optional<std::string> ZURL::scheme(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case ':':
            if (i == 0)
                return std::nullopt;
            return text::lowercased(text.substr(0, i));
        case '/':
        case '?':
        case '#':
        case '.':
            return std::nullopt;
        default:
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ZURL::safe(std::string_view text) {
    std::string_view t = trim(text);
    if (t.empty() || containsWhitespace(t))
        return std::nullopt;
    // A link that is opened must not smuggle NUL, escape sequences or other controls to the opener.
    if (containsControlCharacter(t))
        return std::nullopt;
    if (t.front() == '/')
        return std::nullopt;
    std::optional<std::string> s = scheme(t);
    if (!s) {
        if (t.find('.') == std::string_view::npos || t.front() == '.')
            return std::nullopt;
        return std::string(bareHostPrefix) + std::string(t);
    }
    if (std::find(acceptedSchemes.begin(), acceptedSchemes.end(), *s) == acceptedSchemes.end())
        return std::nullopt;
    std::string_view rest = t.substr(t.find(':') + 1);
    if (rest.starts_with("//"))
        rest.remove_prefix(2);
    if (rest.empty())
        return std::nullopt;
    return std::string(t);
}

bool ZURL::isBlank(std::string_view text) {
    return trim(text).empty();
}

} // namespace zgraph
