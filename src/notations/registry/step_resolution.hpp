#pragma once
// Which transform steps run for a graph: the names its "graph.transforms" lists (resolved by
// `TransformRegistry`, notation/transform_registry.hpp), or, when that is empty, the step of its
// notation's entry. Only the graph's own values on the root group are read; nothing is inherited.
//
//     graph.transforms  "mergeRelations; identity"   the merge step
//                       "identity"                    no steps; the notation's step is not used
//                       " ; "                         ZError parsingError "Unknown transform ''. ..."
//                       ""                            the step of the entry of "graph.notation"
//
// Each operation asks a registry, the built-in one unless another is given.
#include "model/transform_step.hpp"
#include "model/zgraph.hpp"
#include "notations/registry/notation_registry.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace zgraph::Notations {

/// The step of the entry found under the key; none without an entry or without a step.
[[nodiscard]] std::optional<TransformStep> notationStep(std::string_view key,
                                                        const NotationRegistry& registry = NotationRegistry::builtIn());

/// The graph's steps in the order of their names (a name given twice gives its step twice).
/// "graph.transforms" is split at every ";", pieces of length zero dropped, each piece trimmed of
/// Unicode whitespace; an unset or unreadable value counts as empty. The first unknown name fails
/// the whole resolution with its ZError parsingError. With no names, the notation of
/// "graph.notation" (unset: "IBIS") gives its entry's step, if any; a key without an entry gives
/// none, and a failing read of the notation (unknownItem without a root group entry) is thrown.
[[nodiscard]] std::vector<TransformStep> resolveSteps(const ZGraph& graph,
                                                      const NotationRegistry& registry = NotationRegistry::builtIn());

/// `pipeline(resolveSteps(graph))`; the resolution's ZError is thrown here. Without steps the
/// transform returns its argument unchanged and records nothing.
[[nodiscard]] Transform resolveTransform(const ZGraph& graph, const NotationRegistry& registry = NotationRegistry::builtIn());

/// The step "notationTransforms", without prerequisites: its body resolves the steps of the graph
/// it is given and runs them as a pipeline, so run as a step it records its own id after theirs.
/// The step refers to the registry, which must outlive it (the built-in one always does).
[[nodiscard]] TransformStep notationTransformsStep(const NotationRegistry& registry = NotationRegistry::builtIn());

} // namespace zgraph::Notations
