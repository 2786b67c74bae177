#pragma once
// The two uniform records through which everything outside the notation types installs and
// describes notations: `NotationEntry` for a notation and `ExtensionEntry` for an add-on set of
// types. The built-in ones are built from type-level declarations (notation/notation_declaration.hpp);
// a notation declared inside a ZGL document builds its entry directly, with `baseId` and
// `isDynamic` set.
//
//     const NotationEntry ibis = entry<Notations::Ibis>();
//     ZGraph graph = ibis.install(ZGraph());    // the step is carried, never run by install
//
// An install takes its graph by value: the caller's graph is copied once (or moved in) and the
// installer edits that one copy in place, so a failure leaves the caller's graph as it was.
#include "foundation/diagram_logic.hpp"
#include "foundation/identifier.hpp"
#include "foundation/notation.hpp"
#include "model/transform_step.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zgraph {

/// Adds something to a graph and returns the new graph; throws ZError at its first failure.
using Installer = std::function<ZGraph(ZGraph)>;

/// One reference of a notation's documentation.
struct NotationReference {
    std::string title;
    /// Absent for a reference without a link.
    std::optional<std::string> url = std::nullopt;

    friend bool operator==(const NotationReference&, const NotationReference&) = default;
};

/// The uniform record of one notation; fixed once built. Copying an entry copies its installer,
/// which holds no state a copy could tell apart.
struct NotationEntry {
    NotationId id;
    /// For a built-in, `Notation(id)`.
    Notation notation;
    DiagramLogic diagramLogic = DiagramLogic::noLogic;
    /// One sentence.
    std::string description;
    /// A paragraph on what the notation is for.
    std::string purpose;
    /// Situations in which to use it, one per item.
    std::vector<std::string> whenToUse;
    /// A paragraph on where the notation comes from.
    std::string history;
    std::vector<NotationReference> references;
    std::vector<NodeTypeDefinition> nodeTypeDefinitions;
    std::vector<EdgeTypeDefinition> edgeTypeDefinitions;
    /// Empty for notations without group types.
    std::vector<GroupTypeDefinition> groupTypeDefinitions;
    /// Adds the notation to a graph. Never runs `step`.
    Installer install;
    /// The notation's own transform step, run only on request by the transform pipeline.
    std::optional<TransformStep> step = std::nullopt;
    /// For a notation declared inside a ZGL document, the registered notation it extends; absent
    /// for every built-in.
    std::optional<NotationId> baseId = std::nullopt;
    /// True only for an entry built from a notation declared inside a ZGL document.
    bool isDynamic = false;
};

/// The uniform record of one notation extension.
struct ExtensionEntry {
    /// The extension's key, e.g. "Annotation".
    std::string id;
    Installer addNodeTypes;
    /// Called after `addNodeTypes`: its edge types may end at the extension's own node types.
    Installer addEdgeTypes;
};

} // namespace zgraph
