#pragma once
// C4, the software-architecture notation: people, software systems, containers, components and
// code elements at four levels of zoom, with relationships generated from a table of the element
// pairs that may relate, and three boundaries (system, container, enterprise) as group types whose
// look is stored once on the group type.
//
//     ZGraph graph = Notations::C4::addNotation(ZGraph());   // 10 node types, 72 edge types, 3 group types
//
// The registry finds it under the key "C4". The legacy converter never selects it.
#include "foundation/identifier.hpp"
#include "foundation/quality.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"
#include "notation/quality_check.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct C4 {
    [[nodiscard]] static NotationId id();
    [[nodiscard]] static std::string description();
    [[nodiscard]] static std::string purpose();
    [[nodiscard]] static std::vector<std::string> whenToUse();
    [[nodiscard]] static std::string history();
    [[nodiscard]] static std::vector<NotationReference> references();

    // "c4.<role>.<part>"; the first eight derive their dark value from the light one.
    [[nodiscard]] static const SemanticColor& personFill();
    [[nodiscard]] static const SemanticColor& systemFill();
    [[nodiscard]] static const SemanticColor& containerFill();
    [[nodiscard]] static const SemanticColor& componentFill();
    [[nodiscard]] static const SemanticColor& codeFill();
    [[nodiscard]] static const SemanticColor& externalFill();
    [[nodiscard]] static const SemanticColor& onDark();
    [[nodiscard]] static const SemanticColor& onLight();
    /// "#7a7a7a", dark "#8f8f8f" as declared.
    [[nodiscard]] static const SemanticColor& boundaryBorder();
    /// Fully transparent in both modes.
    [[nodiscard]] static const SemanticColor& boundaryFill();

    [[nodiscard]] static const GroupTypeId& enterpriseBoundary();
    [[nodiscard]] static const GroupTypeId& systemBoundary();
    [[nodiscard]] static const GroupTypeId& containerBoundary();

    struct GroupTypes {
        /// SystemBoundary, ContainerBoundary, EnterpriseBoundary.
        [[nodiscard]] static const std::vector<GroupTypeId>& all();
        [[nodiscard]] static const std::vector<GroupTypeDefinition>& allDefinitions();
    };

    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& person();
        [[nodiscard]] static const NodeTypeId& softwareSystem();
        [[nodiscard]] static const NodeTypeId& container();
        [[nodiscard]] static const NodeTypeId& component();
        [[nodiscard]] static const NodeTypeId& codeElement();
        [[nodiscard]] static const NodeTypeId& database();
        [[nodiscard]] static const NodeTypeId& externalPerson();
        [[nodiscard]] static const NodeTypeId& externalSoftwareSystem();
        [[nodiscard]] static const NodeTypeId& externalContainer();
        [[nodiscard]] static const NodeTypeId& externalComponent();
        /// The ten above, in this order.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
    };

    struct EdgeTypes {
        /// Person to SoftwareSystem.
        [[nodiscard]] static const EdgeType& uses();
        /// Container to Container.
        [[nodiscard]] static const EdgeType& sendsDataTo();
        /// `uses`, `sendsDataTo`, then one "c4rel__<from>__<to>" type per further pair the adjacency
        /// allows: 72 in all, at most one per ordered pair of element types. Built on every call,
        /// equal each time.
        [[nodiscard]] static std::vector<EdgeType> all();
    };

    /// Adds the ten node types with their element cards (node style, layout, font name, font
    /// size 13), the 72 edge types, "graph.diagramLogic" "None", then the three boundaries as
    /// group types with their group style. ZError nodeTypeAlreadyExists, idCollision,
    /// edgeTypeAlreadyExists, nodeTypeNotFound, at the first failure; the caller keeps its graph.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// `externalInsideEnterprise`, `containerOutsideSystem`, `orphanElement`.
    [[nodiscard]] static std::vector<QualityCheck> qualityChecks();
    /// A warning on every external element inside an EnterpriseBoundary, at any depth.
    [[nodiscard]] static std::vector<MessageWithSeverity> externalInsideEnterprise(const ZGraph& graph);
    /// A warning on every Container and Database outside every SystemBoundary.
    [[nodiscard]] static std::vector<MessageWithSeverity> containerOutsideSystem(const ZGraph& graph);
    /// A warning on every node that no edge starts or ends at, whatever its type.
    [[nodiscard]] static std::vector<MessageWithSeverity> orphanElement(const ZGraph& graph);

    /// Whether a group holding the node, directly or further out, has its own "group.groupType"
    /// equal to the type (no inheritance, no default).
    [[nodiscard]] static bool isInsideBoundary(const NodeId& node, const GroupTypeId& type, const ZGraph& graph);
    /// The node's label; its id when the label cannot be read or is empty.
    [[nodiscard]] static std::string label(const NodeId& node, const ZGraph& graph);
};

static_assert(NotationDeclaration<C4>);

} // namespace zgraph::Notations
