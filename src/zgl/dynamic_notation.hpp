#pragma once
// A notation declared in a ZGL document (a `znotation` block): its name, the built-in notation it
// extends, and what it adds or changes on top: icons, node and edge types, graph attributes,
// quality checks and transform steps. `addNotation` brings a graph into the notation's shape as a
// built-in installer does; `toEntry` presents it as a notation entry whose install does the same.
//
//     const DynamicNotation argument{.id = NotationId("Argument"), .nodeTypeSpecs = {...},
//                                    .baseEntry = ibisEntry, .baseZglName = "IBIS"};
//     ZGraph graph = argument.addNotation(ZGraph());    // IBIS, then the declared changes
#include "foundation/icon.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_entry.hpp"
#include "notation/quality_check_spec.hpp"
#include "style/node_type_spec.hpp"
#include "zgl/declared_types.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zgraph {

/// Icon artwork a declared notation registers under a name.
struct DeclaredIcon {
    std::string name;
    IconArtwork artwork;
};

struct DynamicNotation {
    NotationId id;
    /// In declaration order.
    std::vector<NodeTypeSpec> nodeTypeSpecs = {};
    std::vector<EdgeTypeSpec> edgeTypeSpecs = {};
    /// Keys as written, in declaration order, repeats kept.
    std::vector<std::pair<std::string, std::string>> graphAttrs = {};
    /// The built-in notation this one extends; absent for one that stands alone.
    std::optional<NotationEntry> baseEntry = std::nullopt;
    /// The base's name as the document wrote it.
    std::optional<std::string> baseZglName = std::nullopt;
    std::vector<DeclaredIcon> icons = {};
    std::vector<QualityCheckSpec> qualityCheckSpecs = {};
    std::vector<std::string> transformNames = {};

    /// An entry without texts or type definitions of its own; its install owns a copy of this
    /// notation. Never fails.
    [[nodiscard]] NotationEntry toEntry() const;

    /// The graph with the base installed and the declarations applied in order. ZError: the
    /// base's, the declared types', edgeTypeAlreadyExists, nodeTypeNotFound, idCollision,
    /// parsingError for a graph attribute no definition matches, conversionError to
    /// "LayoutDirection" or "DiagramLogic".
    [[nodiscard]] ZGraph addNotation(ZGraph graph) const;
};

} // namespace zgraph
