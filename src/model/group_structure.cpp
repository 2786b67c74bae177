#include "model/group_structure.hpp"

#include "foundation/invariants.hpp"
#include "foundation/zerror.hpp"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

namespace zgraph {

namespace {

// The lookup without the entries of the groups that `kept` refuses: their sets, and, where the
// members are groups, their own entries.
template <typename Many, typename Kept>
OneToManyLookup<Group, Many> without(const OneToManyLookup<Group, Many>& lookup, const Kept& kept) {
    OneToManyLookup<Group, Many> rest;
    for (const auto& [member, owner] : lookup.manyToOne()) {
        bool keep = kept(owner);
        if constexpr (std::is_same_v<Many, Group>)
            keep = keep && kept(member);
        if (keep)
            rest.insert(member, owner);
    }
    return rest;
}

// Whether every element of the list but the one at `skipped` has a back entry in the lookup.
template <typename Many>
bool allHeld(const OneToManyLookup<Group, Many>& lookup, const std::vector<Many>& elements, std::size_t skipped) {
    for (std::size_t at = 0; at < elements.size(); ++at)
        if (at != skipped && !lookup.one(elements[at]))
            return false;
    return true;
}

} // namespace

GroupStructure::GroupStructure() {
    addInPlace(Group::root());
}

// ---- Reading ----

std::optional<Group> GroupStructure::group(const NodeId& node) const {
    const Group* parent = heldGroup(node);
    return parent ? std::optional<Group>(*parent) : std::nullopt;
}

std::optional<Group> GroupStructure::parentGroup(const Group& group) const {
    const Group* parent = children_.one(group);
    return parent ? std::optional<Group>(*parent) : std::nullopt;
}

bool GroupStructure::placesAll(const std::vector<NodeId>& nodes) const {
    return allHeld(children_, subGroups_, find(rootGroup)) && allHeld(nodes_, nodes, PositionIndex::none);
}

bool GroupStructure::isParent(const Group& parent, const Group& child) const {
    // A group that holds no subgroup (a new group, for one) is nobody's ancestor: no walk.
    if (!children_.many(parent))
        return false;
    // Iterative, so that deep nesting cannot exhaust the stack.
    for (const Group* current = children_.one(child); current; current = children_.one(*current)) {
        if (*current == parent)
            return true;
    }
    return false;
}

void GroupStructure::ensureCanNest(const Group& parent, const Group& child) const {
    if (child == Group::root())
        throw ZError::other("The root group cannot be put into group '" + parent.id.id + "'");
    if (parent == child)
        throw ZError::other("Group '" + child.id.id + "' cannot be put into itself");
    if (isParent(child, parent))
        throw ZError::other("Group '" + child.id.id + "' cannot be put into group '" + parent.id.id +
                            "', which lies inside it");
}

std::optional<std::size_t> GroupStructure::position(const Group& group) const {
    const std::uint32_t at = find(group.id.id);
    return at == PositionIndex::none ? std::nullopt : std::optional<std::size_t>(at);
}

std::uint32_t GroupStructure::find(std::string_view id) const {
    return find(IdKey(id));
}

std::uint32_t GroupStructure::find(IdKey id) const {
    return groupIndex_.find(id.hash(), [&](std::uint32_t at) { return id.matches(subGroups_[at].id.id); });
}

void GroupStructure::checkRegistered(const Group& group) const {
    if (!has(group))
        throw ZError::groupNotFound(group);
}

GroupStructure::HeldEntries GroupStructure::heldEntries(const Group& group) const {
    checkRegistered(group);
    return HeldEntries{children_.many(group), nodes_.many(group)};
}

GroupStructure::Content GroupStructure::getDirectEntries(const Group& group) const {
    const HeldEntries held = heldEntries(group);
    Content content;
    if (held.subgroups)
        content.subgroups.assign(held.subgroups->begin(), held.subgroups->end());
    if (held.nodes)
        content.nodes.assign(held.nodes->begin(), held.nodes->end());
    return content;
}

GroupStructure::Content GroupStructure::getDirectContent(const Group& group) const {
    Content content = getDirectEntries(group);
    std::sort(content.subgroups.begin(), content.subgroups.end());
    std::sort(content.nodes.begin(), content.nodes.end());
    return content;
}

GroupStructure::Content GroupStructure::getAllContent(const Group& group) const {
    // all(G) = direct(G), then all(s) for each direct subgroup s in order. Walked with an explicit
    // stack of the subgroup lists still to expand, so deep nesting cannot exhaust the stack.
    Content all = getDirectContent(group);
    struct Pending {
        std::vector<Group> groups;
        std::size_t next = 0;
    };
    std::vector<Pending> stack;
    stack.push_back(Pending{all.subgroups});
    while (!stack.empty()) {
        Pending& top = stack.back();
        if (top.next == top.groups.size()) {
            stack.pop_back();
            continue;
        }
        Content direct = getDirectContent(top.groups[top.next++]);
        all.subgroups.insert(all.subgroups.end(), direct.subgroups.begin(), direct.subgroups.end());
        all.nodes.insert(all.nodes.end(), direct.nodes.begin(), direct.nodes.end());
        if (!direct.subgroups.empty())
            stack.push_back(Pending{std::move(direct.subgroups)}); // `top` is not used after this
    }
    return all;
}

GroupStructure::Counts GroupStructure::counts() const {
    Counts c;
    c.groupCount = static_cast<std::int64_t>(subGroups_.size()) - 1;
    c.nodeCount = static_cast<std::int64_t>(nodes_.manyToOne().size());
    c.groupsInGroupCount = static_cast<std::int64_t>(children_.manyToOne().size());
    return c;
}

void GroupStructure::checkInvariants() const {
    static constexpr std::string_view name = "GroupStructure";
    auto broken = [](const std::string& rule) { invariantBroken(name, rule); };
    checkPart(name, "group index", [&] { groupIndex_.checkInvariants(); });
    checkPart(name, "nodes", [&] { nodes_.checkInvariants(); });
    checkPart(name, "subgroups", [&] { children_.checkInvariants(); });
    if (groupIndex_.size() != subGroups_.size())
        broken(std::to_string(subGroups_.size()) + " groups, " + std::to_string(groupIndex_.size()) +
               " indexed");
    for (std::uint32_t at = 0; at < subGroups_.size(); ++at) {
        const std::string_view id = subGroups_[at].id.id;
        if (!groupIndex_.keeps(at, text::hash(id)))
            broken("group " + std::string(id) + " is indexed under another hash than its id's");
        if (find(id) != at)
            broken("group " + std::string(id) + " is registered twice");
    }
    // The root group is registered as any group is: `remove` takes it too (the graph document
    // refuses to). Only registered groups hold entries (removing a group takes its sets), and
    // every member of a set names that group as its own: the edits move entries and never leave
    // one behind, so the counts of the back entries are those of the sets' members.
    auto textOf = [](const auto& member) {
        if constexpr (requires { member.id.id; })
            return std::string(member.id.id);
        else
            return std::string(member.id);
    };
    auto checkSets = [&](const auto& lookup, std::string_view kind) {
        for (const auto& [group, members] : lookup.oneToMany()) {
            if (!has(group))
                broken("group " + std::string(group.id.id) + ", which holds a " + std::string(kind) +
                       ", is not registered");
            for (const auto& member : members) {
                const Group* held = lookup.one(member);
                if (!held || *held != group)
                    broken(std::string(kind) + " " + textOf(member) + " sits in group " +
                           std::string(group.id.id) + " but names " +
                           (held ? std::string(held->id.id) : std::string("none")));
            }
        }
    };
    checkSets(nodes_, "node");
    checkSets(children_, "subgroup");

    // The nesting is a forest: the root group has no parent, and no parent chain comes back. A
    // nested group need not be registered: `addTo` checks the parent only.
    if (const Group* parent = children_.one(Group::root()))
        broken("the root group sits in group " + std::string(parent->id.id));
    const std::size_t nested = children_.manyToOne().size();
    for (const auto& [child, parent] : children_.manyToOne()) {
        std::size_t steps = 0;
        for (const Group* up = &parent; up; up = children_.one(*up))
            if (++steps > nested)
                broken("the parents of group " + std::string(child.id.id) + " come round again");
    }
}

bool operator==(const GroupStructure& a, const GroupStructure& b) {
    return a.subGroups_ == b.subGroups_ && a.nodes_ == b.nodes_ && a.children_ == b.children_;
}

std::size_t GroupStructure::hash() const noexcept {
    std::size_t h = std::hash<std::size_t>{}(subGroups_.size());
    for (const auto& group : subGroups_)
        h = hashCombine(h, std::hash<Group>{}(group));
    // The set has no order: its members are summed.
    std::size_t members = 0;
    for (const auto& group : subGroups_)
        members += std::hash<Group>{}(group);
    h = hashCombine(h, members);
    return hashCombine(hashCombine(h, nodes_.hash()), children_.hash());
}

// ---- Edits in place: each checks and allocates, then changes ----

void GroupStructure::addInPlace(Group group) {
    if (!has(group))
        commit(prepareGroup(group));
}

GroupStructure::PreparedGroup GroupStructure::prepareGroup(const Group& group) {
    PreparedGroup prepared{group, IdKey(group.id), edits_.now()};
    makeRoom(subGroups_, 1);
    groupIndex_.reserve(1);
    return prepared;
}

void GroupStructure::commit(PreparedGroup&& prepared) noexcept {
    edits_.expect(prepared.at, "GroupStructure");
    edits_.advance();
    groupIndex_.push(prepared.key.hash());
    subGroups_.push_back(std::move(prepared.group));
}

void GroupStructure::removeInPlace(Group group) {
    const std::uint32_t at = find(group.id.id);
    if (at == PositionIndex::none)
        throw ZError::groupNotFound(group);
    // The members lose their parent; they are not handed to the removed group's parent. The
    // nesting is changed on a copy (groups are few), the nodes in place, last of what can fail.
    OneToManyLookup<Group, Group> children = children_.remove(group);
    if (const Group* parent = children.one(group))
        children = std::move(children).remove(group, *parent);
    nodes_ = std::move(nodes_).remove(group);
    children_ = std::move(children);
    edits_.advance();
    groupIndex_.erase(at);
    subGroups_.erase(subGroups_.begin() + at);
}

void GroupStructure::addNodeInPlace(std::optional<Group> group, NodeId node) {
    if (!group) {
        removeNode(node, nodes_.one(node));
        return;
    }
    checkRegistered(*group);
    const Group* parent = nodes_.one(node);
    if (parent && *parent == *group)
        throw ZError::nodeAlreadyInGroup(*group, node);
    nodes_ = std::move(nodes_).reassign(node, *group);
}

void GroupStructure::addChildInPlace(Group parent, Group child) {
    checkRegistered(parent);
    const Group* current = children_.one(child);
    if (current && *current == parent)
        return;
    ensureCanNest(parent, child);
    children_ = std::move(children_).reassign(child, parent);
}

void GroupStructure::removeNode(const NodeId& node, const Group* parent) {
    if (parent)
        nodes_ = std::move(nodes_).remove(node, *parent);
}

void GroupStructure::removeChild(const Group& child, const Group* parent) {
    if (parent)
        children_ = std::move(children_).remove(child, *parent);
}

// ---- The value forms of the edits ----

GroupStructure GroupStructure::add(const Group& group) const& {
    return GroupStructure(*this).add(group);
}
GroupStructure GroupStructure::add(const Group& group) && {
    addInPlace(group);
    return std::move(*this);
}

GroupStructure GroupStructure::remove(const Group& group) const& {
    return GroupStructure(*this).remove(group);
}
GroupStructure GroupStructure::remove(const Group& group) && {
    removeInPlace(group);
    return std::move(*this);
}

GroupStructure GroupStructure::remove(const std::vector<Group>& groups) const {
    // Copying the structure and erasing group after group shifts the registration order once per
    // group; when many groups go, most of what a copy would hold goes with them.
    std::vector<bool> removed(subGroups_.size(), false);
    for (const Group& group : groups) {
        const std::uint32_t at = find(group.id.id);
        if (at == PositionIndex::none)
            throw ZError::groupNotFound(group);
        removed[at] = true;
    }
    auto kept = [&](const Group& group) {
        const std::uint32_t at = find(group.id.id);
        return at == PositionIndex::none || !removed[at];
    };
    GroupStructure result;
    result.subGroups_.clear();
    result.groupIndex_ = PositionIndex();
    for (std::size_t at = 0; at < subGroups_.size(); ++at)
        if (!removed[at])
            result.addInPlace(subGroups_[at]);
    // A removed group takes its members' back entries and leaves its parent's set.
    result.nodes_ = without(nodes_, kept);
    result.children_ = without(children_, kept);
    return result;
}

GroupStructure GroupStructure::addTo(const std::optional<Group>& group, const NodeId& node) const& {
    return GroupStructure(*this).addTo(group, node);
}
GroupStructure GroupStructure::addTo(const std::optional<Group>& group, const NodeId& node) && {
    addNodeInPlace(group, node);
    return std::move(*this);
}

GroupStructure GroupStructure::addTo(const Group& parent, const Group& childGroup) const& {
    return GroupStructure(*this).addTo(parent, childGroup);
}
GroupStructure GroupStructure::addTo(const Group& parent, const Group& childGroup) && {
    addChildInPlace(parent, childGroup);
    return std::move(*this);
}

GroupStructure GroupStructure::removeFromGroup(const NodeId& node) const& {
    return GroupStructure(*this).removeFromGroup(node);
}
GroupStructure GroupStructure::removeFromGroup(const NodeId& node) && {
    removeNode(node, nodes_.one(node));
    return std::move(*this);
}

GroupStructure GroupStructure::removeFromGroup(const Group& subGroup) const& {
    return GroupStructure(*this).removeFromGroup(subGroup);
}
GroupStructure GroupStructure::removeFromGroup(const Group& subGroup) && {
    removeChild(subGroup, children_.one(subGroup));
    return std::move(*this);
}

} // namespace zgraph
