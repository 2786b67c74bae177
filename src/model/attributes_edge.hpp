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

const TypedAttributeDefinition<std::string>& label();
const TypedAttributeDefinition<std::string>& url();
const TypedAttributeDefinition<ZColor>& color();
const TypedAttributeDefinition<std::string>& arrowHead();
const TypedAttributeDefinition<std::string>& arrowTail();
const TypedAttributeDefinition<std::string>& headLabel();
/// Not in the module: a notation sets it on its edge types, which defines it on first use.
const TypedAttributeDefinition<std::string>& menuTitle();
const TypedAttributeDefinition<std::string>& tailLabel();
const TypedAttributeDefinition<std::string>& fontname();
const TypedAttributeDefinition<double>& penwidth();
const TypedAttributeDefinition<StyleType>& style();
const TypedAttributeDefinition<std::string>& dir();
const TypedAttributeDefinition<double>& weight();
const TypedAttributeDefinition<bool>& constraint();
const TypedAttributeDefinition<std::string>& layoutedPath();
const TypedAttributeDefinition<EdgeLayoutData>& layoutData();
const TypedAttributeDefinition<std::int64_t>& itemOrder();
const TypedAttributeDefinition<std::string>& len();
const TypedAttributeDefinition<std::string>& labelangle();
const TypedAttributeDefinition<std::string>& labeldistance();
const TypedAttributeDefinition<std::int64_t>& perSourceMin();
const TypedAttributeDefinition<std::int64_t>& perSourceMax();
const TypedAttributeDefinition<std::int64_t>& perTargetMin();
const TypedAttributeDefinition<std::int64_t>& perTargetMax();
const TypedAttributeDefinition<std::int64_t>& samePairMin();
const TypedAttributeDefinition<std::int64_t>& samePairMax();
const TypedAttributeDefinition<std::string>& comment();
const TypedAttributeDefinition<std::string>& trailingComment();

/// The untyped definitions of every member above but `menuTitle`, by id.
struct Module {
    DefinitionTable definitions;
    Module();
};

static_assert(AttributeModule<Module>);

} // namespace zgraph::Attributes::Edge
