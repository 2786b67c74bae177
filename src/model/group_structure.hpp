#pragma once
// The nesting of groups: every registered group (the root group included) in registration order,
// and which node or subgroup sits directly in which group. An entry sits directly in at most one
// group; an element without an entry is in no group at all, not even in the root group.
//
// The structure knows nodes only as entries and never checks that a node exists; the graph
// document does. It does keep the nesting a forest: no group becomes its own ancestor, and the
// root group never gets a parent.
//
// The groups are a vector in registration order, found by id through a PositionIndex; the
// nesting is two one-to-many lookups, of nodes and of subgroups.
//
// A value: `const&` edits return a changed copy, `&&` edits change in place and move out. Every
// edit checks and allocates before it changes anything, so a failed edit, an allocation failure
// included, leaves the receiver as it was. The graph document's adds come in two steps: preparing
// a group copies it and reserves its slot in the list and the index; preparing a node's or a
// group's place is the nesting lookup's prepared join.
#include "foundation/edit_count.hpp"
#include "foundation/group.hpp"
#include "foundation/id_key.hpp"
#include "foundation/hash.hpp"
#include "foundation/identifier.hpp"
#include "foundation/position_index.hpp"
#include "model/one_to_many_lookup.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zgraph {

class GroupStructure {
public:
    struct Counts {
        /// Registered groups without the root group.
        std::int64_t groupCount = 0;
        /// Node entries that have a parent.
        std::int64_t nodeCount = 0;
        /// Subgroup entries that have a parent.
        std::int64_t groupsInGroupCount = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    /// The entries of a group, each array ascending by id text.
    struct Content {
        std::vector<Group> subgroups;
        std::vector<NodeId> nodes;
        friend bool operator==(const Content&, const Content&) = default;
    };

    /// The structure of a new graph: the root group alone, no entries.
    GroupStructure();

    /// Every registered group, the root group included, in registration order.
    [[nodiscard]] const std::vector<Group>& subGroups() const noexcept { return subGroups_; }

    [[nodiscard]] bool has(const Group& group) const { return hasGroupWithId(group.id.id); }
    /// The group's place in `subGroups()`, for tables indexed by group; none when not registered.
    [[nodiscard]] std::optional<std::size_t> position(const Group& group) const;
    /// Whether a group has that id text.
    [[nodiscard]] bool hasGroupWithId(std::string_view id) const { return find(id) != PositionIndex::none; }
    /// The same, given the id's key.
    [[nodiscard]] bool hasGroupWithId(IdKey id) const { return find(id) != PositionIndex::none; }

    /// Registers the group at the end of the order; a registered group leaves the value as it is.
    [[nodiscard]] GroupStructure add(const Group& group) const&;
    [[nodiscard]] GroupStructure add(const Group& group) &&;

    /// Unregisters the group. What sat directly in it is afterwards in no group (subgroups keep
    /// their own content); the group leaves its parent. ZError groupNotFound when not registered.
    [[nodiscard]] GroupStructure remove(const Group& group) const&;
    [[nodiscard]] GroupStructure remove(const Group& group) &&;
    /// What removing the groups one after another gives, built afresh in one pass over the
    /// structure: a group listed twice goes once. ZError groupNotFound for the first group listed
    /// that is not registered, before anything changes.
    [[nodiscard]] GroupStructure remove(const std::vector<Group>& groups) const;

    /// Puts the node into the group, out of any group it was in; without a group, takes it out of
    /// its group. ZError groupNotFound, or nodeAlreadyInGroup when the group holds it already.
    [[nodiscard]] GroupStructure addTo(const std::optional<Group>& group, const NodeId& node) const&;
    [[nodiscard]] GroupStructure addTo(const std::optional<Group>& group, const NodeId& node) &&;

    /// Puts the child group, with its content, into the parent, out of the group it was in; no
    /// change when the parent holds it already. ZError groupNotFound for an unregistered parent
    /// (the child is not checked), or the refusals of `ensureCanNest`.
    [[nodiscard]] GroupStructure addTo(const Group& parent, const Group& childGroup) const&;
    [[nodiscard]] GroupStructure addTo(const Group& parent, const Group& childGroup) &&;

    /// Takes the node, respectively the group, out of the group that holds it; no change if none.
    [[nodiscard]] GroupStructure removeFromGroup(const NodeId& node) const&;
    [[nodiscard]] GroupStructure removeFromGroup(const NodeId& node) &&;
    [[nodiscard]] GroupStructure removeFromGroup(const Group& subGroup) const&;
    [[nodiscard]] GroupStructure removeFromGroup(const Group& subGroup) &&;

    /// Throws a ZError (case `other`) when putting `child` into `parent` would break the forest:
    /// the child is the root group, or the parent is the child itself or lies inside it.
    void ensureCanNest(const Group& parent, const Group& child) const;

    /// The graph document's adds in two steps, for an edit of several structures that changes all
    /// or none: `prepare` makes the texts and the room the commit takes, which may fail and
    /// changes nothing observable; `commit` of what it gave cannot fail, and comes before any
    /// other edit of the structure. A group is registered (it must not be yet), a node put into a
    /// group out of the one that held it, a group nested likewise; no checks.
    struct PreparedGroup {
        Group group;
        IdKey key;
        std::uint64_t at; // the group list's edit count when prepared
    };
    using PreparedNode = OneToManyLookup<Group, NodeId>::PreparedJoin;
    using PreparedNesting = OneToManyLookup<Group, Group>::PreparedJoin;
    [[nodiscard]] PreparedGroup prepareGroup(const Group& group);
    [[nodiscard]] PreparedNode preparePut(Key<Group> group, Key<NodeId> node) { return nodes_.prepareReassign(node, group); }
    [[nodiscard]] PreparedNesting prepareNesting(const Group& parent, const Group& child) {
        return children_.prepareReassign(Key<Group>(child), Key<Group>(parent));
    }
    void commit(PreparedGroup&& prepared) noexcept;
    void commit(PreparedNode&& prepared) noexcept { nodes_.commit(std::move(prepared)); }
    void commit(PreparedNesting&& prepared) noexcept { children_.commit(std::move(prepared)); }

    /// The group that directly holds the node, respectively the group.
    [[nodiscard]] std::optional<Group> group(const NodeId& node) const;
    /// The same group where the structure holds it, nullptr for none: valid while the structure
    /// is not edited.
    [[nodiscard]] const Group* heldGroup(const NodeId& node) const { return nodes_.one(node); }
    [[nodiscard]] std::optional<Group> parentGroup(const Group& group) const;

    /// Whether every registered group but the root group sits in a group, and so does every node
    /// of the list.
    [[nodiscard]] bool placesAll(const std::vector<NodeId>& nodes) const;

    /// Whether `parent` is the child's parent or any further ancestor; a group is not its own.
    [[nodiscard]] bool isParent(const Group& parent, const Group& child) const;

    /// The entries directly inside the group. ZError groupNotFound when not registered.
    [[nodiscard]] Content getDirectContent(const Group& group) const;
    /// The same entries in no particular order, for a caller that orders them its own way.
    [[nodiscard]] Content getDirectEntries(const Group& group) const;
    /// The same entries where the structure holds them, nullptr for none: valid while the
    /// structure is not edited. ZError groupNotFound when not registered.
    using NodeEntries = OneToManyLookup<Group, NodeId>::ManySet;
    using GroupEntries = OneToManyLookup<Group, Group>::ManySet;
    struct HeldEntries {
        const GroupEntries* subgroups = nullptr;
        const NodeEntries* nodes = nullptr;
    };
    [[nodiscard]] HeldEntries heldEntries(const Group& group) const;
    /// Everything inside the group at any depth: its direct members first, then those of its first
    /// subgroup at every depth, then those of the second, and so on. ZError groupNotFound.
    [[nodiscard]] Content getAllContent(const Group& group) const;

    [[nodiscard]] Counts counts() const;

    /// Throws std::logic_error naming the first broken rule: for the tests, after every edit.
    void checkInvariants() const;

    friend bool operator==(const GroupStructure& a, const GroupStructure& b);
    [[nodiscard]] std::size_t hash() const noexcept;

private:
    // The graph document's node delete takes the nodes out of their groups with its other stores.
    friend struct ZGraph;

    // The group's place in the registration order, or none.
    [[nodiscard]] std::uint32_t find(std::string_view id) const;
    [[nodiscard]] std::uint32_t find(IdKey id) const;
    void checkRegistered(const Group& group) const;
    void addInPlace(Group group);
    void removeInPlace(Group group);
    void addNodeInPlace(std::optional<Group> group, NodeId node);
    void addChildInPlace(Group parent, Group child);
    // Takes the node, respectively the subgroup, out of the group that holds it (nullptr for none).
    void removeNode(const NodeId& node, const Group* parent);
    void removeChild(const Group& child, const Group* parent);

    std::vector<Group> subGroups_;
    PositionIndex groupIndex_; // finds a group's place in `subGroups_`
    // Which group directly holds each node, and each subgroup, both ways. Kept apart, a node's
    // entries hold its id alone: a node entry and a subgroup entry of one id text stay distinct.
    OneToManyLookup<Group, NodeId> nodes_;
    OneToManyLookup<Group, Group> children_;
    // Of the group list; the lookups count their own. No part of equality.
    EditCount edits_;
};

} // namespace zgraph

template <> struct std::hash<zgraph::GroupStructure::Counts> {
    [[nodiscard]] std::size_t operator()(const zgraph::GroupStructure::Counts& c) const noexcept {
        std::size_t h = std::hash<std::int64_t>{}(c.groupCount);
        h = zgraph::hashCombine(h, std::hash<std::int64_t>{}(c.nodeCount));
        return zgraph::hashCombine(h, std::hash<std::int64_t>{}(c.groupsInGroupCount));
    }
};

template <> struct std::hash<zgraph::GroupStructure> {
    [[nodiscard]] std::size_t operator()(const zgraph::GroupStructure& structure) const noexcept { return structure.hash(); }
};
