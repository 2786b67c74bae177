#pragma once
// Rearranging the nesting of groups: wrapping a selection into a new group, moving elements into
// another group, dissolving a group into its parent, deleting a group with everything inside it;
// and the queries a host needs to offer those commands.
//
// Elements are named by id text: a node or a group (the root group included). Edges are never in
// groups; they, and ids that name nothing, are dropped by the queries and refused by the edits.
// An element without a parent entry counts as held by the root group. The queries never throw
// and answer ids in identifier order unless said otherwise; the edits return the new graph or
// throw ZError, and the caller keeps the graph it passed.
#include "foundation/group.hpp"
#include "model/zgraph.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zgraph {

/// Where a new group for a selection goes: the group that will hold it, and how many of the
/// selection's outermost elements sit elsewhere and would be taken out of their own group.
struct ZGroupingTarget {
    std::string parentId;
    std::int64_t detached = 0;

    friend bool operator==(const ZGroupingTarget&, const ZGroupingTarget&) = default;
};

/// The group holding the node or group (the root group when it has no parent entry); none for
/// the root group itself and for an id that names neither.
[[nodiscard]] std::optional<Group> parentOfElement(const ZGraph& graph, std::string_view id);

/// The group's subgroup ids, then its node ids, each part in identifier order; empty for a group
/// the graph does not have.
[[nodiscard]] std::vector<std::string> directChildIds(const ZGraph& graph, const Group& of);

/// The selected nodes and groups that lie in no other selected group, where a group counts as
/// selected once everything directly in it is (and it holds something).
[[nodiscard]] std::vector<std::string> outermostElements(const ZGraph& graph, std::span<const std::string> of);

/// Where `addingGroup` would put a group around the selection; none when it selects nothing.
/// Selecting the root group alone means its direct content.
[[nodiscard]] std::optional<ZGroupingTarget> groupingTarget(const ZGraph& graph, std::span<const std::string> for_);

/// Wraps the selection's outermost elements into a new group labelled "Change Me", placed as
/// `groupingTarget` says; groups emptied by it stay. ZError commandUnavailable("addGroup", the
/// first id) when there is nothing to group, or when elements would leave their own group and
/// `detaching` is false; else the failures of adding and moving.
[[nodiscard]] std::pair<ZGraph, Group> addingGroup(ZGraph graph, std::span<const std::string> of, bool detaching);

/// The groups (the root group included) into which every selected element could move.
[[nodiscard]] std::vector<std::string> moveDestinations(const ZGraph& graph, std::span<const std::string> for_);

/// Moves the nodes and groups into the group named `into`, each judged on the graph as passed,
/// then removes the groups the moves emptied (and their parents in turn, never the root group).
/// ZError commandUnavailable("move", `into`) when it names no group or nothing is to move;
/// commandUnavailable("move", the id) for an element that cannot move there: unknown, an edge,
/// the root group, already there, the target itself or a group holding it.
[[nodiscard]] ZGraph moving(ZGraph graph, std::span<const std::string> ids, std::string_view into);

/// Deletes the group when it holds nothing, then its parent when that is empty now, and so on up
/// to the root group, which stays. None, the root group, or a group the graph lacks: unchanged.
[[nodiscard]] ZGraph removingEmptied(ZGraph graph, const std::optional<Group>& from);

/// Hands the group's nodes and subgroups to its parent and deletes it. ZError groupNotFound;
/// commandUnavailable("ungroup", the root group's id) for the root group.
[[nodiscard]] ZGraph ungrouping(ZGraph graph, const Group& group);

/// Deletes the group, everything inside it at any depth, and the edges at its nodes, also those
/// to nodes outside it. ZError groupNotFound; commandUnavailable("delete", the root group's id)
/// for the root group.
[[nodiscard]] ZGraph deletingWithContents(ZGraph graph, const Group& group);

} // namespace zgraph
