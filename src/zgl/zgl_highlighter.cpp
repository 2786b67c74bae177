/*
 * Turns ZGL source into an HTML fragment of role spans along two paths. highlightLexically walks
 * the lexer's tokens and writes each non-plain one straight out as a span. classifySemantic
 * instead returns spans carrying the roles the parser recorded, and buildHighlightHTML nests those
 * spans inside non-overlapping marker spans. Every writer shares one CharacterCursor:
 * appendTokenSpan and appendPlainGap advance it, so spans must come in rising start order, and a
 * span that starts behind the cursor is dropped. Offsets count the cursor's characters while
 * escaping slices bytes, which is why appendPlainGap keeps a separate byte position.
 */
#include "zgl/zgl_highlighter.hpp"

#include "zgl/lexer.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace zgraph {

namespace {

// The lexer reads these as plain identifiers; only the lexical pass shows them as keywords.
constexpr std::string_view softKeywordList[] = {
    "extends", "type", "from", "to", "layout", "topToBottom", "leftToRight", "bottomToTop", "rightToLeft",
    "qualityCheck", "transform",
};

// The role of each token kind alone, by the kind's place in the table; identifiers, eof and the
// kinds the lexer never makes have none (plain).
constexpr auto baseRoles = [] {
    // Row i is taken as the row of the TokenType whose value is i, since baseRole indexes this
    // array by the enum's value.
    std::array<ZGLTokenRole, tokenTypes.size()> roles{};
    for (std::size_t i = 0; i < tokenTypes.size(); ++i) {
        const TokenTypeRow& row = tokenTypes[i];
        if (!row.keyword.empty())
            roles[i] = ZGLTokenRole::keyword;
        else if (!row.punctuation.empty())
            roles[i] = ZGLTokenRole::punctuation;
        else if (row.case_ == TokenType::label)
            roles[i] = ZGLTokenRole::string;
        else if (row.case_ == TokenType::number)
            roles[i] = ZGLTokenRole::number;
        else
            roles[i] = ZGLTokenRole::plain;
    }
    return roles;
}();

// There is no bounds check: the type's value must be below tokenTypes.size().
ZGLTokenRole baseRole(TokenType type) noexcept { return baseRoles[static_cast<std::size_t>(type)]; }

ZGLSemanticToken spanOf(const Token& token, ZGLTokenRole role) {
    return ZGLSemanticToken{.start = token.start, .length = token.end - token.start, .role = role};
}

// A recorded type name checked against the valid names, when there are any to check against.
ZGLTokenRole validated(ZGLTokenRole role, std::string_view name, const std::optional<ZGLNameSet>& valid) {
    // With no set given, the role is kept unchecked.
    if (!valid) return role;
    return valid->contains(name) ? role : ZGLTokenRole::unknownType;
}

// True only when the character's text is exactly one byte equal to `ascii`.
bool is(std::string_view c, char ascii) noexcept { return c.size() == 1 && c[0] == ascii; }

// Start plus length, saturated: no span wraps around.
std::size_t endOf(const ZGLSemanticToken& span) noexcept {
    // For example, start 10 with length SIZE_MAX gives SIZE_MAX instead of wrapping around to 9.
    return span.length > std::numeric_limits<std::size_t>::max() - span.start ? std::numeric_limits<std::size_t>::max()
                                                                               : span.start + span.length;
}

// The bytes that may need an entity; most text has none, and passes in runs.
constexpr auto mayNeedEntity = [] {
    std::array<bool, 256> bytes{};
    for (const unsigned char c : std::string_view("&<>\"")) bytes[c] = true;
    return bytes;
}();

// Unchanged runs are copied with one append between escapes; "a<b" gives "a", "&lt;", "b". Outside
// attributes a double quote passes as it is.
void appendEscaped(std::string_view text, bool inAttribute, std::string& into) {
    // Byte by byte: a "<" fused with a combining mark is still a "<" to an HTML reader.
    std::size_t written = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!mayNeedEntity[static_cast<unsigned char>(text[at])]) continue;
        std::string_view entity;
        switch (text[at]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        default: entity = inAttribute ? "&quot;" : "\""; break;
        }
        into.append(text.data() + written, at - written);
        into += entity;
        written = at + 1;
    }
    into.append(text.data() + written, text.size() - written);
}

// The opening tag of each role's span up to its closing ">" (a marker adds a title first).
const std::array<std::string, zglTokenRoles.size()>& spanOpenings() {
    // Built once, indexed by each row's case_. Only the opening tag up to before ">" is stored, so
    // a marker can still add its title.
    static const auto openings = [] {
        std::array<std::string, zglTokenRoles.size()> tags;
        for (const ZGLTokenRoleRow& row : zglTokenRoles)
            tags[static_cast<std::size_t>(row.case_)] = "<span class=\"" + std::string(row.cssClass) + '"';
        return tags;
    }();
    return openings;
}

void openSpan(ZGLTokenRole role, std::string& into) {
    const auto index = static_cast<std::size_t>(role);
    // A role outside the table gets an empty class instead of an out-of-range read.
    into += index < zglTokenRoles.size() ? std::string_view(spanOpenings()[index]) : "<span class=\"\"";
}

// A token's role in the lexical pass.
ZGLTokenRole lexicalRole(const Token& token, const ZGLNameSet& notationNames) {
    // Non-identifiers take their base role. The notation-name check comes first, so a notation
    // named like a soft keyword shows as a notation.
    if (token.type != TokenType::identifier) return baseRole(token.type);
    if (!notationNames.empty() && notationNames.contains(token.lexeme)) return ZGLTokenRole::notation;
    return zglSoftKeywords().contains(token.lexeme) ? ZGLTokenRole::keyword : ZGLTokenRole::plain;
}

// The gap up to a token and the token's characters [start, end) in a span of its role; nothing for
// a token that starts behind the cursor, and only the gap for one that starts past the end.
void appendTokenSpan(CharacterCursor& chars, std::size_t start, std::size_t end, ZGLTokenRole role,
                     std::string& into) {
    // A token that overlaps text already written is dropped entirely. The gap is written even when
    // the token starts past the end.
    if (start < chars.offset()) return;
    appendPlainGap(chars, start, into);
    if (chars.isAtEnd()) return;
    openSpan(role, into);
    into += '>';
    appendEscaped(chars.advanceTo(end), false, into);
    into += "</span>";
}

// Used with stable_sort, so spans with equal starts keep their given order.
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

std::string highlightLexically(std::string_view source, const ZGLNameSet& notationNames,
                               std::optional<ZGLSemanticToken> inPlace) {
    // The lexer's tokens come in source order, one after another: each becomes its span as it
    // comes, with no list of them.
    Lexer lexer(source);
    CharacterCursor chars(source);
    std::string out;
    // Tags of some 30 bytes every few bytes of ZGL: the fragment is several times the source.
    out.reserve(source.size() * 4);
    // The span given in place is written once and then cleared; tokens that start inside it fall
    // behind the cursor and are dropped.
    const auto appendInPlace = [&] {
        appendTokenSpan(chars, inPlace->start, inPlace->start + inPlace->length, inPlace->role, out);
        inPlace.reset();
    };
    Token token;
    for (lexer.next(token); token.type != TokenType::eof; lexer.next(token)) {
        // The span is written as soon as a token starts at or after its start. When both start at
        // the same place, the token is replaced and skipped.
        if (inPlace && inPlace->start <= token.start) {
            const bool replaces = inPlace->start == token.start;
            appendInPlace();
            if (replaces) continue;
        }
        const ZGLTokenRole role = lexicalRole(token, notationNames);
        // Plain tokens are not wrapped; their text is written by a later gap.
        if (role != ZGLTokenRole::plain) appendTokenSpan(chars, token.start, token.end, role, out);
    }
    // If no token starts at or after the span, it is written after the loop.
    if (inPlace) appendInPlace();
    // An end of SIZE_MAX flushes the rest of the source, including trailing comments.
    appendPlainGap(chars, std::numeric_limits<std::size_t>::max(), out);
    return out;
}

std::vector<ZGLSemanticToken>
classifySemantic(std::string_view source, const std::map<std::size_t, ZGLTokenRole>& idRoles,
                 const std::optional<ZGLNameSet>& validNodeTypeNames,
                 const std::optional<ZGLNameSet>& validGroupTypeNames,
                 const std::map<std::size_t, std::string>& iconNames, const std::optional<ZGLNameSet>& validIconNames) {
    std::vector<ZGLSemanticToken> spans;
    Lexer lexer(source);
    Token token;
    for (lexer.next(token); token.type != TokenType::eof; lexer.next(token)) {
        ZGLTokenRole role = baseRole(token.type);
        // The icon check runs on the base role, so a non-identifier token recorded as an icon name
        // becomes unknownType when that name is not in the valid set.
        if (validIconNames) {
            if (auto icon = iconNames.find(token.start); icon != iconNames.end())
                role = validated(role, icon->second, validIconNames);
        }
        if (token.type == TokenType::identifier) {
            const auto recorded = idRoles.find(token.start);
            // An identifier with no recorded role gives no span, even when the icon check changed
            // its role.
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

void appendPlainGap(CharacterCursor& chars, std::size_t end, std::string& into) {
    const std::string_view text = chars.text();
    std::size_t written = chars.byteOffset();
    // A fast scan stops only at "/". Plain text between comments is escaped in one piece starting
    // from `written`.
    while (chars.offset() < end && !chars.isAtEnd()) {
        chars.advanceBytesWhile([](int c) { return c != '/'; }, end);
        if (chars.offset() >= end || chars.isAtEnd()) break;
        // The second "/" must lie before `end`, so a "//" split by the limit is not taken as a
        // comment. A lone "/" is stepped over.
        if (!(chars.peekByte() == '/' && chars.offset() + 1 < end && is(chars.peekNext(), '/'))) {
            chars.advance();
            continue;
        }
        const std::size_t commentStart = chars.byteOffset();
        appendEscaped(text.substr(written, commentStart - written), false, into);
        chars.advance();
        chars.advance();
        // The comment runs to the line break or to `end`, and the break itself stays outside the
        // span.
        for (;;) {
            chars.advanceBytesWhile([](int c) { return c != '\n'; }, end);
            if (chars.offset() >= end || chars.isAtEnd() || isLineBreak(chars.peek())) break;
            chars.advance();
        }
        openSpan(ZGLTokenRole::comment, into);
        into += '>';
        written = chars.byteOffset();
        appendEscaped(text.substr(commentStart, written - commentStart), false, into);
        into += "</span>";
    }
    // Whatever is left after the last comment is flushed.
    appendEscaped(text.substr(written, chars.byteOffset() - written), false, into);
}

std::string buildHighlightHTML(std::string_view source, std::vector<ZGLSemanticToken> tokens,
                               std::vector<ZGLSemanticToken> markers) {
    std::string out;
    // An empty source returns an empty string at once, before any reserve or sort.
    if (source.empty()) return out;
    constexpr std::size_t spanTagBytes = 32;
    out.reserve(source.size() + (tokens.size() + markers.size()) * spanTagBytes);
    std::stable_sort(tokens.begin(), tokens.end(), byStart);
    std::stable_sort(markers.begin(), markers.end(), byStart);

    std::vector<ZGLSemanticToken> kept;
    std::size_t lastEnd = 0;
    for (ZGLSemanticToken& marker : markers) {
        // Empty markers are dropped, as is any marker that starts before the end of the last kept
        // one. For example, with [5,10) kept, [8,12) is dropped and [10,12) is kept.
        if (marker.length < 1 || marker.start < lastEnd) continue;
        lastEnd = endOf(marker);
        kept.push_back(std::move(marker));
    }

    CharacterCursor chars(source);
    std::size_t tokenIndex = 0;
    // The tokens that start before the limit; the one cut off there is not resumed.
    auto emitTokens = [&](std::size_t limit) {
        // Tokens starting before the limit are clipped to it. A token whose start plus length
        // would overflow is skipped.
        for (; tokenIndex < tokens.size() && tokens[tokenIndex].start < limit; ++tokenIndex) {
            const ZGLSemanticToken& token = tokens[tokenIndex];
            if (token.length > std::numeric_limits<std::size_t>::max() - token.start) continue;
            appendTokenSpan(chars, token.start, std::min(limit, token.start + token.length), token.role, out);
        }
    };

    std::size_t markerIndex = 0;
    while (!chars.isAtEnd()) {
        // At a marker's start: open the span with any escaped title, write the tokens and gaps
        // inside it, and close it. Otherwise write everything up to the next marker.
        if (markerIndex < kept.size() && kept[markerIndex].start == chars.offset()) {
            const ZGLSemanticToken& marker = kept[markerIndex];
            const std::size_t end = endOf(marker);
            openSpan(marker.role, out);
            if (marker.title) {
                out += " title=\"";
                appendEscaped(*marker.title, true, out);
                out += '"';
            }
            out += '>';
            emitTokens(end);
            appendPlainGap(chars, end, out);
            out += "</span>";
            ++markerIndex;
        } else {
            // With no marker left, the limit is SIZE_MAX, so one pass writes the rest.
            const std::size_t limit = markerIndex < kept.size() ? kept[markerIndex].start : std::numeric_limits<std::size_t>::max();
            emitTokens(limit);
            appendPlainGap(chars, limit, out);
        }
    }
    return out;
}

} // namespace zgraph
