#pragma once
// The Causal Loop Diagram notation: stocks joined by causal links of two polarities. A `same` link
// moves its target with its source, an `opposite` one against it; each edge type carries its loop
// style (reinforcing, balancing), which the loop analysis reads through the edges of that type, and
// the polarity marks it is drawn with. The graph is set up for a force-directed layout with curved
// edges.
//
//     ZGraph graph = Notations::CausalLoopDiagram::addNotation(ZGraph());
//     loopStyle(edgeOfTypeSame, graph)          reinforcing, through its edge type
//
// The registry finds it under the key "CLD"; the converter picks the edge types `same` and
// `opposite` by id.
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct CausalLoopDiagram {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& stock();
        /// Stock.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    /// Both lead from Stock to Stock.
    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& same();
        [[nodiscard]] static const EdgeType& opposite();
        /// same, opposite.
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

    // "cld.stock.<part>", dark values derived from the light ones.
    [[nodiscard]] static const SemanticColor& stockFill();
    [[nodiscard]] static const SemanticColor& stockBorder();
    [[nodiscard]] static const SemanticColor& stockText();

    /// Defines the loop-style attribute (a definition already there under its id stays, whatever it
    /// says), adds Stock and draws it as a content card, adds `same` and `opposite` with their loop
    /// styles and polarity marks, then sets the layout engine, "graph.diagramLogic" "None", overlap,
    /// separation and splines; the layout direction is left as it is. ZError
    /// nodeTypeAlreadyExists, idCollision, edgeTypeAlreadyExists, at the first failure, and the
    /// caller keeps the graph it passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// The graph as given: a causal loop diagram needs nothing beyond what `addNotation` writes.
    [[nodiscard]] static ZGraph addGraphConfiguration(ZGraph addTo) { return addTo; }
};

static_assert(NotationDeclaration<CausalLoopDiagram>);

} // namespace zgraph::Notations
