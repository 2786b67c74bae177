// The ten checks of a concept map. Each walks the nodes in node order once; findings that gather
// several nodes come out in an order fixed by that walk and by the topology's id order, never by a
// hash table's.
#include "notations/concept_map/concept_map.hpp"

#include "notation/generic_quality_checks.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zgraph::Notations {

namespace {

using GenericQualityChecks::quoted;
using GenericQualityChecks::readLabel;
using GenericQualityChecks::resolvedNodeType;
using T = ConceptMap::NodeTypes;

// EmphasizedConcept is folded into concept_, so every check treats both concept types alike.
// `other` covers node types the graph resolves but that are none of this notation's three.
enum class Kind { concept_, relation, other };

// What a node counts as; none when the graph cannot resolve its type, so every check passes it over.
std::optional<Kind> kindOf(const ZGraph& graph, const NodeId& node) {
    // Returns nullopt, not `other`, for an unresolved type. An optional that holds nothing
    // compares unequal to every Kind, so `==` tests against a Kind drop such nodes with no extra
    // branch.
    const std::optional<NodeTypeId> type = resolvedNodeType(graph, node);
    if (!type)
        return std::nullopt;
    if (*type == T::concept_() || *type == T::emphasizedConcept())
        return Kind::concept_;
    return *type == T::relation() ? Kind::relation : Kind::other;
}

// The nodes of one kind, in node order.
std::vector<NodeId> nodesOf(const ZGraph& graph, Kind kind) {
    std::vector<NodeId> found;
    // Keeps graph.nodes() order, which fixes the order of every per-node finding built on this
    // list.
    for (const NodeId& node : graph.nodes())
        if (kindOf(graph, node) == kind)
            found.push_back(node);
    return found;
}

// The node as a message names it: its label, its id where the label cannot be read.
std::string nameOf(const ZGraph& graph, const NodeId& node) {
    return readLabel(graph, node).value_or(node.id);
}

// A node missing from the table gets a reference to a static empty set, so callers can hold a
// const reference without copying and read an absent entry as having no neighbours.
const std::set<NodeId>& neighbours(const std::map<NodeId, std::set<NodeId>>& table, const NodeId& node) {
    static const std::set<NodeId> none;
    const auto found = table.find(node);
    return found == table.end() ? none : found->second;
}

std::string count(std::size_t n) {
    return std::to_string(static_cast<std::int64_t>(n));
}

// Linking phrases so general that the proposition they form cannot be disputed.
const std::set<std::string, std::less<>>& vagueRelationLabels() {
    // The transparent comparator lets `contains` take the lowercased label without building
    // another key. Matching is exact, so "Relates to" matches once lowercased, but "relates to "
    // with a trailing blank does not.
    static const std::set<std::string, std::less<>> phrases{
        "relates to",         "is related to", "is connected to", "involves", "is involved in",
        "is associated with", "is linked to",  "pertains to",     "concerns", "has something to do with",
        "is about",
    };
    return phrases;
}

// A concept leading through a relation on to a concept.
struct Proposition {
    NodeId from;
    NodeId to;
    // The defaulted comparison orders by `from`, then by `to`, which is what lets Proposition key
    // the std::map below.
    friend auto operator<=>(const Proposition&, const Proposition&) = default;
};

MessageWithSeverity onGraph(std::string message) {
    return {std::move(message), Severity::warning, QualityTarget::graph()};
}

} // namespace

// The order of this list is the order of the findings: the four graph-only checks first, then the
// six topology checks, all inside one entry.
std::vector<QualityCheck> ConceptMap::qualityChecks() {
    return {
        conceptRelationRatio,
        conceptCountCheck,
        labelLengthCheck,
        vagueRelationsCheck,
        [](const ZGraph& graph) {
            // One topology, so the six checks judge the same adjacency.
            const GraphTopology topology = GraphTopology::analyze(graph);
            std::vector<MessageWithSeverity> findings;
            // All six checks share one signature, so the braced list holds function pointers, and
            // `check` runs through them in the order written.
            for (const auto check : {unconnectedConcepts, orphanClusters, redundantPropositions,
                                     unreusedRelations, mappedRelations, incompleteRelations}) {
                std::vector<MessageWithSeverity> more = check(graph, topology);
                findings.insert(findings.end(), std::make_move_iterator(more.begin()),
                                std::make_move_iterator(more.end()));
            }
            return findings;
        },
    };
}

std::vector<MessageWithSeverity> ConceptMap::conceptRelationRatio(const ZGraph& graph) {
    std::size_t concepts = 0;
    std::size_t relations = 0;
    for (const NodeId& node : graph.nodes()) {
        const std::optional<Kind> kind = kindOf(graph, node);
        // A bool adds 0 or 1. Unresolved and `other` nodes add nothing to either count.
        concepts += kind == Kind::concept_;
        relations += kind == Kind::relation;
    }
    // With no concept there is no message, which also keeps the division below from dividing by
    // zero.
    if (concepts == 0)
        return {};
    // Hundredths as an integer, so the text always has two decimals whatever a float print makes.
    const std::int64_t hundredths = text::truncatedInteger(std::round(static_cast<double>(relations) /
                                                                      static_cast<double>(concepts) * 100.0))
                                        .value_or(0);
    const std::int64_t cents = hundredths % 100;
    // cents below 10 get a leading zero. 1 relation over 20 concepts gives 5 hundredths, so the
    // text is "0" + ".0" + "5" = "0.05", not "0.5".
    const std::string ratio =
        std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
    return {{"Concepts: " + count(concepts) + ", Relations: " + count(relations) + ", Ratio: " + ratio,
             Severity::info, QualityTarget::graph()}};
}

std::vector<MessageWithSeverity> ConceptMap::conceptCountCheck(const ZGraph& graph) {
    const std::size_t concepts = nodesOf(graph, Kind::concept_).size();
    // Zero concepts gives no warning, and so does any count from 5 to 25. For example, 3 concepts
    // gives "Only 3 concepts…" and 30 gives "30 concepts…".
    if (concepts >= 1 && concepts <= 4)
        return {onGraph("Only " + count(concepts) +
                        " concepts \u2014 consider adding more to fully explore the guiding question")};
    if (concepts >= 26)
        return {
            onGraph(count(concepts) + " concepts \u2014 consider splitting into sub-maps for readability")};
    return {};
}

std::vector<MessageWithSeverity> ConceptMap::labelLengthCheck(const ZGraph& graph) {
    std::vector<MessageWithSeverity> findings;
    for (const NodeId& node : nodesOf(graph, Kind::concept_)) {
        const std::optional<std::string> label = readLabel(graph, node);
        // A label that cannot be read is skipped here, with no fallback to the node id as nameOf
        // would use.
        if (!label)
            continue;
        // Words are the pieces text::split makes at each blank. "big red fire truck" gives 4
        // pieces, which draws the warning.
        const std::size_t words = text::split(*label, ' ').size();
        if (words >= 4)
            findings.emplace_back("Concept " + quoted(*label) + " has " + count(words) +
                                      " words (prefer 1-3 words)",
                                  Severity::warning, QualityTarget::node(node.id));
    }
    return findings;
}

std::vector<MessageWithSeverity> ConceptMap::vagueRelationsCheck(const ZGraph& graph) {
    std::vector<MessageWithSeverity> findings;
    for (const NodeId& node : nodesOf(graph, Kind::relation)) {
        const std::optional<std::string> label = readLabel(graph, node);
        // A relation with no readable label is never judged vague.
        if (label && vagueRelationLabels().contains(text::lowercased(*label)))
            findings.emplace_back(
                "Relation " + quoted(*label) +
                    " is too vague \u2014 use a specific verb that forms a falsifiable proposition",
                Severity::warning, QualityTarget::node(node.id));
    }
    return findings;
}

std::vector<MessageWithSeverity> ConceptMap::unconnectedConcepts(const ZGraph& graph,
                                                                 const GraphTopology& topology) {
    std::vector<MessageWithSeverity> findings;
    // Whether a concept counts as connected is decided only by membership in
    // topology.connectedNodes.
    for (const NodeId& node : nodesOf(graph, Kind::concept_))
        if (!topology.connectedNodes.contains(node))
            findings.emplace_back("Concept " + quoted(nameOf(graph, node)) +
                                      " is not connected to any relation",
                                  Severity::warning, QualityTarget::node(node.id));
    return findings;
}

std::vector<MessageWithSeverity> ConceptMap::orphanClusters(const ZGraph& graph,
                                                            const GraphTopology& topology) {
    // Components start only at nodes of a known type; others still join the component reaching them.
    std::vector<NodeId> typed;
    for (const NodeId& node : graph.nodes())
        if (kindOf(graph, node))
            typed.push_back(node);
    // `typed` includes `other` nodes as well as concepts and relations, so an untyped node becomes
    // a component's seed only when it is reached from a typed one.
    const auto components = topology.connectedComponents(typed);
    // A single isolated node is not a cluster; unconnectedConcepts reports it instead. For
    // example, two separate chains plus one lone concept give 2 clusters and one warning.
    const auto clusters = std::ranges::count_if(
        components, [](const std::set<NodeId>& component) { return component.size() >= 2; });
    if (clusters < 2)
        return {};
    return {
        onGraph("Map has " + count(static_cast<std::size_t>(clusters)) +
                " disconnected clusters \u2014 consider connecting them or splitting into separate maps")};
}

std::vector<MessageWithSeverity> ConceptMap::redundantPropositions(const ZGraph& graph,
                                                                   const GraphTopology& topology) {
    // The propositions in the order first met, each with the labels of the relations stating it.
    std::vector<std::pair<Proposition, std::vector<std::string>>> propositions;
    std::map<Proposition, std::size_t> index;
    for (const NodeId& relation : nodesOf(graph, Kind::relation)) {
        const std::string label = nameOf(graph, relation);
        for (const NodeId& source : neighbours(topology.incomingSources, relation))
            for (const NodeId& target : neighbours(topology.outgoingTargets, relation)) {
                // A new proposition is given the index propositions.size(), which is exactly the
                // slot that push_back fills next. An existing one keeps its slot and only gains
                // this relation's label.
                const auto [at, added] = index.try_emplace(Proposition{source, target}, propositions.size());
                if (added)
                    propositions.push_back({Proposition{source, target}, {}});
                propositions[at->second].second.push_back(label);
            }
    }
    std::vector<MessageWithSeverity> findings;
    std::set<std::pair<NodeId, NodeId>> reported;
    for (const auto& [proposition, labels] : propositions) {
        // The reverse is looked up in the full index, so it is found whether it was met before or
        // after this proposition.
        const auto reverse = index.find(Proposition{proposition.to, proposition.from});
        if (reverse == index.end())
            continue;
        // minmax maps A→B and B→A to one key, so each pair is reported once, at whichever
        // direction was met first. For example, "causes" A→B met before "prevents" B→A gives
        // "(causes / prevents)".
        const auto pair = std::minmax(proposition.from, proposition.to);
        if (!reported.emplace(pair.first, pair.second).second)
            continue;
        findings.push_back(onGraph(quoted(nameOf(graph, proposition.from)) + " and " +
                                   quoted(nameOf(graph, proposition.to)) +
                                   " are linked in both directions (" + text::join(labels, ", ") + " / " +
                                   text::join(propositions[reverse->second].second, ", ") +
                                   ") \u2014 keep only the more meaningful direction"));
    }
    return findings;
}

std::vector<MessageWithSeverity> ConceptMap::unreusedRelations(const ZGraph& graph,
                                                               const GraphTopology& topology) {
    struct Group {
        std::string label;
        std::vector<NodeId> relations;
    };
    // Groups in the order of their first relation; labels matched as canonically equal text.
    std::vector<Group> groups;
    // The group keeps the spelling of its first relation's label.
    std::unordered_map<std::string, std::size_t, text::Hash, text::Equal> byLabel;
    for (const NodeId& relation : nodesOf(graph, Kind::relation)) {
        std::optional<std::string> label = readLabel(graph, relation);
        if (!label)
            continue;
        // try_emplace copies the label into byLabel before the next line moves it into the group,
        // so swapping the two lines would store a moved-from key.
        const auto [at, added] = byLabel.try_emplace(*label, groups.size());
        if (added)
            groups.push_back({std::move(*label), {}});
        groups[at->second].relations.push_back(relation);
    }
    std::vector<MessageWithSeverity> findings;
    for (const Group& group : groups) {
        if (group.relations.size() < 2)
            continue;
        // Only targets are compared; sources play no part. Set equality is exact, so two relations
        // that both have no target count as having the same targets.
        const std::set<NodeId>& first = neighbours(topology.outgoingTargets, group.relations.front());
        const bool sameTargets = std::ranges::all_of(group.relations, [&](const NodeId& relation) {
            return neighbours(topology.outgoingTargets, relation) == first;
        });
        if (sameTargets)
            findings.push_back(onGraph(
                "Relations with label " + quoted(group.label) + " appear " + count(group.relations.size()) +
                " times with same targets -- consider reusing a single relation node"));
    }
    return findings;
}

std::vector<MessageWithSeverity> ConceptMap::mappedRelations(const ZGraph& graph,
                                                             const GraphTopology& topology) {
    std::vector<MessageWithSeverity> findings;
    for (const NodeId& relation : nodesOf(graph, Kind::relation)) {
        const std::set<NodeId>& sources = neighbours(topology.incomingSources, relation);
        const std::set<NodeId>& targets = neighbours(topology.outgoingTargets, relation);
        // Both sides need two or more nodes. For example, 2 sources and 3 targets make 2 × 3 = 6
        // propositions, which draws the warning.
        if (sources.size() < 2 || targets.size() < 2)
            continue;
        std::vector<std::string> circular;
        for (const NodeId& source : sources)
            if (targets.contains(source))
                circular.push_back(nameOf(graph, source));
        const std::string head = "Relation " + quoted(nameOf(graph, relation)) + " has " +
                                 count(sources.size()) + " inbound and " + count(targets.size()) +
                                 " outbound concepts";
        if (circular.empty()) {
            findings.emplace_back(head + ", creating " + count(sources.size() * targets.size()) +
                                      " propositions -- verify all are valid",
                                  Severity::warning, QualityTarget::node(relation.id));
            continue;
        }
        // Sorted by text::Less so the message order is fixed. The sort is stable, so equal names
        // stay in source id order.
        std::ranges::stable_sort(circular, text::Less{});
        findings.emplace_back(head + " with circular propositions: " + text::join(circular, ", ") +
                                  " appear(s) on both sides",
                              Severity::error, QualityTarget::node(relation.id));
    }
    return findings;
}

std::vector<MessageWithSeverity> ConceptMap::incompleteRelations(const ZGraph& graph,
                                                                 const GraphTopology& topology) {
    // What is missing, indexed by [no source][no target].
    static constexpr std::string_view lacks[2][2] = {
        {"", " has no outgoing concept \u2014 proposition has no target"},
        {" has no incoming concept \u2014 proposition has no source",
         " has no incoming or outgoing concepts \u2014 it forms no proposition"},
    };
    std::vector<MessageWithSeverity> findings;
    for (const NodeId& relation : nodesOf(graph, Kind::relation)) {
        const bool noSource = neighbours(topology.incomingSources, relation).empty();
        const bool noTarget = neighbours(topology.outgoingTargets, relation).empty();
        if (noSource || noTarget)
            findings.emplace_back("Relation " + quoted(nameOf(graph, relation)) +
                                      std::string(lacks[noSource][noTarget]),
                                  Severity::error, QualityTarget::node(relation.id));
    }
    return findings;
}

} // namespace zgraph::Notations
