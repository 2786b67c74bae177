/*
 * Picks the transform steps for a graph: the names in its transforms value, resolved one by one
 * through TransformRegistry, or else the single step of its notation's registry entry.
 * resolveTransform and notationTransformsStep chain these steps with pipeline. Only the read of
 * the names is guarded; a failing read of the notation reaches the caller.
 */
#include "notations/registry/step_resolution.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_group.hpp"
#include "notation/transform_pipeline.hpp"
#include "notation/transform_registry.hpp"
#include "text/text.hpp"

#include <string>

namespace zgraph::Notations {

namespace {

// The graph's own "graph.transforms"; a read that fails counts as no names.
std::string transformNames(const ZGraph& graph) {
    try {
        return graph.getGraphAttribute(Attributes::Group::transforms());
    } catch (const ZError&) {
        return {};
    }
}

} // namespace

std::optional<TransformStep> notationStep(std::string_view key, const NotationRegistry& registry) {
    const NotationEntry* entry = registry.entry(key);
    return entry ? entry->step : std::nullopt;
}

std::vector<TransformStep> resolveSteps(const ZGraph& graph, const NotationRegistry& registry) {
    const std::string names = transformNames(graph);
    // A non-empty list never falls back to the notation's step, even when it yields no steps.
    if (!names.empty()) {
        std::vector<TransformStep> steps;
        // Each piece is trimmed before lookup, and the steps keep the order of the names,
        // duplicates included.
        for (std::string_view piece : text::split(names, ';'))
            if (auto step = TransformRegistry::resolveStep(text::trimmingWhitespace(piece)))
                steps.push_back(std::move(*step));
        return steps;
    }
    // This read is not guarded, so its ZError propagates.
    if (auto step = notationStep(graph.getGraphAttribute(Attributes::Group::notation()), registry))
        return {std::move(*step)};
    return {};
}

Transform resolveTransform(const ZGraph& graph, const NotationRegistry& registry) {
    return pipeline(resolveSteps(graph, registry));
}

TransformStep notationTransformsStep(const NotationRegistry& registry) {
    // The registry is captured by pointer and the steps are resolved only when the step runs, so
    // each graph it is given gets its own steps.
    return TransformStep(StepIds::notationTransforms(), {}, [registry = &registry](const ZGraph& graph) {
        return pipeline(resolveSteps(graph, *registry))(graph);
    });
}

} // namespace zgraph::Notations
