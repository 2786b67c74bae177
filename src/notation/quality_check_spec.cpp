/*
 * Turns quality-check specs such as "nodeCountRange(Claim, 1, 5)" into QualityCheck functions.
 * parse splits the text into a name and trimmed, comma-separated parameters, and specString writes
 * them back. QualityCheckRegistry::resolve maps a name to a generic check, to a check defined
 * here, or to a closure that captures its parsed parameters. Wrong parameters and unknown names
 * throw parsingError when resolve is called, not when the check runs.
 */
#include "notation/quality_check_spec.hpp"

#include "foundation/hash.hpp"
#include "foundation/zerror.hpp"
#include "notation/generic_quality_checks.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zgraph {

QualityCheckSpec QualityCheckSpec::parse(std::string_view text) {
    const std::string_view trimmed = text::trimmingWhitespace(text);
    const std::size_t open = trimmed.find('(');
    const std::size_t close = trimmed.rfind(')');
    // The parameters lie between the first "(" and the last ")". Without both, in that order, the
    // whole trimmed text is the name: "labelLength" and "x)(" both give no parameters.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return QualityCheckSpec(std::string(trimmed), {});
    std::vector<std::string> params;
    const std::string_view inside = trimmed.substr(open + 1, close - open - 1);
    std::size_t start = 0;
    // The <= lets the loop read the piece after the last comma. "f()" gives no parameters and
    // "f(a,,b)" gives two, but "f(a, ,b)" gives three, the middle one empty.
    while (start <= inside.size()) {
        std::size_t comma = inside.find(',', start);
        if (comma == std::string_view::npos)
            comma = inside.size();
        // An empty piece is dropped before trimming: a piece of blanks stays, as an empty parameter.
        if (comma > start)
            params.emplace_back(text::trimmingWhitespace(inside.substr(start, comma - start)));
        start = comma + 1;
    }
    return QualityCheckSpec(std::string(trimmed.substr(0, open)), std::move(params));
}

// Parameters are rejoined with ", ", so "f(a,b)" writes back as "f(a, b)", and empty pieces
// dropped by parse do not come back.
std::string QualityCheckSpec::specString() const {
    if (params.empty())
        return name;
    return name + "(" + text::join(params, ", ") + ")";
}

namespace {

using Findings = std::vector<MessageWithSeverity>;

// Keys compare as ordered pairs, so A→B and B→A are different entries in noParallelEdges.
struct PairHash {
    std::size_t operator()(const std::pair<NodeId, NodeId>& pair) const noexcept {
        return hashCombine(std::hash<NodeId>{}(pair.first), std::hash<NodeId>{}(pair.second));
    }
};

using GenericQualityChecks::quoted;
using GenericQualityChecks::readLabel;
using GenericQualityChecks::resolvedNodeType;

// Nodes whose type cannot be resolved are never counted.
std::int64_t nodesOfType(const ZGraph& graph, const std::string& type) {
    const NodeTypeId wanted(type);
    std::int64_t count = 0;
    for (const NodeId& node : graph.nodes())
        if (const auto found = resolvedNodeType(graph, node); found && *found == wanted)
            ++count;
    return count;
}

// Parents are incoming edges of any type. A node with 0 or 1 is skipped, and each node with 2 or
// more gets one warning carrying the count. The message falls back to "Node" when the type cannot
// be resolved and to the id when there is no label.
Findings treeStructure(const ZGraph& graph) {
    // Incoming edges per node, counted in one pass over the edges.
    std::unordered_map<NodeId, std::int64_t> incoming;
    for (const Edge& edge : graph.edges())
        ++incoming[edge.to];
    Findings findings;
    for (const NodeId& node : graph.nodes()) {
        const auto found = incoming.find(node);
        if (found == incoming.end() || found->second < 2)
            continue;
        const auto type = resolvedNodeType(graph, node);
        findings.emplace_back((type ? type->id : std::string("Node")) + " " +
                                  quoted(readLabel(graph, node).value_or(node.id)) + " has " +
                                  std::to_string(found->second) + " parent nodes (tree structure expects at most 1)",
                              Severity::warning, QualityTarget::node(node.id));
    }
    return findings;
}

Findings noParallelEdges(const ZGraph& graph) {
    // An empty label falls back to the id, just as a missing one does.
    auto name = [&](const NodeId& node) {
        const std::optional<std::string> label = readLabel(graph, node);
        return quoted(label && !label->empty() ? *label : node.id);
    };
    std::unordered_set<std::pair<NodeId, NodeId>, PairHash> met;
    Findings findings;
    // emplace returns false for a pair already met, so the first edge in a direction passes and
    // each later one becomes an error. Three A→B edges give two findings; A→B together with B→A
    // gives none.
    for (const Edge& edge : graph.edges())
        if (!met.emplace(edge.from, edge.to).second)
            findings.emplace_back(name(edge.from) + " \u2014 " + name(edge.to) +
                                      " is drawn more than once \u2014 at most one edge between two nodes",
                                  Severity::error, QualityTarget::edge(edge.from.id, edge.to.id));
    return findings;
}

QualityCheck exactlyOne(std::string type) {
    return [type = std::move(type)](const ZGraph& graph) {
        const std::int64_t count = nodesOfType(graph, type);
        if (count == 1)
            return Findings{};
        // A count of 0 reads "found none" and a count of 3 reads "found 3".
        const std::string found = count == 0 ? std::string("none") : std::to_string(count);
        return Findings{{"Expected exactly 1 " + type + " node but found " + found, Severity::error, QualityTarget::graph()}};
    };
}

QualityCheck nodeCountRange(std::string type, std::int64_t min, std::int64_t max) {
    return [type = std::move(type), min, max](const ZGraph& graph) {
        const std::int64_t count = nodesOfType(graph, type);
        // Both bounds are inclusive. When min is above max, no count passes and every run warns.
        if (count >= min && count <= max)
            return Findings{};
        return Findings{{type + " count is " + std::to_string(count) + " (recommended: " + std::to_string(min) + "-" +
                             std::to_string(max) + ")",
                         Severity::warning, QualityTarget::graph()}};
    };
}

QualityCheck labelLength(std::int64_t maxWords) {
    return [maxWords](const ZGraph& graph) {
        Findings findings;
        for (const NodeId& node : graph.nodes()) {
            const std::optional<std::string> label = readLabel(graph, node);
            // Nodes without a label are skipped; only a word count above maxWords warns.
            if (!label)
                continue;
            // Whole characters: a blank carrying a combining mark separates nothing.
            const auto words = static_cast<std::int64_t>(text::split(*label, ' ').size());
            if (words > maxWords)
                findings.emplace_back("Node " + quoted(*label) + " has " + std::to_string(words) + " words (recommended: " +
                                          std::to_string(maxWords) + " or fewer)",
                                      Severity::warning, QualityTarget::node(node.id));
        }
        return findings;
    };
}

} // namespace

// Names match exactly, case included. The four checks without parameters ignore any parameters
// they are given.
QualityCheck QualityCheckRegistry::resolve(const QualityCheckSpec& spec) {
    const std::string& name = spec.name;
    const auto& params = spec.params;
    if (name == "treeStructure")
        return treeStructure;
    if (name == "disconnectedNodes")
        return GenericQualityChecks::disconnectedNodes;
    if (name == "noParallelEdges")
        return noParallelEdges;
    if (name == "redundantJunctor")
        return GenericQualityChecks::redundantJunctor;
    if (name == "exactlyOne") {
        if (params.size() != 1)
            throw ZError::parsingError("qualityCheck 'exactlyOne' requires exactly 1 parameter: exactlyOne(NodeTypeName)");
        return exactlyOne(params[0]);
    }
    if (name == "nodeCountRange") {
        // The bounds are parsed only when there are exactly three parameters. A wrong count and a
        // min or max that is no integer give the same error, while the type name is not checked.
        const auto min = params.size() == 3 ? text::parseInteger(params[1]) : std::nullopt;
        const auto max = params.size() == 3 ? text::parseInteger(params[2]) : std::nullopt;
        if (!min || !max)
            throw ZError::parsingError(
                "qualityCheck 'nodeCountRange' requires 3 parameters: nodeCountRange(NodeTypeName, min, max)");
        return nodeCountRange(params[0], *min, *max);
    }
    if (name == "labelLength") {
        const auto max = params.size() == 1 ? text::parseInteger(params[0]) : std::nullopt;
        if (!max)
            throw ZError::parsingError("qualityCheck 'labelLength' requires 1 parameter: labelLength(maxWords)");
        return labelLength(*max);
    }
    // The message lists all seven names that resolve.
    throw ZError::parsingError("Unknown qualityCheck '" + name +
                               "'. Available: treeStructure, disconnectedNodes, noParallelEdges, redundantJunctor, "
                               "exactlyOne, nodeCountRange, labelLength");
}

} // namespace zgraph
