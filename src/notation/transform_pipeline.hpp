#pragma once
// Running transform steps, composing them into pipelines, and the bookkeeping behind both: every
// step that runs records its id in the graph attribute "graph.completedSteps" on the root group,
// as the list text form of the ids in ascending order ("[boundaryChrome,foldGroups]"). A graph
// that records a step is display data, never a document: the exporter calls
// `requirePristineForDocumentExport` before it writes anything.
//
//     const Transform rendering = pipeline({foldStep, chromeStep});   // chrome requires fold
//     ZGraph shown = rendering(graph);          // graph itself stays pristine and exportable
//     requirePristineForDocumentExport(shown);  // throws documentExportOfTransformedGraph
//
// A step checks its prerequisites against the graph it is given, so within a pipeline a step
// may require one that runs earlier in the same pipeline. Nothing here ever removes an id.
#include "foundation/identifier.hpp"
#include "model/transform_step.hpp"
#include "model/zgraph.hpp"

#include <concepts>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zgraph {

/// The ids of the known steps.
namespace StepIds {
[[nodiscard]] const TransformStepId& layoutGraph();
[[nodiscard]] const TransformStepId& notationTransforms();
[[nodiscard]] const TransformStepId& foldGroups();
/// Requires foldGroups.
[[nodiscard]] const TransformStepId& boundaryChrome();
[[nodiscard]] const TransformStepId& mergeRelations();
[[nodiscard]] const TransformStepId& arithmeticEvaluate();
} // namespace StepIds

// ---- The record on the graph ----

/// The ids the graph records. A record that is unset, cannot be read or is not in the list text
/// form counts as no steps (the export guard judges such a record itself).
[[nodiscard]] std::set<TransformStepId> completedSteps(const ZGraph& graph);

/// ZError pipelineContractViolated naming, in declared order, every prerequisite of the step the
/// graph does not record (one listed twice is named twice).
void checkPrerequisites(const ZGraph& graph, const TransformStep& step);

/// The graph recording the id besides those it records. The list form has no escaping, so an id
/// that it cannot carry (empty, holding ",", beginning or ending with a blank, tab, line feed or
/// carriage return, or otherwise not reading back as itself) is refused with ZError
/// conversionError(the id, "[String]"); then the setter's errors (unknownItem without a root
/// group entry).
[[nodiscard]] ZGraph recordCompletion(const ZGraph& graph, const TransformStepId& step);
[[nodiscard]] ZGraph recordCompletion(ZGraph&& graph, const TransformStepId& step);

/// The graph recording all the ids, without running anything (for a host that did the work
/// itself); every id is checked before anything is written. An empty list changes nothing.
[[nodiscard]] ZGraph marking(const ZGraph& graph, const std::vector<TransformStepId>& steps);
[[nodiscard]] ZGraph marking(ZGraph&& graph, const std::vector<TransformStepId>& steps);

/// ZError documentExportOfTransformedGraph with the recorded ids in ascending order. A record the
/// root group holds that is not in the list text form could hide any step, so it is refused too,
/// with its trimmed text as the one id.
void requirePristineForDocumentExport(const ZGraph& graph);

// ---- Steps ----

/// Runs the step: its prerequisites are checked on the graph, its body runs, and its id is
/// recorded on the body's result. A failure of any of the three is thrown unchanged and nothing
/// is recorded.
[[nodiscard]] ZGraph callAsFunction(const TransformStep& step, const ZGraph& graph);
/// A transform doing what `callAsFunction` does.
[[nodiscard]] Transform asTransform(TransformStep step);
/// One transform running the steps in list order.
[[nodiscard]] Transform pipeline(const std::vector<TransformStep>& steps);
/// For each step, in order, each prerequisite no earlier step of the list has as its id: "<step>
/// requires <prerequisite>, which does not run earlier". Judged from the list alone.
[[nodiscard]] std::vector<std::string> orderProblems(const std::vector<TransformStep>& steps);

// ---- Composing transforms ----

struct TransformPipeline {
    /// Applies the transforms in order, each to the result of the one before; the first failure
    /// is thrown. Without transforms the argument is returned unchanged.
    [[nodiscard]] static Transform compose(std::vector<Transform> transforms);
    template <std::convertible_to<Transform>... Ts> [[nodiscard]] static Transform compose(Ts&&... transforms) {
        return compose(std::vector<Transform>{Transform(std::forward<Ts>(transforms))...});
    }
    /// Returns its argument unchanged.
    [[nodiscard]] static const Transform& identity();
};

} // namespace zgraph
