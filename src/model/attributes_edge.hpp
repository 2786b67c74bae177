#pragma once
// The standard edge attributes: one typed definition per attribute a ZGL document may give an
// edge or an edge type, each built once on first use, and the module of the ones that every graph
// registers together. The ZGL key of each is the lower-cased last part of its id ("edge.penwidth"
// is written penwidth), so these ids are the edge vocabulary of ZGL and keep their exact case.
//
//     Attributes::Edge::penwidth().asDefinition().defaultValue     "1.0"
//     store.define(Attributes::Edge::Module())                     27 definitions
//
// The six multiplicity bounds are set on edge types; their default -1 means no bound.
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_store.hpp"
#include "foundation/color.hpp"
#include "model/edge_style_type.hpp"
#include "style/edge_layout.hpp"

#include <cstdint>
#include <string>

namespace zgraph::Attributes::Edge {

[[nodiscard]] const TypedAttributeDefinition<std::string>& label();
[[nodiscard]] const TypedAttributeDefinition<std::string>& url();
[[nodiscard]] const TypedAttributeDefinition<ZColor>& color();
[[nodiscard]] const TypedAttributeDefinition<std::string>& arrowHead();
[[nodiscard]] const TypedAttributeDefinition<std::string>& arrowTail();
[[nodiscard]] const TypedAttributeDefinition<std::string>& headLabel();
/// Not in the module: a notation sets it on its edge types, which defines it on first use.
[[nodiscard]] const TypedAttributeDefinition<std::string>& menuTitle();
[[nodiscard]] const TypedAttributeDefinition<std::string>& tailLabel();
[[nodiscard]] const TypedAttributeDefinition<std::string>& fontname();
[[nodiscard]] const TypedAttributeDefinition<double>& penwidth();
[[nodiscard]] const TypedAttributeDefinition<StyleType>& style();
[[nodiscard]] const TypedAttributeDefinition<std::string>& dir();
[[nodiscard]] const TypedAttributeDefinition<double>& weight();
[[nodiscard]] const TypedAttributeDefinition<bool>& constraint();
[[nodiscard]] const TypedAttributeDefinition<std::string>& layoutedPath();
[[nodiscard]] const TypedAttributeDefinition<EdgeLayoutData>& layoutData();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& itemOrder();
[[nodiscard]] const TypedAttributeDefinition<std::string>& len();
[[nodiscard]] const TypedAttributeDefinition<std::string>& labelangle();
[[nodiscard]] const TypedAttributeDefinition<std::string>& labeldistance();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& perSourceMin();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& perSourceMax();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& perTargetMin();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& perTargetMax();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& samePairMin();
[[nodiscard]] const TypedAttributeDefinition<std::int64_t>& samePairMax();
[[nodiscard]] const TypedAttributeDefinition<std::string>& comment();
[[nodiscard]] const TypedAttributeDefinition<std::string>& trailingComment();

/// The untyped definitions of every member above but `menuTitle`, by id.
struct Module {
    DefinitionTable definitions;
    Module();
};

static_assert(AttributeModule<Module>);

} // namespace zgraph::Attributes::Edge
