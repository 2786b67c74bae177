#pragma once
// The standard group and graph attributes: one typed definition per attribute a ZGL document may
// give a group or the graph, each built once on first use, and the module of the ones that every
// graph registers together. Graph values live on the root group, so every definition here has the
// target graph, also those whose id begins with "group.". The ZGL key of each is the lower-cased
// last part of its id ("group.layoutDirection" is written layoutdirection).
//
//     Attributes::Group::layoutDirection().asDefinition().defaultValue    "Top to Bottom"
//     store.define(Attributes::Group::Module())                           41 definitions
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_store.hpp"
#include "foundation/color.hpp"
#include "foundation/diagram_logic.hpp"
#include "foundation/font.hpp"
#include "foundation/geometry.hpp"
#include "foundation/icon.hpp"
#include "foundation/identifier.hpp"
#include "model/group_attribute_types.hpp"
#include "style/group_style.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zgraph::Attributes::Group {

const TypedAttributeDefinition<bool>& isFolded();
/// On the root group it is the graph's name.
const TypedAttributeDefinition<std::string>& label();
const TypedAttributeDefinition<std::string>& url();
/// Not in the module, like `completedSteps`: defined on first use.
const TypedAttributeDefinition<std::string>& Id();
const TypedAttributeDefinition<FontFamily>& fontname();
const TypedAttributeDefinition<double>& fontsize();
const TypedAttributeDefinition<std::string>& labelocation();
const TypedAttributeDefinition<std::string>& splines();
const TypedAttributeDefinition<RatioType>& ratio();
const TypedAttributeDefinition<ZColor>& color();
const TypedAttributeDefinition<ZColor>& fontcolor();
const TypedAttributeDefinition<double>& border();
const TypedAttributeDefinition<LayoutDirection>& layoutDirection();
const TypedAttributeDefinition<std::string>& layoutEngine();
const TypedAttributeDefinition<StyleType>& style();
/// The empty layout folded; open, radius 8, dash "6,3", the group border and fill colours.
const TypedAttributeDefinition<GroupStyle>& groupStyle();
const TypedAttributeDefinition<GroupTypeId>& groupType();
/// The registered group type names, in registration order.
const TypedAttributeDefinition<std::vector<std::string>>& groupTypes();
const TypedAttributeDefinition<IconRegistry>& icons();
const TypedAttributeDefinition<Labeljust>& labeljust();
const TypedAttributeDefinition<double>& maxNodeWidth();
const TypedAttributeDefinition<std::int64_t>& itemOrder();
const TypedAttributeDefinition<std::string>& notation();
const TypedAttributeDefinition<std::vector<std::string>>& completedSteps();
const TypedAttributeDefinition<std::string>& extensions();
const TypedAttributeDefinition<std::string>& extendsNotation();
const TypedAttributeDefinition<std::string>& qualityChecks();
const TypedAttributeDefinition<std::string>& transforms();
const TypedAttributeDefinition<DiagramLogic>& diagramLogic();
const TypedAttributeDefinition<std::string>& markdownDocument();
const TypedAttributeDefinition<ZPoint>& labelLayoutedPos();
const TypedAttributeDefinition<ZSize>& labelLayoutedSize();
const TypedAttributeDefinition<ZRect>& layoutedBounds();
const TypedAttributeDefinition<double>& borderWidth();
const TypedAttributeDefinition<ZColor>& borderColor();
const TypedAttributeDefinition<ZColor>& backgroundColor();
const TypedAttributeDefinition<std::string>& borderDash();
const TypedAttributeDefinition<double>& cornerRadius();
const TypedAttributeDefinition<bool>& watermark();
const TypedAttributeDefinition<std::string>& overlap();
const TypedAttributeDefinition<std::string>& sep();
const TypedAttributeDefinition<std::string>& comment();
const TypedAttributeDefinition<std::string>& trailingComment();

/// The untyped definitions of every member above but `Id` and `completedSteps`, by id.
struct Module {
    DefinitionTable definitions;
    Module();
};

static_assert(AttributeModule<Module>);

} // namespace zgraph::Attributes::Group
