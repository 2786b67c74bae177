#include "notation/merge_relations.hpp"

#include "foundation/hash.hpp"
#include "model/attributes_node.hpp"
#include "notation/transform_pipeline.hpp"
#include "text/text.hpp"

#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace zgraph {

namespace {

using Index = WeightedGraph<Node_>::Index;

const NodeTypeId& relationType() {
    static const NodeTypeId id("Relation");
    return id;
}

// The key of a relation node: its label and its targets, the vertex indices its edges lead to,
// ascending and distinct (the graph keeps node ids distinct, so equal index sets are equal node
// sets). Keys view the texts and index lists of `Candidates`, which outlive them.
struct MergeKey {
    std::string_view label;
    std::span<const Index> targets;
};
struct MergeKeyHash {
    std::size_t operator()(const MergeKey& key) const noexcept {
        std::size_t h = text::hash(key.label);
        for (Index target : key.targets)
            h = hashCombine(h, std::hash<Index>{}(target));
        return h;
    }
};
struct MergeKeyEqual {
    bool operator()(const MergeKey& a, const MergeKey& b) const {
        return std::ranges::equal(a.targets, b.targets) && text::equal(a.label, b.label);
    }
};

// The relation nodes with an outgoing edge, in node order, with their keys and item orders.
struct Candidates {
    std::vector<Index> nodes;
    std::vector<std::string> labels;
    std::vector<std::int64_t> positions; // "node.itemOrder", 0 when it does not read
    std::vector<Index> targets;          // every candidate's targets, one after the other
    std::vector<std::size_t> targetEnd;  // where each candidate's targets end

    MergeKey key(std::size_t c) const {
        const std::size_t begin = c == 0 ? 0 : targetEnd[c - 1];
        return MergeKey{labels[c], std::span<const Index>(targets).subspan(begin, targetEnd[c] - begin)};
    }
};

// A group: the candidate whose key it has (the first in node order) and its candidates in
// document order, the first of which survives.
struct Found {
    std::size_t keyOf;
    std::vector<std::size_t> members;
};

// The node's effective value: its own from its item table, else what it inherits; the empty
// text when it cannot be read. Both values a candidate needs come from one item lookup.
std::string effectiveValue(const ZGraph& graph, const NodeId& node, const ItemValues* own,
                           const AttributeDefinition& attribute) {
    if (own)
        if (auto found = own->find(attribute.id); found != own->end())
            return found->second;
    try {
        return graph.get(node, attribute);
    } catch (const ZError&) {
        return {};
    }
}

void collect(const ZGraph& graph, Index vertex, Candidates& candidates) {
    const NodeId& node = graph.nodes()[static_cast<std::size_t>(vertex)];
    const auto item = graph.ads().items.find(node.id);
    const ItemValues* own = item == graph.ads().items.end() ? nullptr : &item->second;
    candidates.nodes.push_back(vertex);
    candidates.labels.push_back(effectiveValue(graph, node, own, untypedDefinition<&Attributes::Node::label>()));
    std::int64_t position = 0;
    try {
        position = fromString<std::int64_t>(
            effectiveValue(graph, node, own, untypedDefinition<&Attributes::Node::itemOrder>()));
    } catch (const ZError&) {
    }
    candidates.positions.push_back(position);

    const auto begin = static_cast<std::ptrdiff_t>(candidates.targets.size());
    for (const auto& record : graph.typedGraph().graph().edges()[static_cast<std::size_t>(vertex)])
        candidates.targets.push_back(record.v);
    std::sort(candidates.targets.begin() + begin, candidates.targets.end());
    candidates.targets.erase(std::unique(candidates.targets.begin() + begin, candidates.targets.end()),
                             candidates.targets.end());
    candidates.targetEnd.push_back(candidates.targets.size());
}

// The groups, ordered by label, then by the id of their first node.
std::vector<Found> findGroups(const ZGraph& graph, Candidates& candidates) {
    const TypedGraph& typed = graph.typedGraph();
    const auto* relations = typed.nodeTypeMapping().many(relationType());
    if (!typed.has(relationType()) || !relations || relations->size() < 2)
        return {};

    const auto& store = typed.graph();
    const auto& vertices = store.vertices();
    candidates.labels.reserve(relations->size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (store.edges()[i].empty())
            continue;
        if (const NodeTypeId* type = typed.nodeTypeMapping().one(vertices[i]); type && *type == relationType())
            collect(graph, static_cast<Index>(i), candidates);
    }
    auto id = [&](std::size_t c) -> const NodeId& {
        return vertices[static_cast<std::size_t>(candidates.nodes[c])];
    };

    // Each bucket is a chain of candidates through `next`, in node order, so a label written in
    // two canonically equal forms is given as the first node in node order spells it.
    const std::size_t count = candidates.nodes.size();
    constexpr std::size_t end = static_cast<std::size_t>(-1);
    std::vector<std::size_t> next(count, end);
    std::vector<std::size_t> last(count, end); // of a chain, by its first candidate
    absl::flat_hash_map<MergeKey, std::size_t, MergeKeyHash, MergeKeyEqual> buckets;
    buckets.reserve(count);
    for (std::size_t c = 0; c < count; ++c) {
        auto [bucket, added] = buckets.try_emplace(candidates.key(c), c);
        const std::size_t first = bucket->second;
        if (!added)
            next[last[first]] = c;
        last[first] = c;
    }

    std::vector<Found> groups;
    for (std::size_t c = 0; c < count; ++c) {
        if (last[c] == end || last[c] == c)
            continue; // not the first of its chain, or alone
        Found group{c, {}};
        for (std::size_t member = c; member != end; member = next[member])
            group.members.push_back(member);
        std::sort(group.members.begin(), group.members.end(), [&](std::size_t a, std::size_t b) {
            if (candidates.positions[a] != candidates.positions[b])
                return candidates.positions[a] < candidates.positions[b];
            return id(a) < id(b);
        });
        groups.push_back(std::move(group));
    }
    std::sort(groups.begin(), groups.end(), [&](const Found& a, const Found& b) {
        if (int c = text::compare(candidates.labels[a.keyOf], candidates.labels[b.keyOf]); c != 0)
            return c < 0;
        return id(a.members.front()) < id(b.members.front());
    });
    return groups;
}

} // namespace

std::vector<MergeableGroup> findMergeableRelations(const ZGraph& graph) {
    const auto& vertices = graph.nodes();
    auto id = [&](Index i) { return vertices[static_cast<std::size_t>(i)]; };
    Candidates candidates;
    std::vector<MergeableGroup> groups;
    for (const Found& found : findGroups(graph, candidates)) {
        const MergeKey key = candidates.key(found.keyOf);
        MergeableGroup group{std::string(key.label), {}, {}};
        for (Index target : key.targets)
            group.targets.insert(id(target));
        for (std::size_t member : found.members)
            group.nodes.push_back(id(candidates.nodes[member]));
        groups.push_back(std::move(group));
    }
    return groups;
}

ZGraph applyMergeRelations(const ZGraph& graph) {
    Candidates candidates;
    const std::vector<Found> groups = findGroups(graph, candidates);
    if (groups.empty())
        return graph;
    const auto& store = graph.typedGraph().graph();
    const auto& vertices = store.vertices();
    using Record = WeightedGraph<Node_>::Record;

    // The snapshot, taken once before any change: each duplicate's incoming edges in edge order,
    // the lists one after the other in `incoming`, duplicate d's from incomingStart[d] on.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> slot(vertices.size(), none);
    std::size_t duplicates = 0;
    for (const Found& group : groups)
        for (std::size_t k = 1; k < group.members.size(); ++k)
            slot[static_cast<std::size_t>(candidates.nodes[group.members[k]])] = duplicates++;
    std::vector<std::size_t> incomingStart(duplicates + 1, 0);
    for (const auto& list : store.edges())
        for (const auto& record : list)
            if (std::size_t d = slot[static_cast<std::size_t>(record.v)]; d != none)
                ++incomingStart[d + 1];
    for (std::size_t d = 0; d < duplicates; ++d)
        incomingStart[d + 1] += incomingStart[d];
    std::vector<const Record*> incoming(incomingStart[duplicates]);
    {
        std::vector<std::size_t> fill(incomingStart.begin(), incomingStart.end() - 1);
        for (const auto& list : store.edges())
            for (const auto& record : list)
                if (std::size_t d = slot[static_cast<std::size_t>(record.v)]; d != none)
                    incoming[fill[d]++] = &record;
    }

    // A merged duplicate's outgoing edges are dropped at once; they leave the graph, with the
    // duplicate, in one removal at the end. Until then an edge of the snapshot counts as gone
    // exactly when its source is a merged duplicate: the step never changes an edge's source, and
    // nothing else removes an edge before the end (edge ids are distinct in a graph).
    std::vector<bool> merged(vertices.size(), false);
    std::vector<NodeId> removed;
    removed.reserve(static_cast<std::size_t>(duplicates));
    ZGraph work = graph;
    for (const Found& group : groups) {
        const NodeId& survivor = vertices[static_cast<std::size_t>(candidates.nodes[group.members.front()])];
        for (std::size_t k = 1; k < group.members.size(); ++k) {
            const auto duplicate = static_cast<std::size_t>(candidates.nodes[group.members[k]]);
            const std::size_t d = slot[duplicate];
            for (std::size_t e = incomingStart[d]; e < incomingStart[d + 1]; ++e) {
                const Record* record = incoming[e];
                if (merged[static_cast<std::size_t>(record->u)])
                    continue;
                work = std::move(work).redirect(Edge(record->weight, store.fromOf(*record), survivor));
            }
            merged[duplicate] = true;
            removed.push_back(vertices[duplicate]);
        }
    }
    return std::move(work).delete_(removed);
}

TransformStep mergeRelationsStep() {
    return TransformStep(StepIds::mergeRelations(), {}, [](const ZGraph& graph) { return applyMergeRelations(graph); });
}

} // namespace zgraph
