#include "zgl/zgl_highlighter.hpp"

#include "zgl/lexer.hpp"

#include <algorithm>
#include <limits>

namespace zgraph {

namespace {

constexpr std::string_view softKeywordList[] = {
    "extends", "type", "from", "to", "layout", "topToBottom", "leftToRight", "bottomToTop", "rightToLeft",
    "qualityCheck", "transform",
};

const TokenTypeRow& rowOf(TokenType type) noexcept {
    for (const auto& row : tokenTypes)
        if (row.case_ == type) return row;
    return tokenTypes.back();
}

// The role of a token by its kind alone; identifiers, eof and the kinds the lexer never makes have
// none (plain).
ZGLTokenRole baseRole(TokenType type) noexcept {
    const TokenTypeRow& row = rowOf(type);
    if (!row.keyword.empty()) return ZGLTokenRole::keyword;
    if (!row.punctuation.empty()) return ZGLTokenRole::punctuation;
    if (type == TokenType::label) return ZGLTokenRole::string;
    if (type == TokenType::number) return ZGLTokenRole::number;
    return ZGLTokenRole::plain;
}

ZGLSemanticToken spanOf(const Token& token, ZGLTokenRole role) {
    return ZGLSemanticToken{.start = token.start, .length = token.end - token.start, .role = role};
}

// A recorded type name checked against the valid names, when there are any to check against.
ZGLTokenRole validated(ZGLTokenRole role, const std::string& name, const std::optional<ZGLNameSet>& valid) {
    if (!valid) return role;
    return valid->contains(name) ? role : ZGLTokenRole::unknownType;
}

bool is(std::string_view c, char ascii) noexcept { return c.size() == 1 && c[0] == ascii; }

// The source bytes of the characters [from, to); they lie back to back in the source.
std::string_view slice(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) noexcept {
    if (from >= to) return {};
    const char* first = chars[from].data();
    const char* last = chars[to - 1].data() + chars[to - 1].size();
    return {first, static_cast<std::size_t>(last - first)};
}

// Start plus length, saturated: no span wraps around.
std::size_t endOf(const ZGLSemanticToken& span) noexcept {
    return span.length > std::numeric_limits<std::size_t>::max() - span.start ? std::numeric_limits<std::size_t>::max()
                                                                               : span.start + span.length;
}

void appendEscaped(std::string_view text, bool inAttribute, std::string& into) {
    // Byte by byte: a "<" fused with a combining mark is still a "<" to an HTML reader.
    for (const char c : text) {
        switch (c) {
        case '&': into += "&amp;"; break;
        case '<': into += "&lt;"; break;
        case '>': into += "&gt;"; break;
        case '"': into += inAttribute ? "&quot;" : "\""; break;
        default: into += c;
        }
    }
}

void openSpan(ZGLTokenRole role, std::string& into) {
    into += "<span class=\"";
    into += cssClass(role);
    into += '"';
}

bool byStart(const ZGLSemanticToken& a, const ZGLSemanticToken& b) noexcept { return a.start < b.start; }

} // namespace

const ZGLNameSet& zglSoftKeywords() {
    static const ZGLNameSet keywords = [] {
        ZGLNameSet words;
        for (const std::string_view word : softKeywordList) words.emplace(word);
        return words;
    }();
    return keywords;
}

std::vector<ZGLSemanticToken> classifyLexical(const std::vector<Token>& tokens, const ZGLNameSet& notationNames) {
    std::vector<ZGLSemanticToken> spans;
    for (const Token& token : tokens) {
        ZGLTokenRole role = baseRole(token.type);
        if (token.type == TokenType::identifier) {
            if (!notationNames.empty() && notationNames.contains(token.lexeme))
                role = ZGLTokenRole::notation;
            else if (zglSoftKeywords().contains(token.lexeme))
                role = ZGLTokenRole::keyword;
        }
        if (role != ZGLTokenRole::plain) spans.push_back(spanOf(token, role));
    }
    return spans;
}

std::vector<ZGLSemanticToken>
classifySemantic(const std::vector<Token>& tokens, const std::map<std::size_t, ZGLTokenRole>& idRoles,
                 const std::optional<ZGLNameSet>& validNodeTypeNames,
                 const std::optional<ZGLNameSet>& validGroupTypeNames,
                 const std::map<std::size_t, std::string>& iconNames, const std::optional<ZGLNameSet>& validIconNames) {
    std::vector<ZGLSemanticToken> spans;
    for (const Token& token : tokens) {
        if (token.type == TokenType::eof) continue;
        ZGLTokenRole role = baseRole(token.type);
        if (validIconNames) {
            if (auto icon = iconNames.find(token.start); icon != iconNames.end())
                role = validated(role, icon->second, validIconNames);
        }
        if (token.type == TokenType::identifier) {
            const auto recorded = idRoles.find(token.start);
            if (recorded == idRoles.end()) continue;
            role = recorded->second;
            if (role == ZGLTokenRole::groupType)
                role = validated(role, token.lexeme, validGroupTypeNames);
            else if (role == ZGLTokenRole::nodeType)
                role = validated(role, token.lexeme, validNodeTypeNames);
        }
        if (role != ZGLTokenRole::plain) spans.push_back(spanOf(token, role));
    }
    return spans;
}

std::string htmlEscape(std::string_view text) {
    std::string out;
    appendEscaped(text, false, out);
    return out;
}

std::string htmlAttrEscape(std::string_view text) {
    std::string out;
    appendEscaped(text, true, out);
    return out;
}

void appendPlainGap(const std::vector<std::string_view>& chars, std::size_t start, std::size_t end, std::string& into) {
    end = std::min(end, chars.size());
    std::size_t written = start;
    std::size_t i = start;
    while (i < end) {
        if (!(is(chars[i], '/') && i + 1 < end && is(chars[i + 1], '/'))) {
            ++i;
            continue;
        }
        appendEscaped(slice(chars, written, i), false, into);
        std::size_t commentEnd = i + 2;
        while (commentEnd < end && !isLineBreak(chars[commentEnd])) ++commentEnd;
        openSpan(ZGLTokenRole::comment, into);
        into += '>';
        appendEscaped(slice(chars, i, commentEnd), false, into);
        into += "</span>";
        written = i = commentEnd;
    }
    appendEscaped(slice(chars, written, end), false, into);
}

std::string buildHighlightHTML(std::string_view source, std::vector<ZGLSemanticToken> tokens,
                               std::vector<ZGLSemanticToken> markers) {
    const std::vector<std::string_view> chars = text::charactersOfAnyBytes(source);
    const std::size_t n = chars.size();
    std::string out;
    if (n == 0) return out;
    std::stable_sort(tokens.begin(), tokens.end(), byStart);
    std::stable_sort(markers.begin(), markers.end(), byStart);

    std::vector<ZGLSemanticToken> kept;
    std::size_t lastEnd = 0;
    for (ZGLSemanticToken& marker : markers) {
        if (marker.length < 1 || marker.start < lastEnd) continue;
        lastEnd = endOf(marker);
        kept.push_back(std::move(marker));
    }

    std::size_t p = 0;
    std::size_t tokenIndex = 0;
    // The tokens that start before the limit; the one cut off there is not resumed.
    auto emitTokens = [&](std::size_t limit) {
        for (; tokenIndex < tokens.size() && tokens[tokenIndex].start < limit; ++tokenIndex) {
            const ZGLSemanticToken& token = tokens[tokenIndex];
            if (token.start < p || token.length > std::numeric_limits<std::size_t>::max() - token.start) continue;
            const std::size_t visibleEnd = std::min(limit, token.start + token.length);
            appendPlainGap(chars, p, token.start, out);
            openSpan(token.role, out);
            out += '>';
            appendEscaped(slice(chars, token.start, visibleEnd), false, out);
            out += "</span>";
            p = visibleEnd;
        }
    };

    std::size_t markerIndex = 0;
    while (p < n) {
        if (markerIndex < kept.size() && kept[markerIndex].start == p) {
            const ZGLSemanticToken& marker = kept[markerIndex];
            const std::size_t end = std::min(n, endOf(marker));
            openSpan(marker.role, out);
            if (marker.title) {
                out += " title=\"";
                appendEscaped(*marker.title, true, out);
                out += '"';
            }
            out += '>';
            emitTokens(end);
            appendPlainGap(chars, p, end, out);
            out += "</span>";
            ++markerIndex;
            p = end;
        } else {
            const std::size_t limit = markerIndex < kept.size() ? std::min(n, kept[markerIndex].start) : n;
            emitTokens(limit);
            appendPlainGap(chars, p, limit, out);
            p = limit;
        }
    }
    return out;
}

} // namespace zgraph
