#include "zgl/string_escaping.hpp"

#include "text/text.hpp"

namespace zgraph::StringEscaping {

std::string escape(std::string_view text) {
    // Nothing to escape without either byte; a long label then costs no split into characters.
    if (text.find_first_of("\\\"") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + 2);
    for (std::string_view c : text::charactersOfAnyBytes(text)) {
        if (c == "\\" || c.back() == '"') out.push_back('\\');
        out.append(c);
    }
    return out;
}

std::string unescape(std::string_view text) {
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    bool escaped = false;
    for (std::string_view c : text::charactersOfAnyBytes(text)) {
        if (escaped) {
            out.append(c);
            escaped = false;
        } else if (c == "\\") {
            escaped = true;
        } else {
            out.append(c);
        }
    }
    if (escaped) out.push_back('\\');
    return out;
}

std::string quoted(std::string_view text) { return "\"" + escape(text) + "\""; }

} // namespace zgraph::StringEscaping
