#pragma once
// Impact Mapping: a Goal (why), the Actors who can help or hinder it (who), the Impacts on their
// behaviour (how) and the Deliverables that support those impacts (what), one chain laid out from
// left to right. Each node type is drawn as an accent-strip card in its own three colours.
//
//     ZGraph graph = Notations::ImpactMapping::addNotation(ZGraph());   // 4 node types, 3 edge types
//
// The registry finds it under its id, "ImpactMapping".
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct ImpactMapping {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& goal();
        [[nodiscard]] static const NodeTypeId& actor();
        [[nodiscard]] static const NodeTypeId& impact();
        [[nodiscard]] static const NodeTypeId& deliverable();
        /// Goal, Actor, Impact, Deliverable.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    /// One edge type per link of the chain Goal → Actor → Impact → Deliverable.
    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& goalToActor();
        [[nodiscard]] static const EdgeType& actorToImpact();
        [[nodiscard]] static const EdgeType& impactToDeliverable();
        /// The three above, in this order.
        [[nodiscard]] static const std::vector<EdgeType>& all();
        /// Built on every call, equal each time.
        [[nodiscard]] static std::vector<EdgeTypeDefinition> allDefinitions();
    };

    using GroupTypes = NoGroupTypes;

    [[nodiscard]] static NotationId id();
    [[nodiscard]] static std::string description();
    [[nodiscard]] static std::string purpose();
    [[nodiscard]] static std::vector<std::string> whenToUse();
    [[nodiscard]] static std::string history();
    [[nodiscard]] static std::vector<NotationReference> references();

    // Three colours per node type, "impactmap.<type>.<role>", dark values derived from the light
    // ones. The prefix is not the id, and Deliverable's members are `del…`: both are kept as they
    // have always been named.
    [[nodiscard]] static const SemanticColor& goalFill();
    [[nodiscard]] static const SemanticColor& goalBorder();
    [[nodiscard]] static const SemanticColor& goalText();
    [[nodiscard]] static const SemanticColor& actorFill();
    [[nodiscard]] static const SemanticColor& actorBorder();
    [[nodiscard]] static const SemanticColor& actorText();
    [[nodiscard]] static const SemanticColor& impactFill();
    [[nodiscard]] static const SemanticColor& impactBorder();
    [[nodiscard]] static const SemanticColor& impactText();
    [[nodiscard]] static const SemanticColor& delFill();
    [[nodiscard]] static const SemanticColor& delBorder();
    [[nodiscard]] static const SemanticColor& delText();

    /// Adds the four node types, draws each as an accent-strip card, adds the three edge types and
    /// sets "group.layoutDirection" to "Left to Right", then "graph.diagramLogic" to "None". ZError
    /// nodeTypeAlreadyExists, idCollision, edgeTypeAlreadyExists, at the first failure, and the
    /// caller keeps the graph it passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// The graph as it is: the notation configures nothing beyond what `addNotation` writes.
    [[nodiscard]] ZGraph addGraphConfiguration(ZGraph addTo) const { return addTo; }
};

static_assert(NotationDeclaration<ImpactMapping>);

} // namespace zgraph::Notations
