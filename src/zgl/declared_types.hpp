#pragma once
// The declared node and edge types of a notation written in a ZGL document, and how their option
// texts become attribute values of the types in a graph. Each operation takes the graph by value
// and returns the changed one; the first failure (a ZError) ends it and the caller's graph stays
// as it was. The texts come from documents: unreadable ones fail with a message, never crash.
//
//     graph = DeclaredTypes::registerNewNodeType(
//         {.name = "Claim", .nodeStyle = "withCategory", .rawAttrs = {{"totalOutMax", "3"}}},
//         NodeTypeId("Claim"), std::move(graph));
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"
#include "style/node_type_spec.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace zgraph {

/// An edge type as a declared notation gives it: its id, the ids of its end types and its other
/// options as the texts the document wrote.
struct EdgeTypeSpec {
    std::string id = {};
    std::string from = {};
    std::string to = {};
    RawAttributes rawAttrs = {};

    friend bool operator==(const EdgeTypeSpec&, const EdgeTypeSpec&) = default;
};

namespace DeclaredTypes {

/// Changes only what the declaration states for a node type the graph has: node style, background
/// colour, icon, category, font size, then the bounds. ZError conversionError to "NodeStyle",
/// the bound's parsingError, the store's errors.
[[nodiscard]] ZGraph applyNodeTypeOverrides(const NodeTypeSpec& spec, const NodeTypeId& nodeType, ZGraph graph);

/// Adds the node type with its style, background colour (grey by default), the icon and category
/// its style shows, font size and bounds. ZError parsingError without a node style,
/// nodeTypeAlreadyExists, idCollision, conversionError to "NodeStyle", the bound's parsingError.
[[nodiscard]] ZGraph registerNewNodeType(const NodeTypeSpec& spec, const NodeTypeId& nodeType, ZGraph graph);

/// Stores every node bound the texts name (names compared ignoring case); other keys are skipped.
[[nodiscard]] ZGraph applyMultiplicity(const RawAttributes& rawAttrs, const NodeTypeId& nodeType, ZGraph graph);

/// Stores every declared option an edge type knows; unknown keys are ignored. ZError
/// conversionError to "StyleType", invalidHexString, parsingError for a pen width or a bound.
[[nodiscard]] ZGraph applyEdgeTypeAttributes(const EdgeTypeSpec& spec, const EdgeTypeId& edgeTypeId, ZGraph graph);

/// The whole number the text writes ("+3" and "007" too). ZError parsingError naming the key as
/// written and the owning type for any other text.
[[nodiscard]] std::int64_t boundValue(std::string_view value, std::string_view key, std::string_view ownerId);

} // namespace DeclaredTypes

} // namespace zgraph
