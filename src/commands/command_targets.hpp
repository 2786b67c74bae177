#pragma once
// Finding the element an id names, and reading a target's label and link or storing its link.
// None of the reads throws: an element that is not in the graph answers none.
#include "commands/command_target.hpp"
#include "model/zgraph.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zgraph {

/// The node with this id, else the group (the root group included), else the edge; none when the
/// id names nothing.
[[nodiscard]] std::optional<ZCommandTarget> resolveCommandTarget(const ZGraph& graph, std::string_view id);

/// The target's effective label ("node.label", "edge.label" or "group.label", inherited along the
/// element's chain); an empty label is the empty text.
[[nodiscard]] std::optional<std::string> label(const ZGraph& graph, const ZCommandTarget& of);

/// The target's effective link as stored, none when it is empty. The text is not checked: pass it
/// through `ZURL::safe` before opening it.
[[nodiscard]] std::optional<std::string> url(const ZGraph& graph, const ZCommandTarget& of);

/// The graph with the link stored unchanged as the element's own value. Throws what the attribute
/// setter throws (ZError); the caller keeps its graph.
[[nodiscard]] ZGraph setURL(ZGraph graph, std::string url, const ZCommandTarget& on);

} // namespace zgraph
