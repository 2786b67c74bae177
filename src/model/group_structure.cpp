#include "model/group_structure.hpp"

#include "foundation/zerror.hpp"

#include <algorithm>
#include <utility>

namespace zgraph {

namespace {

// The lookup without the owners in `removed` and without the members that `kept` refuses.
template <typename Many, typename Kept>
OneToManyLookup<Group, Many> without(const OneToManyLookup<Group, Many>& lookup, const FlatHashSet<Group>& removed,
                                     Kept&& kept) {
    using Lookup = OneToManyLookup<Group, Many>;
    typename Lookup::OneToManyMap owners;
    for (const auto& [owner, members] : lookup.oneToMany()) {
        if (removed.contains(owner))
            continue;
        FlatHashSet<Many> left;
        for (const Many& member : members)
            if (kept(member))
                left.insert(member);
        if (!left.empty())
            owners.try_emplace(owner, std::move(left));
    }
    typename Lookup::ManyToOneMap back;
    for (const auto& [member, owner] : lookup.manyToOne())
        if (kept(member) && !removed.contains(owner))
            back.try_emplace(member, owner);
    return Lookup(std::move(owners), std::move(back));
}

} // namespace

GroupStructure::GroupStructure() {
    addInPlace(Group::root());
}

// ---- Reading ----

std::optional<Group> GroupStructure::group(const NodeId& node) const {
    const Group* parent = nodes_.one(node);
    return parent ? std::optional<Group>(*parent) : std::nullopt;
}

std::optional<Group> GroupStructure::parentGroup(const Group& group) const {
    const Group* parent = children_.one(group);
    return parent ? std::optional<Group>(*parent) : std::nullopt;
}

bool GroupStructure::isParent(const Group& parent, const Group& child) const {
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

void GroupStructure::checkRegistered(const Group& group) const {
    if (!has(group))
        throw ZError::groupNotFound(group);
}

GroupStructure::Content GroupStructure::getDirectContent(const Group& group) const {
    checkRegistered(group);
    Content content;
    if (const auto* subgroups = children_.many(group))
        content.subgroups.assign(subgroups->begin(), subgroups->end());
    if (const auto* nodes = nodes_.many(group))
        content.nodes.assign(nodes->begin(), nodes->end());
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

bool operator==(const GroupStructure& a, const GroupStructure& b) {
    return a.subGroups_ == b.subGroups_ && a.groupSet_ == b.groupSet_ && a.nodes_ == b.nodes_ &&
           a.children_ == b.children_;
}

std::size_t GroupStructure::hash() const noexcept {
    std::size_t h = std::hash<std::size_t>{}(subGroups_.size());
    for (const auto& group : subGroups_)
        h = hashCombine(h, std::hash<Group>{}(group));
    // The set has no order: its members are summed.
    std::size_t members = 0;
    for (const auto& group : groupSet_)
        members += std::hash<Group>{}(group);
    h = hashCombine(h, members);
    return hashCombine(hashCombine(h, nodes_.hash()), children_.hash());
}

// ---- Edits in place: each checks, then changes ----

void GroupStructure::addInPlace(Group group) {
    if (groupSet_.contains(group))
        return;
    groupSet_.insert(group);
    subGroups_.push_back(std::move(group));
}

void GroupStructure::removeInPlace(Group group) {
    auto position = std::find(subGroups_.begin(), subGroups_.end(), group);
    if (position == subGroups_.end())
        throw ZError::groupNotFound(group);
    subGroups_.erase(position);
    groupSet_.erase(group);
    // The members lose their parent; they are not handed to the removed group's parent.
    nodes_ = std::move(nodes_).remove(group);
    children_ = std::move(children_).remove(group);
    removeChild(group, children_.one(group));
}

void GroupStructure::addNodeInPlace(std::optional<Group> group, NodeId node) {
    if (!group) {
        removeNode(node, nodes_.one(node));
        return;
    }
    checkRegistered(*group);
    // One lookup of the node's parent serves the check and the move out of it.
    const Group* parent = nodes_.one(node);
    if (parent && *parent == *group)
        throw ZError::nodeAlreadyInGroup(*group, node);
    removeNode(node, parent);
    nodes_.insert(std::move(node), std::move(*group));
}

void GroupStructure::addChildInPlace(Group parent, Group child) {
    checkRegistered(parent);
    const Group* current = children_.one(child);
    if (current && *current == parent)
        return;
    ensureCanNest(parent, child);
    removeChild(child, current);
    children_.insert(std::move(child), std::move(parent));
}

void GroupStructure::putInto(const Group& group, KeyHash groupHash, const NodeId& node, KeyHash nodeHash) {
    // A node added to the graph is in no group yet: its back entry is made by the one lookup.
    if (nodes_.insertUnowned(node, nodeHash, group, groupHash))
        return;
    removeNode(node, nodes_.one(node, nodeHash));
    nodes_.insert(node, nodeHash, group, groupHash);
}

void GroupStructure::putNewInto(const Group& group, KeyHash groupHash, const NodeId& node) {
    nodes_.insertNew(node, group, groupHash);
}

void GroupStructure::removeNode(const NodeId& node, const Group* parent) {
    if (parent) {
        Group owner = *parent; // the lookup's own copy goes with the entry
        nodes_ = std::move(nodes_).remove(node, owner);
    }
}

void GroupStructure::removeChild(const Group& child, const Group* parent) {
    if (parent) {
        Group owner = *parent; // the lookup's own copy goes with the entry
        children_ = std::move(children_).remove(child, owner);
    }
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
    for (const Group& group : groups)
        checkRegistered(group);
    // Copying the structure and erasing group after group shifts the registration order once per
    // group; when many groups go, most of what a copy would hold goes with them.
    const FlatHashSet<Group> removed(groups.begin(), groups.end());
    GroupStructure result;
    result.subGroups_.clear();
    result.groupSet_.clear();
    for (const Group& group : subGroups_)
        if (!removed.contains(group))
            result.addInPlace(group);
    // A removed group takes its members' back entries and leaves its parent's set; a set left
    // empty takes its owner's entry with it.
    result.nodes_ = without(nodes_, removed, [](const NodeId&) { return true; });
    result.children_ = without(children_, removed, [&](const Group& child) { return !removed.contains(child); });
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
