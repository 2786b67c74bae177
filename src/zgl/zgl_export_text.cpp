#include "zgl/zgl_export_text.hpp"

#include "foundation/zerror.hpp"
#include "model/zgraph.hpp"
#include "text/text.hpp"
#include "zgl/comment_attributes.hpp"
#include "zgl/string_escaping.hpp"
#include "zgl/value_rule.hpp"

#include <algorithm>

namespace zgraph::ZGLExportText {

void requireIdentifier(std::string_view text) {
    if (soleWordToken(text) != TokenType::identifier) throw ZError::conversionError(std::string(text), "ZGL identifier");
}

std::string wellFormed(std::string_view text) {
    if (text::isValidUtf8(text)) return std::string(text);
    std::string repaired;
    for (char32_t scalar : text::scalars(text))
        repaired += text::fromScalar(scalar);
    return repaired;
}

namespace {

// Calls `use` with the well-formed text, copied only when it needs repair.
template <typename Use> void asWellFormed(std::string_view text, Use use) {
    if (text::isValidUtf8(text)) use(text);
    else use(std::string_view(wellFormed(text)));
}

} // namespace

std::string value(std::string_view text) {
    std::string out;
    appendValue(out, text);
    return out;
}

void appendValue(std::string& out, std::string_view text) {
    asWellFormed(text, [&](std::string_view formed) { appendWrittenValue(out, formed); });
}

void appendQuoted(std::string& out, std::string_view text) {
    asWellFormed(text, [&](std::string_view formed) { StringEscaping::appendQuoted(out, formed); });
}

std::string key(const AttributeId& id, const ZGraph& graph) {
    auto definition = graph.attributeDefinitions().find(id);
    std::string written = definition == graph.attributeDefinitions().end() ? std::string() : definition->second.zglKey();
    requireIdentifier(written);
    return written;
}

std::vector<std::pair<AttributeId, std::string>> sortedForOutput(const ValueTable& values, const ZGraph& graph) {
    std::vector<std::pair<std::string, std::pair<AttributeId, std::string>>> keyed;
    keyed.reserve(values.size());
    for (const auto& entry : values) {
        auto definition = graph.attributeDefinitions().find(entry.first);
        keyed.emplace_back(definition == graph.attributeDefinitions().end() ? std::string() : definition->second.zglKey(),
                           entry);
    }
    // The map yields ids in order, so a stable sort by key leaves equal keys ordered by id.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<AttributeId, std::string>> sorted;
    sorted.reserve(keyed.size());
    for (auto& entry : keyed)
        sorted.push_back(std::move(entry.second));
    return sorted;
}

namespace {

// Calls `line` with each canonical comment line of the well-formed text, as its prefix and piece.
// The lines end in line feeds only: a carriage return before a line feed would join it into one
// line break, so it is dropped here rather than written.
template <typename Line> void forEachCommentLine(std::string_view stored, Line line) {
    asWellFormed(stored, [&](std::string_view text) {
        const std::vector<std::string_view> pieces = text::components(text, "\n");
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            std::string_view piece = pieces[i];
            if (i + 1 < pieces.size() && piece.ends_with('\r')) piece.remove_suffix(1);
            line(CommentAttributes::linePrefix(piece), piece);
        }
    });
}

} // namespace

void appendLeadingComment(std::string& out, std::string_view comment, std::string_view indentation) {
    if (comment.empty()) return;
    forEachCommentLine(comment, [&](std::string_view prefix, std::string_view piece) {
        if (!piece.empty()) out.append(indentation).append(prefix).append(piece);
        out += '\n';
    });
}

void appendTrailingComment(std::string& out, std::string_view comment) {
    if (comment.empty()) return;
    out += "  ";
    bool first = true;
    forEachCommentLine(comment, [&](std::string_view prefix, std::string_view piece) {
        if (!first) out += '\n';
        first = false;
        out.append(prefix).append(piece);
    });
}

} // namespace zgraph::ZGLExportText
