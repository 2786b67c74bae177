/*
 * Registers the Annotation and Warning node types on a graph, each drawn as a preset card at the
 * note font size, and derives edge types that let every other node type already present point at
 * them. addNodeTypes has to run first, because every derived edge type targets Annotation or
 * Warning.
 */
#include "notations/annotation/annotation.hpp"

#include "notations/shared/card_looks.hpp"
#include "notations/shared/notation_installer.hpp"
#include "style/node_style_layout.hpp"
#include "text/text.hpp"

#include <string_view>
#include <utility>

namespace zgraph::Notations {

namespace {

constexpr double noteFontSize = 12;
// The fallback node and group types all begin with this; none of them gets edge types.
constexpr std::string_view fallbackTypePrefix = "__UNKNOWN";

} // namespace

// A function-local static: it is built on the first call, and each call returns the same
// reference.
const NodeTypeId& Annotation::annotation() {
    static const NodeTypeId type("Annotation");
    return type;
}

const NodeTypeId& Annotation::warning() {
    static const NodeTypeId type("Warning");
    return type;
}

const std::vector<NodeTypeId>& Annotation::NodeTypes::all() {
    static const std::vector<NodeTypeId> types{annotation(), warning()};
    return types;
}

ZGraph Annotation::addNodeTypes(ZGraph to) {
    // Each type is added and drawn before the next is added.
    const NodeTypeLook looks[] = {
        {annotation(), presetCard(NodeStyleLayout::annotationNode(), noteFontSize)},
        {warning(), presetCard(NodeStyleLayout::warningNode(), noteFontSize)},
    };
    // Each step takes the previous result, so a type's look is applied right after that type
    // exists.
    for (const NodeTypeLook& look : looks)
        to = withLook(std::move(to).add(look.type), look);
    return to;
}

ZGraph Annotation::addEdgeTypes(ZGraph to) {
    std::vector<EdgeType> edgeTypes;
    // Only types present at this call are read. For example, a graph holding Question gains
    // annotates__Question from Question to Annotation, and warns__Question from Question to
    // Warning.
    for (const NodeTypeId& type : to.nodeTypes()) {
        // The extension's own two types are skipped, so neither gets edges to itself or to the
        // other.
        if (text::startsWith(type.id, fallbackTypePrefix) || type == annotation() || type == warning())
            continue;
        edgeTypes.emplace_back(EdgeTypeId("annotates__" + type.id), type, annotation());
        edgeTypes.emplace_back(EdgeTypeId("warns__" + type.id), type, warning());
    }
    // All collected types go in one call, in the order they were gathered.
    return zgraph::addEdgeTypes(std::move(to), edgeTypes);
}

} // namespace zgraph::Notations
