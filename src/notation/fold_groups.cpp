#include "notation/fold_groups.hpp"

#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "notation/transform_pipeline.hpp"
#include "style/node_style.hpp"

#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace zgraph {

namespace Notations {

const NodeTypeId& FoldGroups::NodeTypes::foldedGroup() {
    static const NodeTypeId id("FoldedGroup");
    return id;
}

const SemanticColor& FoldGroups::foldedGroupFill() {
    static const SemanticColor color("folded.group.foldedGroup.fill", "#f4f3f0");
    return color;
}
const SemanticColor& FoldGroups::foldedGroupBorder() {
    static const SemanticColor color("folded.group.foldedGroup.border", "#909088");
    return color;
}
const SemanticColor& FoldGroups::foldedGroupText() {
    static const SemanticColor color("folded.group.foldedGroup.text", "#505048");
    return color;
}

ZGraph FoldGroups::addNodeTypes(ZGraph to) {
    to = zgraph::addNodeTypes(std::move(to), NodeTypes::all());
    const NodeTypeId& type = NodeTypes::foldedGroup();
    to = set(std::move(to), type, Attributes::Node::nodeStyle(), NodeStyle::presetLayout);
    to = set(std::move(to), type, Attributes::Node::fontsize(), 13.0);
    return set(std::move(to), type, Attributes::Node::fontname(), FontFamily::dmSans);
}

TransformStep FoldGroups::foldStep() {
    return TransformStep(StepIds::foldGroups(), {}, [](const ZGraph& graph) { return applyFoldingLayoutStep(graph); });
}

} // namespace Notations

namespace {

using Index = WeightedGraph<Node_>::Index;
constexpr std::size_t noGroup = static_cast<std::size_t>(-1);

// The input's item entries of the elements that leave with the fold, the member nodes and the
// edges between members of one group, by place in its item table. The working graph starts
// without them: copying every entry to erase most of them costs a large graph far more.
struct LeavingEntries {
    const AttributeStore::ItemTable* items = nullptr;
    std::vector<bool> at; // empty: the working graph has them all

    [[nodiscard]] bool holds(const std::string& id) const {
        if (at.empty())
            return false;
        const auto found = items->find(id);
        return found != items->end() && at[static_cast<std::size_t>(found - items->begin())];
    }
};

// Thrown when an id the fold gives a new element belongs to such an entry: only the input's
// complete store makes that fail as it must, so the fold starts again from it.
struct LeavingIdTaken {};

// The edge type for an edge of `original` between nodes of the new types: the one named after the
// three types when the graph has it (its ends are not compared), else made with the original's
// own values wherever the store knows their definitions.
std::pair<ZGraph, EdgeType> redirectedEdgeType(ZGraph work, const EdgeTypeId& original, const NodeTypeId& from,
                                               const NodeTypeId& to, const LeavingEntries& leaving) {
    const EdgeTypeId id(original.id + "__" + from.id + "__" + to.id);
    if (std::optional<EdgeType> existing = work.get(id))
        return {std::move(work), std::move(*existing)};
    if (leaving.holds(id.id))
        throw LeavingIdTaken{};
    EdgeType made(id, from, to);
    work = std::move(work).add(made);
    // The type's own values, a copy: setting values changes the table being read.
    const ValueTable own = work.getAllAttributes(original);
    for (const auto& [attribute, value] : own)
        if (std::optional<AttributeDefinition> definition = work.find(attribute))
            work = std::move(work).set(made.id, Attribute(std::move(*definition), value));
    return {std::move(work), std::move(made)};
}

// The edge types taken so far, by old edge type and new end types. A type once found or made stays
// in the graph, so each such triple needs the graph's lookup only once; runs of edges share their
// types, so the last choice is tried before the table.
struct TypeChoices {
    std::map<std::tuple<EdgeTypeId, NodeTypeId, NodeTypeId>, EdgeTypeId, std::less<>> made;
    const std::tuple<EdgeTypeId, NodeTypeId, NodeTypeId>* lastTriple = nullptr;
    const EdgeTypeId* lastChoice = nullptr;
};

// The edge type for an edge moved to the folded nodes that now stand for its ends (none: the end
// stays), made in the returned graph when it is new. A folded end is a new node of type
// "FoldedGroup". Edge and node types are read from the input: no edge has moved yet, and only
// folded nodes are new. `current` is the edge's type's record in the input's metagraph. The type
// returned lives as long as the input and `chosen`.
std::pair<ZGraph, const EdgeTypeId*> reattachedType(ZGraph work, const ZGraph& input, const NodeId& edgeFrom,
                                                     const NodeId& edgeTo,
                                                     const WeightedGraph<NodeType_>::Record& current,
                                                     const Group* fromGroup, const Group* toGroup,
                                                     TypeChoices& chosen, const LeavingEntries& leaving) {
    const NodeTypeId& foldedType = Notations::FoldGroups::NodeTypes::foldedGroup();
    const NodeTypeId fromType = fromGroup ? foldedType : input.nodeType(edgeFrom);
    const NodeTypeId toType = toGroup ? foldedType : input.nodeType(edgeTo);
    const WeightedGraph<NodeType_>& metagraph = input.typedGraph().metagraph();
    const EdgeTypeId& currentId = current.weight;
    if (fromType == metagraph.fromOf(current) && toType == metagraph.toOf(current))
        return {std::move(work), &currentId};
    const auto* last = chosen.lastTriple;
    if (!last || std::get<0>(*last) != currentId || std::get<1>(*last) != fromType ||
        std::get<2>(*last) != toType) {
        auto choice = chosen.made.find(std::tie(currentId, fromType, toType));
        if (choice == chosen.made.end()) {
            auto [redirected, type] = redirectedEdgeType(std::move(work), currentId, fromType, toType, leaving);
            work = std::move(redirected);
            choice = chosen.made.emplace(std::tuple(currentId, fromType, toType), std::move(type.id)).first;
        }
        chosen.lastTriple = &choice->first;
        chosen.lastChoice = &choice->second;
    }
    return {std::move(work), chosen.lastChoice};
}

// The input's records lie apart in memory: a walk in list order through pointers to them fetches
// the record a few places on (`recordOf` gives its pointer) while it reads the current one.
template <typename T, typename RecordOf> void fetchAhead(const std::vector<T>& list, std::size_t k, RecordOf recordOf) {
    constexpr std::size_t ahead = 8;
    if (k + ahead < list.size()) {
        const auto* record = recordOf(list[k + ahead]);
        const char* at = reinterpret_cast<const char*>(record);
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(*record) - 1);
    }
}

// Frees a working list as soon as it has served: the removal's temporaries then take its pages,
// already in use, rather than fresh ones at the top of the heap.
template <typename T> void release(std::vector<T>& list) {
    std::vector<T>().swap(list);
}

// The fold; with `trimmed`, the working graph starts without the item entries of the elements
// that leave.
ZGraph fold(const ZGraph& graph, bool trimmed) {
    // Only outermost folded groups: a folded group inside one is hidden.
    std::vector<Group> folded;
    for (const Group& group : graph.groups())
        if (graph.foldingState(group) == FoldingState::folded)
            folded.push_back(group);
    if (folded.empty())
        return graph;

    // Each member node's folded group (by vertex of the input), counted per group as it is found (a
    // later group taking a node over takes it from the earlier one's count); the members in the
    // order met, for one batch removal. A node the group structure names but the instance graph
    // lacks is held aside; its removal fails below.
    const WeightedGraph<Node_>& store = graph.typedGraph().graph();
    std::vector<std::size_t> holderAt(store.vertices().size(), noGroup);
    absl::flat_hash_map<NodeId, std::size_t, std::hash<NodeId>> strays;
    std::vector<std::int64_t> counts(folded.size(), 0);
    std::vector<NodeId> members;
    std::vector<std::size_t> memberGroup; // the folded group that lists each member
    std::vector<Group> leaving = folded; // the folded groups and the groups inside them
    // Room for every node at once rather than passing through each doubling, every step a fresh
    // block; what stays untouched costs no pages.
    members.reserve(store.vertices().size());
    memberGroup.reserve(store.vertices().size());
    for (std::size_t g = 0; g < folded.size(); ++g) {
        GroupStructure::Content content = graph.getAllContent(folded[g]);
        for (NodeId& node : content.nodes) {
            members.push_back(std::move(node));
            memberGroup.push_back(g);
        }
        leaving.insert(leaving.end(), content.subgroups.begin(), content.subgroups.end());
    }
    // The members' vertices, looked up as one run: the index is far larger than the caches when
    // the graph is large.
    std::vector<Index> vertices = store.indexOfEach(members);
    for (std::size_t m = 0; m < members.size(); ++m) {
        const std::size_t g = memberGroup[m];
        std::size_t& holder = vertices[m] >= 0 ? holderAt[static_cast<std::size_t>(vertices[m])]
                                               : strays.try_emplace(members[m], noGroup).first->second;
        if (holder != noGroup)
            --counts[holder];
        holder = g;
        ++counts[g];
    }
    release(vertices);
    release(memberGroup);

    // The input's edges in edge order, their ends looked up by vertex index. An edge inside one
    // folded group leaves with its ends, values and all.
    struct Crossing {
        const WeightedGraph<Node_>::Record* record;
        std::size_t from;
        std::size_t to;
    };
    std::vector<Crossing> crossing;
    std::vector<const EdgeId*> inner;
    crossing.reserve(static_cast<std::size_t>(store.edgeCount()));
    inner.reserve(static_cast<std::size_t>(store.edgeCount()));
    for (std::size_t u = 0; u < store.edges().size(); ++u) {
        for (const auto& record : store.edges()[u]) {
            const std::size_t from = holderAt[u];
            const std::size_t to = holderAt[static_cast<std::size_t>(record.v)];
            if (from != to)
                crossing.push_back(Crossing{&record, from, to});
            else if (from != noGroup)
                inner.push_back(&record.weight);
        }
    }
    release(holderAt);

    using Type = Notations::FoldGroups;
    const NodeTypeId& foldedType = Type::NodeTypes::foldedGroup();
    const AttributeStore& ads = graph.ads();
    LeavingEntries leavingEntries{&ads.items, {}};
    ZGraph work = graph;
    if (trimmed) {
        auto& at = leavingEntries.at;
        at.assign(ads.items.size(), false);
        auto mark = [&](std::string_view id) {
            if (const auto found = ads.items.find(id); found != ads.items.end())
                at[static_cast<std::size_t>(found - ads.items.begin())] = true;
        };
        for (const NodeId& member : members)
            mark(member.id);
        for (std::size_t k = 0; k < inner.size(); ++k) {
            fetchAhead(inner, k, [](const EdgeId* id) { return id; });
            mark(inner[k]->id);
        }
        AttributeStore kept;
        kept.definitions = ads.definitions;
        kept.used = ads.used;
        kept.items.reserve(ads.items.size() - static_cast<std::size_t>(std::count(at.begin(), at.end(), true)));
        for (std::size_t p = 0; p < at.size(); ++p)
            if (!at[p]) {
                const auto& [id, values] = *(ads.items.begin() + static_cast<std::ptrdiff_t>(p));
                kept.items.try_emplace(id, values);
            }
        work = ZGraph(graph, ZGraph::Replacements{.ads = std::move(kept)});
    }
    release(inner);
    if (!graph.has(foldedType)) {
        if (leavingEntries.holds(foldedType.id))
            throw LeavingIdTaken{};
        work = Type::addNodeTypes(std::move(work));
    }

    // The groups that leave go at once: a folded node's group is none of them (else the folded
    // group would lie inside a folded group, and be hidden).
    work = std::move(work).delete_(leaving);

    const AttributeDefinition& labelAttribute = untypedDefinition<&Attributes::Group::label>();
    for (std::size_t g = 0; g < folded.size(); ++g) {
        const Group& group = folded[g];
        const std::string label = graph.get(group, labelAttribute);
        const std::optional<Group> parent = graph.parentGroup(group);
        const std::optional<GroupStyle> style = graph.resolvedGroupStyle(group);
        const NodeId node = asNodeId(group);
        if (leavingEntries.holds(node.id))
            throw LeavingIdTaken{};
        work = std::move(work).add(node, foldedType, parent);
        work = set(std::move(work), node, Attributes::Node::foldedNodeCount(), counts[g]);
        if (!label.empty())
            work = set(std::move(work), node, Attributes::Node::label(), label);
        const NodeStyleLayout layout =
            style ? style->folded
                  : NodeStyleLayout::foldedGroupNode(label, counts[g], Type::foldedGroupFill(),
                                                     Type::foldedGroupBorder(), Type::foldedGroupText());
        work = set(std::move(work), node, Attributes::Node::style(), layout);
    }

    // The crossing edges' types.
    const TypedGraph& typed = graph.typedGraph();
    std::vector<const EdgeTypeId*> typeIds(crossing.size(), nullptr);
    for (std::size_t k = 0; k < crossing.size(); ++k) {
        fetchAhead(crossing, k, [](const Crossing& c) { return c.record; });
        typeIds[k] = typed.edgeTypeMapping().one(crossing[k].record->weight);
    }
    TypeChoices chosen;
    std::vector<const EdgeTypeId*> movedTypes(crossing.size(), nullptr);
    const WeightedGraph<NodeType_>::Record* current = nullptr;
    for (std::size_t k = 0; k < crossing.size(); ++k) {
        const auto& [record, from, to] = crossing[k];
        if (!current || !typeIds[k] || current->weight != *typeIds[k])
            current = typeIds[k] ? typed.metagraph().findRecord(*typeIds[k]) : nullptr;
        if (!current)
            throw ZError::edgeTypeNotFoundForEdge(record->weight);
        auto [next, type] = reattachedType(std::move(work), graph, store.fromOf(*record), store.toOf(*record), *current,
                                           from == noGroup ? nullptr : &folded[from], to == noGroup ? nullptr : &folded[to],
                                           chosen, leavingEntries);
        work = std::move(next);
        movedTypes[k] = type;
    }
    // The moves, in edge order, a run at a time: the same edits as all at once (no move changes
    // what another's checks read), without a list of every move and the graph's copy of it
    // allocated at once, which a large graph pays for in fresh pages.
    constexpr std::size_t run = 4096;
    std::vector<ZGraph::EdgeMove> moves;
    moves.reserve(std::min(run, crossing.size()));
    for (std::size_t start = 0; start < crossing.size(); start += run) {
        moves.clear();
        for (std::size_t k = start; k < std::min(crossing.size(), start + run); ++k) {
            fetchAhead(crossing, k, [](const Crossing& c) { return c.record; });
            const auto& [record, from, to] = crossing[k];
            moves.push_back(ZGraph::EdgeMove{Edge(record->weight, from == noGroup ? store.fromOf(*record) : asNodeId(folded[from]),
                                                  to == noGroup ? store.toOf(*record) : asNodeId(folded[to])),
                                             *movedTypes[k]});
        }
        work = std::move(work).redirect(moves);
    }
    release(moves);
    release(movedTypes);
    release(typeIds);
    release(crossing);

    // One removal of all members: removing them one by one would renumber the later vertices each
    // time.
    return std::move(work).delete_(members);
}

} // namespace

ZGraph applyFoldingLayoutStep(const ZGraph& graph) {
    try {
        return fold(graph, true);
    } catch (const LeavingIdTaken&) {
        return fold(graph, false);
    }
}

} // namespace zgraph
