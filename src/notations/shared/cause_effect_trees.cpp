/*
 * Defines the node and edge types that the cause-effect trees share, each held as a function-local
 * static built on first use. all() fixes their order, and describedAs pairs each tree's
 * descriptions with the types by index, so a description array must follow that order. tables
 * assembles what install writes: an accent-strip card per statement kind, the junctor card, every
 * edge type, then layout direction and diagram logic.
 */
#include "notations/shared/cause_effect_trees.hpp"

#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/junctor_card.hpp"

#include <string>
#include <utility>

namespace zgraph::Notations {

// ---- Node types ----

using T = CauseEffectTrees::NodeTypes;
using E = CauseEffectTrees::EdgeTypes;

const NodeTypeId& T::undesirableEffect() {
    // Built on the first call; every later call returns the same object.
    static const NodeTypeId type("UndesirableEffect");
    return type;
}
const NodeTypeId& T::intermediateEffect() {
    static const NodeTypeId type("IntermediateEffect");
    return type;
}
const NodeTypeId& T::desirableEffect() {
    static const NodeTypeId type("DesirableEffect");
    return type;
}
const NodeTypeId& T::given() {
    static const NodeTypeId type("Given");
    return type;
}
const NodeTypeId& T::changeable() {
    static const NodeTypeId type("Changeable");
    return type;
}
const NodeTypeId& T::andJunctor() {
    static const NodeTypeId type("AndJunctor");
    return type;
}

// This order is the index order describedAs uses, so reordering it would attach every tree's
// descriptions to the wrong types.
const std::vector<NodeTypeId>& T::all() {
    static const std::vector<NodeTypeId> types{
        undesirableEffect(), intermediateEffect(), desirableEffect(), given(), changeable(), andJunctor()};
    return types;
}

// descriptions[i] goes to all()[i]; for example descriptions[3] describes Given. The array type
// fixes the size at 6, matching all().
std::vector<NodeTypeDefinition> T::describedAs(const std::array<std::string_view, 6>& descriptions) {
    std::vector<NodeTypeDefinition> definitions;
    definitions.reserve(descriptions.size());
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        definitions.emplace_back(all()[i], std::string(descriptions[i]));
    return definitions;
}

// ---- Edge types ----

namespace {

// Wraps the literal id in an EdgeTypeId, keeping the many definitions below to one line each.
EdgeType edgeType(const char* id, const NodeTypeId& from, const NodeTypeId& to) {
    return EdgeType(EdgeTypeId(id), from, to);
}

} // namespace

const EdgeType& E::undesirableCausesUndesirable() {
    // Initializing this static calls the node type accessors, which build their own statics first
    // if needed.
    static const EdgeType type =
        edgeType("undesirable_causes_undesirable", T::undesirableEffect(), T::undesirableEffect());
    return type;
}
const EdgeType& E::undesirableCausesIntermediate() {
    static const EdgeType type =
        edgeType("undesirable_causes_intermediate", T::undesirableEffect(), T::intermediateEffect());
    return type;
}
const EdgeType& E::undesirableCausesDesirable() {
    static const EdgeType type =
        edgeType("undesirable_causes_desirable", T::undesirableEffect(), T::desirableEffect());
    return type;
}
const EdgeType& E::intermediateCausesUndesirable() {
    static const EdgeType type =
        edgeType("intermediate_causes_undesirable", T::intermediateEffect(), T::undesirableEffect());
    return type;
}
const EdgeType& E::intermediateCausesIntermediate() {
    static const EdgeType type =
        edgeType("intermediate_causes_intermediate", T::intermediateEffect(), T::intermediateEffect());
    return type;
}
const EdgeType& E::intermediateCausesDesirable() {
    static const EdgeType type =
        edgeType("intermediate_causes_desirable", T::intermediateEffect(), T::desirableEffect());
    return type;
}
const EdgeType& E::desirableCausesUndesirable() {
    static const EdgeType type =
        edgeType("desirable_causes_undesirable", T::desirableEffect(), T::undesirableEffect());
    return type;
}
const EdgeType& E::desirableCausesIntermediate() {
    static const EdgeType type =
        edgeType("desirable_causes_intermediate", T::desirableEffect(), T::intermediateEffect());
    return type;
}
const EdgeType& E::desirableCausesDesirable() {
    static const EdgeType type =
        edgeType("desirable_causes_desirable", T::desirableEffect(), T::desirableEffect());
    return type;
}
const EdgeType& E::givenCausesUndesirable() {
    static const EdgeType type = edgeType("given_causes_undesirable", T::given(), T::undesirableEffect());
    return type;
}
const EdgeType& E::givenCausesIntermediate() {
    static const EdgeType type = edgeType("given_causes_intermediate", T::given(), T::intermediateEffect());
    return type;
}
const EdgeType& E::givenCausesDesirable() {
    static const EdgeType type = edgeType("given_causes_desirable", T::given(), T::desirableEffect());
    return type;
}
const EdgeType& E::changeableCausesUndesirable() {
    static const EdgeType type =
        edgeType("changeable_causes_undesirable", T::changeable(), T::undesirableEffect());
    return type;
}
const EdgeType& E::changeableCausesIntermediate() {
    static const EdgeType type =
        edgeType("changeable_causes_intermediate", T::changeable(), T::intermediateEffect());
    return type;
}
const EdgeType& E::changeableCausesDesirable() {
    static const EdgeType type =
        edgeType("changeable_causes_desirable", T::changeable(), T::desirableEffect());
    return type;
}
const EdgeType& E::undesirableToAndJunctor() {
    // The five junctor edges lead from each statement kind into the junctor.
    static const EdgeType type =
        edgeType("undesirable_to_and_junctor", T::undesirableEffect(), T::andJunctor());
    return type;
}
const EdgeType& E::intermediateToAndJunctor() {
    static const EdgeType type =
        edgeType("intermediate_to_and_junctor", T::intermediateEffect(), T::andJunctor());
    return type;
}
const EdgeType& E::desirableToAndJunctor() {
    static const EdgeType type = edgeType("desirable_to_and_junctor", T::desirableEffect(), T::andJunctor());
    return type;
}
const EdgeType& E::givenToAndJunctor() {
    static const EdgeType type = edgeType("given_to_and_junctor", T::given(), T::andJunctor());
    return type;
}
const EdgeType& E::changeableToAndJunctor() {
    static const EdgeType type = edgeType("changeable_to_and_junctor", T::changeable(), T::andJunctor());
    return type;
}
const EdgeType& E::andJunctorCausesUndesirable() {
    // The three junctor edges lead from the junctor to each effect kind only.
    static const EdgeType type =
        edgeType("and_junctor_causes_undesirable", T::andJunctor(), T::undesirableEffect());
    return type;
}
const EdgeType& E::andJunctorCausesIntermediate() {
    static const EdgeType type =
        edgeType("and_junctor_causes_intermediate", T::andJunctor(), T::intermediateEffect());
    return type;
}
const EdgeType& E::andJunctorCausesDesirable() {
    static const EdgeType type =
        edgeType("and_junctor_causes_desirable", T::andJunctor(), T::desirableEffect());
    return type;
}

const std::vector<EdgeType>& E::all() {
    // The 23 entries fall into groups: 9 effect-to-effect, 3 from Given, 3 from Changeable, 5 into
    // the junctor and 3 out of it. Their positions 0 to 22 are the description indices.
    static const std::vector<EdgeType> types{
        undesirableCausesUndesirable(),
        undesirableCausesIntermediate(),
        undesirableCausesDesirable(),
        intermediateCausesUndesirable(),
        intermediateCausesIntermediate(),
        intermediateCausesDesirable(),
        desirableCausesUndesirable(),
        desirableCausesIntermediate(),
        desirableCausesDesirable(),
        givenCausesUndesirable(),
        givenCausesIntermediate(),
        givenCausesDesirable(),
        changeableCausesUndesirable(),
        changeableCausesIntermediate(),
        changeableCausesDesirable(),
        undesirableToAndJunctor(),
        intermediateToAndJunctor(),
        desirableToAndJunctor(),
        givenToAndJunctor(),
        changeableToAndJunctor(),
        andJunctorCausesUndesirable(),
        andJunctorCausesIntermediate(),
        andJunctorCausesDesirable(),
    };
    return types;
}

// Same index rule as for node types; for example descriptions[15] describes
// undesirable_to_and_junctor and descriptions[22] and_junctor_causes_desirable.
std::vector<EdgeTypeDefinition> E::describedAs(const std::array<std::string_view, 23>& descriptions) {
    std::vector<EdgeTypeDefinition> definitions;
    definitions.reserve(descriptions.size());
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        definitions.emplace_back(all()[i], std::string(descriptions[i]));
    return definitions;
}

// ---- Installing ----

NotationTables CauseEffectTrees::tables(const Colors& colors, DiagramLogic logic) {
    // Passes one kind's three colours on; the literal glyph and label become the std::string
    // parameters of accentStripCard.
    const auto card = [](const CardColors& kind, const char* glyph, const char* badgeLabel) {
        return accentStripCard(kind.fill, kind.border, kind.text, glyph, badgeLabel);
    };
    // Fields left unset keep their default values.
    NotationTables tables;
    // The badges keep these labels in every tree, whatever the kind stands for there; "Given"
    // shows in mixed case while its width counts the upper-cased label.
    tables.nodeTypes = {
        {T::undesirableEffect(), card(colors.undesirableEffect, "!", "UDE")},
        {T::intermediateEffect(), card(colors.intermediateEffect, "\u2192", "IME")},
        {T::desirableEffect(), card(colors.desirableEffect, "\u2605", "DE")},
        {T::given(), card(colors.given, "\u25C6", "Given")},
        {T::changeable(), card(colors.changeable, "\u21BB", "CHG")},
        {T::andJunctor(), junctorCard("and")},
    };
    // Copied from all(), in the same order, with no attributes of their own.
    tables.edgeTypes = E::all();
    // The layout direction is fixed for all three trees; only the diagram logic comes from the
    // caller.
    tables.graphAttributes = {
        Attributes::Group::layoutDirection().attribute(LayoutDirection::bottomToTop),
        Attributes::Group::diagramLogic().attribute(logic),
    };
    return tables;
}

// Rebuilds the tables on every call; addTo is moved into install, which returns the graph.
ZGraph CauseEffectTrees::addNotation(ZGraph addTo, const Colors& colors, DiagramLogic logic) {
    return install(std::move(addTo), tables(colors, logic));
}

} // namespace zgraph::Notations
