#include "notation/multiplicity.hpp"

#include "model/attribute_access.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "text/text.hpp"

#include <cstddef>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

namespace zgraph::Multiplicity {

const std::array<NamedBound, 6>& edgeBounds() {
    namespace E = Attributes::Edge;
    static const std::array<NamedBound, 6> table{{
        {"perSourceMin", std::cref(E::perSourceMin())},
        {"perSourceMax", std::cref(E::perSourceMax())},
        {"perTargetMin", std::cref(E::perTargetMin())},
        {"perTargetMax", std::cref(E::perTargetMax())},
        {"samePairMin", std::cref(E::samePairMin())},
        {"samePairMax", std::cref(E::samePairMax())},
    }};
    return table;
}

const std::array<NamedBound, 4>& nodeBounds() {
    namespace N = Attributes::Node;
    static const std::array<NamedBound, 4> table{{
        {"totalOutMin", std::cref(N::totalOutMin())},
        {"totalOutMax", std::cref(N::totalOutMax())},
        {"totalInMin", std::cref(N::totalInMin())},
        {"totalInMax", std::cref(N::totalInMax())},
    }};
    return table;
}

const BoundDefinition* lookup(std::string_view name, std::span<const NamedBound> table) {
    const std::string wanted = text::lowercased(name);
    for (const NamedBound& row : table)
        if (text::lowercased(row.name) == wanted)
            return &row.definition.get();
    return nullptr;
}

const BoundDefinition* edgeBound(std::string_view name) {
    return lookup(name, edgeBounds());
}

const BoundDefinition* nodeBound(std::string_view name) {
    return lookup(name, nodeBounds());
}

namespace {

template <typename Type> std::int64_t readBound(const ZGraph& graph, const Type& type, const BoundDefinition& bound) {
    try {
        return get(graph, type, bound);
    } catch (const ZError&) {
        return unbounded;
    }
}

} // namespace

std::int64_t read(const ZGraph& graph, const NodeTypeId& type, const BoundDefinition& bound) {
    return readBound(graph, type, bound);
}

std::int64_t read(const ZGraph& graph, const EdgeTypeId& type, const BoundDefinition& bound) {
    return readBound(graph, type, bound);
}

} // namespace zgraph::Multiplicity

namespace zgraph {

EdgeTypeBounds EdgeTypeBounds::read(const ZGraph& graph, const EdgeTypeId& edgeType) {
    namespace E = Attributes::Edge;
    return EdgeTypeBounds{.perSourceMin = Multiplicity::read(graph, edgeType, E::perSourceMin()),
                          .perSourceMax = Multiplicity::read(graph, edgeType, E::perSourceMax()),
                          .perTargetMin = Multiplicity::read(graph, edgeType, E::perTargetMin()),
                          .perTargetMax = Multiplicity::read(graph, edgeType, E::perTargetMax()),
                          .samePairMin = Multiplicity::read(graph, edgeType, E::samePairMin()),
                          .samePairMax = Multiplicity::read(graph, edgeType, E::samePairMax())};
}

bool EdgeTypeBounds::any() const noexcept {
    return perSourceMin >= 0 || perSourceMax >= 0 || perTargetMin >= 0 || perTargetMax >= 0 || samePairMin >= 0 ||
           samePairMax >= 0;
}

} // namespace zgraph

namespace zgraph::GenericQualityChecks {

namespace {

using Index = std::int64_t;
using Record = WeightedGraph<Node_>::Record;
constexpr std::string_view dash = " \u2014 ";

// The pieces joined, with one allocation.
template <typename... Pieces> std::string concat(const Pieces&... pieces) {
    const std::string_view views[] = {std::string_view(pieces)...};
    std::size_t size = 0;
    for (std::string_view piece : views)
        size += piece.size();
    std::string out;
    out.reserve(size);
    for (std::string_view piece : views)
        out += piece;
    return out;
}

std::string plural(std::int64_t bound) {
    return bound == 1 ? "" : "s";
}

// One run's indexes, built in one pass over the nodes and one over the edges, so that every count
// below touches only the edges and nodes it counts. Nodes and edges are named by their positions
// in node order and edge order; a node's edges leaving and entering are ranges of flat arrays.
class Run {
    // An edge of the type being counted, with its ends copied beside it so that counting one type
    // reads its edges in one sweep.
    struct TypedEdge {
        std::size_t edge;
        Index source;
        Index target;
    };

public:
    explicit Run(const ZGraph& graph) : graph_(graph) {
        const TypedGraph& typed = graph.typedGraph();
        const auto& nodes = typed.nodes();
        const auto& lists = typed.graph().edges();
        names_.resize(nodes.size());
        // Types are taken from the mappings as they stand: only the metagraph's types are checked,
        // so an element mapped to a type the metagraph lacks is never counted.
        const auto& nodeTypes = typed.nodeTypeMapping().manyToOne();
        nodeTypes.findEach(
            nodes.size(), [&](std::size_t i) -> const NodeId& { return nodes[i]; },
            [&](std::size_t i, auto found) {
                if (found != nodeTypes.end())
                    nodesByType_[found->second].push_back(static_cast<Index>(i));
            });

        const auto edges = static_cast<std::size_t>(typed.graph().edgeCount());
        records_.reserve(edges);
        source_.reserve(edges);
        target_.reserve(edges);
        outStart_.assign(nodes.size() + 1, 0);
        inStart_.assign(nodes.size() + 1, 0);
        for (std::size_t i = 0; i < lists.size(); ++i) {
            outStart_[i + 1] = outStart_[i] + lists[i].size();
            for (const Record& record : lists[i]) {
                records_.push_back(&record);
                source_.push_back(record.u);
                target_.push_back(record.v);
                ++inStart_[at(record.v) + 1];
            }
        }
        for (std::size_t i = 0; i < nodes.size(); ++i)
            inStart_[i + 1] += inStart_[i];
        incoming_.resize(records_.size());
        std::vector<std::size_t> filled(inStart_.begin(), inStart_.end() - 1);
        for (std::size_t e = 0; e < records_.size(); ++e)
            incoming_[filled[at(target_[e])]++] = e;
        // A node's edges are often of one type: the list of the previous edge's type is reused.
        const auto& edgeTypes = typed.edgeTypeMapping().manyToOne();
        const EdgeTypeId* previousType = nullptr;
        std::vector<TypedEdge>* sameType = nullptr;
        edgeTypes.findEach(
            records_.size(), [&](std::size_t e) -> const EdgeId& { return records_[e]->weight.id; },
            [&](std::size_t e, auto found) {
                if (found == edgeTypes.end())
                    return;
                const EdgeTypeId* type = &found->second;
                if (!previousType || *type != *previousType)
                    sameType = &edgesByType_[*type];
                previousType = type;
                sameType->push_back({e, source_[e], target_[e]});
            });
        bySource_.assign(nodes.size(), 0);
        byTarget_.assign(nodes.size(), 0);
        byPair_.assign(nodes.size(), 0);
    }

    std::vector<MessageWithSeverity> findings() {
        for (const EdgeType& type : graph_.edgeTypes())
            edgeTypeFindings(type);
        for (const NodeTypeId& type : graph_.nodeTypes())
            nodeTypeFindings(type);
        return std::move(findings_);
    }

private:
    static std::size_t at(Index i) { return static_cast<std::size_t>(i); }

    const NodeId& node(Index i) const { return graph_.nodes()[at(i)]; }

    // The node's label in double quotes; its id when the label is empty or cannot be read. Looked
    // up once per node and run.
    const std::string& name(Index i) {
        std::optional<std::string>& known = names_[at(i)];
        if (!known) {
            std::string label;
            try {
                label = get(graph_, node(i), Attributes::Node::label());
            } catch (const ZError&) {
            }
            known = concat("\"", label.empty() ? node(i).id : label, "\"");
        }
        return *known;
    }

    void atEdge(std::size_t e, Severity severity, std::string message) {
        const Edge& edge = records_[e]->weight;
        findings_.emplace_back(std::move(message), severity, QualityTarget::edge(edge.from.id, edge.to.id));
    }
    void atNode(Index i, std::string message) {
        findings_.emplace_back(std::move(message), Severity::warning, QualityTarget::node(node(i).id));
    }

    const std::vector<Index>& nodesOf(const NodeTypeId& type) const {
        static const std::vector<Index> none;
        auto found = nodesByType_.find(type);
        return found == nodesByType_.end() ? none : found->second;
    }

    void edgeTypeFindings(const EdgeType& type) {
        const EdgeTypeBounds bounds = EdgeTypeBounds::read(graph_, type.id);
        if (!bounds.any())
            return;
        static const std::vector<TypedEdge> noEdges;
        auto found = edgesByType_.find(type.id);
        const std::vector<TypedEdge>& collected = found == edgesByType_.end() ? noEdges : found->second;

        // Each edge's rank among the collected edges of its source, its target and its pair; the
        // counters end as the totals. Edge order keeps a source's edges together, so a pair is
        // counted by its target within the source's run.
        std::vector<Index> sourceRank(collected.size()), targetRank(collected.size()), pairRank(collected.size());
        std::vector<Index> pairTotal(collected.size());
        for (std::size_t start = 0, end = 0; start < collected.size(); start = end) {
            const Index source = collected[start].source;
            for (end = start; end < collected.size() && collected[end].source == source; ++end) {
                const Index target = collected[end].target;
                sourceRank[end] = ++bySource_[at(source)];
                targetRank[end] = ++byTarget_[at(target)];
                pairRank[end] = ++byPair_[at(target)];
            }
            for (std::size_t k = start; k < end; ++k)
                pairTotal[k] = byPair_[at(collected[k].target)];
            for (std::size_t k = start; k < end; ++k)
                byPair_[at(collected[k].target)] = 0;
        }

        const std::string typeName = concat("\"", type.id.id, "\"");
        const std::string tooMany = concat("Too many ", typeName, " edges ");
        auto excess = [&](std::int64_t max, const std::vector<Index>& rank, auto where) {
            if (max < 0)
                return;
            const std::string allowed = concat(dash, "at most ", std::to_string(max), " allowed");
            for (std::size_t k = 0; k < collected.size(); ++k)
                if (rank[k] > max)
                    atEdge(collected[k].edge, Severity::error, concat(tooMany, where(collected[k]), allowed));
        };
        excess(bounds.perSourceMax, sourceRank, [&](const TypedEdge& e) { return concat("leaving ", name(e.source)); });
        excess(bounds.perTargetMax, targetRank, [&](const TypedEdge& e) { return concat("entering ", name(e.target)); });
        excess(bounds.samePairMax, pairRank,
               [&](const TypedEdge& e) { return concat("between ", name(e.source), " and ", name(e.target)); });

        auto shortfall = [&](std::int64_t min, const NodeTypeId& nodeType, const std::vector<Index>& counts,
                             std::string_view direction) {
            if (min < 1)
                return;
            const std::string needs =
                concat(" needs at least ", std::to_string(min), " ", typeName, " ", direction, " edge", plural(min), dash, "has ");
            for (Index i : nodesOf(nodeType))
                if (const Index count = counts[at(i)]; count < min)
                    atNode(i, concat(name(i), needs, std::to_string(count)));
        };
        shortfall(bounds.perSourceMin, type.from, bySource_, "outgoing");
        shortfall(bounds.perTargetMin, type.to, byTarget_, "incoming");

        if (bounds.samePairMin >= 1) {
            const std::string needs = concat(" needs at least ", std::to_string(bounds.samePairMin), " ", typeName,
                                             " edges", dash, "has ");
            for (std::size_t k = 0; k < collected.size(); ++k) {
                const TypedEdge& first = collected[k];
                if (const Index count = pairTotal[k]; pairRank[k] == 1 && count < bounds.samePairMin)
                    atEdge(first.edge, Severity::warning,
                           concat(name(first.source), dash, name(first.target), needs, std::to_string(count)));
            }
        }

        for (const TypedEdge& e : collected) {
            bySource_[at(e.source)] = 0;
            byTarget_[at(e.target)] = 0;
        }
    }

    void nodeTypeFindings(const NodeTypeId& type) {
        namespace N = Attributes::Node;
        const std::int64_t outMin = Multiplicity::read(graph_, type, N::totalOutMin());
        const std::int64_t outMax = Multiplicity::read(graph_, type, N::totalOutMax());
        const std::int64_t inMin = Multiplicity::read(graph_, type, N::totalInMin());
        const std::int64_t inMax = Multiplicity::read(graph_, type, N::totalInMax());
        if (outMin < 0 && outMax < 0 && inMin < 0 && inMax < 0)
            return;
        // `edges`: the node's edges leaving or entering, in edge order.
        auto check = [&](Index i, const auto& edges, std::int64_t min, std::int64_t max, std::string_view direction) {
            const auto count = static_cast<std::int64_t>(std::ranges::size(edges));
            if (max >= 0 && count > max)
                for (std::size_t e : edges | std::views::drop(max))
                    atEdge(e, Severity::error,
                           concat(name(i), " has too many ", direction, " edges", dash, "at most ", std::to_string(max),
                                  " allowed"));
            if (min >= 1 && count < min)
                atNode(i, concat(name(i), " needs at least ", std::to_string(min), " ", direction, " edge", plural(min),
                                 dash, "has ", std::to_string(count)));
        };
        for (Index i : nodesOf(type)) {
            // Edges are grouped by source, so a node's edges leaving are consecutive.
            check(i, std::views::iota(outStart_[at(i)], outStart_[at(i) + 1]), outMin, outMax, "outgoing");
            check(i, std::span<const std::size_t>(incoming_.data() + inStart_[at(i)], incoming_.data() + inStart_[at(i) + 1]),
                  inMin, inMax, "incoming");
        }
    }

    const ZGraph& graph_;
    std::vector<const Record*> records_;            // in edge order
    std::vector<Index> source_;                     // per edge: its source's position in node order
    std::vector<Index> target_;
    std::vector<std::optional<std::string>> names_; // per node, once looked up
    std::vector<std::size_t> outStart_;             // per node and one more: its first edge leaving
    std::vector<std::size_t> inStart_;              // per node and one more: its first place in incoming_
    std::vector<std::size_t> incoming_;             // the edges entering each node in turn, in edge order
    std::unordered_map<NodeTypeId, std::vector<Index>> nodesByType_;     // in node order; looked up only
    std::unordered_map<EdgeTypeId, std::vector<TypedEdge>> edgesByType_; // in edge order; looked up only
    std::vector<Index> bySource_; // per node, for the edge type being checked; zero between types
    std::vector<Index> byTarget_;
    std::vector<Index> byPair_; // per target, within one source's run of the edge type being checked
    std::vector<MessageWithSeverity> findings_;
};

} // namespace

std::vector<MessageWithSeverity> multiplicityBounds(const ZGraph& graph) {
    return Run(graph).findings();
}

} // namespace zgraph::GenericQualityChecks
