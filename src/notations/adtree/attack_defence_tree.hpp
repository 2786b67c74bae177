#pragma once
// Attack-Defence Tree: a security scenario as a game between attacker and defender. Attacks and
// defences are refined into sub-goals of their own kind, each can counter the other at any depth,
// and an AND junctor joins sub-goals that must all succeed together; laid out from bottom to top.
// Attacks and defences are accent-strip cards, the junctor its icon; countermeasures are dotted.
//
//     ZGraph graph = Notations::ADTree::addNotation(ZGraph());   // 3 node types, 8 edge types
//
// The registry finds it under its id, "ADTree". Its junctor has the id of the cause-and-effect
// trees' junctor, so it cannot share a graph with them.
#include "foundation/diagram_logic.hpp"
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct ADTree {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& attack();
        [[nodiscard]] static const NodeTypeId& defense();
        [[nodiscard]] static const NodeTypeId& andJunctor();
        /// Attack, Defense, AndJunctor.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    /// Refinements lead from a goal to its sub-goal, countermeasures from the countering node to
    /// the node it counters, junctor edges from each child into the junctor and on to the parent.
    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& attackRefinesAttack();
        [[nodiscard]] static const EdgeType& defenseRefinesDefense();
        [[nodiscard]] static const EdgeType& defenseCountersAttack();
        [[nodiscard]] static const EdgeType& attackCountersDefense();
        [[nodiscard]] static const EdgeType& attackToAndJunctor();
        [[nodiscard]] static const EdgeType& defenseToAndJunctor();
        [[nodiscard]] static const EdgeType& andJunctorToAttack();
        [[nodiscard]] static const EdgeType& andJunctorToDefense();
        /// The eight above, in this order.
        [[nodiscard]] static const std::vector<EdgeType>& all();
        /// Built on every call, equal each time.
        [[nodiscard]] static std::vector<EdgeTypeDefinition> allDefinitions();
    };

    using GroupTypes = NoGroupTypes;

    [[nodiscard]] static NotationId id();
    [[nodiscard]] static std::string description();
    [[nodiscard]] static DiagramLogic diagramLogic() { return DiagramLogic::sufficientCause; }
    [[nodiscard]] static std::string purpose();
    [[nodiscard]] static std::vector<std::string> whenToUse();
    [[nodiscard]] static std::string history();
    [[nodiscard]] static std::vector<NotationReference> references();

    // Three colours per card, "adtree.<attack|defense>.<role>"; the junctor has none.
    [[nodiscard]] static const SemanticColor& attackFill();
    [[nodiscard]] static const SemanticColor& attackBorder();
    [[nodiscard]] static const SemanticColor& attackText();
    [[nodiscard]] static const SemanticColor& defenseFill();
    [[nodiscard]] static const SemanticColor& defenseBorder();
    [[nodiscard]] static const SemanticColor& defenseText();

    /// Adds the three node types, draws Attack and Defense as cards ("⚔", "⛊") and marks AndJunctor
    /// as the "and" junctor, adds the eight edge types, draws the two countermeasure types dotted,
    /// then sets "group.layoutDirection" "Bottom to Top" and "graph.diagramLogic" "Sufficient Cause".
    /// ZError nodeTypeAlreadyExists, idCollision, edgeTypeAlreadyExists at the first failure, and
    /// the caller keeps the graph it passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// The hook for a graph's own configuration; the tree has none. Nothing calls it.
    [[nodiscard]] ZGraph addGraphConfiguration(ZGraph addTo) const { return addTo; }
};

static_assert(NotationDeclaration<ADTree>);

} // namespace zgraph::Notations
