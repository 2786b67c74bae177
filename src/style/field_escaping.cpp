#include "style/field_escaping.hpp"

#include "text/text.hpp"

namespace zgraph::FieldEscaping {

bool isSpecial(std::string_view character) noexcept {
    return character == "\\" || character == "|" || character == "{" || character == "}";
}

std::string escaped(std::string_view field) {
    std::string out;
    for (std::string_view c : text::characters(field)) {
        if (isSpecial(c))
            out.push_back('\\');
        out.append(c);
    }
    return out;
}

std::string unescaped(std::string_view field) {
    std::string out;
    auto chars = text::characters(field);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == "\\" && i + 1 < chars.size() && isSpecial(chars[i + 1]))
            ++i;
        out.append(chars[i]);
    }
    return out;
}

std::vector<std::string_view> splitAtBars(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t offset = 0;
    for (std::string_view c : text::characters(text)) {
        if (c == "|") {
            pieces.push_back(text.substr(start, offset - start));
            // A | is one byte, so the next piece begins one byte after it; a leading, trailing or
            // doubled bar yields an empty piece.
            start = offset + 1;
        }
        offset += c.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string_view> splitAtUnescapedBars(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t offset = 0;
    auto chars = text::characters(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == "\\" && i + 1 < chars.size()) {
            offset += chars[i].size() + chars[i + 1].size();
            ++i;
            continue;
        }
        if (chars[i] == "|") {
            pieces.push_back(text.substr(start, offset - start));
            start = offset + 1;
        }
        offset += chars[i].size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace zgraph::FieldEscaping
