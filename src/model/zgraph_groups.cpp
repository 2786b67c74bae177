// Groups in the graph document: registering, nesting, moving, deleting and asking about them,
// kept consistent with the typed graph and the id keyspace.
#include "model/zgraph.hpp"

#include "model/attributes_group.hpp"

#include <unordered_set>
#include <utility>

namespace zgraph {

std::vector<Group> ZGraph::groups() const {
    std::vector<Group> registered;
    registered.reserve(groupStructure_->subGroups().size());
    for (const auto& group : groupStructure_->subGroups())
        if (group != Group::root())
            registered.push_back(group);
    return registered;
}

void ZGraph::ensureExists(const Group& group) const {
    if (!has(group))
        throw ZError::groupNotFound(group);
}

ZGraph ZGraph::add(const Group& group, const std::optional<Group>& childOf) const& {
    return ZGraph(*this).add(group, childOf);
}
ZGraph ZGraph::add(const Group& group, const std::optional<Group>& childOf) && {
    Group added = group;
    std::optional<Group> parent = childOf;
    const IdKey key(added.id);
    checkId(key);
    checkCanStamp(untypedDefinition<&Attributes::Group::itemOrder>(), groupStamp);
    if (parent) {
        // The group counts as registered here: nesting it under itself is refused as a cycle.
        if (*parent != added && !groupStructure_->has(*parent))
            throw ZError::groupNotFound(*parent);
        groupStructure_->ensureCanNest(*parent, added);
    }

    GroupStructure& groups = groupStructure_.edit();
    std::optional<GroupStructure::PreparedGroup> registered;
    if (!groups.has(added)) // registered already only in a graph assembled unchecked
        registered.emplace(groups.prepareGroup(added));
    PreparedStamp stamp = prepareStamp(key, untypedDefinition<&Attributes::Group::itemOrder>(), groupStamp);
    std::optional<GroupStructure::PreparedNesting> nested;
    if (parent)
        nested.emplace(groups.prepareNesting(*parent, added));
    // Nothing below can fail.
    if (registered)
        groups.commit(std::move(*registered));
    commit(std::move(stamp));
    if (nested)
        groups.commit(std::move(*nested));
    return std::move(*this);
}

ZGraph ZGraph::addTo(const std::optional<Group>& group, const NodeId& node) const& {
    return ZGraph(*this).addTo(group, node);
}
ZGraph ZGraph::addTo(const std::optional<Group>& group, const NodeId& node) && {
    if (!group)
        return std::move(*this).removeFromSubgraph(node);
    ensureExists(node);
    ensureExists(*group);
    if (groupStructure_->group(node) == group)
        return std::move(*this);
    groupStructure_ = std::move(groupStructure_.edit()).addTo(group, node);
    return std::move(*this);
}

ZGraph ZGraph::addTo(const std::optional<Group>& group, const Group& childGroup) const& {
    return ZGraph(*this).addTo(group, childGroup);
}
ZGraph ZGraph::addTo(const std::optional<Group>& group, const Group& childGroup) && {
    if (!group)
        return std::move(*this).removeFromSubgraph(childGroup);
    ensureExists(*group);
    ensureExists(childGroup);
    groupStructure_ = std::move(groupStructure_.edit()).addTo(*group, childGroup);
    return std::move(*this);
}

ZGraph ZGraph::delete_(const Group& group) const& {
    return ZGraph(*this).delete_(group);
}
ZGraph ZGraph::delete_(const Group& group) && {
    Group removed = group;
    ensureExists(removed);
    // The root group carries the graph-level values and the whole document hangs under it.
    if (removed == Group::root())
        throw ZError::other("The root group cannot be deleted");
    // The store is unshared and the entry found before the structure changes; the entry then
    // goes without failing.
    ItemTable& items = ads_.edit().items;
    const ItemTable::PreparedErasure entry =
        items.prepareEraseEach(1, [&](std::size_t) -> std::string_view { return removed.id.id; });
    groupStructure_ = std::move(groupStructure_.edit()).remove(removed);
    (void)items.commit(entry);
    return std::move(*this);
}

ZGraph ZGraph::delete_(const std::vector<Group>& groups) const& {
    return ZGraph(*this).delete_(groups);
}
ZGraph ZGraph::delete_(const std::vector<Group>& list) && {
    // The list may be the graph's own, which the removal replaces; only then is it copied.
    std::vector<Group> own;
    const std::vector<Group>& groups = &list == &groupStructure_->subGroups() ? (own = list) : list;
    for (const Group& group : groups) {
        ensureExists(group);
        if (group == Group::root())
            throw ZError::other("The root group cannot be deleted");
    }
    // Built from the structure as it stands, shared or not: no copy of it is made to be erased.
    GroupStructure rest = groupStructure_->remove(groups);
    // The item entries are found first; they go once the structure is replaced, without failing.
    ItemTable::PreparedErasure entries;
    ItemTable* items = nullptr;
    if (!groups.empty()) {
        items = &ads_.edit().items;
        entries = items->prepareEraseEach(groups.size(), [&](std::size_t k) -> std::string_view { return groups[k].id.id; });
    }
    groupStructure_ = std::move(rest);
    if (items)
        (void)items->commit(entries);
    return std::move(*this);
}

ZGraph ZGraph::removeFromSubgraph(const NodeId& node) const& {
    return ZGraph(*this).removeFromSubgraph(node);
}
ZGraph ZGraph::removeFromSubgraph(const NodeId& node) && {
    groupStructure_ = std::move(groupStructure_.edit()).removeFromGroup(node);
    return std::move(*this);
}

ZGraph ZGraph::removeFromSubgraph(const Group& group) const& {
    return ZGraph(*this).removeFromSubgraph(group);
}
ZGraph ZGraph::removeFromSubgraph(const Group& group) && {
    groupStructure_ = std::move(groupStructure_.edit()).removeFromGroup(group);
    return std::move(*this);
}

std::vector<Group> ZGraph::groupAncestry(const NodeId& node) const {
    std::vector<Group> ancestry;
    for (auto current = groupStructure_->group(node); current; current = groupStructure_->parentGroup(*current))
        ancestry.push_back(*current);
    return ancestry;
}

std::optional<Group> ZGraph::group(const EdgeId& edge) const {
    const WeightedGraph<Node_>& store = graph_.graph();
    const WeightedGraph<Node_>::Record* found = store.findRecord(edge);
    if (!found)
        return std::nullopt;
    const std::vector<Group> sourceAncestry = groupAncestry(store.fromOf(*found));
    const std::unordered_set<Group> source(sourceAncestry.begin(), sourceAncestry.end());
    for (auto& group : groupAncestry(store.toOf(*found)))
        if (source.contains(group))
            return std::move(group);
    return std::nullopt;
}

} // namespace zgraph
