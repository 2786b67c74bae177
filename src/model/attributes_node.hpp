#pragma once
// The standard node attributes: one typed definition per attribute a ZGL document may give a node,
// a node type or (as a default for its nodes) a group, each built once on first use, and the module
// of the ones that every graph registers together. The ZGL key of each is the lower-cased last
// part of its id ("zembrel.node.isJunctor" is written isjunctor).
//
//     Attributes::Node::fontsize().asDefinition().defaultValue     "11.0"
//     store.define(Attributes::Node::Module())                     30 definitions
//
// The four bounds and the junctor flag are set on node types; a bound's default -1 means no bound.
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_store.hpp"
#include "foundation/color.hpp"
#include "foundation/font.hpp"
#include "foundation/geometry.hpp"
#include "foundation/icon.hpp"
#include "foundation/quality.hpp"
#include "style/node_shape.hpp"
#include "style/node_style.hpp"
#include "style/node_style_layout.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zgraph::Attributes::Node {

[[nodiscard]] const TypedAttributeDefinition<std::string>& label();
/// The computed visual composition, in the layout's tagged text form.
[[nodiscard]] const TypedAttributeDefinition<NodeStyleLayout>& style();
[[nodiscard]] const TypedAttributeDefinition<NodeStyle>& nodeStyle();
[[nodiscard]] const TypedAttributeDefinition<IconInfo>& iconInfo();
[[nodiscard]] const TypedAttributeDefinition<ZColor>& backgroundColor();
[[nodiscard]] const TypedAttributeDefinition<ZColor>& fontColor();
[[nodiscard]] const TypedAttributeDefinition<std::string>& category();
/// A text, not a number pair: "0.11,0.055".
[[nodiscard]] const TypedAttributeDefinition<std::string>& margin();
[[nodiscard]] const TypedAttributeDefinition<std::string>& tooltip();
[[nodiscard]] const TypedAttributeDefinition<std::string>& url();
/// Not in the module, like `messages`, `minWidth` and `orderNumber`: defined on first use.
[[nodiscard]] const TypedAttributeDefinition<bool>& isJunctor();
[[nodiscard]] const TypedAttributeDefinition<std::vector<MessageWithSeverity>>& messages();
[[nodiscard]] const TypedAttributeDefinition<std::string>& position();
[[nodiscard]] const TypedAttributeDefinition<double>& minWidth();
[[nodiscard]] const TypedAttributeDefinition<double>& width();
[[nodiscard]] const TypedAttributeDefinition<double>& height();
[[nodiscard]] const TypedAttributeDefinition<bool>& fixedsize();
[[nodiscard]] const TypedAttributeDefinition<FontFamily>& fontname();
[[nodiscard]] const TypedAttributeDefinition<double>& fontsize();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& orderNumber();
[[nodiscard]] const TypedAttributeDefinition<ZPoint>& layoutedPos();
[[nodiscard]] const TypedAttributeDefinition<ZSize>& layoutedSize();
[[nodiscard]] const TypedAttributeDefinition<std::vector<std::string>>& wrappedText();
[[nodiscard]] const TypedAttributeDefinition<ZSize>& nodeTextSize();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& itemOrder();
[[nodiscard]] const TypedAttributeDefinition<NodeShape>& shape();
[[nodiscard]] const TypedAttributeDefinition<std::string>& alignGroup();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& foldedNodeCount();
[[nodiscard]] const TypedAttributeDefinition<std::string>& comment();
[[nodiscard]] const TypedAttributeDefinition<std::string>& trailingComment();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& totalOutMin();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& totalOutMax();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& totalInMin();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& totalInMax();

/// The untyped definitions of every member above but `isJunctor`, `messages`, `minWidth` and
/// `orderNumber`, by id.
struct Module {
    DefinitionTable definitions;
    Module();
};

static_assert(AttributeModule<Module>);

} // namespace zgraph::Attributes::Node
