/*
 * Defines the Prerequisite Tree notation: its node and edge types, their definition texts, its
 * identity and documentation strings, nine colours and the installer. Each type and colour
 * accessor returns a reference to a function-local static that is built on its first call, so
 * repeated calls give the same object. addNotation assembles its tables once from these accessors,
 * drawing three types as accent-strip cards and OR as a junctor, and passes the tables with the
 * caller's graph to install.
 */
#include "notations/prt/prerequisite_tree.hpp"

#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/junctor_card.hpp"
#include "notations/shared/notation_installer.hpp"

#include <utility>

namespace zgraph::Notations {

// ---- Types ----

using T = PrerequisiteTree::NodeTypes;
using E = PrerequisiteTree::EdgeTypes;

// The static is built on the first call, once even under concurrent calls, and lives until program
// exit, so the returned reference stays valid. The string is the type's id; the label shown on the
// card is passed separately in addNotation.
const NodeTypeId& T::objective() {
    static const NodeTypeId type("Objective");
    return type;
}
const NodeTypeId& T::obstacle() {
    static const NodeTypeId type("Obstacle");
    return type;
}
const NodeTypeId& T::intermediateObjective() {
    static const NodeTypeId type("IntermediateObjective");
    return type;
}
// The id is the bare "OR", not the accessor's name. Five of the nine edge types take an endpoint
// from this accessor, so changing the string changes all five together.
const NodeTypeId& T::orJunctor() {
    static const NodeTypeId type("OR");
    return type;
}

// The copies are taken from the accessors on the first call, so the ids here cannot differ from
// the ones the accessors return.
const std::vector<NodeTypeId>& T::all() {
    static const std::vector<NodeTypeId> types{objective(), obstacle(), intermediateObjective(), orJunctor()};
    return types;
}

// Each pair is a type and its definition text. The list is built once and returned by reference,
// unlike the edge definitions, which are rebuilt on every call.
const std::vector<NodeTypeDefinition>& T::allDefinitions() {
    static const std::vector<NodeTypeDefinition> definitions{
        {objective(),
         "The goal to be achieved \u2014 the top of the tree. Stated as a specific condition that "
         "will exist when the change is complete."},
        {obstacle(), "A condition currently in the way of achieving an Objective or Intermediate Objective. "
                     "Each obstacle must be named and overcome."},
        {intermediateObjective(), "A condition that, when achieved, directly overcomes an Obstacle. IOs "
                                  "cascade downward to break the path clear to the main Objective."},
        {orJunctor(), "Disjunctive necessary condition \u2014 any one of the connected alternatives is "
                      "sufficient to satisfy the upstream requirement."},
    };
    return definitions;
}

// Each edge type is an id plus a source and a target node type. In the blocking edges the Obstacle
// is the source and the thing it blocks is the target.
const EdgeType& E::obstacleBlocksObjective() {
    static const EdgeType type(EdgeTypeId("obstacle_blocks_objective"), T::obstacle(), T::objective());
    return type;
}
const EdgeType& E::obstacleBlocksIntermediateObjective() {
    static const EdgeType type(EdgeTypeId("obstacle_blocks_intermediate_objective"), T::obstacle(),
                               T::intermediateObjective());
    return type;
}
// This runs opposite to the blocking edge above, from IntermediateObjective to Obstacle, so the
// two types can be joined in either direction, each with its own meaning.
const EdgeType& E::intermediateObjectiveOvercomesObstacle() {
    static const EdgeType type(EdgeTypeId("intermediate_objective_overcomes_obstacle"),
                               T::intermediateObjective(), T::obstacle());
    return type;
}
const EdgeType& E::intermediateObjectiveToObjective() {
    static const EdgeType type(EdgeTypeId("intermediate_objective_to_objective"), T::intermediateObjective(),
                               T::objective());
    return type;
}
// These are the five OR edges: an Obstacle or an IntermediateObjective may feed an OR, and an OR
// may feed an Objective, an IntermediateObjective or an Obstacle. No edge type leaves an
// Objective, and none joins two ORs.
const EdgeType& E::obstacleToOr() {
    static const EdgeType type(EdgeTypeId("obstacle_to_or"), T::obstacle(), T::orJunctor());
    return type;
}
const EdgeType& E::intermediateObjectiveToOr() {
    static const EdgeType type(EdgeTypeId("intermediate_objective_to_or"), T::intermediateObjective(),
                               T::orJunctor());
    return type;
}
const EdgeType& E::orToObjective() {
    static const EdgeType type(EdgeTypeId("or_to_objective"), T::orJunctor(), T::objective());
    return type;
}
const EdgeType& E::orToIntermediateObjective() {
    static const EdgeType type(EdgeTypeId("or_to_intermediate_objective"), T::orJunctor(),
                               T::intermediateObjective());
    return type;
}
const EdgeType& E::orToObstacle() {
    static const EdgeType type(EdgeTypeId("or_to_obstacle"), T::orJunctor(), T::obstacle());
    return type;
}

// The list is built from the accessors, so its ids and endpoints match theirs. addNotation
// installs exactly this list, so an edge type left out here would not be added to the graph.
const std::vector<EdgeType>& E::all() {
    static const std::vector<EdgeType> types{obstacleBlocksObjective(),
                                             obstacleBlocksIntermediateObjective(),
                                             intermediateObjectiveOvercomesObstacle(),
                                             intermediateObjectiveToObjective(),
                                             obstacleToOr(),
                                             intermediateObjectiveToOr(),
                                             orToObjective(),
                                             orToIntermediateObjective(),
                                             orToObstacle()};
    return types;
}

// The list is returned by value and rebuilt on every call, so each caller owns its copy. Its order
// matches all().
std::vector<EdgeTypeDefinition> E::allDefinitions() {
    return {
        {obstacleBlocksObjective(),
         "This Obstacle currently prevents the Objective from being achieved. Read: "
         "'The Obstacle stands in the way of the Objective.'"},
        {obstacleBlocksIntermediateObjective(),
         "This Obstacle currently prevents the Intermediate Objective from being achieved."},
        {intermediateObjectiveOvercomesObstacle(),
         "Necessary condition \u2014 in order to overcome the Obstacle, "
         "this Intermediate Objective must be achieved first."},
        {intermediateObjectiveToObjective(), "Necessary condition \u2014 this Intermediate Objective is a "
                                             "prerequisite for achieving the Objective directly."},
        {obstacleToOr(),
         "An Obstacle feeds into an OR junctor \u2014 any one of the alternatives is sufficient "
         "to overcome it."},
        {intermediateObjectiveToOr(),
         "An Intermediate Objective feeds into an OR junctor as one of the alternative paths."},
        {orToObjective(), "An OR junctor \u2014 when any input is achieved \u2014 satisfies the Objective."},
        {orToIntermediateObjective(),
         "An OR junctor \u2014 when any input is achieved \u2014 satisfies an Intermediate Objective."},
        {orToObstacle(),
         "An OR junctor represents alternative obstacles, any one of which blocks the target."},
    };
}

// ---- Identity and documentation ----

NotationId PrerequisiteTree::id() {
    // The registry row for this notation is keyed by its own "PRT" literal. The two strings are
    // separate, so renaming one does not rename the other.
    return NotationId("PRT");
}

// Each documentation accessor builds a new string on every call, and the installer reads none of
// them.
std::string PrerequisiteTree::description() {
    return "Identifies the obstacles that stand between the current reality and a desired objective, and "
           "defines the Intermediate Objectives needed to overcome each one.";
}

std::string PrerequisiteTree::purpose() {
    return "The Prerequisite Tree begins with a desired Objective and asks: what stands in the way? For each "
           "Obstacle you can identify, the tree requires you to define an Intermediate Objective that "
           "overcomes it. The result is a network of milestones \u2014 each grounded in a real obstacle "
           "\u2014 that provides a logical roadmap from the current state to the desired goal. The PRT "
           "embodies the maxim \"start with the end in mind\" and answers the Theory of Constraints planning "
           "question \"How to cause the change?\"";
}

std::vector<std::string> PrerequisiteTree::whenToUse() {
    return {
        "Planning a large change initiative: identifying all significant obstacles before starting, so the "
        "path is realistic.",
        "Stakeholder buy-in: making the obstacle-and-milestone structure visible so everyone agrees on the "
        "roadmap.",
        "After the Future Reality Tree: translating desired effects into a milestone plan.",
        "Whenever necessary-condition thinking is needed: 'in order to achieve X, we must first achieve Y'.",
        "Identifying which obstacles are blocking multiple objectives simultaneously (high-leverage "
        "milestones).",
    };
}

std::string PrerequisiteTree::history() {
    return "The Prerequisite Tree is one of the five thinking-process tools that Eliyahu M. Goldratt "
           "developed "
           "for the Theory of Constraints in the late 1980s and early 1990s. Where the Current and Future "
           "Reality Trees read links as sufficient causes, it reads them as necessary conditions, and it "
           "bridges the strategic plan of the Future Reality Tree and the tactical steps of the Transition "
           "Tree. H. William Dettmer describes its construction in The Logical Thinking Process (2007).";
}

std::vector<NotationReference> PrerequisiteTree::references() {
    // Designated initialisers must follow the declaration order of NotationReference's members, so
    // title has to stay before url.
    return {
        {.title = "H. William Dettmer: The Logical Thinking Process: A Systems Approach to Complex Problem "
                  "Solving (ASQ Quality Press, 2007)",
         .url = "https://search.worldcat.org/search?q=The+Logical+Thinking+Process+Dettmer"},
        {.title = "Theory of constraints (Wikipedia)",
         .url = "https://en.wikipedia.org/wiki/Theory_of_constraints"},
    };
}

// ---- Colours ----

const SemanticColor& PrerequisiteTree::objFill() {
    // Each colour pairs a key with its light value. The key prefix here is "objective", while the
    // member names use obj.
    static const SemanticColor color("prt.objective.fill", "#d8fce8");
    return color;
}
const SemanticColor& PrerequisiteTree::objBorder() {
    static const SemanticColor color("prt.objective.border", "#18a858");
    return color;
}
const SemanticColor& PrerequisiteTree::objText() {
    static const SemanticColor color("prt.objective.text", "#085828");
    return color;
}
// The keys say "io" while the node type's id is "IntermediateObjective", so the colour keys cannot
// be built from the type ids.
const SemanticColor& PrerequisiteTree::ioFill() {
    static const SemanticColor color("prt.io.fill", "#e0e0f8");
    return color;
}
const SemanticColor& PrerequisiteTree::ioBorder() {
    static const SemanticColor color("prt.io.border", "#4848c8");
    return color;
}
const SemanticColor& PrerequisiteTree::ioText() {
    static const SemanticColor color("prt.io.text", "#181878");
    return color;
}
const SemanticColor& PrerequisiteTree::obsFill() {
    static const SemanticColor color("prt.obstacle.fill", "#f8e4e4");
    return color;
}
const SemanticColor& PrerequisiteTree::obsBorder() {
    static const SemanticColor color("prt.obstacle.border", "#b84848");
    return color;
}
const SemanticColor& PrerequisiteTree::obsText() {
    static const SemanticColor color("prt.obstacle.text", "#681818");
    return color;
}

// ---- Installer ----

ZGraph PrerequisiteTree::addNotation(ZGraph addTo) {
    // U+2691 BLACK FLAG, U+2715 MULTIPLICATION X, U+25D0 CIRCLE WITH LEFT HALF BLACK.
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        // The immediately invoked lambda runs while the static is being initialised. The tables
        // are therefore assembled once, on the first addNotation call, and every later call reuses
        // them.
        NotationTables tables;
        // Each accent-strip card takes fill, border and text colours, then a glyph and a label;
        // the IntermediateObjective card is labelled "IO". OR uses junctorCard("or") and has no
        // colour set here.
        tables.nodeTypes = {
            {T::objective(), accentStripCard(objFill(), objBorder(), objText(), "\u2691", "Objective")},
            {T::obstacle(), accentStripCard(obsFill(), obsBorder(), obsText(), "\u2715", "Obstacle")},
            {T::intermediateObjective(), accentStripCard(ioFill(), ioBorder(), ioText(), "\u25D0", "IO")},
            {T::orJunctor(), junctorCard("or")},
        };
        // All nine edge types, in the order of all().
        tables.edgeTypes = E::all();
        // The two attributes are written in this order. The diagram logic repeats what
        // diagramLogic() in the header returns, so changing one without the other leaves them
        // disagreeing.
        tables.graphAttributes = {
            Attributes::Group::layoutDirection().attribute(LayoutDirection::bottomToTop),
            Attributes::Group::diagramLogic().attribute(DiagramLogic::necessaryCondition),
        };
        return tables;
    }();
    // The tables are shared by reference across calls. Only the caller's graph is moved into
    // install, which writes the tables onto it.
    return install(std::move(addTo), notationTables);
}

} // namespace zgraph::Notations
