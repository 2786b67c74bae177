#pragma once
// The graph builder: ZGL text in, the `ZGraph` it describes out. The file's `znotation` blocks
// become declared notations, then the document's notation and extensions are installed and its
// groups, nodes, edges and attributes added in source order, each an in-place edit of one graph
// value, as the parser reads them: no syntax tree of the whole body is held. What the building
// logs waits until the text has parsed, and a syntax error anywhere wins over a failed edit.
//
//     ZGraphParser<RecordingLogger> parser;   // or ZGraphParser<> for a parser that logs nothing
//     ZGraph graph = parser.parse(source);    // ZError: no graph
//
// Lenient about notations and types, strict about attributes: an unknown notation, extension or
// type is logged and replaced by the model's placeholder types; an unknown attribute key, an
// unreadable node colour, a syntax error or a failed edit ends the read with a ZError.
// Groups nest without bound, so the walk keeps them on a heap stack, not the call stack.
#include "foundation/attribute_target.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/group.hpp"
#include "foundation/host_ports.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"
#include "text/text.hpp"
#include "zgl/ast.hpp"
#include "zgl/dynamic_notation.hpp"
#include "zgl/zgl_highlighter.hpp"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph {

class Parser;

/// Host port: reading a document into a graph.
class ZForParseAGraph {
public:
    virtual ~ZForParseAGraph() = default;
    /// ZError: no graph.
    [[nodiscard]] virtual ZGraph parse(std::string_view source) = 0;
};

/// Where an element of the tree is converted: the innermost node, group or edge that its
/// attribute statements apply to. Passed by value; each nested element gets its own.
struct ParserStack {
    std::optional<NodeId> currentNode = std::nullopt;
    std::optional<Group> currentGroup = std::nullopt;
    std::optional<Edge> currentEdge = std::nullopt;

    friend bool operator==(const ParserStack&, const ParserStack&) = default;
};

/// The current display name of an older attribute key ("rankdir", "layout", "labelloc",
/// "diagramlogic"; "color" on nodes only), matched ignoring case; any other key as written.
[[nodiscard]] std::string resolveLegacyAttributeName(std::string_view key, AttributeTarget target);

/// Everything of the builder but the logger's type. Not made on its own: see `ZGraphParser`.
class ZGraphParserBase : public ZForParseAGraph, public ZForHighlightZGL {
public:
    /// The last number used for a generated edge id; each edge read takes the next one.
    std::int64_t edgeIds = 0;
    /// Raised by one for every group read.
    std::int64_t groupIds = 0;
    /// The notations the last document read declared, by name.
    std::map<std::string, DynamicNotation, text::Less> dynamicNotations;

    /// Forgets earlier declarations, then builds the document on a graph with the standard
    /// attribute catalogues. ZError parsingError("Syntax error: ...") for text that does not
    /// parse; attributeNotFound(key), conversionError for an unreadable node colour, other when a
    /// counter would pass the largest integer; the edits' and installers' errors. After a syntax
    /// error the counters are as they were and no declarations are kept.
    [[nodiscard]] ZGraph parse(std::string_view source) override;
    /// The same, with `passed(n)` told every megabyte or so that reading will not look at the
    /// first n bytes of the source again.
    [[nodiscard]] ZGraph parse(std::string_view source, std::function<void(std::size_t)> passed);

    /// "we have N nodes and E edges" and two line feeds, or "Unexpected error: " + the error + ".".
    [[nodiscard]] std::string parseGraphToDot(std::string_view source);

    /// The tree on the given graph, or on an empty one without the standard catalogues.
    [[nodiscard]] ZGraph convert(const ASTNode& tree, std::optional<ZGraph> graph = std::nullopt);
    /// One element and everything in it.
    [[nodiscard]] ZGraph convert(const ASTNode& element, ZGraph graph, const ParserStack& stack);

    /// The syntax tree; ZParserError for text that does not parse.
    [[nodiscard]] static ASTNode parseToASTNode(std::string_view source);

    /// The source as HTML, from the lexer's tokens with notation names and soft keywords marked.
    [[nodiscard]] std::string lexicalHighlightHTML(std::string_view source) override;
    /// The source as HTML with the roles the parser gives identifiers, type and icon names the
    /// document does not define as errors, and the report's warnings and errors around the nodes
    /// and edges they name. Text that does not parse is highlighted lexically with the token where
    /// reading stopped marked, and the report ignored. The graph is built by a copy of this
    /// builder: the counters and declared notations stay as they were.
    [[nodiscard]] std::string semanticHighlightHTML(std::string_view source,
                                                    const std::optional<QualityReport>& report) override;
    /// The keys of the registry's notations, then the ids of its extensions.
    [[nodiscard]] static const ZGLNameSet& highlightNotationNames();
    /// One marker per span of the parsed source that warnings or errors of the report name, in the
    /// order the report first names the span; its title is their messages, one per line. Infos,
    /// findings on the graph and findings on elements without a span are left out.
    [[nodiscard]] static std::vector<ZGLSemanticToken> diagnosticMarkers(const QualityReport& report,
                                                                         const Parser& parser);

protected:
    ZGraphParserBase(std::int64_t edgeIds, std::int64_t groupIds) : edgeIds(edgeIds), groupIds(groupIds) {}
    ZGraphParserBase(const ZGraphParserBase&) = default;
    ZGraphParserBase(ZGraphParserBase&&) = default;
    ZGraphParserBase& operator=(const ZGraphParserBase&) = default;
    ZGraphParserBase& operator=(ZGraphParserBase&&) = default;

    [[nodiscard]] virtual ZForLogMessages& messages() = 0;

private:
    class Walk;
    class Building;

    /// Where the building's messages go: held back while the text is being parsed.
    [[nodiscard]] ZForLogMessages& log() { return holding_ != nullptr ? *holding_ : messages(); }
    /// Logs that text after the document, from the line on, is ignored.
    void warnUnread(std::optional<std::size_t> line);
    [[nodiscard]] ZGraph buildMetagraph(const std::string& notationName, const std::optional<std::string>& label,
                                        ZGraph graph, const ParserStack& stack);
    /// Nothing when neither a declaration nor the registry knows the name.
    [[nodiscard]] std::optional<ZGraph> applyNotation(const std::string& name, ZGraph graph);
    [[nodiscard]] ZGraph applyExtensionNodeTypes(const std::string& name, ZGraph graph);

    ZForLogMessages* holding_ = nullptr;
};

/// The builder with its logger, which it owns.
template <std::derived_from<ZForLogMessages> Logger = NoOpLogger>
class ZGraphParser final : public ZGraphParserBase {
public:
    Logger logger;

    explicit ZGraphParser(std::int64_t edgeIds = 0, std::int64_t groupIds = 0, Logger logger = Logger())
        : ZGraphParserBase(edgeIds, groupIds), logger(std::move(logger)) {}

private:
    [[nodiscard]] ZForLogMessages& messages() override { return logger; }
};

} // namespace zgraph
