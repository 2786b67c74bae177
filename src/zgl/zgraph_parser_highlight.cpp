// The builder's highlighting entry points: lex, parse for the roles and spans, and build the graph
// only to learn which type and icon names the document defines.
#include "foundation/icon.hpp"
#include "foundation/zerror.hpp"
#include "model/type_definitions.hpp"
#include "notations/registry/notation_registry.hpp"
#include "zgl/lexer.hpp"
#include "zgl/parser.hpp"
#include "zgl/parser_error.hpp"
#include "zgl/zgraph_parser.hpp"

#include <utility>

namespace zgraph {

using Notations::NotationRegistry;

namespace {

// The host's builder state, copied, with the host's logger: highlighting a text must not renumber
// the host's next edges and groups nor replace its declared notations.
class ScratchBuilder final : public ZGraphParserBase {
public:
    ScratchBuilder(const ZGraphParserBase& host, ZForLogMessages& logger) : ZGraphParserBase(host), logger_(logger) {}

private:
    [[nodiscard]] ZForLogMessages& messages() override { return logger_; }

    ZForLogMessages& logger_;
};

// The names the graph defines, leaving out its placeholder types.
template <class Id> ZGLNameSet definedNames(const std::vector<Id>& ids, std::string_view placeholderPrefix) {
    ZGLNameSet names;
    for (const Id& id : ids)
        if (!text::startsWith(id.id, placeholderPrefix)) names.insert(id.id);
    return names;
}

struct DefinedNames {
    DefinedNames() = default;
    // `icons` may point at this object's own member: a copy would point at the original's.
    DefinedNames(const DefinedNames&) = delete;
    DefinedNames& operator=(const DefinedNames&) = delete;

    std::optional<ZGLNameSet> nodeTypes;
    std::optional<ZGLNameSet> groupTypes;
    /// The built-in icon names, or `ownIcons`: those with the document's own.
    const std::optional<ZGLNameSet>* icons = &ownIcons;
    std::optional<ZGLNameSet> ownIcons;
};

// The built-in icons never change: their names are gathered once, and most documents declare none
// of their own.
const std::optional<ZGLNameSet>& builtinIconNames() {
    static const std::optional<ZGLNameSet> names = [] {
        ZGLNameSet gathered;
        for (std::string& name : BuiltinIcons::names()) gathered.insert(std::move(name));
        return gathered;
    }();
    return names;
}

} // namespace

const ZGLNameSet& ZGraphParserBase::highlightNotationNames() {
    // The built-in registry never changes: its names are gathered once, not on every highlighting.
    static const ZGLNameSet names = [] {
        const NotationRegistry& registry = NotationRegistry::builtIn();
        ZGLNameSet gathered;
        for (const auto& row : registry.entries()) gathered.insert(row.id);
        for (const auto& extension : registry.extensionEntries()) gathered.insert(extension.id);
        return gathered;
    }();
    return names;
}

std::string ZGraphParserBase::lexicalHighlightHTML(std::string_view source) {
    return highlightLexically(source, highlightNotationNames());
}

std::string ZGraphParserBase::semanticHighlightHTML(std::string_view source, const std::optional<QualityReport>& report) {
    // The parser pulls its tokens from the lexer, and the spans are made from a second lexing: no
    // list of the source's tokens is kept.
    Lexer lexer(source);
    Parser parser(lexer);
    std::optional<ASTNode> tree;
    try {
        tree = parser.parse();
    } catch (const ZParserError&) {
        std::optional<ZGLSemanticToken> error;
        if (const auto range = parser.currentErrorRange())
            error = ZGLSemanticToken{.start = range->start, .length = range->length, .role = ZGLTokenRole::syntaxError};
        return highlightLexically(source, highlightNotationNames(), std::move(error));
    }

    DefinedNames defined;
    try {
        ScratchBuilder scratch(*this, messages());
        // What `parse` builds of the text, from the tree rather than from a second reading: the
        // earlier declarations forgotten, the unread text warned of before what the building logs.
        ZGraphParserBase& builder = scratch;
        builder.dynamicNotations.clear();
        builder.warnUnread(parser.unreadTokenLine());
        const ZGraph graph = builder.convert(*tree, ZGraph().defineStandardAttributes());
        defined.nodeTypes = definedNames(graph.nodeTypes(), unknownNodeTypePrefix);
        defined.groupTypes = definedNames(graph.groupTypes(), unknownGroupTypePrefix);
        const IconArtworkMap declared = graph.declaredIcons();
        if (declared.empty()) {
            defined.icons = &builtinIconNames();
        } else {
            ZGLNameSet icons = *builtinIconNames();
            for (const auto& [name, artwork] : declared) icons.insert(name);
            defined.ownIcons = std::move(icons);
        }
    } catch (const ZError&) {
        // A graph that cannot be built only turns the name checks off.
    }

    std::vector<ZGLSemanticToken> spans =
        classifySemantic(source, parser.semanticIdentifiers(), defined.nodeTypes, defined.groupTypes,
                         parser.iconNameSpans(), *defined.icons);
    std::vector<ZGLSemanticToken> markers = report ? diagnosticMarkers(*report, parser) : std::vector<ZGLSemanticToken>{};
    return buildHighlightHTML(source, std::move(spans), std::move(markers));
}

std::vector<ZGLSemanticToken> ZGraphParserBase::diagnosticMarkers(const QualityReport& report, const Parser& parser) {
    struct Entry {
        SourceSpan span;
        bool isError = false;
        std::vector<std::string> messages;
    };
    std::vector<Entry> entries;
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> entryAt;
    for (const MessageWithSeverity& finding : report.messages) {
        if (finding.severity == Severity::info) continue;
        std::optional<SourceSpan> span;
        if (const auto* node = finding.target.asNode())
            span = parser.nodeSpans().find(node->id);
        else if (const auto* edge = finding.target.asEdge())
            span = parser.edgeSpans().find(Parser::edgeSpanKey(edge->from, edge->to));
        if (!span) continue;
        const bool isError = finding.severity == Severity::error;
        const auto [at, added] = entryAt.try_emplace({span->start, span->length}, entries.size());
        if (added) {
            entries.push_back(Entry{.span = *span, .isError = isError, .messages = {finding.message}});
        } else {
            Entry& entry = entries[at->second];
            entry.isError = entry.isError || isError;
            entry.messages.push_back(finding.message);
        }
    }
    std::vector<ZGLSemanticToken> markers;
    markers.reserve(entries.size());
    for (const Entry& entry : entries)
        markers.push_back({.start = entry.span.start,
                           .length = entry.span.length,
                           .role = entry.isError ? ZGLTokenRole::diagError : ZGLTokenRole::diagWarning,
                           .title = text::join(entry.messages, "\n")});
    return markers;
}

} // namespace zgraph
