/*
 * Defines the Evaporating Cloud notation: seven node types, fourteen edge types among them,
 * documentation texts, fifteen colours for the five card types, and the installer. Type and colour
 * accessors each return a function-local static built on first call. Edge types are made through a
 * local helper from the node-type accessors, so an edge's endpoints are the very NodeTypeId values
 * the node table registers. addNotation gathers the cards, the edge list from E::all() and two
 * graph attributes into one static NotationTables and hands it, with the caller's graph, to
 * install.
 */
#include "notations/ec/evaporating_cloud.hpp"

#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/junctor_card.hpp"
#include "notations/shared/notation_installer.hpp"

#include <utility>

namespace zgraph::Notations {

// ---- Types ----

using T = EvaporatingCloud::NodeTypes;
using E = EvaporatingCloud::EdgeTypes;

// Each id is a function-local static, built on the first call and returned by reference
// afterwards.
const NodeTypeId& T::commonObjective() {
    static const NodeTypeId type("CommonObjective");
    return type;
}
const NodeTypeId& T::need() {
    static const NodeTypeId type("Need");
    return type;
}
const NodeTypeId& T::want() {
    static const NodeTypeId type("Want");
    return type;
}
const NodeTypeId& T::conflict() {
    static const NodeTypeId type("Conflict");
    return type;
}
// OrJunctor is the only junctor type in this notation. It is drawn by junctorCard, and the edge
// types below let it sit between Objective, Need, Want and Conflict, or chain into another
// OrJunctor.
const NodeTypeId& T::orJunctor() {
    static const NodeTypeId type("OrJunctor");
    return type;
}
const NodeTypeId& T::assumption() {
    static const NodeTypeId type("Assumption");
    return type;
}
const NodeTypeId& T::solution() {
    static const NodeTypeId type("Solution");
    return type;
}

// The node types are listed in the same order the installer's node table uses, and the header says
// types are drawn in that order.
const std::vector<NodeTypeId>& T::all() {
    static const std::vector<NodeTypeId> types{commonObjective(), need(),       want(),    conflict(),
                                               orJunctor(),       assumption(), solution()};
    return types;
}

// Each entry pairs a node type with its explanatory text; the list is built once and returned by
// reference.
const std::vector<NodeTypeDefinition>& T::allDefinitions() {
    static const std::vector<NodeTypeDefinition> definitions{
        {commonObjective(), "The shared goal that both sides of the conflict genuinely want to achieve. "
                            "Establishes that both parties are on the same side."},
        {need(), "A necessary condition each side must satisfy to achieve the Common Objective. Each need is "
                 "real and legitimate."},
        {want(),
         "The specific action or requirement each side insists on to satisfy their Need. The Wants are "
         "mutually exclusive \u2014 the conflict."},
        {conflict(), "The explicit clash between the two Wants. Rendered as a symbol to make the conflict "
                     "visible rather than implicit."},
        {orJunctor(), "Disjunctive necessary condition \u2014 any one of the inputs satisfies the downstream "
                      "condition. Use to express alternative paths within the cloud."},
        {assumption(), "A hidden belief that makes a link in the cloud appear necessary. Challenging or "
                       "invalidating an Assumption dissolves the conflict."},
        {solution(), "An injection that breaks an Assumption, creating a path to satisfy both Needs "
                     "simultaneously without the conflict."},
    };
    return definitions;
}

namespace {

// This helper wraps the C-string id into an EdgeTypeId, and every edge-type accessor below goes
// through it.
EdgeType edgeType(const char* id, const NodeTypeId& from, const NodeTypeId& to) {
    return EdgeType(EdgeTypeId(id), from, to);
}

} // namespace

// The edges run from the condition being served to the condition it requires. For example,
// objective_to_need reads "to reach the Objective, this Need must hold". No edge type has
// CommonObjective as its head, so it can only start a chain.
const EdgeType& E::objectiveToNeed() {
    static const EdgeType type = edgeType("objective_to_need", T::commonObjective(), T::need());
    return type;
}
const EdgeType& E::objectiveToOr() {
    static const EdgeType type = edgeType("objective_to_or", T::commonObjective(), T::orJunctor());
    return type;
}
const EdgeType& E::needToWant() {
    static const EdgeType type = edgeType("need_to_want", T::need(), T::want());
    return type;
}
const EdgeType& E::needToOr() {
    static const EdgeType type = edgeType("need_to_or", T::need(), T::orJunctor());
    return type;
}
// Assumption is reachable from Need, Want and Conflict, but no edge type leaves it, so an
// Assumption always ends a path.
const EdgeType& E::needToAssumption() {
    static const EdgeType type = edgeType("need_to_assumption", T::need(), T::assumption());
    return type;
}
// Solution is reachable only from a Need, and nothing leaves it, matching an injection that meets
// a Need without its Want.
const EdgeType& E::needToSolution() {
    static const EdgeType type = edgeType("need_to_solution", T::need(), T::solution());
    return type;
}
// Conflict can be entered only from a Want or an OrJunctor. Its outgoing edges lead only to an
// OrJunctor or an Assumption.
const EdgeType& E::wantToConflict() {
    static const EdgeType type = edgeType("want_to_conflict", T::want(), T::conflict());
    return type;
}
const EdgeType& E::wantToOr() {
    static const EdgeType type = edgeType("want_to_or", T::want(), T::orJunctor());
    return type;
}
const EdgeType& E::wantToAssumption() {
    static const EdgeType type = edgeType("want_to_assumption", T::want(), T::assumption());
    return type;
}
const EdgeType& E::conflictToOr() {
    static const EdgeType type = edgeType("conflict_to_or", T::conflict(), T::orJunctor());
    return type;
}
const EdgeType& E::conflictToAssumption() {
    static const EdgeType type = edgeType("conflict_to_assumption", T::conflict(), T::assumption());
    return type;
}
const EdgeType& E::orToWant() {
    static const EdgeType type = edgeType("or_to_want", T::orJunctor(), T::want());
    return type;
}
const EdgeType& E::orToConflict() {
    static const EdgeType type = edgeType("or_to_conflict", T::orJunctor(), T::conflict());
    return type;
}
// OrJunctor is both the tail and the head of this type, which lets junctors chain into compound
// alternatives.
const EdgeType& E::orToOr() {
    static const EdgeType type = edgeType("or_to_or", T::orJunctor(), T::orJunctor());
    return type;
}

// The edges are grouped by tail type (Objective, Need, Want, Conflict, OrJunctor), the order the
// header documents. The installer adds them in this order.
const std::vector<EdgeType>& E::all() {
    static const std::vector<EdgeType> types{
        objectiveToNeed(),  objectiveToOr(),  needToWant(),           needToOr(),
        needToAssumption(), needToSolution(), wantToConflict(),       wantToOr(),
        wantToAssumption(), conflictToOr(),   conflictToAssumption(), orToWant(),
        orToConflict(),     orToOr()};
    return types;
}

// The list is returned by value and rebuilt on each call; its entries follow the same order as
// all().
std::vector<EdgeTypeDefinition> E::allDefinitions() {
    return {
        {objectiveToNeed(),
         "Necessary condition \u2014 in order to achieve the Common Objective, this Need must "
         "be satisfied."},
        {objectiveToOr(), "The Common Objective feeds into an OR junctor \u2014 any single alternative input "
                          "satisfies the downstream condition."},
        {needToWant(),
         "Necessary condition \u2014 in order to satisfy this Need, the associated Want must be in "
         "place."},
        {needToOr(), "A Need feeds into an OR junctor to express an alternative necessary condition."},
        {needToAssumption(), "Labels the hidden belief that makes the Need\u2192Want link appear necessary. "
                             "Challenging this Assumption can dissolve the conflict."},
        {needToSolution(), "A Solution that satisfies this Need without requiring the conflicting Want. The "
                           "injection that evaporates the cloud."},
        {wantToConflict(), "This Want is in direct conflict with the opposing Want. The edge makes the clash "
                           "explicit."},
        {wantToOr(), "A Want feeds into an OR junctor to express an alternative necessary condition."},
        {wantToAssumption(), "Labels the hidden belief behind the Want. Surfacing and invalidating this "
                             "Assumption opens the path to resolution."},
        {conflictToOr(), "The Conflict feeds into an OR junctor representing an alternative conflicting "
                         "requirement."},
        {conflictToAssumption(),
         "Labels a hidden belief that underlies the conflict itself. Challenging it may "
         "dissolve the entire cloud."},
        {orToWant(), "An OR junctor produces a Want when any single input is satisfied."},
        {orToConflict(), "An OR junctor produces the Conflict condition when any single input is present."},
        {orToOr(),
         "One OR junctor feeds into another, allowing compound alternative conditions to be chained."},
    };
}

// ---- Identity and documentation ----

NotationId EvaporatingCloud::id() {
    // The registry looks the notation up under the key "EC".
    return NotationId("EC");
}

// Adjacent string literals join into one string, so each split keeps its space: "enabling "
// followed by "win-win" reads "enabling win-win".
std::string EvaporatingCloud::description() {
    return "Surfaces and resolves conflicts by exposing the hidden assumptions behind competing Wants, "
           "enabling "
           "win-win solutions that dissolve the conflict entirely.";
}

// The many line splits are joined into one string. Every split piece ends with a space, so no
// words run together, for example "depends " plus "on " plus "two".
std::string EvaporatingCloud::purpose() {
    return "The Evaporating Cloud maps a conflict as a necessary-condition tree: a shared Objective depends "
           "on "
           "two competing Needs, each of which requires a Want \u2014 and the two Wants are incompatible. "
           "The "
           "cloud forces you to make the hidden assumptions behind each \"In order to\u2026 we must\u2026\" "
           "link explicit. Because the conflict holds only while those assumptions are accepted, "
           "invalidating "
           "even one of them dissolves it entirely: the cloud is made to \"evaporate.\"";
}

// Each string is one usage scenario, returned in a new vector on every call.
std::vector<std::string> EvaporatingCloud::whenToUse() {
    return {
        "When two parties appear stuck in an irresolvable conflict: map the structure before negotiating "
        "positions.",
        "When a constraint analysis reveals a core policy clash driving most problems in the system.",
        "Before negotiation: surfacing assumptions lets you challenge the conflict's root, not just trade "
        "concessions.",
        "Personal dilemmas: externalising an internal conflict reveals a third option that satisfies both "
        "needs.",
        "As a precursor to the Future Reality Tree: the cloud surfaces the injection (solution) that the FRT "
        "will validate.",
    };
}

// This is a fixed prose text, rebuilt on each call like the other documentation getters.
std::string EvaporatingCloud::history() {
    return "The Evaporating Cloud, also called the conflict cloud, is one of the thinking-process tools that "
           "Eliyahu M. Goldratt developed for the Theory of Constraints; his business novel It's Not Luck "
           "(1994) shows it at work. Its name states its aim: rather than settling for a compromise between "
           "the two Wants, the conflict is dissolved by bringing an assumption behind it to light and "
           "showing "
           "it to be false.";
}

// Each reference pairs a display title with a search or encyclopedia link, using designated
// initialisers.
std::vector<NotationReference> EvaporatingCloud::references() {
    return {
        {.title = "Eliyahu M. Goldratt: It's Not Luck (North River Press, 1994)",
         .url = "https://search.worldcat.org/search?q=It%27s+Not+Luck+Goldratt"},
        {.title = "H. William Dettmer: The Logical Thinking Process: A Systems Approach to Complex Problem "
                  "Solving (ASQ Quality Press, 2007)",
         .url = "https://search.worldcat.org/search?q=The+Logical+Thinking+Process+Dettmer"},
        {.title = "Thinking processes (theory of constraints) (Wikipedia)",
         .url = "https://en.wikipedia.org/wiki/Thinking_processes_(theory_of_constraints)"},
    };
}

// ---- Colours ----

const SemanticColor& EvaporatingCloud::objFill() {
    // The colour keys follow "ec.<kind>.<role>", where kind is "objective" for CommonObjective.
    // Each colour is built once and shared.
    static const SemanticColor color("ec.objective.fill", "#ebfdf2");
    return color;
}
const SemanticColor& EvaporatingCloud::objBorder() {
    static const SemanticColor color("ec.objective.border", "#209858");
    return color;
}
const SemanticColor& EvaporatingCloud::objText() {
    static const SemanticColor color("ec.objective.text", "#0a5028");
    return color;
}
const SemanticColor& EvaporatingCloud::needFill() {
    static const SemanticColor color("ec.need.fill", "#e8f0ff");
    return color;
}
const SemanticColor& EvaporatingCloud::needBorder() {
    static const SemanticColor color("ec.need.border", "#2858d0");
    return color;
}
const SemanticColor& EvaporatingCloud::needText() {
    static const SemanticColor color("ec.need.text", "#0a2878");
    return color;
}
const SemanticColor& EvaporatingCloud::wantFill() {
    static const SemanticColor color("ec.want.fill", "#fff4e5");
    return color;
}
const SemanticColor& EvaporatingCloud::wantBorder() {
    static const SemanticColor color("ec.want.border", "#c87820");
    return color;
}
const SemanticColor& EvaporatingCloud::wantText() {
    static const SemanticColor color("ec.want.text", "#6a3c08");
    return color;
}
// Assumption colours use the kind "assumption" in their keys, while the accessors are abbreviated
// to asm.
const SemanticColor& EvaporatingCloud::asmFill() {
    static const SemanticColor color("ec.assumption.fill", "#f0ebff");
    return color;
}
const SemanticColor& EvaporatingCloud::asmBorder() {
    static const SemanticColor color("ec.assumption.border", "#7038d0");
    return color;
}
const SemanticColor& EvaporatingCloud::asmText() {
    static const SemanticColor color("ec.assumption.text", "#3a1878");
    return color;
}
// Solution colours are the last of the five card types; Conflict and OrJunctor have none.
const SemanticColor& EvaporatingCloud::solFill() {
    static const SemanticColor color("ec.solution.fill", "#e8f5f3");
    return color;
}
const SemanticColor& EvaporatingCloud::solBorder() {
    static const SemanticColor color("ec.solution.border", "#1a9488");
    return color;
}
const SemanticColor& EvaporatingCloud::solText() {
    static const SemanticColor color("ec.solution.text", "#0a5048");
    return color;
}

// ---- Installer ----

ZGraph EvaporatingCloud::addNotation(ZGraph addTo) {
    // Drawn in type order, so the two icon-only types sit between the cards. Glyphs: U+25CE
    // BULLSEYE, "!", U+2665 BLACK HEART SUIT, "?", U+2713 CHECK MARK.
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        // The lambda runs once, on the first addNotation call, and its result is reused for every
        // graph installed afterwards.
        NotationTables tables;
        // The entries follow NodeTypes::all(). Five are accent-strip cards built from their
        // colours, a badge glyph and a label, while Conflict gets only the "conflict" icon and
        // OrJunctor the "or" junctor card. Reordering these entries changes the drawing order.
        tables.nodeTypes = {
            {T::commonObjective(), accentStripCard(objFill(), objBorder(), objText(), "\u25CE", "Objective")},
            {T::need(), accentStripCard(needFill(), needBorder(), needText(), "!", "Need")},
            {T::want(), accentStripCard(wantFill(), wantBorder(), wantText(), "\u2665", "Want")},
            {T::conflict(), iconOnlyCard("conflict")},
            {T::orJunctor(), junctorCard("or")},
            {T::assumption(), accentStripCard(asmFill(), asmBorder(), asmText(), "?", "Assumption")},
            {T::solution(), accentStripCard(solFill(), solBorder(), solText(), "\u2713", "Solution")},
        };
        // The edge table is taken straight from E::all(), so the fourteen types are installed in
        // the order listed there.
        tables.edgeTypes = E::all();
        // This sets a left-to-right layout and necessary-condition logic, the same value the
        // header's diagramLogic() returns.
        tables.graphAttributes = {
            Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight),
            Attributes::Group::diagramLogic().attribute(DiagramLogic::necessaryCondition),
        };
        return tables;
    }();
    // The caller's graph is moved into install, and the shared static tables are passed by
    // reference. Per the header, the first failure yields a ZError and the caller keeps its
    // original graph.
    return install(std::move(addTo), notationTables);
}

} // namespace zgraph::Notations
