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

const TypedAttributeDefinition<std::string>& label();
/// The computed visual composition, in the layout's tagged text form.
const TypedAttributeDefinition<NodeStyleLayout>& style();
const TypedAttributeDefinition<NodeStyle>& nodeStyle();
const TypedAttributeDefinition<IconInfo>& iconInfo();
const TypedAttributeDefinition<ZColor>& backgroundColor();
const TypedAttributeDefinition<ZColor>& fontColor();
const TypedAttributeDefinition<std::string>& category();
/// A text, not a number pair: "0.11,0.055".
const TypedAttributeDefinition<std::string>& margin();
const TypedAttributeDefinition<std::string>& tooltip();
const TypedAttributeDefinition<std::string>& url();
/// Not in the module, like `messages`, `minWidth` and `orderNumber`: defined on first use.
const TypedAttributeDefinition<bool>& isJunctor();
const TypedAttributeDefinition<std::vector<MessageWithSeverity>>& messages();
const TypedAttributeDefinition<std::string>& position();
const TypedAttributeDefinition<double>& minWidth();
const TypedAttributeDefinition<double>& width();
const TypedAttributeDefinition<double>& height();
const TypedAttributeDefinition<bool>& fixedsize();
const TypedAttributeDefinition<FontFamily>& fontname();
const TypedAttributeDefinition<double>& fontsize();
const TypedAttributeDefinition<std::int64_t>& orderNumber();
const TypedAttributeDefinition<ZPoint>& layoutedPos();
const TypedAttributeDefinition<ZSize>& layoutedSize();
const TypedAttributeDefinition<std::vector<std::string>>& wrappedText();
const TypedAttributeDefinition<ZSize>& nodeTextSize();
const TypedAttributeDefinition<std::int64_t>& itemOrder();
const TypedAttributeDefinition<NodeShape>& shape();
const TypedAttributeDefinition<std::string>& alignGroup();
const TypedAttributeDefinition<std::int64_t>& foldedNodeCount();
const TypedAttributeDefinition<std::string>& comment();
const TypedAttributeDefinition<std::string>& trailingComment();
const TypedAttributeDefinition<std::int64_t>& totalOutMin();
const TypedAttributeDefinition<std::int64_t>& totalOutMax();
const TypedAttributeDefinition<std::int64_t>& totalInMin();
const TypedAttributeDefinition<std::int64_t>& totalInMax();

/// The untyped definitions of every member above but `isJunctor`, `messages`, `minWidth` and
/// `orderNumber`, by id.
struct Module {
    DefinitionTable definitions;
    Module();
};

static_assert(AttributeModule<Module>);

} // namespace zgraph::Attributes::Node
