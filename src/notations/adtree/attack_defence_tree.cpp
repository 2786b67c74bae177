/*
 * Defines the Attack-Defence Tree notation: its three node types, the eight edge types between
 * them, documentation texts, card colours and the installer that writes all of it into a graph.
 * Every type, id-like and colour accessor builds a function-local static on first call and returns
 * a reference, so all callers share one instance. The all() lists are assembled from those
 * accessors. addNotation builds one NotationTables from the types, colours, per-type edge
 * attributes and graph attributes, and hands it together with the graph to install.
 */
#include "notations/adtree/attack_defence_tree.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/shared/card_looks.hpp"
#include "notations/shared/junctor_card.hpp"
#include "notations/shared/notation_installer.hpp"

namespace zgraph::Notations {

// ---- Types ----

const NodeTypeId& ADTree::NodeTypes::attack() {
    static const NodeTypeId type("Attack");
    return type;
}
const NodeTypeId& ADTree::NodeTypes::defense() {
    static const NodeTypeId type("Defense");
    return type;
}
const NodeTypeId& ADTree::NodeTypes::andJunctor() {
    static const NodeTypeId type("AndJunctor");
    return type;
}

// The ids are stored in the vector in the order Attack, Defense, AndJunctor, built from the
// accessors above on first call.
const std::vector<NodeTypeId>& ADTree::NodeTypes::all() {
    static const std::vector<NodeTypeId> types{attack(), defense(), andJunctor()};
    return types;
}

// Pairs each node type with its descriptive text; built once and shared like the type ids.
const std::vector<NodeTypeDefinition>& ADTree::NodeTypes::allDefinitions() {
    static const std::vector<NodeTypeDefinition> definitions{
        {attack(),
         "An attacker's goal or sub-goal. Attack nodes can be refined into sub-goals and countered by Defense "
         "nodes."},
        {defense(),
         "A defender's countermeasure or sub-measure. Defense nodes can be refined and challenged by Attack "
         "nodes."},
        {andJunctor(),
         "Conjunctive refinement \u2014 all connected child conditions must be met for the parent goal to be "
         "achieved."},
    };
    return definitions;
}

namespace {

using T = ADTree::NodeTypes;

// The first node type is the edge's source and the second its target, so every accessor below
// reads as from → to.
EdgeType edgeType(const char* id, const NodeTypeId& from, const NodeTypeId& to) {
    return EdgeType(EdgeTypeId(id), from, to);
}

} // namespace

// Refinement keeps the kind: an attack goal leads to an attack sub-goal, and the defence edge
// below does the same for defences.
const EdgeType& ADTree::EdgeTypes::attackRefinesAttack() {
    static const EdgeType type = edgeType("attack_refines_attack", T::attack(), T::attack());
    return type;
}
const EdgeType& ADTree::EdgeTypes::defenseRefinesDefense() {
    static const EdgeType type = edgeType("defense_refines_defense", T::defense(), T::defense());
    return type;
}
// A countermeasure leads from the countering node to the node it counters, so this edge starts at
// a Defense and ends at an Attack.
const EdgeType& ADTree::EdgeTypes::defenseCountersAttack() {
    static const EdgeType type = edgeType("defense_counters_attack", T::defense(), T::attack());
    return type;
}
const EdgeType& ADTree::EdgeTypes::attackCountersDefense() {
    static const EdgeType type = edgeType("attack_counters_defense", T::attack(), T::defense());
    return type;
}
// A conjunction uses two kinds of edge: for example, two sub-attacks each reach one AndJunctor
// through this type, and that junctor reaches the parent attack through andJunctorToAttack.
const EdgeType& ADTree::EdgeTypes::attackToAndJunctor() {
    static const EdgeType type = edgeType("attack_to_and_junctor", T::attack(), T::andJunctor());
    return type;
}
const EdgeType& ADTree::EdgeTypes::defenseToAndJunctor() {
    static const EdgeType type = edgeType("defense_to_and_junctor", T::defense(), T::andJunctor());
    return type;
}
const EdgeType& ADTree::EdgeTypes::andJunctorToAttack() {
    static const EdgeType type = edgeType("and_junctor_to_attack", T::andJunctor(), T::attack());
    return type;
}
const EdgeType& ADTree::EdgeTypes::andJunctorToDefense() {
    static const EdgeType type = edgeType("and_junctor_to_defense", T::andJunctor(), T::defense());
    return type;
}

// The order here is the order install receives through tables.edgeTypes.
const std::vector<EdgeType>& ADTree::EdgeTypes::all() {
    static const std::vector<EdgeType> types{
        attackRefinesAttack(), defenseRefinesDefense(), defenseCountersAttack(), attackCountersDefense(),
        attackToAndJunctor(),  defenseToAndJunctor(),   andJunctorToAttack(),    andJunctorToDefense()};
    return types;
}

// Unlike all(), this list is rebuilt and returned by value on every call.
std::vector<EdgeTypeDefinition> ADTree::EdgeTypes::allDefinitions() {
    return {
        {attackRefinesAttack(),
         "Refinement: an Attack is broken into a sub-goal of the same type. All sub-goals contribute to the "
         "parent attack."},
        {defenseRefinesDefense(),
         "Refinement: a Defense is broken into a sub-measure of the same type. All sub-measures contribute to "
         "the parent defense."},
        {defenseCountersAttack(),
         "Countermeasure: a Defense node directly counters an Attack node, rendered as a dotted line."},
        {attackCountersDefense(),
         "Counter-countermeasure: an Attack node circumvents a Defense node, rendered as a dotted line."},
        {attackToAndJunctor(),
         "An Attack feeds into an AND junctor, meaning all sibling attacks must succeed together."},
        {defenseToAndJunctor(),
         "A Defense feeds into an AND junctor, meaning all sibling defenses must succeed together."},
        {andJunctorToAttack(),
         "An AND junctor feeds into an Attack, grouping conjunctive sub-goals under the parent attack."},
        {andJunctorToDefense(),
         "An AND junctor feeds into a Defense, grouping conjunctive sub-measures under the parent defense."},
    };
}

// ---- Identity and documentation ----

NotationId ADTree::id() {
    // The id and the documentation texts below are built anew on every call rather than kept as
    // statics.
    return NotationId("ADTree");
}

std::string ADTree::description() {
    return "Models security scenarios as a game between attacker and defender, with refinement and "
           "countermeasure edges at every level.";
}

std::string ADTree::purpose() {
    return "Attack-Defense Trees model a security scenario as a two-player arms race: an attacker trying to "
           "compromise a system and a defender countering at every level. Classic attack trees capture only "
           "attacker strategies; ADTrees add defense nodes as direct countermeasures to attacks \u2014 and "
           "attack nodes as countermeasures to defenses \u2014 at any depth, giving you a single diagram that "
           "captures the full interplay of threats and mitigations.";
}

std::vector<std::string> ADTree::whenToUse() {
    return {
        "Assessing the security of a system alongside its defences \u2014 showing which attacks are countered "
        "and where coverage is thin.",
        "Communicating security trade-offs to non-technical stakeholders: the red/green visual contrast makes "
        "gaps immediately readable.",
        "Threat modelling during design: map anticipated attacks, plan defences, then stress-test by asking how "
        "each defence could be circumvented.",
        "Layered security scenarios with recursive depth (attack \u2192 defence \u2192 counter-attack \u2192 "
        "counter-defence).",
    };
}

std::string ADTree::history() {
    return "Attack-defence trees were formalised by Barbara Kordy, Sjouke Mauw, Sa\u0161a Radomirovi\u0107 "
           "and Patrick Schweitzer, first at the workshop on Formal Aspects of Security and Trust in 2010 and "
           "then in the Journal of Logic and Computation (2014), with a graphical syntax, formal semantics "
           "and attribute computations. They generalise the attack trees that Bruce Schneier made widely "
           "known in 1999, which show only the attacker's options, by letting defence nodes counter attacks "
           "and attack nodes counter defences at any level of the tree.";
}

std::vector<NotationReference> ADTree::references() {
    return {
        {.title = "Barbara Kordy, Sjouke Mauw, Sa\u0161a Radomirovi\u0107 and Patrick Schweitzer: "
                  "Attack\u2013defense trees (Journal of Logic and Computation 24(1), 2014)",
         .url = "https://doi.org/10.1093/logcom/exs029"},
        {.title = "Barbara Kordy, Sjouke Mauw, Sa\u0161a Radomirovi\u0107 and Patrick Schweitzer: "
                  "Attack\u2013defense trees, the article and its preprint versions listed at dblp",
         .url = "https://dblp.org/search?q=Attack-defense+trees+Kordy+Mauw+Radomirovic+Schweitzer"},
        {.title = "Bruce Schneier: Attack Trees (Dr. Dobb's Journal, December 1999)",
         .url = "https://www.schneier.com/academic/archives/1999/12/attack_trees.html"},
    };
}

// ---- Colours ----

const SemanticColor& ADTree::attackFill() {
    // Each colour pairs its adtree key with a hex colour string, held in a static like the type
    // accessors.
    static const SemanticColor color("adtree.attack.fill", "#fdeef1");
    return color;
}
const SemanticColor& ADTree::attackBorder() {
    static const SemanticColor color("adtree.attack.border", "#c83040");
    return color;
}
const SemanticColor& ADTree::attackText() {
    static const SemanticColor color("adtree.attack.text", "#7a0818");
    return color;
}
const SemanticColor& ADTree::defenseFill() {
    static const SemanticColor color("adtree.defense.fill", "#ecfdf5");
    return color;
}
const SemanticColor& ADTree::defenseBorder() {
    static const SemanticColor color("adtree.defense.border", "#189858");
    return color;
}
const SemanticColor& ADTree::defenseText() {
    static const SemanticColor color("adtree.defense.text", "#085028");
    return color;
}

// ---- Installing ----

ZGraph ADTree::addNotation(ZGraph addTo) {
    using E = EdgeTypes;
    // Nothing here depends on the graph: built once, written on every graph installed.
    static const NotationTables notationTables = [] {
        // The lambda runs once, on the first call to addNotation; later calls reuse the finished
        // tables.
        NotationTables tables;
        // Attack and Defense get accent-strip cards from their own fill, border and text colours,
        // an icon and the type's id text; AndJunctor gets the junctor card "and".
        tables.nodeTypes = {
            // U+2694 CROSSED SWORDS, U+26CA BLACK SHIELD.
            {T::attack(),
             accentStripCard(attackFill(), attackBorder(), attackText(), "\u2694", T::attack().id)},
            {T::defense(),
             accentStripCard(defenseFill(), defenseBorder(), defenseText(), "\u26CA", T::defense().id)},
            {T::andJunctor(), junctorCard("and")},
        };
        // All eight edge types are installed; only the two set up below carry a per-type
        // attribute.
        tables.edgeTypes = E::all();
        // One dotted style attribute is shared by both countermeasure types.
        const Attribute dotted = Attributes::Edge::style().attribute(Attributes::Edge::StyleType::dotted);
        tables.edgeTypeAttributes = {
            {E::defenseCountersAttack().id, dotted},
            {E::attackCountersDefense().id, dotted},
        };
        // The layout direction is set to bottom to top, and the diagram logic comes from
        // diagramLogic(), which returns sufficientCause.
        tables.graphAttributes = {
            Attributes::Group::layoutDirection().attribute(LayoutDirection::bottomToTop),
            Attributes::Group::diagramLogic().attribute(diagramLogic()),
        };
        return tables;
    }();
    // The graph is taken by value and moved into install, so install's errors leave the caller's
    // own graph as it was.
    return install(std::move(addTo), notationTables);
}

} // namespace zgraph::Notations
