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

[[nodiscard]] const TypedAttributeDefinition<bool>& isFolded();
/// On the root group it is the graph's name.
[[nodiscard]] const TypedAttributeDefinition<std::string>& label();
[[nodiscard]] const TypedAttributeDefinition<std::string>& url();
/// Not in the module, like `completedSteps`: defined on first use.
[[nodiscard]] const TypedAttributeDefinition<std::string>& Id();
[[nodiscard]] const TypedAttributeDefinition<FontFamily>& fontname();
[[nodiscard]] const TypedAttributeDefinition<double>& fontsize();
[[nodiscard]] const TypedAttributeDefinition<std::string>& labelocation();
[[nodiscard]] const TypedAttributeDefinition<std::string>& splines();
[[nodiscard]] const TypedAttributeDefinition<RatioType>& ratio();
[[nodiscard]] const TypedAttributeDefinition<ZColor>& color();
[[nodiscard]] const TypedAttributeDefinition<ZColor>& fontcolor();
[[nodiscard]] const TypedAttributeDefinition<double>& border();
[[nodiscard]] const TypedAttributeDefinition<LayoutDirection>& layoutDirection();
[[nodiscard]] const TypedAttributeDefinition<std::string>& layoutEngine();
[[nodiscard]] const TypedAttributeDefinition<StyleType>& style();
/// The empty layout folded; open, radius 8, dash "6,3", the group border and fill colours.
[[nodiscard]] const TypedAttributeDefinition<GroupStyle>& groupStyle();
[[nodiscard]] const TypedAttributeDefinition<GroupTypeId>& groupType();
/// The registered group type names, in registration order.
[[nodiscard]] const TypedAttributeDefinition<std::vector<std::string>>& groupTypes();
[[nodiscard]] const TypedAttributeDefinition<IconRegistry>& icons();
[[nodiscard]] const TypedAttributeDefinition<Labeljust>& labeljust();
[[nodiscard]] const TypedAttributeDefinition<double>& maxNodeWidth();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& itemOrder();
[[nodiscard]] const TypedAttributeDefinition<std::string>& notation();
[[nodiscard]] const TypedAttributeDefinition<std::vector<std::string>>& completedSteps();
[[nodiscard]] const TypedAttributeDefinition<std::string>& extensions();
[[nodiscard]] const TypedAttributeDefinition<std::string>& extendsNotation();
[[nodiscard]] const TypedAttributeDefinition<std::string>& qualityChecks();
[[nodiscard]] const TypedAttributeDefinition<std::string>& transforms();
[[nodiscard]] const TypedAttributeDefinition<DiagramLogic>& diagramLogic();
[[nodiscard]] const TypedAttributeDefinition<std::string>& markdownDocument();
[[nodiscard]] const TypedAttributeDefinition<ZPoint>& labelLayoutedPos();
[[nodiscard]] const TypedAttributeDefinition<ZSize>& labelLayoutedSize();
[[nodiscard]] const TypedAttributeDefinition<ZRect>& layoutedBounds();
[[nodiscard]] const TypedAttributeDefinition<double>& borderWidth();
[[nodiscard]] const TypedAttributeDefinition<ZColor>& borderColor();
[[nodiscard]] const TypedAttributeDefinition<ZColor>& backgroundColor();
[[nodiscard]] const TypedAttributeDefinition<std::string>& borderDash();
[[nodiscard]] const TypedAttributeDefinition<double>& cornerRadius();
[[nodiscard]] const TypedAttributeDefinition<bool>& watermark();
[[nodiscard]] const TypedAttributeDefinition<std::string>& overlap();
[[nodiscard]] const TypedAttributeDefinition<std::string>& sep();
[[nodiscard]] const TypedAttributeDefinition<std::string>& comment();
[[nodiscard]] const TypedAttributeDefinition<std::string>& trailingComment();

/// The untyped definitions of every member above but `Id` and `completedSteps`, by id.
struct Module {
    DefinitionTable definitions;
    Module();
};

static_assert(AttributeModule<Module>);

} // namespace zgraph::Attributes::Group
