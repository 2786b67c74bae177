// Node sizes from the text block and the node type's style layout, and a node's font.
#include "model/zgraph.hpp"

#include "model/attributes_node.hpp"
#include "style/node_shape.hpp"
#include "style/node_style_layout.hpp"

#include <utility>

namespace zgraph {

// ---- Node sizes ----

namespace {

// A white box around black text: as large as the text itself.
const NodeStyleLayout& fallbackLayout() {
    static const NodeStyleLayout layout = NodeStyleLayout::background(
        NodeBackground::solid(NodeShape::box, SemanticColor::white()), NodeStyleLayout::nodeText(SemanticColor::black()));
    return layout;
}

} // namespace

// Reads never fail the calculation: a text size or layout that does not read falls back. The
// caller has checked that the node has an item entry, so the two setters cannot fail.
void ZGraph::setNodeSizeInPlace(const NodeId& node) {
    ZSize text;
    try {
        text = zgraph::get(*this, node, Attributes::Node::nodeTextSize());
    } catch (const ZError&) {
    }
    // The type's layout alone: the node's own "node.style" and its groups' are not asked.
    NodeStyleLayout layout = fallbackLayout();
    if (std::optional<NodeTypeId> type = graph_.nodeType(node)) {
        try {
            layout = zgraph::get(*this, *type, Attributes::Node::style());
        } catch (const ZError&) {
        }
    }
    const ZSize size = layout.calculateSizeWithText(text);
    setInPlace(node.id, Attributes::Node::width().attribute(size.width));
    setInPlace(node.id, Attributes::Node::height().attribute(size.height));
}

ZGraph ZGraph::calculateNodeSize(const NodeId& node) const& {
    return ZGraph(*this).calculateNodeSize(node);
}
ZGraph ZGraph::calculateNodeSize(const NodeId& node) && {
    NodeId sized = node;
    if (!ads_->items.contains(sized.id))
        throw ZError::unknownItem(sized.id);
    setNodeSizeInPlace(sized);
    return std::move(*this);
}

ZGraph ZGraph::calculateNodeSizes() const& {
    return ZGraph(*this).calculateNodeSizes();
}
ZGraph ZGraph::calculateNodeSizes() && {
    // Checked for all nodes first, so that a failure leaves no node sized.
    for (const NodeId& node : graph_.nodes())
        if (!ads_->items.contains(node.id))
            throw ZError::unknownItem(node.id);
    for (const NodeId& node : graph_.nodes())
        setNodeSizeInPlace(node);
    return std::move(*this);
}

// ---- Fonts ----

ZFont ZGraph::getFont(const NodeId& node) const {
    try {
        const double size = zgraph::get(*this, node, Attributes::Node::fontsize());
        return ZFont{zgraph::get(*this, node, Attributes::Node::fontname()), size};
    } catch (const ZError&) {
        return ZFont::default_();
    }
}

ZGraph ZGraph::setFont(const ZFont& font, const NodeId& node) const& {
    return ZGraph(*this).setFont(font, node);
}
ZGraph ZGraph::setFont(const ZFont& font, const NodeId& node) && {
    // The first setter checks the node's entry; after it the second cannot fail.
    const ZFont set = font;
    ZGraph changed = std::move(*this).set(node, Attributes::Node::fontname().attribute(set.family));
    return std::move(changed).set(node, Attributes::Node::fontsize().attribute(set.size));
}

} // namespace zgraph
