// Running transform steps, their record on the graph, pipelines and the export guard.
#include "notation/transform_pipeline.hpp"

#include "model/attributes_group.hpp"
#include "model/zgraph_checks.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

using Ids = std::vector<std::string>;

// Reads the raw text of the completed-steps attribute on the root group. It is nullopt when
// nothing was ever stored, which lets tests tell "no record" apart from "[]".
std::optional<std::string> storedRecord(const ZGraph& graph) {
    return graph.ads().getAttribute(rootGroup, Attributes::Group::completedSteps().id);
}

// Stores any text through the attribute definition's own string conversion. This lets tests plant
// malformed records that no step would write.
ZGraph withRecord(const std::string& text) {
    return ZGraph().setGraphAttribute(Attributes::Group::completedSteps().asDefinition().attributeFromString(text));
}

std::set<TransformStepId> steps(std::initializer_list<const char*> ids) {
    std::set<TransformStepId> set;
    for (const char* id : ids)
        set.insert(TransformStepId(id));
    return set;
}

// A body that leaves a visible trace: the graph's label gains the mark.
Transform appending(std::string mark) {
    // Each call reads the current graph label and appends the mark, so the label shows the order
    // in which steps ran. For example, fold then chrome gives "fc".
    return [mark = std::move(mark)](const ZGraph& graph) {
        const auto& label = Attributes::Group::label();
        return graph.setGraphAttribute(label.attribute(graph.getGraphAttribute(label) + mark));
    };
}

std::string label(const ZGraph& graph) {
    return graph.getGraphAttribute(Attributes::Group::label());
}

// A function-local static gives one shared error instance. The failing transform throws it, and
// the expectations compare against that same value.
const ZError& failure() {
    static const ZError error = ZError::nodeNotFound(N("missing"));
    return error;
}
// Throws instead of returning a graph. It is used to check that composition and pipelines stop and
// leave the input untouched.
const Transform failing = [](const ZGraph&) -> ZGraph { throw failure(); };

// fold has no prerequisites, and chrome requires foldGroups. Their bodies append "f" and "c" to
// the label.
const TransformStep fold(StepIds::foldGroups(), {}, appending("f"));
const TransformStep chrome(StepIds::boundaryChrome(), {StepIds::foldGroups()}, appending("c"));

// The export guard's description ends with this text after the list of steps.
const std::string guardTail = " already ran. ZGL is serialised from the OriginGraph, never from pipeline output";

} // namespace

TEST(TransformSteps, StepIdsAreTheirNames) {
    EXPECT_EQ(StepIds::layoutGraph().id, "layoutGraph");
    EXPECT_EQ(StepIds::notationTransforms().id, "notationTransforms");
    EXPECT_EQ(StepIds::foldGroups().id, "foldGroups");
    EXPECT_EQ(StepIds::boundaryChrome().id, "boundaryChrome");
    EXPECT_EQ(StepIds::mergeRelations().id, "mergeRelations");
    EXPECT_EQ(StepIds::arithmeticEvaluate().id, "arithmeticEvaluate");
}

TEST(TransformSteps, APrerequisiteMustHaveRunFirst) {
    const ZGraph pristine;
    bool ran = false;
    // The body sets ran. This proves that the prerequisite check happens before the body and
    // blocks it.
    const TransformStep watched(StepIds::boundaryChrome(), {StepIds::foldGroups()}, [&](const ZGraph& g) {
        ran = true;
        return g;
    });
    try {
        (void)callAsFunction(watched, pristine);
        ADD_FAILURE() << "no error";
    } catch (const ZError& error) {
        EXPECT_EQ(error, ZError::pipelineContractViolated("boundaryChrome", {"foldGroups"}));
        EXPECT_EQ(error.description(),
                  "Pipeline contract violated: step 'boundaryChrome' requires foldGroups to have run first");
    }
    EXPECT_FALSE(ran) << "the body ran although a prerequisite was missing";
    // A failed step leaves the caller's graph equal to an empty one.
    EXPECT_EQ(pristine, ZGraph());

    // A successful step adds its id to the record. The record text lists ids in ascending order,
    // which is why boundaryChrome comes before foldGroups.
    const ZGraph folded = callAsFunction(fold, pristine);
    EXPECT_EQ(storedRecord(folded), "[foldGroups]");
    const ZGraph both = callAsFunction(chrome, folded);
    EXPECT_EQ(storedRecord(both), "[boundaryChrome,foldGroups]");
    EXPECT_EQ(label(both), "fc");
    EXPECT_EQ(completedSteps(both), steps({"foldGroups", "boundaryChrome"}));

    // Run twice, recorded once; the body runs each time.
    const ZGraph twice = callAsFunction(fold, folded);
    EXPECT_EQ(storedRecord(twice), "[foldGroups]");
    EXPECT_EQ(label(twice), "ff");
    // asTransform wraps the step together with its prerequisite check and recording, so it gives
    // the same graph as callAsFunction.
    EXPECT_EQ(asTransform(chrome)(folded), both);
}

TEST(TransformSteps, MissingPrerequisitesInDeclaredOrder) {
    const ZGraph folded = callAsFunction(fold, ZGraph());
    // The prerequisites are declared as b, foldGroups, a, b. foldGroups has run and is dropped;
    // the rest are reported in declared order with the duplicate b kept.
    const TransformStep needy(TransformStepId("x"), {"b", "foldGroups", "a", "b"}, TransformPipeline::identity());
    expectError([&] { (void)callAsFunction(needy, folded); },
                ZError::pipelineContractViolated("x", {"b", "a", "b"}));
    // checkPrerequisites throws the same error without running anything. It passes when every
    // prerequisite is recorded, or when none are declared.
    expectError([&] { checkPrerequisites(folded, needy); }, ZError::pipelineContractViolated("x", {"b", "a", "b"}));
    EXPECT_NO_THROW(checkPrerequisites(folded, chrome));
    EXPECT_NO_THROW(checkPrerequisites(ZGraph(), fold));
}

TEST(TransformSteps, OrderProblemsFollowTheListAlone) {
    // loop lists itself as a prerequisite.
    const TransformStep selfish(TransformStepId("loop"), {"loop"}, TransformPipeline::identity());
    struct Case {
        std::vector<TransformStep> steps;
        Ids problems;
    };
    // orderProblems looks only at the list, never at a graph: each prerequisite must appear at an
    // earlier position. A self-requiring step therefore fails. A repeated step reports once for
    // each occurrence. An empty list has no problems.
    const Case cases[] = {
        {{chrome, fold}, {"boundaryChrome requires foldGroups, which does not run earlier"}},
        {{fold, chrome}, {}},
        {{}, {}},
        {{selfish}, {"loop requires loop, which does not run earlier"}},
        {{chrome, chrome}, {"boundaryChrome requires foldGroups, which does not run earlier",
                            "boundaryChrome requires foldGroups, which does not run earlier"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderProblems(c.steps), c.problems);
}

TEST(TransformSteps, PipelinesRunInOrderAndStopAtTheFirstFailure) {
    const ZGraph graph;
    // An empty pipeline and an empty marking both return the graph unchanged and store no record.
    EXPECT_EQ(pipeline({})(graph), graph);
    EXPECT_EQ(marking(graph, {}), graph);
    EXPECT_EQ(storedRecord(graph), std::nullopt);

    // A step may require one that runs earlier in the same pipeline.
    const ZGraph shown = pipeline({fold, chrome})(graph);
    EXPECT_EQ(label(shown), "fc");
    EXPECT_EQ(storedRecord(shown), "[boundaryChrome,foldGroups]");
    // The pipeline also checks at run time: with chrome first, foldGroups is not yet recorded on
    // the graph, so it throws.
    expectError([&] { (void)pipeline({chrome, fold})(graph); },
                ZError::pipelineContractViolated("boundaryChrome", {"foldGroups"}));

    bool thirdRan = false;
    const TransformStep broken(TransformStepId("broken"), {}, failing);
    const TransformStep third(TransformStepId("third"), {}, [&](const ZGraph& g) {
        thirdRan = true;
        return g;
    });
    // broken throws failure(), so third never runs. The caller's graph stays empty because each
    // step returns a new value.
    expectError([&] { (void)pipeline({fold, broken, third})(graph); }, failure());
    EXPECT_FALSE(thirdRan);
    EXPECT_EQ(graph, ZGraph());
}

TEST(TransformSteps, ComposingTransforms) {
    const ZGraph graph;
    // compose applies its transforms left to right, so "1", "2", "3" give "123".
    EXPECT_EQ(label(TransformPipeline::compose({appending("1"), appending("2"), appending("3")})(graph)), "123");
    EXPECT_EQ(label(TransformPipeline::compose(appending("a"), TransformPipeline::identity(), appending("b"))(graph)),
              "ab");
    // An empty compose acts as identity. A throwing member propagates its error out of the
    // composed transform.
    EXPECT_EQ(TransformPipeline::compose()(graph), graph);
    EXPECT_EQ(TransformPipeline::identity()(graph), graph);
    expectError([&] { (void)TransformPipeline::compose(appending("a"), failing, appending("b"))(graph); }, failure());
    // Composing records nothing of its own.
    EXPECT_EQ(storedRecord(TransformPipeline::compose(appending("x"))(graph)), std::nullopt);
}

TEST(TransformSteps, TheRecordReadsAsASet) {
    struct Case {
        const char* stored;
        std::set<TransformStepId> read;
    };
    // The record is read as a bracketed list. Blanks around items are trimmed, empty items are
    // dropped and duplicates collapse. "[ ]" yields one empty id, unlike "[]". Text without the
    // surrounding brackets reads as no steps.
    const Case cases[] = {
        {"[a,b]", steps({"a", "b"})},
        {" [ a , b ]\n", steps({"a", "b"})},
        {"[b,a,a]", steps({"a", "b"})},
        {"[a,,b,]", steps({"a", "b"})},
        {"[]", steps({})},
        {"[ ]", steps({""})},
        {"a,b", steps({})},
        {"foldGroups", steps({})},
        {"[foldGroups", steps({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(completedSteps(withRecord(c.stored)), c.read) << c.stored;
    EXPECT_EQ(completedSteps(ZGraph()), steps({}));
    // Without a root group entry nothing can be read, nor recorded.
    const ZGraph bare(TypedGraph(), AttributeStore(), GroupStructure(), 1);
    EXPECT_EQ(completedSteps(bare), steps({}));
    // Recording needs the root group, so it throws unknownItem naming rootGroup.
    expectError([&] { (void)recordCompletion(bare, "a"); }, ZError::unknownItem(std::string(rootGroup)));
}

TEST(TransformSteps, MarkingRecordsIdsInAscendingOrder) {
    const ZGraph marked = marking(ZGraph(), {"zeta", "alpha", "zeta", "\u00e9t\u00e9"});
    EXPECT_EQ(storedRecord(marked), "[alpha,zeta,\u00e9t\u00e9]");
    // recordCompletion inserts the new id at its sorted place within the existing record.
    EXPECT_EQ(storedRecord(recordCompletion(marked, "beta")), "[alpha,beta,zeta,\u00e9t\u00e9]");
    // A stored record with blanks is rewritten in the plain form.
    EXPECT_EQ(storedRecord(recordCompletion(withRecord(" [ b , a ] "), "c")), "[a,b,c]");
    // The definition written carries the catalogue's properties.
    EXPECT_EQ(marked.find(Attributes::Group::completedSteps().id),
              Attributes::Group::completedSteps().asDefinition());
    // The catalogue definition has the default "[]" and the type "[String]".
    EXPECT_EQ(Attributes::Group::completedSteps().asDefinition().defaultValue, "[]");
    EXPECT_EQ(Attributes::Group::completedSteps().asDefinition().typeAsString, "[String]");
}

TEST(TransformSteps, IdsTheRecordCannotCarryAreRefused) {
    const ZGraph graph = marking(ZGraph(), {"kept"});
    // Refused ids are those that are empty, contain a comma, start or end with a space, tab, CR or
    // LF, or begin with a combining mark. Each is refused with a conversionError to "[String]".
    for (const char* id : {"", "a,b", ",", " a", "a ", "\ta", "a\t", "\na", "a\n", "\ra", "a\r", "a\r\n",
                           "\u0301a"}) {
        const ZError refused = ZError::conversionError(id, "[String]");
        // marking refuses the whole list even though "fine" alone would be accepted.
        expectFailure(graph, [&](auto&& g) { return marking(std::forward<decltype(g)>(g), {"fine", TransformStepId(id)}); },
                      refused);
        expectFailure(graph, [&](auto&& g) { return recordCompletion(std::forward<decltype(g)>(g), TransformStepId(id)); },
                      refused);
    }
    EXPECT_EQ(ZError::conversionError("a,b", "[String]").description(),
              "Conversion error: cannot convert 'a,b' to '[String]'");
    // Blanks inside an id are carried.
    EXPECT_EQ(completedSteps(recordCompletion(graph, "two words")), steps({"kept", "two words"}));
}

TEST(ExportGuard, OnlyAGraphWithoutARecordedStepPasses) {
    const ZGraph fresh;
    // Both a graph with no record and one storing "[]" pass the guard.
    EXPECT_NO_THROW(requirePristineForDocumentExport(fresh));
    EXPECT_NO_THROW(requirePristineForDocumentExport(withRecord("[]")));

    // Steps that all failed leave the caller's graph pristine.
    ZGraph graph = fresh;
    // chrome fails its prerequisite check and broken throws. Both errors are swallowed, so graph
    // keeps its earlier value and no step is recorded.
    for (const auto& step : {chrome, TransformStep(TransformStepId("broken"), {}, failing)}) {
        try {
            graph = callAsFunction(step, graph);
        } catch (const ZError&) {
        }
    }
    EXPECT_NO_THROW(requirePristineForDocumentExport(graph));

    struct Case {
        ZGraph graph;
        Ids steps;
    };
    // A readable record reports its ids in sorted order, and even the no-op identity step blocks
    // export. An unreadable record is reported as one entry of trimmed raw text; for example, "
    // [a,b \n" becomes "[a,b".
    const Case refused[] = {
        {callAsFunction(fold, fresh), {"foldGroups"}},
        {pipeline({fold, chrome})(fresh), {"boundaryChrome", "foldGroups"}},
        {callAsFunction(TransformStep("identity", {}, TransformPipeline::identity()), fresh), {"identity"}},
        {marking(fresh, {"z", "b"}), {"b", "z"}},
        {withRecord("[ ]"), {""}},
        // A record that does not read could hide any step.
        {withRecord("foldGroups"), {"foldGroups"}},
        {withRecord(" [a,b \n"), {"[a,b"}},
    };
    for (const auto& c : refused)
        expectError([&] { requirePristineForDocumentExport(c.graph); }, ZError::documentExportOfTransformedGraph(c.steps));
    EXPECT_EQ(ZError::documentExportOfTransformedGraph({"boundaryChrome", "foldGroups"}).description(),
              "Document export of a transformed graph: boundaryChrome, foldGroups" + guardTail);
}
