/*
 * Defines the Impact Mapping notation as static accessors: four node types forming a chain of
 * Goal, Actor, Impact and Deliverable, three edge types linking each level to the next,
 * documentation strings and twelve semantic colours. Types and colours are function-local statics
 * built on their first call. The edge types read the node-type accessors, so initialization order
 * does not matter. addNotation builds its NotationTables once, with accent-strip cards, the edge
 * types, a left-to-right layout and no diagram logic, and passes them with the caller's graph to
 * install.
 */
#include "notations/impact_mapping/impact_mapping.hpp"

#include "foundation/diagram_logic.hpp"
#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/notation_installer.hpp"

namespace zgraph::Notations {

// ---- Types ----

const NodeTypeId& ImpactMapping::NodeTypes::goal() {
    // The id "Goal" is the same string GoalTree::NodeTypes::goal() uses, so both notations define
    // a node type with this one id.
    static const NodeTypeId type("Goal");
    return type;
}
const NodeTypeId& ImpactMapping::NodeTypes::actor() {
    static const NodeTypeId type("Actor");
    return type;
}
const NodeTypeId& ImpactMapping::NodeTypes::impact() {
    static const NodeTypeId type("Impact");
    return type;
}
const NodeTypeId& ImpactMapping::NodeTypes::deliverable() {
    static const NodeTypeId type("Deliverable");
    return type;
}

const std::vector<NodeTypeId>& ImpactMapping::NodeTypes::all() {
    // The order follows the chain from Goal outward, and allDefinitions lists the types the same
    // way.
    static const std::vector<NodeTypeId> types{goal(), actor(), impact(), deliverable()};
    return types;
}

const std::vector<NodeTypeDefinition>& ImpactMapping::NodeTypes::allDefinitions() {
    // Cached once, unlike EdgeTypes::allDefinitions, which is rebuilt on each call.
    static const std::vector<NodeTypeDefinition> definitions{
        {goal(), "The goal you are aiming at \u2014 the 'Why' of the impact map."},
        {actor(), "Any system or person that could help or hinder achieving the goal \u2014 the 'Who'."},
        {impact(), "How an Actor could impact the goal, positively or negatively \u2014 the 'How'."},
        {deliverable(),
         "What could be done to support an Actor in making the desired impact \u2014 the 'What'."},
    };
    return definitions;
}

namespace {
using T = ImpactMapping::NodeTypes;
} // namespace

const EdgeType& ImpactMapping::EdgeTypes::goalToActor() {
    // Edges run down the chain: Goal to Actor, Actor to Impact, Impact to Deliverable. No type
    // skips a level or points back up, so a Deliverable connects to the Goal only through an
    // Impact and an Actor.
    static const EdgeType type(EdgeTypeId("goal_to_actor"), T::goal(), T::actor());
    return type;
}
const EdgeType& ImpactMapping::EdgeTypes::actorToImpact() {
    static const EdgeType type(EdgeTypeId("actor_to_impact"), T::actor(), T::impact());
    return type;
}
const EdgeType& ImpactMapping::EdgeTypes::impactToDeliverable() {
    static const EdgeType type(EdgeTypeId("impact_to_deliverable"), T::impact(), T::deliverable());
    return type;
}

const std::vector<EdgeType>& ImpactMapping::EdgeTypes::all() {
    // Built from the three accessors in chain order; each accessor's static is initialized first.
    static const std::vector<EdgeType> types{goalToActor(), actorToImpact(), impactToDeliverable()};
    return types;
}

std::vector<EdgeTypeDefinition> ImpactMapping::EdgeTypes::allDefinitions() {
    // Rebuilt on every call, in the same order as all().
    return {
        {goalToActor(), "A Goal has Actors who can help or hinder its achievement."},
        {actorToImpact(), "An Actor creates an Impact on the Goal."},
        {impactToDeliverable(), "A Deliverable enables an Actor to create the desired Impact."},
    };
}

// ---- Identity and documentation ----

NotationId ImpactMapping::id() {
    // Built on each call. The colour keys below use the shorter prefix "impactmap", not this id.
    return NotationId("ImpactMapping");
}

std::string ImpactMapping::description() {
    return "Plans how to achieve a goal by mapping Actors, their potential Impacts, and Deliverables that "
           "support them.";
}

std::string ImpactMapping::purpose() {
    return "Impact Mapping aligns software delivery to business goals by making the reasoning behind every "
           "deliverable explicit. The four-level structure \u2014 Why (the Goal), Who (the Actors), How (the "
           "Impacts on those actors), and What (the Deliverables) \u2014 forces teams to ask whether each "
           "feature actually changes actor behaviour in a way that contributes to the goal. Deliverables "
           "with no Impact path are candidates for cutting.";
}

// A new vector per call, with one use case per entry.
std::vector<std::string> ImpactMapping::whenToUse() {
    return {
        "Planning a product release or sprint: connecting deliverables to actors and business goals before "
        "committing.",
        "Deciding what to cut when scope is constrained: only deliverables with a clear impact path survive.",
        "Stakeholder alignment: making the link between a business goal and an engineering task visible to "
        "everyone.",
        "Retrospectives: checking whether the delivered features actually changed actor behaviour as "
        "expected.",
        "Challenging assumptions: mapping forces the team to name who will behave differently and how.",
    };
}

std::string ImpactMapping::history() {
    return "Gojko Adzic introduced impact mapping in his 2012 book Impact Mapping: Making a Big Impact with "
           "Software Products and Projects. The method borrows from outcome mapping, a planning approach "
           "from international development research, from lean thinking and from the theory of constraints. "
           "It answers a common failure: teams that ship features on time and still miss the business goal "
           "those features were meant to serve.";
}

// Designated initializers must keep NotationReference's member order, title before url.
std::vector<NotationReference> ImpactMapping::references() {
    return {
        {.title = "Gojko Adzic: Impact Mapping: Making a Big Impact with Software Products and Projects "
                  "(Provoking Thoughts, 2012)",
         .url = "https://www.impactmapping.org/"},
        {.title = "Impact mapping (Wikipedia)", .url = "https://en.wikipedia.org/wiki/Impact_mapping"},
    };
}

// ---- Colours ----

const SemanticColor& ImpactMapping::goalFill() {
    // A cached static: built on the first call and the same object afterwards, shared by every
    // graph installed.
    static const SemanticColor color("impactmap.goal.fill", "#fdeef1");
    return color;
}
const SemanticColor& ImpactMapping::goalBorder() {
    static const SemanticColor color("impactmap.goal.border", "#c03858");
    return color;
}
const SemanticColor& ImpactMapping::goalText() {
    static const SemanticColor color("impactmap.goal.text", "#7a0818");
    return color;
}
const SemanticColor& ImpactMapping::actorFill() {
    static const SemanticColor color("impactmap.actor.fill", "#e5f7f5");
    return color;
}
const SemanticColor& ImpactMapping::actorBorder() {
    static const SemanticColor color("impactmap.actor.border", "#1a9488");
    return color;
}
const SemanticColor& ImpactMapping::actorText() {
    static const SemanticColor color("impactmap.actor.text", "#0a5048");
    return color;
}
const SemanticColor& ImpactMapping::impactFill() {
    static const SemanticColor color("impactmap.impact.fill", "#fdf8de");
    return color;
}
const SemanticColor& ImpactMapping::impactBorder() {
    static const SemanticColor color("impactmap.impact.border", "#9a8a18");
    return color;
}
const SemanticColor& ImpactMapping::impactText() {
    static const SemanticColor color("impactmap.impact.text", "#504808");
    return color;
}
// The del* accessors are keyed "deliverable": the key spells the type out even though the accessor
// names are shortened.
const SemanticColor& ImpactMapping::delFill() {
    static const SemanticColor color("impactmap.deliverable.fill", "#e0eef8");
    return color;
}
const SemanticColor& ImpactMapping::delBorder() {
    static const SemanticColor color("impactmap.deliverable.border", "#2070a8");
    return color;
}
const SemanticColor& ImpactMapping::delText() {
    static const SemanticColor color("impactmap.deliverable.text", "#083858");
    return color;
}

// ---- Installing ----

ZGraph ImpactMapping::addNotation(ZGraph addTo) {
    // U+2691 BLACK FLAG, U+25C9 FISHEYE; Impact and Deliverable share U+25A3.
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        // The lambda runs only on the first addNotation call; later calls reuse these tables for
        // every graph.
        NotationTables tables;
        // The badges are the type ids themselves, so the Deliverable card carries the full word,
        // unlike the Goal Tree's abbreviated badges.
        tables.nodeTypes = {
            {T::goal(), accentStripCard(goalFill(), goalBorder(), goalText(), "\u2691", T::goal().id)},
            {T::actor(), accentStripCard(actorFill(), actorBorder(), actorText(), "\u25C9", T::actor().id)},
            {T::impact(),
             accentStripCard(impactFill(), impactBorder(), impactText(), "\u25A3", T::impact().id)},
            {T::deliverable(),
             accentStripCard(delFill(), delBorder(), delText(), "\u25A3", T::deliverable().id)},
        };
        // Copies the three edge types in chain order.
        tables.edgeTypes = EdgeTypes::all();
        // Both graph attributes are set: a left-to-right layout, so the Goal-to-Deliverable chain
        // runs across the page, and noLogic for the diagram logic.
        tables.graphAttributes = {
            Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight),
            Attributes::Group::diagramLogic().attribute(DiagramLogic::noLogic)};
        return tables;
    }();
    // The caller's graph is moved into install and install's result is returned; the static tables
    // are only read.
    return install(std::move(addTo), notationTables);
}

} // namespace zgraph::Notations
