/*
 * Works out and carries out the group commands over the graph's nesting of nodes and groups. The
 * selection queries first cut a list of ids down to its outermost elements, counting a group as
 * selected once all of its direct content is. The edits build on those queries: addingGroup asks
 * groupingTarget where the new group goes, moving checks every element with canMove before it
 * changes anything, and each removal ends by climbing through removingEmptied. Every edit takes
 * the graph by value and returns it rebuilt through the graph's own operations.
 */
#include "commands/grouping.hpp"

#include "commands/new_identifiers.hpp"
#include "foundation/command_id.hpp"
#include "foundation/zerror.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <set>

namespace zgraph {

namespace {

// Orders ids by text::less, so every IdSet, and every sort that uses this order, yields the
// identifier order the header promises.
struct IdOrder {
    bool operator()(const std::string& a, const std::string& b) const { return text::less(a, b); }
};
using IdSet = std::set<std::string, IdOrder>;

bool isNode(const ZGraph& graph, std::string_view id) {
    return graph.has(NodeId(id));
}
bool isGroup(const ZGraph& graph, std::string_view id) {
    return graph.has(Group(id));
}

// The group that really holds the element: none without a parent entry.
std::optional<Group> holder(const ZGraph& graph, std::string_view id) {
    if (isNode(graph, id))
        return graph.group(NodeId(id));
    return graph.parentGroup(Group(id));
}

// Climbs through parentOfElement, which answers the root group for a top-level element and nothing
// for the root group itself, so the walk stops after the root group. A selected root group
// therefore counts as an ancestor of every other element.
bool hasSelectedAncestor(const ZGraph& graph, const std::string& id, const IdSet& selected) {
    for (auto ancestor = parentOfElement(graph, id); ancestor; ancestor = parentOfElement(graph, ancestor->id.id))
        if (selected.contains(ancestor->id.id))
            return true;
    return false;
}

// Selects every group whose content is non-empty and wholly selected, until that holds no more.
void closeOverWholeGroups(const ZGraph& graph, IdSet& selected) {
    const std::vector<Group> groups = graph.groups();
    for (bool grew = true; grew;) {
        grew = false;
        for (const Group& group : groups) {
            if (selected.contains(group.id.id))
                continue;
            const std::vector<std::string> content = directChildIds(graph, group);
            if (!content.empty() && std::ranges::all_of(content, [&](const auto& id) { return selected.contains(id); })) {
                selected.insert(group.id.id);
                grew = true;
            }
        }
    }
}

// The outermost elements, with the root group alone standing for its direct content.
std::vector<std::string> elementsToGroup(const ZGraph& graph, std::span<const std::string> ids) {
    std::vector<std::string> outermost = outermostElements(graph, ids);
    // The root group can only be outermost alone, since it counts as an ancestor of every other
    // selected element. directChildIds lists subgroups before nodes, so the sort merges both parts
    // into identifier order.
    if (outermost.size() == 1 && Group(outermost.front()) == Group::root()) {
        outermost = directChildIds(graph, Group::root());
        std::ranges::sort(outermost, IdOrder{});
    }
    return outermost;
}

// Starts from the first group and climbs until it equals, or isParent holds for, each group in
// turn; running out of parents answers the root group. Example: for parents g1 and g2, both
// directly in p, g1 is neither g2 nor its parent, so it climbs to p, which is the parent of g2,
// giving p.
Group nearestCommonAncestor(const ZGraph& graph, const std::vector<Group>& of) {
    if (of.empty())
        return Group::root();
    Group candidate = of.front();
    for (const Group& group : of) {
        while (candidate != group && !graph.groupStructure().isParent(candidate, group)) {
            std::optional<Group> parent = graph.parentGroup(candidate);
            if (!parent)
                return Group::root();
            candidate = std::move(*parent);
        }
    }
    return candidate;
}

// A group may go neither into itself nor into a group it is parent of, which would make a cycle.
// Neither a node nor a group may move into the group already holding it, so moveDestinations never
// offers a move that changes nothing.
bool canMove(const ZGraph& graph, std::string_view id, const Group& into) {
    const Group group(id);
    if (group == Group::root())
        return false;
    if (isNode(graph, id))
        return graph.group(NodeId(id)) != into;
    if (!isGroup(graph, id))
        return false;
    if (group == into || graph.groupStructure().isParent(group, into))
        return false;
    return graph.parentGroup(group) != into;
}

// Moves the node or group into the group; other ids are skipped.
ZGraph movingInto(ZGraph graph, const std::string& id, const Group& into) {
    if (isNode(graph, id))
        return std::move(graph).addTo(into, NodeId(id));
    if (isGroup(graph, id))
        return std::move(graph).addTo(into, Group(id));
    return graph;
}

void refuseRootGroup(const Group& group, const ZCommandID& command) {
    if (group == Group::root())
        throw ZError::commandUnavailable(command, group.id.id);
}

} // namespace

// Unlike holder, this fills a missing parent entry with the root group, so the walk in
// hasSelectedAncestor sees every element under the root group.
std::optional<Group> parentOfElement(const ZGraph& graph, std::string_view id) {
    if (isNode(graph, id))
        return graph.group(NodeId(id)).value_or(Group::root());
    const Group group(id);
    if (group == Group::root() || !graph.has(group))
        return std::nullopt;
    return graph.parentGroup(group).value_or(Group::root());
}

std::vector<std::string> directChildIds(const ZGraph& graph, const Group& of) {
    if (!graph.has(of))
        return {};
    const GroupStructure::Content content = graph.getDirectContent(of);
    std::vector<std::string> ids;
    ids.reserve(content.subgroups.size() + content.nodes.size());
    for (const Group& group : content.subgroups)
        ids.push_back(group.id.id);
    for (const NodeId& node : content.nodes)
        ids.push_back(node.id);
    return ids;
}

// Ids that name neither a node nor a group, edges included, are dropped here, and the set removes
// duplicates. Iterating the set gives the result in identifier order.
std::vector<std::string> outermostElements(const ZGraph& graph, std::span<const std::string> of) {
    IdSet selected;
    for (const std::string& id : of)
        if (isNode(graph, id) || isGroup(graph, id))
            selected.insert(id);
    closeOverWholeGroups(graph, selected);
    std::vector<std::string> outermost;
    for (const std::string& id : selected)
        if (!hasSelectedAncestor(graph, id, selected))
            outermost.push_back(id);
    return outermost;
}

std::optional<ZGroupingTarget> groupingTarget(const ZGraph& graph, std::span<const std::string> for_) {
    const std::vector<std::string> elements = elementsToGroup(graph, for_);
    if (elements.empty())
        return std::nullopt;
    std::vector<Group> parents;
    parents.reserve(elements.size());
    for (const std::string& id : elements)
        parents.push_back(parentOfElement(graph, id).value_or(Group::root()));
    Group parent = nearestCommonAncestor(graph, parents);
    // Counts the outermost elements whose own parent is not the common one. Example: a in g1 and b
    // in g2, with both groups directly in p, gives parentId p and detached 2, since both elements
    // would leave their groups.
    const auto detached = std::ranges::count_if(parents, [&](const Group& p) { return p != parent; });
    return ZGroupingTarget{std::move(parent.id.id), static_cast<std::int64_t>(detached)};
}

std::pair<ZGraph, Group> addingGroup(ZGraph graph, std::span<const std::string> of, bool detaching) {
    const std::optional<ZGroupingTarget> target = groupingTarget(graph, of);
    // Refuses before any change, either when nothing is selected or when some elements would be
    // detached but the caller has not agreed to take them out of their groups.
    if (!target || (target->detached > 0 && !detaching))
        throw ZError::commandUnavailable(ZCommandID::addGroup(), of.empty() ? std::string() : of.front());
    // groupingTarget works this list out internally but does not return it, so it is computed
    // again here.
    const std::vector<std::string> elements = elementsToGroup(graph, of);

    // The new id is drawn from the graph before the add, and the group is placed under the target
    // parent before anything moves into it.
    Group added = newGroupId(graph);
    graph = std::move(graph).add(added, Group(target->parentId));
    // A new group reads like a new node: both start with the node label's placeholder.
    graph = std::move(graph).set(added, Attributes::Group::label().attribute(Attributes::Node::label().defaultValue));
    for (const std::string& id : elements)
        graph = movingInto(std::move(graph), id, added);
    return {std::move(graph), std::move(added)};
}

std::vector<std::string> moveDestinations(const ZGraph& graph, std::span<const std::string> for_) {
    if (for_.empty())
        return {};
    // Tries every group plus the root group, keeping a destination only when each selected id
    // could move into it.
    std::vector<Group> candidates = graph.groups();
    candidates.push_back(Group::root());
    std::vector<std::string> destinations;
    for (const Group& candidate : candidates)
        if (std::ranges::all_of(for_, [&](const std::string& id) { return canMove(graph, id, candidate); }))
            destinations.push_back(candidate.id.id);
    std::ranges::sort(destinations, IdOrder{});
    return destinations;
}

ZGraph moving(ZGraph graph, std::span<const std::string> ids, std::string_view into) {
    const Group target(into);
    if (!graph.has(target) || ids.empty())
        throw ZError::commandUnavailable(ZCommandID::move(), std::string(into));
    // Every element is judged on the graph as passed, not on the moves made before it; a refusal
    // throws before any move, which answers the same as failing half-way on a copy.
    std::vector<Group> leftParents;
    // Parents are gathered before any move, because after the moves holder would answer the target
    // instead. A node or group without a parent entry adds no parent.
    for (const std::string& id : ids) {
        if (!canMove(graph, id, target))
            throw ZError::commandUnavailable(ZCommandID::move(), id);
        if (std::optional<Group> parent = holder(graph, id))
            leftParents.push_back(std::move(*parent));
    }
    for (const std::string& id : ids)
        graph = movingInto(std::move(graph), id, target);
    // A group listed twice, or one already deleted while climbing from an earlier entry, fails
    // graph.has in removingEmptied and is passed over.
    for (const Group& parent : leftParents)
        graph = removingEmptied(std::move(graph), parent);
    return graph;
}

ZGraph removingEmptied(ZGraph graph, const std::optional<Group>& from) {
    // Reads the parent before deleting, since the parent entry goes away with the group. The climb
    // stops at the first group that still holds something.
    for (std::optional<Group> group = from; group && *group != Group::root() && graph.has(*group);) {
        if (!directChildIds(graph, *group).empty())
            break;
        std::optional<Group> parent = graph.parentGroup(*group);
        graph = std::move(graph).delete_(*group);
        group = std::move(parent);
    }
    return graph;
}

ZGraph ungrouping(ZGraph graph, const Group& group) {
    graph.ensureExists(group);
    refuseRootGroup(group, ZCommandID::ungroup());
    const Group parent = graph.parentGroup(group).value_or(Group::root());
    const GroupStructure::Content content = graph.getDirectContent(group);
    for (const NodeId& node : content.nodes)
        graph = std::move(graph).addTo(parent, node);
    for (const Group& subgroup : content.subgroups)
        graph = std::move(graph).addTo(parent, subgroup);
    graph = std::move(graph).delete_(group);
    // The parent now holds the moved content, so this deletes upward only when the dissolved group
    // was empty and its parent held nothing else.
    return removingEmptied(std::move(graph), parent);
}

ZGraph deletingWithContents(ZGraph graph, const Group& group) {
    graph.ensureExists(group);
    refuseRootGroup(group, ZCommandID::delete_());
    const std::optional<Group> parent = graph.parentGroup(group);
    const GroupStructure::Content content = graph.getAllContent(group);
    // Deleting a node also takes its edges and their values and type mappings, so their ids are
    // free again.
    graph = std::move(graph).delete_(content.nodes);
    // Subgroups go after the nodes, and one already gone from the graph is skipped rather than
    // deleted twice.
    for (const Group& inner : content.subgroups)
        if (graph.has(inner))
            graph = std::move(graph).delete_(inner);
    graph = std::move(graph).delete_(group);
    // When the group had no parent entry, the parent is none and removingEmptied leaves the graph
    // unchanged.
    return removingEmptied(std::move(graph), parent);
}

} // namespace zgraph
