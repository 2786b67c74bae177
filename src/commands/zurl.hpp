#pragma once
// Whether a text typed by a user, or found in a document, is a link that may be opened or stored.
#include <optional>
#include <string>
#include <string_view>

namespace zgraph {

struct ZURL {
    ZURL() = delete;

    /// The link to use, or none when the text is no acceptable link. Only "http", "https" and
    /// "mailto" links pass (the scheme keeps the letter case typed); a bare host name with a dot is
    /// completed with "https://"; paths, relative links, other schemes and texts holding white
    /// space or control characters are refused.
    [[nodiscard]] static std::optional<std::string> safe(std::string_view text);

    /// True when nothing but blanks, tabs, line feeds and carriage returns is left.
    [[nodiscard]] static bool isBlank(std::string_view text);

private:
    [[nodiscard]] static std::string_view trim(std::string_view text);
    [[nodiscard]] static bool containsWhitespace(std::string_view text);
    [[nodiscard]] static std::optional<std::string> scheme(std::string_view text);
};

} // namespace zgraph
