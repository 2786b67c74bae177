#pragma once
// The transforms a graph may name in "graph.transforms", by exact name (case-sensitive, untrimmed;
// the reader of the attribute trims each name first):
//
//     mergeRelations    the merge relations step (notation/merge_relations.hpp)
//     identity          no step
//
// Any other name fails with ZError parsingError "Unknown transform '<name>'. Available:
// mergeRelations, identity".
#include "model/transform_step.hpp"
#include "notation/transform_pipeline.hpp"

#include <optional>
#include <string_view>

namespace zgraph {

struct TransformRegistry {
    /// The step of the name; none for "identity".
    [[nodiscard]] static std::optional<TransformStep> resolveStep(std::string_view name);
    /// The step's transform; `TransformPipeline::identity()` for "identity".
    [[nodiscard]] static Transform resolve(std::string_view name);
};

} // namespace zgraph
