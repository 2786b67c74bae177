#include "zgl/string_escaping.hpp"

#include "text/text.hpp"

#include <algorithm>

namespace zgraph::StringEscaping {

namespace {

void appendEscaped(std::string& out, std::string_view text) {
    // Nothing to escape without either byte; a long label then costs no split into characters.
    if (std::ranges::none_of(text, [](char c) { return c == '\\' || c == '"'; })) {
        out += text;
        return;
    }
    // In ASCII text every byte is a character of its own (a carriage return and line feed form
    // one, which needs no escape): no split into characters. So is a quote or backslash between
    // ASCII bytes: only marks above ASCII join one before or after them.
    const auto standsAlone = [text](std::size_t at) {
        const auto ascii = [text](std::size_t k) { return static_cast<unsigned char>(text[k]) < 0x80; };
        return (at == 0 || ascii(at - 1)) && (at + 1 == text.size() || ascii(at + 1));
    };
    bool alone = true;
    for (std::size_t at = 0; alone && at < text.size(); ++at)
        if (text[at] == '\\' || text[at] == '"') alone = standsAlone(at);
    if (alone) {
        for (char c : text) {
            if (c == '\\' || c == '"') out.push_back('\\');
            out.push_back(c);
        }
        return;
    }
    for (std::string_view c : text::charactersOfAnyBytes(text)) {
        if (c == "\\" || c.back() == '"') out.push_back('\\');
        out.append(c);
    }
}

} // namespace

std::string escape(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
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

std::string quoted(std::string_view text) {
    std::string out;
    appendQuoted(out, text);
    return out;
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    appendEscaped(out, text);
    out += '"';
}

} // namespace zgraph::StringEscaping
