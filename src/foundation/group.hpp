#pragma once
// A group of nodes and subgroups, identified by its id. A group is nothing but that identity: its
// label, type, folding and every other property are attribute values stored under its id.
#include "foundation/identifier.hpp"

#include <compare>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph {

/// The id of the root group every graph holds. Graph-level attribute values are stored on it,
/// it never has a parent, and the structure of a document hangs under it.
inline constexpr std::string_view rootGroup = "zembrel.zgraph.rootGroup.only.for.internal.use";

struct Group {
    GroupId id;

    Group() = default;
    explicit Group(GroupId groupId) : id(std::move(groupId)) {}
    /// From the id text; any text is accepted.
    explicit Group(std::string rawValue) : id(std::move(rawValue)) {}
    explicit Group(std::string_view rawValue) : id(rawValue) {}
    explicit Group(const text::SmallText& rawValue) : id(rawValue) {}
    explicit Group(const char* rawValue) : id(rawValue) {}
    [[nodiscard]] static Group fromRawValue(std::string rawValue) { return Group(std::move(rawValue)); }

    /// The root group (id `rootGroup`).
    [[nodiscard]] static const Group& root() {
        static const Group group{std::string(rootGroup)};
        return group;
    }

    friend bool operator==(const Group& a, const Group& b) { return a.id == b.id; }
    friend std::weak_ordering operator<=>(const Group& a, const Group& b) { return a.id <=> b.id; }
};

/// The node id under which a folded group is drawn in place of its content: the group's id text.
[[nodiscard]] inline NodeId asNodeId(const Group& group) {
    return NodeId(group.id.id);
}

} // namespace zgraph

template <>
struct std::hash<zgraph::Group> {
    [[nodiscard]] std::size_t operator()(const zgraph::Group& group) const noexcept { return std::hash<zgraph::GroupId>{}(group.id); }
};
