#pragma once
// Node, edge and group types with their one-sentence descriptions, the form in which notations
// list their types, and the ids of the fallback types a graph creates for elements whose own type
// is missing.
#include "foundation/base_edge.hpp"
#include "foundation/identifier.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace zgraph {

struct NodeTypeDefinition {
    NodeTypeId nodeType;
    std::string description;

    NodeTypeDefinition(NodeTypeId type, std::string text)
        : nodeType(std::move(type)), description(std::move(text)) {}
};

struct EdgeTypeDefinition {
    EdgeType edgeType;
    std::string description;

    EdgeTypeDefinition(EdgeType type, std::string text)
        : edgeType(std::move(type)), description(std::move(text)) {}
};

struct GroupTypeDefinition {
    GroupTypeId groupType;
    std::string description;

    GroupTypeDefinition(GroupTypeId type, std::string text)
        : groupType(std::move(type)), description(std::move(text)) {}
};

/// The one fallback node type; its id is the prefix itself. Readers tell it from declared node
/// types by the prefix.
inline constexpr std::string_view unknownNodeTypePrefix = "__UNKNOWN_NODE_TYPE__";
[[nodiscard]] inline const NodeTypeId& unknownNodeType() {
    static const NodeTypeId id{std::string(unknownNodeTypePrefix)};
    return id;
}

/// One fallback edge type per ordered pair of node types, recognised by this prefix.
inline constexpr std::string_view unknownEdgeTypePrefix = "__UNKNOWN_EDGE_TYPE__";

/// The fallback edge type from `from` to `to`: "__UNKNOWN_EDGE_TYPE__:" + from + "->" + to, with
/// the two node types as its ends. Nothing is escaped, so it fits exactly the pair it was made for.
[[nodiscard]] inline EdgeType unknownEdgeType(const NodeTypeId& from, const NodeTypeId& to) {
    std::string id;
    id.reserve(unknownEdgeTypePrefix.size() + 1 + from.id.size() + 2 + to.id.size());
    id.append(unknownEdgeTypePrefix).append(":").append(from.id).append("->").append(to.id);
    return EdgeType(EdgeTypeId(std::move(id)), from, to);
}

/// The fallback group type, for group type names no notation of the graph declares; its id is the
/// prefix itself.
inline constexpr std::string_view unknownGroupTypePrefix = "__UNKNOWN_GROUP_TYPE__";
[[nodiscard]] inline const GroupTypeId& unknownGroupType() {
    static const GroupTypeId id{std::string(unknownGroupTypePrefix)};
    return id;
}

} // namespace zgraph
