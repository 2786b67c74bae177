#pragma once
// The attributes that hold source comments: the comment lines above an element ("comment") and
// the comment after its opening line ("trailingComment"). The graph's own are the group ones on
// the root group. They are written as comment lines, never as attribute lines.
#include "foundation/identifier.hpp"

#include <set>
#include <string>
#include <string_view>

namespace zgraph::CommentAttributes {

/// "node.comment", "node.trailingComment".
[[nodiscard]] const std::set<AttributeId>& node();
/// "edge.comment", "edge.trailingComment".
[[nodiscard]] const std::set<AttributeId>& edge();
/// "group.comment", "group.trailingComment".
[[nodiscard]] const std::set<AttributeId>& group();

/// The text as comment lines: split at every line feed (also the one of a carriage return with a
/// line feed, so that no piece can hold a line break), "// " put before each non-empty piece that
/// does not begin with "//", joined by line feeds. A lone carriage return stays inside its line:
/// it ends no comment.
[[nodiscard]] std::string canonical(std::string_view text);

/// What `canonical` puts before the piece: "// " for a non-empty piece that does not begin with
/// "//", else nothing.
[[nodiscard]] std::string_view linePrefix(std::string_view piece);

} // namespace zgraph::CommentAttributes
