#pragma once
// The steps that prepare a graph for rendering, run as one pipeline in this order: the graph's own
// transforms (its "graph.transforms", else its notation's step), folding, boundary chrome.
//
//     ZGraph shown = pipeline(Notations::extensionSteps())(graph);
//     // records "notationTransforms", "foldGroups", "boundaryChrome" and the notation's own steps
#include "model/transform_step.hpp"
#include "notations/registry/notation_registry.hpp"

#include <vector>

namespace zgraph::Notations {

/// `notationTransformsStep(registry)`, `FoldGroups::foldStep()`, `boundaryChromeStep()`: a new
/// list on each call, in which every step's prerequisites run earlier. The registry must outlive
/// the steps (the built-in one always does).
[[nodiscard]] std::vector<TransformStep> extensionSteps(const NotationRegistry& registry = NotationRegistry::builtIn());

} // namespace zgraph::Notations
