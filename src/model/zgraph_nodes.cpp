// Node sizes from the text block and the node type's style layout, and a node's font.
#include "model/zgraph.hpp"

#include "model/attributes_node.hpp"
#include "style/node_shape.hpp"
#include "style/node_style_layout.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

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

// Reads never fail the calculation: a text size or layout that does not read falls back.
ZSize ZGraph::nodeSize(const NodeId& node) const {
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
    return layout.calculateSizeWithText(text);
}

namespace {

// A node's "node.width" and "node.height", as values to set.
struct SizeValues {
    Attribute width;
    Attribute height;
    explicit SizeValues(ZSize size)
        : width(Attributes::Node::width().attribute(size.width)), height(Attributes::Node::height().attribute(size.height)) {}
    [[nodiscard]] std::array<ZGraph::ValueText, 2> texts() const {
        return {{{&width.definition(), width.stringValue()}, {&height.definition(), height.stringValue()}}};
    }
};

} // namespace

ZGraph ZGraph::calculateNodeSize(const NodeId& node) const& {
    return ZGraph(*this).calculateNodeSize(node);
}
ZGraph ZGraph::calculateNodeSize(const NodeId& node) && {
    NodeId sized = node;
    if (!ads_->items.contains(sized.id))
        throw ZError::unknownItem(sized.id);
    const SizeValues values(nodeSize(sized));
    setValuesInPlace(sized.id, std::nullopt, values.texts());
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
    const std::vector<NodeId>& nodes = graph_.nodes();
    if (nodes.empty())
        return std::move(*this);
    // Every node's new values are made aside before any is stored: no size depends on another
    // node's width or height, so each is worked out from the graph as it stands.
    AttributeStore& store = ads_.edit();
    std::vector<ItemValues*> items;
    std::vector<ItemValues> sized;
    items.reserve(nodes.size());
    sized.reserve(nodes.size());
    std::optional<SizeValues> values;
    for (const NodeId& node : nodes) {
        values.emplace(nodeSize(node));
        items.push_back(&store.items.find(node.id)->second);
        sized.push_back(withValues(*items.back(), values->texts()));
    }
    PreparedUse use = prepareUse(store, values->texts());
    // Nothing below can fail.
    for (std::size_t k = 0; k < items.size(); ++k)
        *items[k] = std::move(sized[k]);
    commit(std::move(use), values->texts());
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
    // Both values are stored in one step, as two node setters would check them.
    const Attribute name = Attributes::Node::fontname().attribute(font.family);
    const Attribute size = Attributes::Node::fontsize().attribute(font.size);
    const ValueText values[] = {{&name.definition(), name.stringValue()}, {&size.definition(), size.stringValue()}};
    setValuesInPlace(node.id, AttributeTarget::node, values);
    return std::move(*this);
}

} // namespace zgraph
