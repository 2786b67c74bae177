#pragma once
// Timeline: time points joined into a time axis, and events on parallel tracks, linked by dashed
// influence edges that leave the layout alone, laid out from left to right. Events drawn as
// accent-strip cards; time points as bare labels with room below them for the events.
//
//     ZGraph graph = Notations::Timeline::addNotation(ZGraph());   // 2 node types, 2 edge types
//
// The registry finds it under its id, "Timeline".
#include "foundation/color.hpp"
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct Timeline {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& timePoint();
        [[nodiscard]] static const NodeTypeId& event();
        /// TimePoint, Event.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& sequence();
        [[nodiscard]] static const EdgeType& influence();
        /// sequence, influence.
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

    // The Event card, "timeline.event.<role>"; TimePoint uses the shared ink colour.
    [[nodiscard]] static const SemanticColor& evFill();
    [[nodiscard]] static const SemanticColor& evBorder();
    [[nodiscard]] static const SemanticColor& evText();
    /// The influence edges' grey, #606058.
    [[nodiscard]] static const ZColor& influenceEdgeColor();

    /// Adds both node types and their looks, both edge types, the five values of influence, then
    /// "group.layoutDirection" "Left to Right" and "graph.diagramLogic" "None". ZError
    /// nodeTypeAlreadyExists, idCollision, edgeTypeAlreadyExists at the first failure, and the
    /// caller keeps the graph it passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// The hook for a graph's own configuration; a timeline has none. Nothing calls it.
    [[nodiscard]] ZGraph addGraphConfiguration(ZGraph addTo) const { return addTo; }
};

static_assert(NotationDeclaration<Timeline>);

} // namespace zgraph::Notations
