#include "notation/multiplicity.hpp"

#include "model/attribute_access.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "text/text.hpp"

#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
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

// Positions of nodes in node order, of edges in edge order and of types in metagraph order; 32 bits
// keep the per-node and per-edge arrays of a large graph half the size.
using Index = std::uint32_t;
constexpr Index none = std::numeric_limits<Index>::max();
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

// The position of each type's id among the metagraph's types, the first one where an id repeats,
// looked up with the last answer kept: an element's neighbours in order often share its type.
template <typename Id> class TypePositions {
public:
    explicit TypePositions(const std::vector<Id>& types) {
        positions_.reserve(types.size());
        for (std::size_t t = 0; t < types.size(); ++t)
            positions_.try_emplace(types[t], static_cast<Index>(t));
    }

    [[nodiscard]] Index operator()(const Id& type) {
        // Equal bytes are equal ids; other texts may still be canonically equal, so they look up.
        if (last_ && last_->id == type.id)
            return lastPosition_;
        auto found = positions_.find(type);
        last_ = &type;
        lastPosition_ = found == positions_.end() ? none : found->second;
        return lastPosition_;
    }

private:
    absl::flat_hash_map<Id, Index, std::hash<Id>> positions_;
    const Id* last_ = nullptr;
    Index lastPosition_ = none;
};

// Places every element i whose key(i) is not `none` in groups by key, each in element order:
// `start` gets one more entry than there are keys, and `place(p, i)` fills place p, group after
// group, with element i; start.back() places are filled.
template <typename KeyOf, typename Place>
void groupBy(std::size_t elements, std::size_t keys, KeyOf key, std::vector<Index>& start, Place place) {
    start.assign(keys + 1, 0);
    for (std::size_t i = 0; i < elements; ++i)
        if (const Index k = key(i); k != none)
            ++start[k + 1];
    for (std::size_t k = 0; k < keys; ++k)
        start[k + 1] += start[k];
    std::vector<Index> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < elements; ++i)
        if (const Index k = key(i); k != none)
            place(next[k]++, static_cast<Index>(i));
}

// The entry of `key` in `map`, tried first at `next`, which then moves past the entry found: two
// tables filled in the same order keep each key at the same place, so read in step they are
// walked in order rather than hashed into.
template <typename Map, typename Key>
const typename Map::mapped_type* findInStep(const Map& map, typename Map::const_iterator& next, const Key& key) {
    // Equal bytes are equal ids; other texts may still be canonically equal, so they look up.
    if (next != map.end() && next->first.id == key.id)
        return &(next++)->second;
    const auto found = map.find(key);
    if (found == map.end())
        return nullptr;
    next = std::next(found);
    return &found->second;
}

// One run's indexes, built in one sweep of the nodes and one of the edges, so that every count
// below touches only the edges and nodes it counts. Nodes, edges and types are named by their
// positions; a node's edges leaving, a type's nodes and a type's edges are ranges of flat arrays.
class Run {
    // An edge of the type being counted, with its ends copied beside it so that counting one type
    // reads its edges in one sweep.
    struct TypedEdge {
        Index edge;
        Index source;
        Index target;
    };
    // Marks an edge whose type is not yet known.
    static constexpr Index unread = none - 1;
    // How many lists ahead of the sweep their records are fetched, and how many findings ahead of
    // the writing their edges' records.
    static constexpr Index recordsAhead = 16;
    static constexpr std::size_t findingsAhead = 8;

public:
    explicit Run(const ZGraph& graph)
        : graph_(graph), lists_(graph.typedGraph().graph().edges()), nodeTypes_(graph.nodeTypes()),
          edgeTypes_(graph.edgeTypes()), nodeTypeAt_(nodeTypes_), edgeTypeAt_(edgeTypeIds()) {
        const TypedGraph& typed = graph.typedGraph();
        const auto& nodes = typed.nodes();
        const std::size_t nodeCount = nodes.size();
        std::size_t edgeCount = 0;
        for (const auto& list : lists_)
            edgeCount += list.size();

        // Every array per node or per edge is cut from one block. Freed together, a dozen large
        // arrays would let the allocator give the memory back to the system, and the next check
        // would take every page afresh.
        block_ = std::make_unique_for_overwrite<std::byte[]>(edgeCount * sizeof(TypedEdge) +
                                                            (2 * edgeCount + 8 * nodeCount + 1) * sizeof(Index));
        // The block holds no objects yet; these types need no construction.
        edgesByType_ = {reinterpret_cast<TypedEdge*>(block_.get()), edgeCount};
        Index* rest = reinterpret_cast<Index*>(block_.get() + edgeCount * sizeof(TypedEdge));
        auto cut = [&](std::size_t size) { return std::span<Index>(std::exchange(rest, rest + size), size); };
        target_ = cut(edgeCount);
        const std::span<Index> typeOfEdge = cut(edgeCount);
        typeOfNode_ = cut(nodeCount);
        nodesByType_ = cut(nodeCount);
        outStart_ = cut(nodeCount + 1);
        inDegree_ = cut(nodeCount);
        bySource_ = cut(nodeCount);
        byTarget_ = cut(nodeCount);
        byPair_ = cut(nodeCount);
        crowded_ = cut(nodeCount);

        // Types are taken from the mappings as they stand: only the metagraph's types are checked,
        // so an element mapped to a type the metagraph lacks is never counted. Each mapping is read
        // in step with the elements, in the order both were filled.
        std::ranges::fill(typeOfNode_, none);
        const auto& nodeTypes = typed.nodeTypeMapping().manyToOne();
        auto nextNode = nodeTypes.begin();
        for (std::size_t i = 0; i < nodeCount; ++i)
            if (const NodeTypeId* type = findInStep(nodeTypes, nextNode, nodes[i]))
                typeOfNode_[i] = nodeTypeAt_(*type);
        groupBy(nodeCount, nodeTypes_.size(), [&](std::size_t i) { return typeOfNode_[i]; }, nodeStart_,
                [&](Index place, Index i) { nodesByType_[place] = i; });
        nodesByType_ = nodesByType_.first(nodeStart_.back());

        outStart_[0] = 0;
        for (std::size_t u = 0; u < nodeCount; ++u)
            outStart_[u + 1] = outStart_[u] + static_cast<Index>(lists_[u].size());

        // The edge index names each id's first record; its order is the order in which the edge
        // type mapping was filled. Each type's edges are counted on the way, for placing them below.
        std::ranges::fill(typeOfEdge, unread);
        edgeStart_.assign(edgeTypes_.size() + 1, 0);
        auto setType = [&](Index e, const EdgeTypeId* type) {
            const Index t = type ? edgeTypeAt_(*type) : none;
            typeOfEdge[e] = t;
            if (t != none)
                ++edgeStart_[t + 1];
        };
        const auto& edgeTypes = typed.edgeTypeMapping().manyToOne();
        auto nextEdge = edgeTypes.begin();
        std::size_t indexed = 0;
        typed.graph().forEachEdgeId([&](const EdgeId& id, std::int64_t u, std::int64_t pos) {
            setType(outStart_[static_cast<std::size_t>(u)] + static_cast<Index>(pos), findInStep(edgeTypes, nextEdge, id));
            ++indexed;
        });
        // A record whose id an earlier one carries too (the store allows it; the model does not
        // make them) is looked up by itself.
        if (indexed < edgeCount)
            for (std::size_t u = 0; u < nodeCount; ++u)
                for (Index e = outStart_[u]; e < outStart_[u + 1]; ++e)
                    if (typeOfEdge[e] == unread) {
                        const auto found = edgeTypes.find(lists_[u][e - outStart_[u]].weight);
                        setType(e, found == edgeTypes.end() ? nullptr : &found->second);
                    }
        for (std::size_t t = 0; t < edgeTypes_.size(); ++t)
            edgeStart_[t + 1] += edgeStart_[t];

        // One sweep of the edges in edge order: their targets, the nodes' edges entering, and each
        // typed edge in its type's place.
        std::ranges::fill(inDegree_, 0);
        edgesByType_ = edgesByType_.first(edgeStart_.back());
        std::vector<Index> next(edgeStart_.begin(), edgeStart_.end() - 1);
        for (Index u = 0, e = 0; u < nodeCount; ++u) {
            // The lists lie apart in memory, and only the target of each record is read: fetching
            // the records of a node a few lists ahead overlaps the misses.
            if (u + recordsAhead < nodeCount)
                for (const Record& record : lists_[u + recordsAhead])
                    __builtin_prefetch(&record.v);
            for (const Record& record : lists_[u]) {
                const auto v = static_cast<Index>(record.v);
                target_[e] = v;
                ++inDegree_[v];
                if (const Index t = typeOfEdge[e]; t != none)
                    edgesByType_[next[t]++] = {e, u, v};
                ++e;
            }
        }

        std::ranges::fill(bySource_, 0);
        std::ranges::fill(byTarget_, 0);
        std::ranges::fill(byPair_, 0);
    }

    std::vector<MessageWithSeverity> findings() {
        for (std::size_t t = 0; t < edgeTypes_.size(); ++t)
            edgeTypeFindings(edgeTypes_[t]);
        nodeTypeFindings();
        return written();
    }

private:
    std::vector<EdgeTypeId> edgeTypeIds() const {
        std::vector<EdgeTypeId> ids;
        ids.reserve(edgeTypes_.size());
        for (const EdgeType& type : edgeTypes_)
            ids.push_back(type.id);
        return ids;
    }

    const NodeId& node(Index i) const { return graph_.nodes()[i]; }

    // A finding's text with room for the names of up to two nodes: head, the first node's name,
    // middle, the second node's name (unless none), tail, and the count (unless negative). The
    // pieces are literals or kept in texts_.
    struct Text {
        std::string_view head;
        Index first;
        std::string_view middle;
        Index second = none;
        std::string_view tail = {};
        std::int64_t count = -1;
    };
    // A finding whose text waits for the names: on the edge at position `edge` leaving `node`, or
    // on the node when `edge` is none.
    struct Finding {
        Text text;
        Severity severity;
        Index node;
        Index edge;
    };

    std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }

    void atEdge(Index source, Index e, Severity severity, Text text) {
        found_.push_back({text, severity, source, e});
    }
    void atNode(Index i, Text text) { found_.push_back({text, Severity::warning, i, none}); }

    // The findings with their texts. Labels are read once per node, all in one batch in node
    // order: read one at a time where each finding arises, each waits on the model's tables.
    std::vector<MessageWithSeverity> written() {
        std::vector<Index> named;
        named.reserve(2 * found_.size());
        for (const Finding& finding : found_) {
            named.push_back(finding.text.first);
            if (finding.text.second != none)
                named.push_back(finding.text.second);
        }
        std::ranges::sort(named);
        named.erase(std::unique(named.begin(), named.end()), named.end());
        const std::vector<std::size_t> places(named.begin(), named.end());
        std::vector<std::optional<std::string>> labels = graph_.getEach(places, Attributes::Node::label().asDefinition());
        // The node's label in double quotes; its id when the label is empty or cannot be read.
        std::vector<std::string> names;
        names.reserve(named.size());
        for (std::size_t k = 0; k < named.size(); ++k) {
            const std::string_view label = labels[k] ? std::string_view(*labels[k]) : std::string_view();
            names.push_back(concat("\"", label.empty() ? node(named[k]).id : label, "\""));
        }
        auto name = [&](Index i) -> std::string_view {
            return names[static_cast<std::size_t>(std::ranges::lower_bound(named, i) - named.begin())];
        };

        std::vector<MessageWithSeverity> findings;
        findings.reserve(found_.size());
        for (std::size_t k = 0; k < found_.size(); ++k) {
            // The records of edges a few findings on are fetched ahead, their lists before them:
            // they lie anywhere.
            if (k + 2 * findingsAhead < found_.size())
                if (const Finding& ahead = found_[k + 2 * findingsAhead]; ahead.edge != none)
                    __builtin_prefetch(&lists_[ahead.node]);
            if (k + findingsAhead < found_.size())
                if (const Finding& ahead = found_[k + findingsAhead]; ahead.edge != none)
                    __builtin_prefetch(&lists_[ahead.node][ahead.edge - outStart_[ahead.node]]);
            const Finding& finding = found_[k];
            const Text& text = finding.text;
            std::string message = concat(text.head, name(text.first), text.middle,
                                         text.second == none ? std::string_view() : name(text.second), text.tail,
                                         text.count < 0 ? std::string() : std::to_string(text.count));
            if (finding.edge == none) {
                findings.emplace_back(std::move(message), finding.severity, QualityTarget::node(node(finding.node).id));
            } else {
                // The edge's ends, as it names them, in the target.
                const Record& record = lists_[finding.node][finding.edge - outStart_[finding.node]];
                const WeightedGraph<Node_>& store = graph_.typedGraph().graph();
                findings.emplace_back(std::move(message), finding.severity,
                                      QualityTarget::edge(store.fromOf(record).id, store.toOf(record).id));
            }
        }
        return findings;
    }

    // The nodes of the type, in node order; none when the metagraph lacks the type.
    std::span<const Index> nodesOf(const NodeTypeId& type) {
        const Index t = nodeTypeAt_(type);
        if (t == none)
            return {};
        return nodesByType_.subspan(nodeStart_[t], nodeStart_[t + 1] - nodeStart_[t]);
    }

    // Calls visit(run) for each run of edges that share a source: edge order keeps a source's
    // edges together.
    template <typename Visit> static void eachRun(std::span<const TypedEdge> edges, Visit visit) {
        for (std::size_t start = 0, end = 0; start < edges.size(); start = end) {
            for (end = start; end < edges.size() && edges[end].source == edges[start].source; ++end) {
            }
            visit(edges.subspan(start, end - start));
        }
    }

    void edgeTypeFindings(const EdgeType& type) {
        const EdgeTypeBounds bounds = EdgeTypeBounds::read(graph_, type.id);
        if (!bounds.any())
            return;
        const Index t = edgeTypeAt_(type.id);
        const std::span<const TypedEdge> edges =
            edgesByType_.subspan(edgeStart_[t], edgeStart_[t + 1] - edgeStart_[t]);

        const std::string typeName = concat("\"", type.id.id, "\"");
        const std::string tooMany = concat("Too many ", typeName, " edges ");
        auto allowed = [](std::int64_t max) { return concat(dash, "at most ", std::to_string(max), " allowed"); };

        // Excess: the edges beyond the bound in edge order, counted per source, per target and per
        // pair. The counts per source and per target stay for the shortfall below.
        if (bounds.perSourceMax >= 0 || bounds.perSourceMin >= 1) {
            const std::string_view head = keep(concat(tooMany, "leaving "));
            const std::string_view tail = keep(allowed(bounds.perSourceMax));
            eachRun(edges, [&](std::span<const TypedEdge> run) {
                bySource_[run.front().source] = static_cast<Index>(run.size());
                if (bounds.perSourceMax >= 0 && std::cmp_greater(run.size(), bounds.perSourceMax))
                    for (const TypedEdge& e : run.subspan(static_cast<std::size_t>(bounds.perSourceMax)))
                        atEdge(e.source, e.edge, Severity::error, {head, e.source, tail});
            });
        }
        if (bounds.perTargetMax >= 0 || bounds.perTargetMin >= 1) {
            const std::string_view head = keep(concat(tooMany, "entering "));
            const std::string_view tail = keep(allowed(bounds.perTargetMax));
            for (const TypedEdge& e : edges)
                if (const Index rank = ++byTarget_[e.target]; bounds.perTargetMax >= 0 && rank > bounds.perTargetMax)
                    atEdge(e.source, e.edge, Severity::error, {head, e.target, tail});
        }
        // A pair's edges lie within its source's run; the counters are cleared after each run.
        if (bounds.samePairMax >= 0) {
            const std::string_view head = keep(concat(tooMany, "between "));
            const std::string_view tail = keep(allowed(bounds.samePairMax));
            eachRun(edges, [&](std::span<const TypedEdge> run) {
                for (const TypedEdge& e : run)
                    if (++byPair_[e.target] > bounds.samePairMax)
                        atEdge(e.source, e.edge, Severity::error, {head, e.source, " and ", e.target, tail});
                for (const TypedEdge& e : run)
                    byPair_[e.target] = 0;
            });
        }

        // Shortfall: the nodes of the type's ends with too few edges, then the pairs.
        auto shortfall = [&](std::int64_t min, const NodeTypeId& nodeType, std::span<const Index> counts,
                             std::string_view direction) {
            if (min < 1)
                return;
            const std::string_view needs = keep(
                concat(" needs at least ", std::to_string(min), " ", typeName, " ", direction, " edge", plural(min), dash, "has "));
            for (Index i : nodesOf(nodeType))
                if (const Index count = counts[i]; count < min)
                    atNode(i, {"", i, needs, none, "", count});
        };
        shortfall(bounds.perSourceMin, type.from, bySource_, "outgoing");
        shortfall(bounds.perTargetMin, type.to, byTarget_, "incoming");
        if (bounds.samePairMin >= 1) {
            const std::string_view needs = keep(concat(" needs at least ", std::to_string(bounds.samePairMin), " ",
                                                       typeName, " edges", dash, "has "));
            // Counted in full first; then each pair speaks at its first edge and clears its counter.
            eachRun(edges, [&](std::span<const TypedEdge> run) {
                for (const TypedEdge& e : run)
                    ++byPair_[e.target];
                for (const TypedEdge& e : run)
                    if (const Index count = std::exchange(byPair_[e.target], 0); count != 0 && count < bounds.samePairMin)
                        atEdge(e.source, e.edge, Severity::warning, {"", e.source, dash, e.target, needs, count});
            });
        }

        for (const TypedEdge& e : edges) {
            bySource_[e.source] = 0;
            byTarget_[e.target] = 0;
        }
    }

    // Per node type: its four bounds, then the nodes that break one, found in one sweep of the
    // nodes in node order and reported type by type in metagraph order.
    void nodeTypeFindings() {
        namespace N = Attributes::Node;
        struct Bounds {
            std::int64_t outMin, outMax, inMin, inMax;
        };
        std::vector<Bounds> bounds;
        bounds.reserve(nodeTypes_.size());
        bool any = false;
        for (const NodeTypeId& id : nodeTypes_) {
            bounds.push_back({Multiplicity::read(graph_, id, N::totalOutMin()), Multiplicity::read(graph_, id, N::totalOutMax()),
                              Multiplicity::read(graph_, id, N::totalInMin()), Multiplicity::read(graph_, id, N::totalInMax())});
            const Bounds& b = bounds.back();
            any = any || b.outMin >= 0 || b.outMax >= 0 || b.inMin >= 0 || b.inMax >= 0;
        }
        if (!any)
            return;
        auto breaks = [](std::int64_t count, std::int64_t min, std::int64_t max) {
            return (max >= 0 && count > max) || (min >= 1 && count < min);
        };
        // A node's type is the first metagraph place of its type's id, whose bounds are read alike.
        std::vector<std::vector<Index>> breaking(nodeTypes_.size());
        // All edges entering each node with too many of them, the nodes numbered in node order.
        std::vector<std::vector<TypedEdge>> entering;
        for (Index i = 0; i < typeOfNode_.size(); ++i) {
            const Index t = typeOfNode_[i];
            if (t == none)
                continue;
            const Bounds& b = bounds[t];
            if (breaks(outStart_[i + 1] - outStart_[i], b.outMin, b.outMax) || breaks(inDegree_[i], b.inMin, b.inMax))
                breaking[t].push_back(i);
            if (b.inMax >= 0 && inDegree_[i] > b.inMax) {
                if (entering.empty())
                    std::ranges::fill(crowded_, none);
                crowded_[i] = static_cast<Index>(entering.size());
                entering.emplace_back().reserve(inDegree_[i]);
            }
        }
        // Their edges entering, in edge order, from one sweep of the edges.
        if (!entering.empty())
            for (Index u = 0; u + 1 < outStart_.size(); ++u)
                for (Index e = outStart_[u]; e < outStart_[u + 1]; ++e)
                    if (const Index k = crowded_[target_[e]]; k != none)
                        entering[k].push_back({e, u, target_[e]});

        // The texts after the node's name, made once per node type and direction when first needed.
        struct Texts {
            std::string_view tooMany, needs;
        };
        // `edgeAt(k)`: the node's k-th edge leaving or entering, in edge order, with its source.
        auto check = [&](Index i, std::int64_t count, const auto& edgeAt, std::int64_t min, std::int64_t max,
                         std::string_view direction, Texts& texts) {
            if (max >= 0 && count > max) {
                if (texts.tooMany.empty())
                    texts.tooMany =
                        keep(concat(" has too many ", direction, " edges", dash, "at most ", std::to_string(max), " allowed"));
                for (std::int64_t k = max; k < count; ++k) {
                    const TypedEdge edge = edgeAt(k);
                    atEdge(edge.source, edge.edge, Severity::error, {"", i, texts.tooMany});
                }
            }
            if (min >= 1 && count < min) {
                if (texts.needs.empty())
                    texts.needs = keep(
                        concat(" needs at least ", std::to_string(min), " ", direction, " edge", plural(min), dash, "has "));
                atNode(i, {"", i, texts.needs, none, "", count});
            }
        };
        for (std::size_t t = 0; t < nodeTypes_.size(); ++t) {
            const Index first = nodeTypeAt_(nodeTypes_[t]);
            const Bounds& b = bounds[t];
            Texts outgoing, incoming;
            for (Index i : breaking[first]) {
                // Edges are grouped by source, so a node's edges leaving are consecutive.
                check(
                    i, std::int64_t{outStart_[i + 1]} - outStart_[i],
                    [&](std::int64_t k) {
                        return TypedEdge{static_cast<Index>(outStart_[i] + k), i, target_[outStart_[i] + k]};
                    },
                    b.outMin, b.outMax, "outgoing", outgoing);
                check(
                    i, std::int64_t{inDegree_[i]},
                    [&](std::int64_t k) { return entering[crowded_[i]][static_cast<std::size_t>(k)]; }, b.inMin,
                    b.inMax, "incoming", incoming);
            }
        }
    }

    const ZGraph& graph_;
    const std::vector<std::vector<Record>>& lists_; // the edges leaving each node
    std::vector<NodeTypeId> nodeTypes_; // the metagraph's, in its order
    std::vector<EdgeType> edgeTypes_;
    TypePositions<NodeTypeId> nodeTypeAt_;
    TypePositions<EdgeTypeId> edgeTypeAt_;
    std::unique_ptr<std::byte[]> block_;       // holds the spans below
    std::span<Index> typeOfNode_;              // per node: its type's place in nodeTypes_, or none
    std::span<Index> outStart_;                // per node and one more: its first edge leaving
    std::span<Index> target_;                  // per edge
    std::span<Index> inDegree_;                // per node: its edges entering
    std::vector<Index> nodeStart_;             // per node type and one more: its first place in nodesByType_
    std::span<Index> nodesByType_;             // in node order within each type
    std::vector<Index> edgeStart_;             // per edge type and one more: its first place in edgesByType_
    std::span<TypedEdge> edgesByType_;         // in edge order within each type
    std::span<Index> bySource_;                // per node, for the edge type being checked; zero between types
    std::span<Index> byTarget_;
    std::span<Index> byPair_;                  // per target, within one source's run of the edge type being checked
    std::span<Index> crowded_;                 // per node with too many edges entering: its place in their list
    std::deque<std::string> texts_;            // a deque: texts already handed out stay in place
    std::vector<Finding> found_;
};

} // namespace

std::vector<MessageWithSeverity> multiplicityBounds(const ZGraph& graph) {
    return Run(graph).findings();
}

} // namespace zgraph::GenericQualityChecks
