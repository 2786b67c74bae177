#include "zgl/comment_attributes.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "text/text.hpp"

#include <vector>

namespace zgraph::CommentAttributes {

const std::set<AttributeId>& node() {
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

std::string canonical(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view piece : text::components(text, "\n")) {
        if (piece.empty() || text::startsWith(piece, "//"))
            lines.emplace_back(piece);
        else
            lines.push_back("// " + std::string(piece));
    }
    return text::join(lines, "\n");
}

} // namespace zgraph::CommentAttributes
