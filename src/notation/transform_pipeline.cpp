/*
 * Records which transform steps have run on a graph, in the root group's completedSteps attribute,
 * and runs steps against that record. Reading is lenient: storedRecord and readRecord turn a
 * missing or unparsable record into no value, so completedSteps yields an empty set. The export
 * guard instead treats unparsable text as a step. Every write goes through recording, which checks
 * each id before merging the new ids with the recorded ones and writing the sorted list back.
 * callAsFunction checks prerequisites, runs the body and records the id; pipeline wraps each step
 * that way and compose chains them, so a later step sees the records written by earlier ones.
 */
#include "notation/transform_pipeline.hpp"

#include "model/attributes_group.hpp"
#include "text/text.hpp"

#include <optional>
#include <string_view>

namespace zgraph {

namespace StepIds {

// Each step id is a function-local static built on first call and returned by reference, so every
// caller compares against the same object; the five accessors below follow the same pattern.
const TransformStepId& layoutGraph() {
    static const TransformStepId id("layoutGraph");
    return id;
}
const TransformStepId& notationTransforms() {
    static const TransformStepId id("notationTransforms");
    return id;
}
const TransformStepId& foldGroups() {
    static const TransformStepId id("foldGroups");
    return id;
}
const TransformStepId& boundaryChrome() {
    static const TransformStepId id("boundaryChrome");
    return id;
}
const TransformStepId& mergeRelations() {
    static const TransformStepId id("mergeRelations");
    return id;
}
const TransformStepId& arithmeticEvaluate() {
    static const TransformStepId id("arithmeticEvaluate");
    return id;
}

} // namespace StepIds

namespace {

using Ids = std::vector<std::string>;

// The root group's own record text; absent when unset or when the root group has no item entry.
std::optional<std::string> storedRecord(const ZGraph& graph) {
    // Any ZError from the lookup ends as nullopt, not only the two cases named above, so callers
    // never see a lookup failure.
    try {
        return graph.ads().getAttribute(rootGroup, Attributes::Group::completedSteps().id);
    } catch (const ZError&) {
        return std::nullopt;
    }
}

// An empty but well-formed list gives an engaged optional holding no ids, which lets callers tell
// an empty record apart from unparsable text.
std::optional<Ids> readRecord(std::string_view text) {
    try {
        return fromString<Ids>(text);
    } catch (const ZError&) {
        return std::nullopt;
    }
}

// The explicit checks catch the plain cases before the round trip: "a,b" would read back as the
// two ids "a" and "b", and an id with a leading blank would come back trimmed.
void checkRecordable(const TransformStepId& step) {
    const std::string& id = step.id;
    // Beyond the explicit cases, the round trip catches a first character that would join the
    // "[" or "," before it (a combining mark) and so lose the id or its neighbours.
    const bool carried = !id.empty() && id.find(',') == std::string::npos && !text::isTrimSpace(id.front()) &&
                         !text::isTrimSpace(id.back()) && readRecord("[" + id + "]") == Ids{id};
    // Nothing has been written when this throws, because recording checks every id before touching
    // the graph.
    if (!carried)
        throw ZError::conversionError(id, typeName<Ids>());
}

// The record of the graph's own steps with these added, written in ascending order; checked
// before anything changes.
ZGraph recording(ZGraph&& graph, const std::vector<TransformStepId>& steps) {
    // Returning early means no attribute is written, so an empty list cannot fail even on a graph
    // without a root group entry.
    if (steps.empty())
        return std::move(graph);
    for (const auto& step : steps)
        checkRecordable(step);
    // The set removes duplicates and keeps ids ascending. Recording foldGroups and then
    // boundaryChrome writes "[boundaryChrome,foldGroups]", and recording an id a second time
    // writes the same text again.
    std::set<TransformStepId> completed = completedSteps(graph);
    completed.insert(steps.begin(), steps.end());
    Ids ids;
    ids.reserve(completed.size());
    for (const auto& step : completed)
        ids.push_back(step.id);
    // The whole list replaces the previous value; any error from the setter surfaces only after
    // every id has passed the check.
    return std::move(graph).setGraphAttribute(Attributes::Group::completedSteps().attribute(ids));
}

} // namespace

// A missing or unparsable record both give an empty set here; only
// requirePristineForDocumentExport distinguishes them.
std::set<TransformStepId> completedSteps(const ZGraph& graph) {
    std::set<TransformStepId> steps;
    if (auto text = storedRecord(graph))
        if (auto ids = readRecord(*text))
            for (auto& id : *ids)
                steps.insert(TransformStepId(std::move(id)));
    return steps;
}

// The check runs on the graph given, which is the step's input, before its body has run; a
// prerequisite listed twice is pushed, and named, twice.
void checkPrerequisites(const ZGraph& graph, const TransformStep& step) {
    const std::set<TransformStepId> completed = completedSteps(graph);
    Ids missing;
    for (const auto& prerequisite : step.prerequisites)
        if (!completed.contains(prerequisite))
            missing.push_back(prerequisite.id);
    if (!missing.empty())
        throw ZError::pipelineContractViolated(step.id.id, std::move(missing));
}

// The copying overload passes a copy to the rvalue overload, so the caller's graph is left as it
// was.
ZGraph recordCompletion(const ZGraph& graph, const TransformStepId& step) {
    return recordCompletion(ZGraph(graph), step);
}
ZGraph recordCompletion(ZGraph&& graph, const TransformStepId& step) {
    return recording(std::move(graph), {step});
}

// Same delegation as recordCompletion; recording validates the whole list before it writes.
ZGraph marking(const ZGraph& graph, const std::vector<TransformStepId>& steps) {
    return marking(ZGraph(graph), steps);
}
ZGraph marking(ZGraph&& graph, const std::vector<TransformStepId>& steps) {
    return recording(std::move(graph), steps);
}

void requirePristineForDocumentExport(const ZGraph& graph) {
    // This check must come before completedSteps, which would read an unparsable record as empty
    // and let the export through.
    if (auto text = storedRecord(graph); text && !readRecord(*text))
        throw ZError::documentExportOfTransformedGraph({std::string(text::trimmed(*text))});
    const std::set<TransformStepId> completed = completedSteps(graph);
    if (completed.empty())
        return;
    Ids ids;
    for (const auto& step : completed)
        ids.push_back(step.id);
    throw ZError::documentExportOfTransformedGraph(std::move(ids));
}

// The new record is built from the body's result, not from the input, so it holds whatever ids the
// result records plus this step.
ZGraph callAsFunction(const TransformStep& step, const ZGraph& graph) {
    checkPrerequisites(graph, step);
    ZGraph result = step.body(graph);
    return recordCompletion(std::move(result), step.id);
}

Transform asTransform(TransformStep step) {
    // The step is moved into the closure, so the transform owns it and stays valid after the
    // caller's step is gone.
    return [step = std::move(step)](const ZGraph& graph) { return callAsFunction(step, graph); };
}

Transform pipeline(const std::vector<TransformStep>& steps) {
    std::vector<Transform> transforms;
    transforms.reserve(steps.size());
    for (const auto& step : steps)
        transforms.push_back(asTransform(step));
    return TransformPipeline::compose(std::move(transforms));
}

std::vector<std::string> orderProblems(const std::vector<TransformStep>& steps) {
    // seen holds only the ids of earlier steps; a step's own id is added after its prerequisites
    // are checked, so a step that requires itself is reported.
    std::set<TransformStepId> seen;
    std::vector<std::string> problems;
    for (const auto& step : steps) {
        for (const auto& prerequisite : step.prerequisites)
            if (!seen.contains(prerequisite))
                problems.push_back(step.id.id + " requires " + prerequisite.id + ", which does not run earlier");
        seen.insert(step.id);
    }
    return problems;
}

Transform TransformPipeline::compose(std::vector<Transform> transforms) {
    // The vector is moved into the closure; with no transforms a copy of the input is returned,
    // otherwise the first transform reads the input graph directly.
    return [transforms = std::move(transforms)](const ZGraph& graph) {
        if (transforms.empty())
            return graph;
        ZGraph result = transforms.front()(graph);
        for (std::size_t k = 1; k < transforms.size(); ++k)
            result = transforms[k](result);
        return result;
    };
}

const Transform& TransformPipeline::identity() {
    // One shared closure is built on first call and then returned by reference to every caller.
    static const Transform transform = [](const ZGraph& graph) { return graph; };
    return transform;
}

} // namespace zgraph
