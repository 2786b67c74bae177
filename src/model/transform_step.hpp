#pragma once
// A named transform of a graph with the steps that must have run before it. Running steps,
// recording them on the graph and composing pipelines belong to the notation framework.
#include "foundation/identifier.hpp"

#include <functional>
#include <utility>
#include <vector>

namespace zgraph {

struct ZGraph;

/// A function from graph to graph that may throw ZError; it leaves its argument unchanged.
using Transform = std::function<ZGraph(const ZGraph&)>;

struct TransformStep {
    TransformStepId id;
    std::vector<TransformStepId> prerequisites;
    Transform body;

    TransformStep(TransformStepId stepId, std::vector<TransformStepId> requires_, Transform stepBody)
        : id(std::move(stepId)), prerequisites(std::move(requires_)), body(std::move(stepBody)) {}
};

} // namespace zgraph
