#include "notation/merge_relations.hpp"

#include "foundation/flat_hash.hpp"
#include "foundation/hash.hpp"
#include "model/attributes_node.hpp"
#include "notation/transform_pipeline.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zgraph {

namespace {

using Index = WeightedGraph<Node_>::Index;

const NodeTypeId& relationType() {
    static const NodeTypeId id("Relation");
    return id;
}

// Targets are vertex indices of the graph searched, ascending and distinct: the graph keeps its
// node ids distinct, so equal index sets are equal node sets.
struct MergeKey {
    std::string label;
    std::vector<Index> targets;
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
        return a.targets == b.targets && text::equal(a.label, b.label);
    }
};

// A group by vertex indices, its nodes in document order.
struct Found {
    MergeKey key;
    std::vector<Index> nodes;
};

std::string effectiveLabel(const ZGraph& graph, const NodeId& node) {
    try {
        return graph.get(node, untypedDefinition<&Attributes::Node::label>());
    } catch (const ZError&) {
        return {};
    }
}

std::int64_t documentPosition(const ZGraph& graph, const NodeId& node) {
    try {
        return fromString<std::int64_t>(graph.get(node, untypedDefinition<&Attributes::Node::itemOrder>()));
    } catch (const ZError&) {
        return 0;
    }
}

void putInDocumentOrder(const ZGraph& graph, std::vector<Index>& nodes) {
    const auto& vertices = graph.nodes();
    std::vector<std::pair<std::int64_t, Index>> keyed;
    keyed.reserve(nodes.size());
    for (Index node : nodes)
        keyed.emplace_back(documentPosition(graph, vertices[static_cast<std::size_t>(node)]), node);
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return vertices[static_cast<std::size_t>(a.second)] < vertices[static_cast<std::size_t>(b.second)];
    });
    for (std::size_t k = 0; k < nodes.size(); ++k)
        nodes[k] = keyed[k].second;
}

std::vector<Found> findGroups(const ZGraph& graph) {
    const TypedGraph& typed = graph.typedGraph();
    const auto* relations = typed.nodeTypeMapping().many(relationType());
    if (!typed.has(relationType()) || !relations || relations->size() < 2)
        return {};

    const auto& store = typed.graph();
    const auto& vertices = store.vertices();
    // Buckets in the order their first node comes in the node order, so a label written in two
    // canonically equal forms is given as the first node spells it.
    FlatHashMap<MergeKey, std::vector<Index>, MergeKeyHash, MergeKeyEqual> buckets;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const NodeTypeId* type = typed.nodeTypeMapping().one(vertices[i]);
        const auto& outgoing = store.edges()[i];
        if (!type || *type != relationType() || outgoing.empty())
            continue;
        MergeKey key{effectiveLabel(graph, vertices[i]), {}};
        key.targets.reserve(outgoing.size());
        for (const auto& record : outgoing)
            key.targets.push_back(record.v);
        std::sort(key.targets.begin(), key.targets.end());
        key.targets.erase(std::unique(key.targets.begin(), key.targets.end()), key.targets.end());
        buckets.try_emplace(std::move(key)).first->second.push_back(static_cast<Index>(i));
    }

    std::vector<Found> groups;
    for (auto& [key, nodes] : buckets) {
        if (nodes.size() < 2)
            continue;
        putInDocumentOrder(graph, nodes);
        groups.push_back(Found{key, std::move(nodes)});
    }
    std::sort(groups.begin(), groups.end(), [&](const Found& a, const Found& b) {
        if (int c = text::compare(a.key.label, b.key.label); c != 0)
            return c < 0;
        return vertices[static_cast<std::size_t>(a.nodes.front())] < vertices[static_cast<std::size_t>(b.nodes.front())];
    });
    return groups;
}

} // namespace

std::vector<MergeableGroup> findMergeableRelations(const ZGraph& graph) {
    const auto& vertices = graph.nodes();
    auto id = [&](Index i) { return vertices[static_cast<std::size_t>(i)]; };
    std::vector<MergeableGroup> groups;
    for (const Found& found : findGroups(graph)) {
        MergeableGroup group{found.key.label, {}, {}};
        for (Index target : found.key.targets)
            group.targets.insert(id(target));
        for (Index node : found.nodes)
            group.nodes.push_back(id(node));
        groups.push_back(std::move(group));
    }
    return groups;
}

ZGraph applyMergeRelations(const ZGraph& graph) {
    const std::vector<Found> groups = findGroups(graph);
    if (groups.empty())
        return graph;
    const auto& store = graph.typedGraph().graph();
    const auto& vertices = store.vertices();

    // The snapshot, taken once before any change: each duplicate's incoming edges in edge order.
    constexpr Index none = -1;
    std::vector<Index> slot(vertices.size(), none);
    Index duplicates = 0;
    for (const Found& group : groups)
        for (std::size_t k = 1; k < group.nodes.size(); ++k)
            slot[static_cast<std::size_t>(group.nodes[k])] = duplicates++;
    std::vector<std::vector<const WeightedGraph<Node_>::Record*>> incoming(static_cast<std::size_t>(duplicates));
    for (const auto& list : store.edges())
        for (const auto& record : list)
            if (Index s = slot[static_cast<std::size_t>(record.v)]; s != none)
                incoming[static_cast<std::size_t>(s)].push_back(&record);

    // A merged duplicate's outgoing edges are dropped at once; they leave the graph, with the
    // duplicate, in one removal at the end. Until then an edge counts as gone exactly when its
    // source is a merged duplicate: the step never changes an edge's source, and nothing else
    // removes an edge before the end.
    std::vector<bool> merged(vertices.size(), false);
    std::vector<NodeId> removed;
    removed.reserve(static_cast<std::size_t>(duplicates));
    ZGraph work = graph;
    for (const Found& group : groups) {
        const NodeId& survivor = vertices[static_cast<std::size_t>(group.nodes.front())];
        for (std::size_t k = 1; k < group.nodes.size(); ++k) {
            const auto duplicate = static_cast<std::size_t>(group.nodes[k]);
            for (const auto* record : incoming[static_cast<std::size_t>(slot[duplicate])]) {
                if (merged[static_cast<std::size_t>(record->u)] || !work.has(record->weight.id))
                    continue;
                work = std::move(work).redirect(Edge(record->weight.id, record->weight.from, survivor));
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
