// The graph builder on arbitrary bytes: a read ends with a graph or a ZError, never anything else;
// a graph read is written as a document or refused with a ZError, and a document written reads
// again. Both highlightings of the bytes, the semantic one also with findings on every node and
// edge read, give HTML that reads back as the bytes.
#include "foundation/host_ports.hpp"
#include "foundation/quality.hpp"
#include "foundation/zerror.hpp"
#include "zgl/zgl_exporter.hpp"
#include "zgl/highlight_support.hpp"
#include "zgl/zgraph_parser.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace zgraph;

namespace {

void checkReadsBack(std::string_view html, std::string_view source) {
    if (!test_support::readsBackAs(html, source)) std::abort();
}

// A warning and an error in turn on every node, one more on every edge.
QualityReport findingsOn(const ZGraph& graph) {
    std::vector<MessageWithSeverity> findings;
    Severity severity = Severity::warning;
    for (const NodeId& node : graph.nodes()) {
        findings.emplace_back("<node> \"" + node.id + "\"", severity, QualityTarget::node(node.id));
        severity = severity == Severity::warning ? Severity::error : Severity::warning;
    }
    for (const Edge& edge : graph.edges())
        findings.emplace_back("edge & more", Severity::warning, QualityTarget::edge(edge.from.id, edge.to.id));
    return QualityReport("IBIS", std::move(findings));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    ZGraphParser<> parser;
    checkReadsBack(parser.lexicalHighlightHTML(source), source);
    checkReadsBack(parser.semanticHighlightHTML(source, std::nullopt), source);
    std::optional<ZGraph> graph;
    try {
        graph = parser.parse(source);
    } catch (const ZError&) {
        return 0;
    }
    checkReadsBack(parser.semanticHighlightHTML(source, findingsOn(*graph)), source);
    std::string document;
    try {
        document = ZGLExporter().export_(*graph);
    } catch (const ZError&) {
        return 0;
    }
    try {
        (void)parser.parse(document);
    } catch (const ZError&) {
        std::abort(); // the writer wrote what the reader refuses
    }
    return 0;
}
