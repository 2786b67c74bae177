// The ten concept-map checks on small maps: exact messages, severities, targets and order, and the
// five-entry list that runs them.
#include "notations/concept_map/concept_map.hpp"

#include "model/attributes_node.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using Notations::ConceptMap;

namespace {

// A node to add to a concept map: its id, its node type name, and an optional label.
struct MapNode {
    std::string id;
    std::string type;
    /// The id when absent.
    std::optional<std::string> label = std::nullopt;
};

// A concept map of the nodes, labelled, and the edges (from, to); an edge between types the
// notation does not join gets an edge type of its own.
ZGraph conceptMap(const std::vector<MapNode>& nodes,
                  const std::vector<std::pair<std::string, std::string>>& edges = {}) {
    // Starts from the concept-map notation installed into an empty graph. Every node is added and
    // then labelled, so the checks always find a label.
    ZGraph graph = ConceptMap::addNotation(ZGraph());
    for (const MapNode& node : nodes)
        graph = std::move(graph)
                    .add(NodeId(node.id), NodeTypeId(node.type))
                    .set(NodeId(node.id), Attributes::Node::label().attribute(node.label.value_or(node.id)));
    // Counter that names the edges e1, e2, … in the order of the `edges` argument.
    int n = 0;
    for (const auto& [from, to] : edges) {
        // Uses the first edge type the graph offers between the two nodes. If there is none, it
        // adds one named after both node types (for example Concept_Concept) and looks again, so
        // `type` is set before it is dereferenced. A second edge between the same types then finds
        // the added type instead of adding it again.
        std::optional<EdgeType> type = graph.getFirstEdgeTypeForNodeIds(from, to);
        if (!type) {
            const std::string fromType = graph.nodeType(NodeId(from)).id;
            const std::string toType = graph.nodeType(NodeId(to)).id;
            graph = std::move(graph).addEdgeType(fromType + "_" + toType, fromType, toType);
            type = graph.getFirstEdgeTypeForNodeIds(from, to);
        }
        graph = std::move(graph).addEdge("e" + std::to_string(++n), type->id.id, from, to);
    }
    return graph;
}

// `count` nodes of the type, with the ids prefix1, prefix2, ...
std::vector<MapNode> many(std::size_t count, const std::string& type, const std::string& prefix) {
    std::vector<MapNode> nodes;
    for (std::size_t i = 1; i <= count; ++i)
        nodes.push_back({prefix + std::to_string(i), type});
    return nodes;
}

// `a` is taken by value, so the caller's lists stay unchanged.
std::vector<MapNode> joined(std::vector<MapNode> a, const std::vector<MapNode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using Findings = std::vector<MessageWithSeverity>;

// Expected finding aimed at the whole graph, a warning unless stated otherwise.
MessageWithSeverity onGraph(const std::string& message, Severity severity = Severity::warning) {
    return {message, severity, QualityTarget::graph()};
}
MessageWithSeverity atNode(const std::string& node, const std::string& message,
                           Severity severity = Severity::warning) {
    return {message, severity, QualityTarget::node(node)};
}

// Runs a topology check with the topology analysed from the same graph.
Findings withTopology(Findings (*check)(const ZGraph&, const GraphTopology&), const ZGraph& graph) {
    return check(graph, GraphTopology::analyze(graph));
}

} // namespace

TEST(ConceptMapQualityChecks, RatioWithTwoDecimalsAndConceptCount) {
    struct Case {
        std::size_t concepts;
        std::size_t relations;
        const char* ratio;
        std::optional<std::string> countWarning;
    };
    // Ratio is relations divided by concepts with two decimals: 2/3 gives 0.67, 1/8 = 0.125 gives
    // 0.13, and 15/5 gives 3.00. The count warning fires for 1, 3 and 4 concepts and for 26. There
    // is none for 5, 8, 20 or 25, so the bounds lie at 5 and 25, inclusive on both sides.
    const Case cases[] = {
        {3, 2, "0.67", "Only 3 concepts \u2014 consider adding more to fully explore the guiding question"},
        {20, 1, "0.05", std::nullopt},
        {1, 2, "2.00", "Only 1 concepts \u2014 consider adding more to fully explore the guiding question"},
        {8, 1, "0.13", std::nullopt}, // 12.5 hundredths round away from zero
        {4, 0, "0.00", "Only 4 concepts \u2014 consider adding more to fully explore the guiding question"},
        {5, 15, "3.00", std::nullopt},
        {25, 0, "0.00", std::nullopt},
        {26, 13, "0.50", "26 concepts \u2014 consider splitting into sub-maps for readability"},
    };
    for (const Case& c : cases) {
        // Half of the concepts emphasised: both types count.
        const std::size_t emphasised = c.concepts / 2;
        const ZGraph graph = conceptMap(joined(
            joined(many(c.concepts - emphasised, "Concept", "c"), many(emphasised, "EmphasizedConcept", "e")),
            many(c.relations, "Relation", "r")));
        const std::string counts = "Concepts: " + std::to_string(c.concepts) +
                                   ", Relations: " + std::to_string(c.relations) + ", Ratio: " + c.ratio;
        EXPECT_EQ(ConceptMap::conceptRelationRatio(graph), Findings{onGraph(counts, Severity::info)})
            << counts;
        EXPECT_EQ(ConceptMap::conceptCountCheck(graph),
                  c.countWarning ? Findings{onGraph(*c.countWarning)} : Findings{})
            << counts;
    }
}

TEST(ConceptMapQualityChecks, WithoutConceptsNeitherRatioNorCount) {
    // Covers an empty graph, an installed map without nodes, and a map with relations only.
    // Neither check reports anything, so no ratio is computed with zero concepts.
    for (const ZGraph& graph : {ZGraph(), conceptMap({}), conceptMap(many(3, "Relation", "r"))}) {
        EXPECT_TRUE(ConceptMap::conceptRelationRatio(graph).empty());
        EXPECT_TRUE(ConceptMap::conceptCountCheck(graph).empty());
    }
}

TEST(ConceptMapQualityChecks, LabelLengthCountsBlankSeparatedWordsOfConcepts) {
    struct Case {
        const char* type;
        const char* label;
        std::optional<std::size_t> words;
    };
    // Only spaces separate words. Leading, trailing and repeated spaces add none, so " five  words
    // in a row " has 5 words. A tab joins its neighbours, so "a\ttab is\tno blank" has 3 words and
    // is not reported. The warning starts at 4 words, the message quotes the label untrimmed, and
    // relation labels are not checked.
    const Case cases[] = {
        {"Concept", "one two three four", 4},
        {"EmphasizedConcept", " five  words   in a row ", 5},
        {"Concept", "three   spaced    words", std::nullopt},
        {"Concept", "a\ttab is\tno blank", std::nullopt},
        {"Concept", "a\ttab is no blank", 4},
        {"Relation", "is a part of", std::nullopt},
    };
    for (const Case& c : cases) {
        const ZGraph graph = conceptMap({{"n", c.type, c.label}});
        const Findings expected =
            c.words ? Findings{atNode("n", std::string("Concept \"") + c.label + "\" has " +
                                               std::to_string(*c.words) + " words (prefer 1-3 words)")}
                    : Findings{};
        EXPECT_EQ(ConceptMap::labelLengthCheck(graph), expected) << c.label;
    }
}

TEST(ConceptMapQualityChecks, VagueRelationsAreLowerCasedButNotTrimmed) {
    struct Case {
        const char* type;
        const char* label;
        bool vague;
    };
    // The whole label is compared case-insensitively, so "IS LINKED TO" matches. A leading or
    // trailing space or a final full stop prevents a match. A concept with a vague label is never
    // reported.
    const Case cases[] = {
        {"Relation", "relates to", true},      {"Relation", "Is Related To", true},
        {"Relation", "is connected to", true}, {"Relation", "involves", true},
        {"Relation", "is involved in", true},  {"Relation", "is associated with", true},
        {"Relation", "IS LINKED TO", true},    {"Relation", "pertains to", true},
        {"Relation", "concerns", true},        {"Relation", "has something to do with", true},
        {"Relation", "is about", true},        {"Relation", "is related to ", false},
        {"Relation", " is related to", false}, {"Relation", "is related to.", false},
        {"Relation", "causes", false},         {"Concept", "concerns", false},
    };
    for (const Case& c : cases) {
        const ZGraph graph = conceptMap({{"n", c.type, c.label}});
        const Findings expected =
            c.vague ? Findings{atNode(
                          "n", std::string("Relation \"") + c.label +
                                   "\" is too vague \u2014 use a specific verb that forms a falsifiable "
                                   "proposition")}
                    : Findings{};
        EXPECT_EQ(ConceptMap::vagueRelationsCheck(graph), expected) << c.label;
    }
}

TEST(ConceptMapQualityChecks, ALoneConceptIsUnconnectedAndNoCluster) {
    // Two linked groups of nodes, then the lone concept "z" and the lone relation "lone".
    const std::vector<MapNode> nodes{{"a", "Concept"},    {"r1", "Relation"}, {"b", "Concept"},
                                     {"c", "Concept"},    {"r2", "Relation"}, {"z", "Concept"},
                                     {"lone", "Relation"}};
    // Nodes {a, r1, b} and {c, r2} form the two clusters. The isolated z and lone are not counted
    // as clusters, and only the concept z is reported as unconnected, not the relation lone.
    const ZGraph twoClusters = conceptMap(nodes, {{"a", "r1"}, {"r1", "b"}, {"c", "r2"}});
    EXPECT_EQ(withTopology(ConceptMap::unconnectedConcepts, twoClusters),
              Findings{atNode("z", "Concept \"z\" is not connected to any relation")});
    EXPECT_EQ(
        withTopology(ConceptMap::orphanClusters, twoClusters),
        Findings{onGraph("Map has 2 disconnected clusters \u2014 consider connecting them or splitting into "
                         "separate maps")});

    // The edge r2→b joins the two groups, so only one cluster remains and nothing is reported. z
    // and lone are still isolated.
    const ZGraph oneCluster = conceptMap(nodes, {{"a", "r1"}, {"r1", "b"}, {"r2", "b"}, {"c", "r2"}});
    EXPECT_TRUE(withTopology(ConceptMap::orphanClusters, oneCluster).empty());
}

TEST(ConceptMapQualityChecks, APairLinkedBothWaysIsReportedOnce) {
    const ZGraph graph = conceptMap({{"a", "Concept", "A"},
                                     {"b", "Concept", "B"},
                                     {"r1", "Relation", "causes"},
                                     {"r2", "Relation", "prevents"}},
                                    {{"a", "r1"}, {"r1", "b"}, {"b", "r2"}, {"r2", "a"}});
    // Only one finding for the pair. The first direction's relation label comes before the reverse
    // one's.
    EXPECT_EQ(
        withTopology(ConceptMap::redundantPropositions, graph),
        Findings{onGraph("\"A\" and \"B\" are linked in both directions (causes / prevents) \u2014 keep only "
                         "the more meaningful direction")});
}

TEST(ConceptMapQualityChecks, APropositionFromAConceptToItselfIsItsOwnReverse) {
    // a→r→a uses one relation for both directions, so the pair and both labels repeat.
    const ZGraph graph =
        conceptMap({{"a", "Concept", "A"}, {"r", "Relation", "needs"}}, {{"a", "r"}, {"r", "a"}});
    EXPECT_EQ(
        withTopology(ConceptMap::redundantPropositions, graph),
        Findings{onGraph("\"A\" and \"A\" are linked in both directions (needs / needs) \u2014 keep only the "
                         "more meaningful direction")});
}

TEST(ConceptMapQualityChecks, RelationsWithTheSameLabelAndTargets) {
    const std::vector<MapNode> nodes{{"a", "Concept"},           {"b", "Concept"},
                                     {"c", "Concept"},           {"r1", "Relation", "has"},
                                     {"r2", "Relation", "has"},  {"r3", "Relation", "owns"},
                                     {"r4", "Relation", "owns"}, {"r5", "Relation", "uses"}};
    // In the first graph, r1 and r2 ("has") both point only at b, and r1's extra source a does not
    // matter. r3 and r4 ("owns") have no edges, so their empty target sets are equal. "uses"
    // occurs only once. In the second graph, r2 also targets c and r3 targets a, so the sets
    // differ.
    const Findings same{
        onGraph("Relations with label \"has\" appear 2 times with same targets -- consider reusing a "
                "single relation node"),
        onGraph("Relations with label \"owns\" appear 2 times with same targets -- consider reusing "
                "a single relation node")};
    // "owns" has no targets at all: the same targets too.
    EXPECT_EQ(withTopology(ConceptMap::unreusedRelations,
                           conceptMap(nodes, {{"a", "r1"}, {"r1", "b"}, {"r2", "b"}, {"r5", "b"}})),
              same);
    EXPECT_EQ(withTopology(ConceptMap::unreusedRelations,
                           conceptMap(nodes, {{"r1", "b"}, {"r2", "b"}, {"r2", "c"}, {"r3", "a"}})),
              Findings{});
}

TEST(ConceptMapQualityChecks, RelationsWithManySourcesAndTargets) {
    const std::vector<MapNode> nodes{{"a", "Concept", "A"}, {"b", "Concept", "b"},
                                     {"c", "Concept", "C"}, {"d", "Concept", "D"},
                                     {"e", "Concept", "E"}, {"r", "Relation", "feeds"}};
    // Propositions are inbound times outbound: 2 × 3 = 6, which gives a warning.
    const ZGraph mapped = conceptMap(nodes, {{"a", "r"}, {"b", "r"}, {"r", "c"}, {"r", "d"}, {"r", "e"}});
    EXPECT_EQ(withTopology(ConceptMap::mappedRelations, mapped),
              Findings{atNode("r", "Relation \"feeds\" has 2 inbound and 3 outbound concepts, creating 6 "
                                   "propositions -- verify all are valid")});

    const ZGraph circular =
        conceptMap(nodes, {{"a", "r"}, {"b", "r"}, {"r", "c"}, {"r", "d"}, {"r", "e"}, {"r", "a"}});
    // Once a concept sits on both sides, the finding becomes an error. It names the concept by its
    // label "A" and counts 4 outbound concepts.
    EXPECT_EQ(withTopology(ConceptMap::mappedRelations, circular),
              Findings{atNode(
                  "r",
                  "Relation \"feeds\" has 2 inbound and 4 outbound concepts with circular propositions: "
                  "A appear(s) on both sides",
                  Severity::error)});

    // Names sorted by code point ("E" before "b"), not by node id.
    const ZGraph twoCircular = conceptMap(nodes, {{"b", "r"}, {"e", "r"}, {"r", "b"}, {"r", "e"}});
    EXPECT_EQ(withTopology(ConceptMap::mappedRelations, twoCircular),
              Findings{atNode(
                  "r",
                  "Relation \"feeds\" has 2 inbound and 2 outbound concepts with circular propositions: "
                  "E, b appear(s) on both sides",
                  Severity::error)});

    // One source and two targets are not reported.
    const ZGraph oneSource = conceptMap(nodes, {{"a", "r"}, {"r", "c"}, {"r", "d"}});
    EXPECT_TRUE(withTopology(ConceptMap::mappedRelations, oneSource).empty());
}

TEST(ConceptMapQualityChecks, RelationsWithoutASide) {
    const ZGraph graph = conceptMap({{"a", "Concept"},
                                     {"none", "Relation", "n"},
                                     {"outOnly", "Relation", "o"},
                                     {"inOnly", "Relation", "i"},
                                     {"both", "Relation", "b"}},
                                    {{"outOnly", "a"}, {"a", "inOnly"}, {"a", "both"}, {"both", "a"}});
    // Findings come in node order. Each relation that lacks a side is an error. "both" is
    // complete, even though its only source and its only target are the same concept a.
    EXPECT_EQ(withTopology(ConceptMap::incompleteRelations, graph),
              (Findings{
                  atNode("none",
                         "Relation \"n\" has no incoming or outgoing concepts \u2014 it forms no proposition",
                         Severity::error),
                  atNode("outOnly", "Relation \"o\" has no incoming concept \u2014 proposition has no source",
                         Severity::error),
                  atNode("inOnly", "Relation \"i\" has no outgoing concept \u2014 proposition has no target",
                         Severity::error),
              }));
}

TEST(ConceptMapQualityChecks, GroupedFindingsComeInAFixedOrder) {
    // Relations in node order r2, r1, r3, r4, r5, r6: the propositions D to C (r2) and A to B (r1) are
    // met first, the label "likes" (r2) before "has" (r1); neither follows the id order.
    const std::vector<MapNode> nodes{
        {"a", "Concept", "A"},       {"b", "Concept", "B"},       {"c", "Concept", "C"},
        {"d", "Concept", "D"},       {"r2", "Relation", "likes"}, {"r1", "Relation", "has"},
        {"r3", "Relation", "likes"}, {"r4", "Relation", "has"},   {"r5", "Relation", "fears"},
        {"r6", "Relation", "helps"},
    };
    // r3 leads where r2 does, r4 where r1 does; r5 reverses r1, r6 reverses r2.
    const ZGraph graph = conceptMap(nodes, {{"d", "r2"},
                                            {"r2", "c"},
                                            {"a", "r1"},
                                            {"r1", "b"},
                                            {"r3", "c"},
                                            {"r4", "b"},
                                            {"b", "r5"},
                                            {"r5", "a"},
                                            {"c", "r6"},
                                            {"r6", "d"}});
    // The pair D/C comes first because r2 comes first in node order, even though r1 has the
    // smaller id.
    const Findings redundant{
        onGraph("\"D\" and \"C\" are linked in both directions (likes / helps) \u2014 keep only the more "
                "meaningful "
                "direction"),
        onGraph("\"A\" and \"B\" are linked in both directions (has / fears) \u2014 keep only the more "
                "meaningful "
                "direction"),
    };
    const Findings unreused{
        onGraph(
            "Relations with label \"likes\" appear 2 times with same targets -- consider reusing a single "
            "relation node"),
        onGraph("Relations with label \"has\" appear 2 times with same targets -- consider reusing a single "
                "relation node"),
    };
    // Repeated runs must give identical lists, so grouping does not depend on an unordered
    // container's iteration.
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(withTopology(ConceptMap::redundantPropositions, graph), redundant);
        EXPECT_EQ(withTopology(ConceptMap::unreusedRelations, graph), unreused);
    }
}

TEST(ConceptMapQualityChecks, TheListRunsTheTenChecksInOrder) {
    // Chosen so that each of the first four checks finds something. There are 3 concepts, fewer
    // than 5. Label b has four words. "concerns" is vague.
    const ZGraph graph = conceptMap({{"a", "Concept", "A"},
                                     {"b", "Concept", "one two three four"},
                                     {"lone", "Concept", "Lone"},
                                     {"r1", "Relation", "concerns"},
                                     {"r2", "Relation", "concerns"},
                                     {"r3", "Relation", "x"}},
                                    {{"a", "r1"}, {"r1", "b"}, {"r2", "b"}, {"b", "r3"}, {"r3", "a"}});
    const std::vector<QualityCheck> checks = ConceptMap::qualityChecks();
    // Five entries. The first four are the graph checks, and the fifth runs the six topology
    // checks, ten checks in all.
    ASSERT_EQ(checks.size(), 5u);
    const std::vector<Findings> graphChecks{
        ConceptMap::conceptRelationRatio(graph), ConceptMap::conceptCountCheck(graph),
        ConceptMap::labelLengthCheck(graph), ConceptMap::vagueRelationsCheck(graph)};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(graphChecks[i].empty()) << i;
        EXPECT_EQ(checks[i](graph), graphChecks[i]) << i;
    }
    Findings topologyFindings;
    // Concatenated in this order, which must equal the fifth entry's output.
    for (const auto check :
         {ConceptMap::unconnectedConcepts, ConceptMap::orphanClusters, ConceptMap::redundantPropositions,
          ConceptMap::unreusedRelations, ConceptMap::mappedRelations, ConceptMap::incompleteRelations}) {
        const Findings findings = withTopology(check, graph);
        topologyFindings.insert(topologyFindings.end(), findings.begin(), findings.end());
    }
    // Unconnected "Lone", the A/B pair, the two "concerns", r2 without a source.
    EXPECT_EQ(topologyFindings.size(), 4u);
    EXPECT_EQ(checks[4](graph), topologyFindings);
}

TEST(ConceptMapQualityChecks, AnEmptyGraphHasNoFindings) {
    // Whether the notation is installed or not, no check reports anything on a graph without
    // nodes.
    for (const ZGraph& graph : {ZGraph(), ConceptMap::addNotation(ZGraph())})
        for (const QualityCheck& check : ConceptMap::qualityChecks())
            EXPECT_TRUE(check(graph).empty());
}
