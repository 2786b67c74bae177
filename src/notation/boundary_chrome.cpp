/*
 * Defines the "boundaryChrome" transform step, which needs "foldGroups" to have run, and its body.
 * applyBoundaryChromeStep copies the graph and, for each group whose style resolves, sets the four
 * attributes from boundaryChromeAttributes of that style's unfolded chrome, in order, over the
 * group's own values.
 */
#include "notation/boundary_chrome.hpp"

#include "model/attributes_group.hpp"
#include "notation/transform_pipeline.hpp"
#include "text/numbers.hpp"

#include <optional>
#include <utility>

namespace zgraph {

namespace Notations {

TransformStep boundaryChromeStep() {
    return TransformStep(StepIds::boundaryChrome(), {StepIds::foldGroups()},
                         [](const ZGraph& graph) { return applyBoundaryChromeStep(graph); });
}

} // namespace Notations

std::vector<Attribute> boundaryChromeAttributes(const BoundaryChrome& chrome) {
    // The radius in the shortest number text ("8.0"), not the typed writer's two decimals.
    return {Attribute(untypedDefinition<&Attributes::Group::cornerRadius>(), text::shortestNumberText(chrome.cornerRadius)),
            Attributes::Group::borderDash().attribute(chrome.borderDash),
            Attributes::Group::borderColor().attribute(chrome.borderColor.resolve(false)),
            Attributes::Group::backgroundColor().attribute(chrome.fill.resolve(false))};
}

ZGraph applyBoundaryChromeStep(const ZGraph& graph) {
    // Groups and styles are read from the input while edits go into the copy, so a set that throws
    // leaves the input as it was.
    ZGraph work = graph;
    for (const Group& group : graph.groups()) {
        const std::optional<GroupStyle> style = graph.resolvedGroupStyle(group);
        // A group without a resolved style keeps its attributes.
        if (!style)
            continue;
        for (const Attribute& attribute : boundaryChromeAttributes(style->unfolded))
            work = std::move(work).set(group, attribute);
    }
    return work;
}

} // namespace zgraph
