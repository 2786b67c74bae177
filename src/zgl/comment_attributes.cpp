/*
 * Lists the comment attribute ids of nodes, edges and groups, and rewrites a comment text as
 * comment lines by prefixing each line piece on its own.
 */
#include "zgl/comment_attributes.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "text/text.hpp"


namespace zgraph::CommentAttributes {

const std::set<AttributeId>& node() {
    // The set is built on the first call only, and the returned reference stays valid for the rest
    // of the program; edge and group work the same way.
    static const std::set<AttributeId> ids{Attributes::Node::comment().id, Attributes::Node::trailingComment().id};
    return ids;
}

const std::set<AttributeId>& edge() {
    static const std::set<AttributeId> ids{Attributes::Edge::comment().id, Attributes::Edge::trailingComment().id};
    return ids;
}

const std::set<AttributeId>& group() {
    static const std::set<AttributeId> ids{Attributes::Group::comment().id, Attributes::Group::trailingComment().id};
    return ids;
}

std::string_view linePrefix(std::string_view piece) {
    return piece.empty() || text::startsWith(piece, "//") ? std::string_view() : std::string_view("// ");
}

std::string canonical(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    bool first = true;
    for (std::string_view piece : text::components(text, "\n")) {
        // A line feed goes only between pieces, so "a\nb" becomes "// a\n// b", with no line feed
        // added at either end.
        if (!first) lines += '\n';
        first = false;
        lines.append(linePrefix(piece)).append(piece);
    }
    return lines;
}

} // namespace zgraph::CommentAttributes
