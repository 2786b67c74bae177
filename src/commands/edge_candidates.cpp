/*
 * Builds the candidate lists of the editing commands from the graph's type definitions. The
 * CandidateLookups helpers turn a failed type lookup into none, and read multiplicity limits with
 * a negative bound meaning no limit. `candidates` lists the non-fallback edge types in one
 * direction from a node type and titles them. `withinBounds` trims that list by the limits at a
 * concrete node. The retype, reverse, split and ambiguity queries all rest on knownEdgeTypes,
 * which matches edge types by both end types. The retype and ambiguity queries also use
 * endsAfterRetype to see an edge's ends under a new type.
 */
#include "commands/edge_candidates.hpp"

#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "model/graph_export_order_preservation.hpp"
#include "model/type_definitions.hpp"
#include "notation/multiplicity.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace zgraph {

using CandidateLookups::limit;
using CandidateLookups::typeOf;

namespace CandidateLookups {

// A node whose type lookup throws ZError answers none, and callers then offer no candidates for
// it.
std::optional<NodeTypeId> typeOf(const ZGraph& graph, const NodeId& node) {
    try {
        return graph.nodeType(node);
    } catch (const ZError&) {
        return std::nullopt;
    }
}

// Gives the id of the edge's type, or none when the lookup throws ZError.
std::optional<EdgeTypeId> typeOf(const ZGraph& graph, const EdgeId& edge) {
    try {
        return graph.edgeType(edge).id;
    } catch (const ZError&) {
        return std::nullopt;
    }
}

namespace {

// A negative stored bound means no limit. For example, -1 gives none, while 0 is a limit that
// already blocks at zero edges.
std::optional<std::int64_t> asLimit(std::int64_t bound) {
    if (bound < 0)
        return std::nullopt;
    return bound;
}

} // namespace

std::optional<std::int64_t> limit(const ZGraph& graph, const NodeTypeId& type,
                                  const TypedAttributeDefinition<std::int64_t>& attribute) {
    return asLimit(Multiplicity::read(graph, type, attribute));
}

std::optional<std::int64_t> limit(const ZGraph& graph, const EdgeTypeId& type,
                                  const TypedAttributeDefinition<std::int64_t>& attribute) {
    return asLimit(Multiplicity::read(graph, type, attribute));
}

} // namespace CandidateLookups

namespace {

// A type whose id starts with the unknown-type prefix is a fallback and is never offered.
bool isFallback(const NodeTypeId& type) {
    return type.startsWith(unknownNodeTypePrefix);
}

bool isFallback(const EdgeType& type) {
    return type.id.startsWith(unknownEdgeTypePrefix);
}

// For example, the title "Task" with the ids "e1" gives "Task (e1)".
std::string withIds(const std::string& title, const std::string& ids) {
    return title + " (" + ids + ")";
}

// The candidates of a node type in one direction, titled among themselves.
std::vector<ZCandidate> candidates(const ZGraph& graph, const NodeTypeId& of, bool outgoing) {
    // Keeps the edge types whose near end is `of`, leaving out fallback edge types and those whose
    // far end is a fallback type.
    std::vector<EdgeType> kept;
    for (EdgeType& edgeType : graph.edgeTypes()) {
        if (isFallback(edgeType))
            continue;
        const NodeTypeId& near = outgoing ? edgeType.from : edgeType.to;
        const NodeTypeId& far = outgoing ? edgeType.to : edgeType.from;
        if (near == of && !isFallback(far))
            kept.push_back(std::move(edgeType));
    }
    std::vector<ZCandidate> result;
    result.reserve(kept.size());
    for (const EdgeType& edgeType : kept) {
        const NodeTypeId& far = outgoing ? edgeType.to : edgeType.from;
        // Counts how many kept edge types reach the same far type. A far type reached once is
        // titled by its id alone. When several reach it, each title adds its edge type id, so two
        // edge types e1 and e2 to "Task" give "Task (e1)" and "Task (e2)".
        auto reaching = std::count_if(kept.begin(), kept.end(), [&](const EdgeType& other) {
            return (outgoing ? other.to : other.from) == far;
        });
        std::string title = reaching == 1 ? far.id : withIds(far.id, edgeType.id.id);
        result.push_back({.edgeType = edgeType, .nodeType = far, .title = std::move(title)});
    }
    return result;
}

// The candidates the limits at node n still admit in the direction.
std::vector<ZCandidate> withinBounds(const ZGraph& graph, std::vector<ZCandidate> list, const NodeId& n,
                                     bool outgoing) {
    // A node without a readable type admits nothing.
    std::optional<NodeTypeId> type = typeOf(graph, n);
    if (!type)
        return {};
    // One pass gives the node's degree in the direction and the types of those edges.
    std::vector<std::optional<EdgeTypeId>> edgeTypesHere;
    for (const Edge& edge : graph.edges()) {
        if ((outgoing ? edge.from : edge.to) == n)
            edgeTypesHere.push_back(typeOf(graph, edge.id));
    }
    const auto& total = outgoing ? Attributes::Node::totalOutMax() : Attributes::Node::totalInMax();
    // The node's total limit in this direction blocks every candidate at once. For example, a
    // totalOutMax of 3 with 3 outgoing edges gives an empty list.
    if (auto max = limit(graph, *type, total); max && static_cast<std::int64_t>(edgeTypesHere.size()) >= *max)
        return {};

    const auto& perType = outgoing ? Attributes::Edge::perSourceMax() : Attributes::Edge::perTargetMax();
    // The new node would hold the edge at its opposite end, so that end's total limit applies.
    // Because the node would be new, only a limit of zero rules the candidate out.
    const auto& capacity = outgoing ? Attributes::Node::totalInMax() : Attributes::Node::totalOutMax();
    std::erase_if(list, [&](const ZCandidate& candidate) {
        // The per-type limit counts only the edges of the candidate's type at n in this direction.
        if (auto max = limit(graph, candidate.edgeType.id, perType)) {
            auto used = std::count_if(edgeTypesHere.begin(), edgeTypesHere.end(),
                                      [&](const auto& id) { return id && *id == candidate.edgeType.id; });
            if (used >= *max)
                return true;
        }
        auto room = limit(graph, candidate.nodeType, capacity);
        return room && *room == 0;
    });
    return list;
}

// The other end's type of an edge at `node` once `node` has the type `newType`; none when that
// end has no type.
struct RetypedEnds {
    NodeTypeId from, to;
};
// Whichever end is `node` takes newType, so a self-loop on `node` gets newType at both ends. The
// other end keeps its current type and gives none when that type can't be read.
std::optional<RetypedEnds> endsAfterRetype(const ZGraph& graph, const Edge& edge, const NodeId& node,
                                           const NodeTypeId& newType) {
    std::optional<NodeTypeId> from = edge.from == node ? std::optional(newType) : typeOf(graph, edge.from);
    std::optional<NodeTypeId> to = edge.to == node ? std::optional(newType) : typeOf(graph, edge.to);
    if (!from || !to)
        return std::nullopt;
    return RetypedEnds{std::move(*from), std::move(*to)};
}

// Falls back to the node id when the label is empty or reading it throws ZError.
std::string labelOrId(const ZGraph& graph, const NodeId& node) {
    try {
        std::string label = graph.get(node, Attributes::Node::label().asDefinition());
        if (!label.empty())
            return label;
    } catch (const ZError&) {
    }
    return node.id;
}

} // namespace

// Gives every edge with `at` as either end, in the order graph.edges() lists them. A self-loop is
// included once.
std::vector<Edge> edges(const ZGraph& graph, const NodeId& at) {
    std::vector<Edge> result;
    for (Edge& edge : graph.edges()) {
        if (edge.from == at || edge.to == at)
            result.push_back(std::move(edge));
    }
    return result;
}

// With `leaving` it counts the edges whose source is the node; otherwise, those whose target is. A
// self-loop counts in either case.
std::size_t degree(const ZGraph& graph, const NodeId& of, bool leaving) {
    std::size_t count = 0;
    for (const Edge& edge : graph.edges())
        count += (leaving ? edge.from : edge.to) == of ? 1 : 0;
    return count;
}

// The non-fallback edge types whose end types are exactly these two, kept in the order
// graph.edgeTypes() lists them.
std::vector<EdgeType> knownEdgeTypes(const ZGraph& graph, const NodeTypeId& from, const NodeTypeId& to) {
    std::vector<EdgeType> result;
    for (EdgeType& edgeType : graph.edgeTypes()) {
        if (!isFallback(edgeType) && edgeType.from == from && edgeType.to == to)
            result.push_back(std::move(edgeType));
    }
    return result;
}

std::vector<ZCandidate> successorCandidates(const ZGraph& graph, const NodeTypeId& of) {
    return candidates(graph, of, true);
}

std::vector<ZCandidate> predecessorCandidates(const ZGraph& graph, const NodeTypeId& of) {
    return candidates(graph, of, false);
}

// Unlike the overloads that take a node type, these also apply the limits at the concrete node.
std::vector<ZCandidate> successorCandidates(const ZGraph& graph, const NodeId& from) {
    std::optional<NodeTypeId> type = typeOf(graph, from);
    if (!type)
        return {};
    return withinBounds(graph, candidates(graph, *type, true), from, true);
}

std::vector<ZCandidate> predecessorCandidates(const ZGraph& graph, const NodeId& to) {
    std::optional<NodeTypeId> type = typeOf(graph, to);
    if (!type)
        return {};
    return withinBounds(graph, candidates(graph, *type, false), to, false);
}

// A type is offered when every edge at the node still has at least one known edge type after the
// retype. The current type and fallback types are skipped. A node with no edges can take any other
// non-fallback type, and an edge whose other end is untyped rules out every type.
std::vector<NodeTypeId> retypeCandidates(const ZGraph& graph, const NodeId& for_) {
    std::optional<NodeTypeId> current = typeOf(graph, for_);
    if (!current)
        return {};
    const std::vector<Edge> here = edges(graph, for_);
    std::vector<NodeTypeId> result;
    for (const NodeTypeId& type : graph.nodeTypes()) {
        if (type == *current || isFallback(type))
            continue;
        bool fits = std::all_of(here.begin(), here.end(), [&](const Edge& edge) {
            std::optional<RetypedEnds> ends = endsAfterRetype(graph, edge, for_, type);
            return ends && !knownEdgeTypes(graph, ends->from, ends->to).empty();
        });
        if (fits)
            result.push_back(type);
    }
    return result;
}

// The edge types that would fit the edge once flipped, running from its target's type to its
// source's type.
std::vector<EdgeType> reverseCandidates(const ZGraph& graph, const EdgeId& for_) {
    std::optional<Edge> edge = graph.get(for_);
    if (!edge)
        return {};
    std::optional<NodeTypeId> from = typeOf(graph, edge->from);
    std::optional<NodeTypeId> to = typeOf(graph, edge->to);
    if (!from || !to)
        return {};
    return knownEdgeTypes(graph, *to, *from);
}

// incoming collects the edge types leaving a's type, and outgoing those entering b's type. A pair
// is formed where the first's target type is the second's source type and that middle type is not
// a fallback.
std::vector<ZSplitCandidate> splitCandidates(const ZGraph& graph, const EdgeId& for_) {
    std::optional<Edge> edge = graph.get(for_);
    if (!edge)
        return {};
    std::optional<NodeTypeId> a = typeOf(graph, edge->from);
    std::optional<NodeTypeId> b = typeOf(graph, edge->to);
    if (!a || !b)
        return {};
    std::vector<EdgeType> incoming, outgoing;
    for (const EdgeType& edgeType : graph.edgeTypes()) {
        if (isFallback(edgeType))
            continue;
        if (edgeType.from == *a)
            incoming.push_back(edgeType);
        if (edgeType.to == *b)
            outgoing.push_back(edgeType);
    }
    // These pointers point into incoming and outgoing, which are no longer changed from here on,
    // so the pointers stay valid.
    std::vector<std::pair<const EdgeType*, const EdgeType*>> pairs;
    for (const EdgeType& f : incoming) {
        if (isFallback(f.to))
            continue;
        for (const EdgeType& s : outgoing) {
            if (s.from == f.to)
                pairs.emplace_back(&f, &s);
        }
    }
    std::vector<ZSplitCandidate> result;
    result.reserve(pairs.size());
    for (const auto& pair : pairs) {
        const EdgeType* f = pair.first;
        const EdgeType* s = pair.second;
        // A middle type reached by one pair is titled by its id alone. Otherwise the title adds
        // both edge type ids, as in "Step (e1 → e2)".
        auto through = std::count_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first->to == f->to; });
        std::string title = through == 1 ? f->to.id : withIds(f->to.id, f->id.id + " \u2192 " + s->id.id);
        result.push_back({.incoming = *f, .outgoing = *s, .title = std::move(title)});
    }
    return result;
}

std::vector<ZAmbiguousEdge> ambiguousEdges(const ZGraph& graph, const NodeId& ifRetyping, const NodeTypeId& to) {
    std::vector<Edge> here;
    try {
        // The edges are sorted into item order first, so the prompts come out in that order. If
        // sorting throws ZError, no edges are reported.
        here = GraphExportOrderPreservation::sortByItemOrder(edges(graph, ifRetyping), graph);
    } catch (const ZError&) {
        return {};
    }
    std::vector<ZAmbiguousEdge> result;
    for (const Edge& edge : here) {
        std::optional<RetypedEnds> ends = endsAfterRetype(graph, edge, ifRetyping, to);
        if (!ends)
            continue;
        std::vector<EdgeType> options = knownEdgeTypes(graph, ends->from, ends->to);
        // An edge with only one fitting type, or none, is left out, because only a choice among
        // two or more is ambiguous.
        if (options.size() < 2)
            continue;
        result.push_back({.edgeId = edge.id.id,
                          .prompt = labelOrId(graph, edge.from) + " \u2192 " + labelOrId(graph, edge.to),
                          .options = std::move(options)});
    }
    return result;
}

// Gives the first edge type in the span with this id, as a copy, or none when no edge type has it.
std::optional<EdgeType> named(std::span<const EdgeType> edgeTypes, const EdgeTypeId& id) {
    auto found = std::find_if(edgeTypes.begin(), edgeTypes.end(), [&](const EdgeType& type) { return type.id == id; });
    if (found == edgeTypes.end())
        return std::nullopt;
    return *found;
}

} // namespace zgraph
