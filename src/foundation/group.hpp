#pragma once
// A group of nodes and subgroups, identified by its id.
#include "foundation/identifier.hpp"

#include <compare>

namespace zgraph {

struct Group {
    GroupId id;

    Group() = default;
    explicit Group(GroupId groupId) : id(std::move(groupId)) {}

    friend bool operator==(const Group& a, const Group& b) { return a.id == b.id; }
    friend std::weak_ordering operator<=>(const Group& a, const Group& b) { return a.id <=> b.id; }
};

} // namespace zgraph

template <>
struct std::hash<zgraph::Group> {
    std::size_t operator()(const zgraph::Group& group) const noexcept { return std::hash<zgraph::GroupId>{}(group.id); }
};
