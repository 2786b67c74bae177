/*
 * Defines the Goal Tree notation as a set of static accessors: documentation strings, nine
 * semantic colours, three node types and three edge types. Each colour and type is built once in a
 * function-local static and returned by reference. addNotation gathers the node cards, edge types
 * and two graph attributes into one NotationTables value, also built once, and hands it with the
 * caller's graph to install. The two quality checks share one helper that counts nodes by type,
 * skipping any node whose type cannot be resolved. One reports an error unless there is exactly
 * one Goal; the other reports an info unless there are three to five Critical Success Factors.
 */
#include "notations/goal_tree/goal_tree.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/notation_installer.hpp"

#include <cstddef>
#include <string>
#include <utility>

namespace zgraph::Notations {

// ---- Identity and documentation ----

NotationId GoalTree::id() {
    // A new NotationId is built on every call rather than cached like the type ids below.
    return NotationId("GoalTree");
}

std::string GoalTree::description() {
    return "Defines what a system must achieve by articulating a single Goal, Critical Success Factors, and "
           "Necessary Conditions using necessity-based logic.";
}

std::string GoalTree::purpose() {
    // Adjacent string literals are joined at compile time, so the splits in the middle of
    // sentences (such as "a " then "single") produce one text with ordinary single spaces.
    return "A Goal Tree defines success for a system, team, or organisation using necessary-condition logic: "
           "a "
           "single Goal at the top depends on 3-5 Critical Success Factors, each of which requires a network "
           "of Necessary Conditions. Because every element must be fully achieved for the goal to be "
           "reached, "
           "the tree reveals exactly which conditions are met, which are not, and where the most critical "
           "gaps "
           "are.";
}

// Returns a new vector on each call; the entries keep this order.
std::vector<std::string> GoalTree::whenToUse() {
    return {
        "Defining what 'good' looks like for a system, team, or organisation before setting KPIs or OKRs.",
        "Strategic planning: identifying the must-achieve conditions that any strategy must address.",
        "Diagnosing underperformance: walking the tree reveals which Necessary Condition is not being met.",
        "Communicating organisational priorities in a verifiable, logical structure stakeholders can "
        "inspect.",
        "As a lighter entry point to TOC analysis \u2014 cleaner and faster to build than a CRT when the "
        "goal "
        "is already clear.",
    };
}

std::string GoalTree::history() {
    return "The Goal Tree grew out of the thinking processes of the Theory of Constraints as a simpler way "
           "in "
           "than the full sequence of trees and clouds. H. William Dettmer, who first called it the "
           "Intermediate Objectives Map, made it the starting point of The Logical Thinking Process (2007); "
           "it is also used on its own as a strategic planning tool.";
}

// Designated initializers must follow NotationReference's member order, so title has to come
// before url in each entry.
std::vector<NotationReference> GoalTree::references() {
    return {
        {.title = "H. William Dettmer: The Logical Thinking Process: A Systems Approach to Complex Problem "
                  "Solving (ASQ Quality Press, 2007)",
         .url = "https://search.worldcat.org/search?q=The+Logical+Thinking+Process+Dettmer"},
        {.title = "Thinking processes (theory of constraints) (Wikipedia)",
         .url = "https://en.wikipedia.org/wiki/Thinking_processes_(theory_of_constraints)"},
    };
}

// ---- Colours ----

const SemanticColor& GoalTree::goalFill() {
    // A function-local static is constructed on the first call, thread-safely under C++11 rules,
    // and the same object is returned afterwards, so callers may keep the reference for the life
    // of the program.
    static const SemanticColor color("goaltree.goal.fill", "#deeeff");
    return color;
}
const SemanticColor& GoalTree::goalBorder() {
    static const SemanticColor color("goaltree.goal.border", "#1878c8");
    return color;
}
const SemanticColor& GoalTree::goalText() {
    static const SemanticColor color("goaltree.goal.text", "#083878");
    return color;
}
const SemanticColor& GoalTree::csfFill() {
    // The key's middle part is "csf" here and "necessaryCondition" below, not the shortened
    // accessor names.
    static const SemanticColor color("goaltree.csf.fill", "#d8f8f8");
    return color;
}
const SemanticColor& GoalTree::csfBorder() {
    static const SemanticColor color("goaltree.csf.border", "#0898b8");
    return color;
}
const SemanticColor& GoalTree::csfText() {
    static const SemanticColor color("goaltree.csf.text", "#044858");
    return color;
}
const SemanticColor& GoalTree::ncFill() {
    static const SemanticColor color("goaltree.necessaryCondition.fill", "#fdf3de");
    return color;
}
const SemanticColor& GoalTree::ncBorder() {
    static const SemanticColor color("goaltree.necessaryCondition.border", "#c89028");
    return color;
}
const SemanticColor& GoalTree::ncText() {
    static const SemanticColor color("goaltree.necessaryCondition.text", "#6a4808");
    return color;
}

// ---- Types ----

using T = GoalTree::NodeTypes;
using E = GoalTree::EdgeTypes;

// Node type ids are cached statics as well; the edge types and the install tables call these
// accessors instead of repeating the strings, so a rename here carries through to them.
const NodeTypeId& T::goal() {
    static const NodeTypeId type("Goal");
    return type;
}
const NodeTypeId& T::criticalSuccessFactor() {
    static const NodeTypeId type("CriticalSuccessFactor");
    return type;
}
const NodeTypeId& T::necessaryCondition() {
    static const NodeTypeId type("NecessaryCondition");
    return type;
}

const std::vector<NodeTypeId>& T::all() {
    // The accessors are called inside the initializer, so each id's own static is ready first even
    // if all() is the first function ever called; no static-initialization-order problem arises.
    static const std::vector<NodeTypeId> types{goal(), criticalSuccessFactor(), necessaryCondition()};
    return types;
}

const std::vector<NodeTypeDefinition>& T::allDefinitions() {
    // This list is cached, unlike EdgeTypes::allDefinitions. Its texts state the shape rules, one
    // Goal and 3 to 5 CSFs, that exactlyOneGoal and csfCount check.
    static const std::vector<NodeTypeDefinition> definitions{
        {goal(), "The ultimate purpose the system exists to achieve. Exactly one Goal sits at the top of the "
                 "tree."},
        {criticalSuccessFactor(),
         "A high-level outcome without which the Goal cannot be achieved. Typically 3 "
         "to 5 CSFs sit directly below the Goal."},
        {necessaryCondition(), "An indispensable task or prerequisite supporting a CSF or another NC. NCs "
                               "cascade into multiple levels of increasing detail."},
    };
    return definitions;
}

const EdgeType& E::csfToGoal() {
    // The second argument is the source type and the third the target, matching the id
    // "csf_to_goal": the supporting CSF points at the Goal.
    static const EdgeType type(EdgeTypeId("csf_to_goal"), T::criticalSuccessFactor(), T::goal());
    return type;
}
const EdgeType& E::ncToCSF() {
    static const EdgeType type(EdgeTypeId("nc_to_csf"), T::necessaryCondition(), T::criticalSuccessFactor());
    return type;
}
const EdgeType& E::ncToNC() {
    // A self-loop type, so NCs can chain to any depth. No edge type links an NC straight to the
    // Goal, so an NC reaches the Goal only through a CSF.
    static const EdgeType type(EdgeTypeId("nc_to_nc"), T::necessaryCondition(), T::necessaryCondition());
    return type;
}

const std::vector<EdgeType>& E::all() {
    static const std::vector<EdgeType> types{csfToGoal(), ncToCSF(), ncToNC()};
    return types;
}

std::vector<EdgeTypeDefinition> E::allDefinitions() {
    // The "Read:" phrasing follows edge direction: the source is what we must have, and the target
    // is what it is needed for.
    return {
        {csfToGoal(),
         "A CSF is necessary for the Goal. Read: 'In order to achieve the Goal, we must have this "
         "CSF.'"},
        {ncToCSF(),
         "A NC is necessary for the CSF. Read: 'In order to achieve this CSF, we must have this NC.'"},
        {ncToNC(), "A sub-NC is necessary for another NC, enabling cascading layers of prerequisites."},
    };
}

// ---- Installer ----

ZGraph GoalTree::addNotation(ZGraph addTo) {
    // U+2691 BLACK FLAG, U+2605 BLACK STAR, U+25A1 WHITE SQUARE; no junctor.
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        NotationTables tables;
        // Each node type maps to an accent-strip card with its three colours, a glyph and a badge.
        // Here the badges are the abbreviations "CSF" and "NC", not the type ids that Ibis and
        // Impact Mapping use.
        tables.nodeTypes = {
            {T::goal(), accentStripCard(goalFill(), goalBorder(), goalText(), "\u2691", "Goal")},
            {T::criticalSuccessFactor(), accentStripCard(csfFill(), csfBorder(), csfText(), "\u2605", "CSF")},
            {T::necessaryCondition(), accentStripCard(ncFill(), ncBorder(), ncText(), "\u25A1", "NC")},
        };
        // Copies E::all(), so install receives the edge types in that order.
        tables.edgeTypes = E::all();
        // The diagramLogic value written here matches what the inline diagramLogic() in the header
        // returns, so the two must be changed together.
        tables.graphAttributes = {
            Attributes::Group::layoutDirection().attribute(LayoutDirection::topToBottom),
            Attributes::Group::diagramLogic().attribute(DiagramLogic::necessaryCondition),
        };
        return tables;
    }();
    // The graph is moved into install and install's result is returned; the static tables are only
    // read.
    return install(std::move(addTo), notationTables);
}

// ---- Checks ----

namespace {

// The nodes of the type; a node whose type cannot be resolved is not counted.
std::size_t countOfType(const ZGraph& graph, const NodeTypeId& type) {
    // One pass over every node, so each check costs time linear in the node count.
    std::size_t count = 0;
    for (const NodeId& node : graph.nodes()) {
        // A ZError from nodeType is caught for that node alone. The node is simply left out of the
        // count, and the rest of the graph is still counted.
        try {
            if (graph.nodeType(node) == type)
                ++count;
        } catch (const ZError&) {
        }
    }
    return count;
}

} // namespace

std::vector<QualityCheck> GoalTree::qualityChecks() {
    // Both checks are static member functions, so their plain addresses convert to QualityCheck
    // without a bound object.
    return {&GoalTree::exactlyOneGoal, &GoalTree::csfCount};
}

std::vector<MessageWithSeverity> GoalTree::exactlyOneGoal(const ZGraph& graph) {
    const std::size_t goals = countOfType(graph, T::goal());
    if (goals == 1)
        return {};
    // Example: zero Goals gives "Goal Tree has no Goal node (exactly 1 required)", and two give
    // "Goal Tree has 2 Goal nodes (exactly 1 required)". The result is either empty or one
    // message.
    const std::string message =
        goals == 0 ? std::string("Goal Tree has no Goal node (exactly 1 required)")
                   : "Goal Tree has " + std::to_string(goals) + " Goal nodes (exactly 1 required)";
    // The message targets the whole graph rather than a node, since with zero Goals there is no
    // node to point at. Its severity is error, stronger than csfCount's info.
    return {MessageWithSeverity(message, Severity::error, QualityTarget::graph())};
}

std::vector<MessageWithSeverity> GoalTree::csfCount(const ZGraph& graph) {
    const std::size_t factors = countOfType(graph, T::criticalSuccessFactor());
    // The range is inclusive: 3, 4 and 5 pass. Two gives "Goal Tree has 2 Critical Success Factors
    // (recommended: 3-5)", and 0 or 6 are reported the same way; size_t rules out a negative
    // count.
    if (factors >= 3 && factors <= 5)
        return {};
    // The plural wording stays for a count of one.
    return {MessageWithSeverity("Goal Tree has " + std::to_string(factors) +
                                    " Critical Success Factors (recommended: 3-5)",
                                Severity::info, QualityTarget::graph())};
}

} // namespace zgraph::Notations
