#pragma once
// The Concept Map notation: a domain's vocabulary as concepts joined through relation nodes, so
// each path Concept → Relation → Concept reads as a proposition one can agree with or dispute.
// Concepts are drawn as content cards (EmphasizedConcept in its own colours), relations as grey
// pills; the edge types carry their arrow directions.
//
//     ZGraph graph = Notations::ConceptMap::addNotation(ZGraph());   // 3 node types, 4 edge types
//     Notations::ConceptMap::step()                                   // "mergeRelations", never run by
//     install
//
// The registry finds it under the key "ConceptMap", with the five entries of `qualityChecks` that
// the quality analysis runs for it.
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/transform_step.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/graph_topology.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"
#include "notation/quality_check.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct ConceptMap {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& concept_();
        [[nodiscard]] static const NodeTypeId& emphasizedConcept();
        [[nodiscard]] static const NodeTypeId& relation();
        /// Concept, EmphasizedConcept, Relation.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    /// Concepts lead into relations and relations on to concepts; never concept to concept, nor
    /// relation to relation.
    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& conceptToRelation();
        [[nodiscard]] static const EdgeType& relationToConcept();
        [[nodiscard]] static const EdgeType& emphasizedConceptToRelation();
        [[nodiscard]] static const EdgeType& relationToEmphasizedConcept();
        /// The four above, in this order.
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

    // "conceptmap.<role>.<part>", dark values derived from the light ones. Relations take the
    // ghost pill's own colours.
    [[nodiscard]] static const SemanticColor& conceptFill();
    [[nodiscard]] static const SemanticColor& conceptBorder();
    [[nodiscard]] static const SemanticColor& conceptText();
    [[nodiscard]] static const SemanticColor& emphFill();
    [[nodiscard]] static const SemanticColor& emphBorder();
    [[nodiscard]] static const SemanticColor& emphText();

    /// Adds the three node types and draws them (concepts as content cards at 13 points, Relation as
    /// a ghost pill at 11), adds the four edge types with their "edge.dir", "edge.arrowhead" and
    /// "edge.arrowtail", then sets "Top to Bottom" and "graph.diagramLogic" "None". ZError
    /// nodeTypeAlreadyExists, idCollision, edgeTypeAlreadyExists, at the first failure, and the
    /// caller keeps the graph it passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// The graph as given: a concept map needs nothing beyond what `addNotation` writes.
    [[nodiscard]] static ZGraph addGraphConfiguration(ZGraph addTo) { return addTo; }

    /// The merge-relations step, built on every call; installing never runs it.
    [[nodiscard]] static TransformStep step();

    // ---- Quality checks ----
    // Concepts are nodes of type Concept or EmphasizedConcept, relations nodes of type Relation; a
    // node whose type the graph cannot resolve is passed over. A node is named by its label, or by
    // its id where the label cannot be read.

    /// The four graph checks below, then one that builds a single topology from the graph's edges
    /// and concatenates the six topology checks in the order declared here. Built on every call.
    [[nodiscard]] static std::vector<QualityCheck> qualityChecks();

    /// One info on the graph with the numbers of concepts and relations and their ratio, when there
    /// is a concept.
    [[nodiscard]] static std::vector<MessageWithSeverity> conceptRelationRatio(const ZGraph& graph);
    /// A warning on the graph with 1 to 4 concepts, or 26 or more.
    [[nodiscard]] static std::vector<MessageWithSeverity> conceptCountCheck(const ZGraph& graph);
    /// A warning at each concept whose label has 4 or more blank-separated words.
    [[nodiscard]] static std::vector<MessageWithSeverity> labelLengthCheck(const ZGraph& graph);
    /// A warning at each relation whose lower-cased label is a vague linking phrase.
    [[nodiscard]] static std::vector<MessageWithSeverity> vagueRelationsCheck(const ZGraph& graph);

    /// A warning at each concept that no edge touches.
    [[nodiscard]] static std::vector<MessageWithSeverity> unconnectedConcepts(const ZGraph& graph,
                                                                              const GraphTopology& topology);
    /// A warning on the graph when 2 or more components have 2 or more nodes each.
    [[nodiscard]] static std::vector<MessageWithSeverity> orphanClusters(const ZGraph& graph,
                                                                         const GraphTopology& topology);
    /// A warning on the graph for each pair of nodes joined through relations in both directions,
    /// in the order its first proposition is met (relations in node order, their sources and then
    /// targets in id order), that direction written first.
    [[nodiscard]] static std::vector<MessageWithSeverity>
    redundantPropositions(const ZGraph& graph, const GraphTopology& topology);
    /// A warning on the graph for each label shared by 2 or more relations that all have the same
    /// targets, in the order of each label's first relation.
    [[nodiscard]] static std::vector<MessageWithSeverity> unreusedRelations(const ZGraph& graph,
                                                                            const GraphTopology& topology);
    /// A warning at each relation with 2 or more sources and 2 or more targets; an error instead
    /// when a node is among both.
    [[nodiscard]] static std::vector<MessageWithSeverity> mappedRelations(const ZGraph& graph,
                                                                          const GraphTopology& topology);
    /// An error at each relation without a source, a target, or both.
    [[nodiscard]] static std::vector<MessageWithSeverity> incompleteRelations(const ZGraph& graph,
                                                                              const GraphTopology& topology);
};

static_assert(NotationDeclaration<ConceptMap>);

} // namespace zgraph::Notations
