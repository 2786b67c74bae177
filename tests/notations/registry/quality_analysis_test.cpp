// The whole analysis: generic findings first, then named checks or the notation's own.
#include "notations/registry/quality_analysis.hpp"

#include "model/attribute_access.hpp"
#include "model/attributes_group.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using namespace zgraph::Notations;

namespace {

// Every test finding has severity info and the graph as target, so only its text tells the checks
// apart.
MessageWithSeverity finding(const char* text) {
    return {text, Severity::info, QualityTarget::graph()};
}

// A declaration with no node or edge types whose two checks each give one finding. "first"
// appearing before "second" in a report shows the checks ran in declaration order.
struct Checked {
    struct NodeTypes {
        static std::vector<NodeTypeId> all() { return {}; }
    };
    struct EdgeTypes {
        static std::vector<EdgeType> all() { return {}; }
    };
    using GroupTypes = NoGroupTypes;
    static NotationId id() { return NotationId("Checked"); }
    static std::vector<QualityCheck> qualityChecks() {
        return {[](const ZGraph&) { return std::vector<MessageWithSeverity>{finding("first")}; },
                [](const ZGraph&) { return std::vector<MessageWithSeverity>{finding("second")}; }};
    }
};

// Checked is registered under "IBIS" because a graph with no stored notation is analysed as IBIS,
// and under "Other" to show that a stored key selects its row.
const NotationRegistry& testRegistry() {
    static const NotationRegistry registry({NotationRegistry::rowOf<Checked>("IBIS"), NotationRegistry::rowOf<Checked>("Other")}, {});
    return registry;
}

// One node without edges: one generic finding.
ZGraph lonely(std::optional<std::string> notation, std::optional<std::string> checks) {
    // A single node with no edges triggers exactly one generic finding, the disconnected-node
    // message the cases below call lone.
    ZGraph graph = ZGraph().defineStandardAttributes().add(NodeTypeId("T")).add(NodeId("n"), NodeTypeId("T"));
    // Written on the graph itself (an empty group optional), where analyzeQuality reads both the
    // notation and the named checks.
    if (notation)
        graph = set(std::move(graph), std::optional<Group>(), Attributes::Group::notation(), *notation);
    if (checks)
        graph = set(std::move(graph), std::optional<Group>(), Attributes::Group::qualityChecks(), *checks);
    return graph;
}

// Keeps only the message texts, so the cases compare order and wording but not severity or target.
std::vector<std::string> texts(const QualityReport& report) {
    std::vector<std::string> out;
    for (const MessageWithSeverity& m : report.messages)
        out.push_back(m.message);
    return out;
}

} // namespace

TEST(AnalyzeQuality, GenericFindingsThenNamedChecksOrTheNotations) {
    const std::string lone = "Node \"Change Me\" is disconnected (no edges)";
    struct Case {
        const char* name;
        ZGraph graph;
        const char* notation;
        std::vector<std::string> messages;
    };
    // With nothing stored, the IBIS row's checks follow the generic finding. "other" misses the
    // "Other" key yet is still reported as the notation name. A stored check list replaces the
    // notation's checks even when none of its names is known, and raises no error. Names are
    // trimmed and empty items skipped, so " disconnectedNodes " repeats the generic finding, while
    // treeStructure adds nothing for this graph.
    const std::vector<Case> cases = {
        {"no stored notation", lonely(std::nullopt, std::nullopt), "IBIS", {lone, "first", "second"}},
        {"another key", lonely("Other", std::nullopt), "Other", {lone, "first", "second"}},
        {"key in other case", lonely("other", std::nullopt), "other", {lone}},
        {"unknown named checks only", lonely("Other", "nothing; nope(1)"), "Other", {lone}},
        {"named check repeats a generic one", lonely("Other", " disconnectedNodes ;; treeStructure"), "Other", {lone, lone}},
    };
    for (const Case& c : cases) {
        const QualityReport report = analyzeQuality(c.graph, testRegistry());
        EXPECT_EQ(report.notationName, c.notation) << c.name;
        EXPECT_EQ(texts(report), c.messages) << c.name;
    }
}

// With the default registry an empty graph gives no findings, and formatted() then returns nullopt
// rather than an empty text.
TEST(AnalyzeQuality, AnEmptyGraphGivesAnEmptyReport) {
    const QualityReport report = analyzeQuality(ZGraph());
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(report.formatted(), std::nullopt);
    EXPECT_TRUE(extensionQualityChecks().empty());
}

// For each built-in row, looking its key up through notationQualityChecks yields as many checks as
// the row holds. An unknown key yields none instead of failing.
TEST(AnalyzeQuality, EveryBuiltInNotationRunsItsOwnChecks) {
    for (const NotationRegistry::Row& row : NotationRegistry::builtIn().entries())
        EXPECT_EQ(notationQualityChecks(row.id).size(), row.qualityChecks.size()) << row.id;
    EXPECT_TRUE(notationQualityChecks("NoSuchNotation").empty());
}
