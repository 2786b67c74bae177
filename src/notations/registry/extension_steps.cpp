/*
 * Builds a new step list on each call: the registry's notation transforms, then group folding,
 * then boundary chrome.
 */
#include "notations/registry/extension_steps.hpp"

#include "notation/boundary_chrome.hpp"
#include "notation/fold_groups.hpp"
#include "notations/registry/step_resolution.hpp"

namespace zgraph::Notations {

std::vector<TransformStep> extensionSteps(const NotationRegistry& registry) {
    return {notationTransformsStep(registry), FoldGroups::foldStep(), boundaryChromeStep()};
}

} // namespace zgraph::Notations
