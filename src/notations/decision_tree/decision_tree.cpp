/*
 * Defines the Decision Tree notation: its three node types, three edge types, documentation texts
 * and nine colours, and installs them on a graph. Each type and colour accessor returns a
 * reference to a function-local static that is built on first call and reused afterwards, so every
 * caller sees the same object. The edge types are built from the node-type accessors, so an edge's
 * endpoints are the same ids the node table registers. addNotation gathers the cards, the edge
 * list from EdgeTypes::all() and two graph attributes into one static NotationTables and passes it
 * with the caller's graph to install.
 */
#include "notations/decision_tree/decision_tree.hpp"

#include "foundation/diagram_logic.hpp"
#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/notation_installer.hpp"

namespace zgraph::Notations {

// ---- Types ----

const NodeTypeId& DecisionTree::NodeTypes::decisionPoint() {
    // A function-local static is initialised once, even under concurrent first calls, so the
    // returned reference stays valid for the rest of the program.
    static const NodeTypeId type("DecisionPoint");
    return type;
}
const NodeTypeId& DecisionTree::NodeTypes::choice() {
    static const NodeTypeId type("Choice");
    return type;
}
const NodeTypeId& DecisionTree::NodeTypes::outcome() {
    static const NodeTypeId type("Outcome");
    return type;
}

// The order is DecisionPoint, Choice, Outcome, as the header states; the list copies the
// accessors' values, so it shares their ids.
const std::vector<NodeTypeId>& DecisionTree::NodeTypes::all() {
    static const std::vector<NodeTypeId> types{decisionPoint(), choice(), outcome()};
    return types;
}

// Each entry pairs a node type with the text that explains it; the list is built once and returned
// by reference.
const std::vector<NodeTypeDefinition>& DecisionTree::NodeTypes::allDefinitions() {
    static const std::vector<NodeTypeDefinition> definitions{
        {decisionPoint(),
         "A question describing a decision point. Each question branches into two or more choices."},
        {choice(),
         "A potential path from a Decision Point. Leads either to another Decision Point or to a final "
         "Outcome."},
        {outcome(), "A terminal result of the decision process. No further branching occurs."},
    };
    return definitions;
}

namespace {
using T = DecisionTree::NodeTypes;
} // namespace

// Each EdgeType names its id, the node type at its tail and the node type at its head. Across the
// three types, Outcome appears only as a head and DecisionPoint reaches Outcome only through a
// Choice, so every path ends at an Outcome.
const EdgeType& DecisionTree::EdgeTypes::decisionToChoice() {
    static const EdgeType type(EdgeTypeId("decision_to_choice"), T::decisionPoint(), T::choice());
    return type;
}
const EdgeType& DecisionTree::EdgeTypes::choiceToDecision() {
    static const EdgeType type(EdgeTypeId("choice_to_decision"), T::choice(), T::decisionPoint());
    return type;
}
const EdgeType& DecisionTree::EdgeTypes::choiceToOutcome() {
    static const EdgeType type(EdgeTypeId("choice_to_outcome"), T::choice(), T::outcome());
    return type;
}

// The installer uses this list as its edge table, so its order is the order in which edge types
// are added.
const std::vector<EdgeType>& DecisionTree::EdgeTypes::all() {
    static const std::vector<EdgeType> types{decisionToChoice(), choiceToDecision(), choiceToOutcome()};
    return types;
}

// Unlike the node definitions, this list is returned by value and rebuilt on every call.
std::vector<EdgeTypeDefinition> DecisionTree::EdgeTypes::allDefinitions() {
    return {
        {decisionToChoice(), "A Decision Point branches into a Choice."},
        {choiceToDecision(), "A Choice leads to a further Decision Point (nested question)."},
        {choiceToOutcome(), "A Choice leads to a final Outcome (terminal result)."},
    };
}

// ---- Identity and documentation ----

NotationId DecisionTree::id() {
    // The registry looks the notation up under this id.
    return NotationId("DecisionTree");
}

std::string DecisionTree::description() {
    return "Models a decision process as a tree of questions, choices, and outcomes \u2014 executable to "
           "interactively guide users through a decision.";
}

std::string DecisionTree::purpose() {
    return "Decision Trees store the questions and branching choices needed to reach a decision. Unlike a "
           "written policy document, a Decision Tree makes every branch and outcome explicit and navigable: "
           "each Decision Point poses a question, each Choice selects a path, and each Outcome records a "
           "conclusion. The tree can be executed interactively, guiding a user through the questions step by "
           "step until an outcome is reached.";
}

std::vector<std::string> DecisionTree::whenToUse() {
    return {
        "Documenting the decision logic of a business process so it can be reviewed, challenged, and "
        "executed consistently.",
        "Creating interactive step-by-step decision guides for support staff, onboarding flows, or "
        "diagnostic procedures.",
        "Clarifying branching logic before implementing it in code \u2014 the diagram exposes every case "
        "that the code must handle.",
        "Training materials: learners navigate the tree themselves and discover the correct outcome through "
        "the questions.",
    };
}

std::string DecisionTree::history() {
    return "Flowcharts of decisions appeared in engineering and management writing from the 1940s, and "
           "decision trees became a standard tool of operations research, statistics and decision analysis "
           "in the 1960s. Machine learning formalised them as models learned from data, notably with the ID3 "
           "algorithm that J. Ross Quinlan published in 1986. This notation adds interactive execution, so "
           "that a tree serves as a decision-support tool rather than a static diagram.";
}

std::vector<NotationReference> DecisionTree::references() {
    return {
        {.title = "Decision tree (Wikipedia)", .url = "https://en.wikipedia.org/wiki/Decision_tree"},
    };
}

// ---- Colours ----

const SemanticColor& DecisionTree::dpFill() {
    static const SemanticColor color("decisiontree.decisionPoint.fill", "#fff8e8");
    return color;
}
const SemanticColor& DecisionTree::dpBorder() {
    static const SemanticColor color("decisiontree.decisionPoint.border", "#d08020");
    return color;
}
const SemanticColor& DecisionTree::dpText() {
    static const SemanticColor color("decisiontree.decisionPoint.text", "#6a3c08");
    return color;
}
const SemanticColor& DecisionTree::chFill() {
    static const SemanticColor color("decisiontree.choice.fill", "#e8eeff");
    return color;
}
const SemanticColor& DecisionTree::chBorder() {
    static const SemanticColor color("decisiontree.choice.border", "#2858d0");
    return color;
}
const SemanticColor& DecisionTree::chText() {
    static const SemanticColor color("decisiontree.choice.text", "#0a2878");
    return color;
}
const SemanticColor& DecisionTree::outFill() {
    static const SemanticColor color("decisiontree.outcome.fill", "#ebfdf2");
    return color;
}
const SemanticColor& DecisionTree::outBorder() {
    static const SemanticColor color("decisiontree.outcome.border", "#209858");
    return color;
}
const SemanticColor& DecisionTree::outText() {
    static const SemanticColor color("decisiontree.outcome.text", "#0a5028");
    return color;
}

// ---- Installing ----

ZGraph DecisionTree::addNotation(ZGraph addTo) {
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        // The lambda runs once, on the first addNotation call, and the result is shared by every
        // later install.
        NotationTables tables;
        // Each node type gets an accent-strip card from its fill, border and text colours, a badge
        // glyph and a label. Choice and Outcome take their label from their type id, while
        // DecisionPoint uses the literal "Decision".
        tables.nodeTypes = {
            // The badge says "Decision", and the width counts its eight characters.
            {T::decisionPoint(), accentStripCard(dpFill(), dpBorder(), dpText(), "?", "Decision")},
            {T::choice(), accentStripCard(chFill(), chBorder(), chText(), "Y", T::choice().id)},
            // U+2713 CHECK MARK.
            {T::outcome(), accentStripCard(outFill(), outBorder(), outText(), "\u2713", T::outcome().id)},
        };
        // The edges are taken straight from all(), so adding an edge type there also installs it.
        tables.edgeTypes = EdgeTypes::all();
        // This sets a top-to-bottom layout and no diagram logic, because the tree's edges carry
        // only branching and no causal or necessary-condition meaning.
        tables.graphAttributes = {
            Attributes::Group::layoutDirection().attribute(LayoutDirection::topToBottom),
            Attributes::Group::diagramLogic().attribute(DiagramLogic::noLogic)};
        return tables;
    }();
    // The graph is moved into install, and the static tables are passed by reference. Per the
    // header, the first failure yields a ZError and the caller keeps the graph it passed in.
    return install(std::move(addTo), notationTables);
}

} // namespace zgraph::Notations
