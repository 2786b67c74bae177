// Resolving a graph's transform steps from "graph.transforms" or its notation.
#include "notations/registry/step_resolution.hpp"

#include "model/attributes_group.hpp"
#include "model/zgraph_checks.hpp"
#include "notation/transform_pipeline.hpp"
#include "notations/registry/test_notations.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;
using Notations::NotationRegistry;

namespace {

// Each value is written as a graph attribute only when given; nullopt leaves that attribute unset.
ZGraph withValues(std::optional<std::string> transforms, std::optional<std::string> notation) {
    ZGraph graph;
    if (transforms)
        graph = std::move(graph).setGraphAttribute(Attributes::Group::transforms().attribute(*transforms));
    if (notation)
        graph = std::move(graph).setGraphAttribute(Attributes::Group::notation().attribute(*notation));
    return graph;
}

std::vector<std::string> stepIds(const std::vector<TransformStep>& steps) {
    std::vector<std::string> ids;
    for (const auto& step : steps)
        ids.push_back(step.id.id);
    return ids;
}

// Resolves against the test registry, whose known transform names are mergeRelations and identity,
// listed in that order in the error text.
std::vector<std::string> resolved(std::optional<std::string> transforms, std::optional<std::string> notation) {
    return stepIds(Notations::resolveSteps(withValues(std::move(transforms), std::move(notation)), testRegistry()));
}

// The exact error that resolution throws for an unknown name: a parsing error quoting the name and
// listing the available names.
ZError unknown(const std::string& name) {
    return ZError::parsingError("Unknown transform '" + name + "'. Available: mergeRelations, identity");
}

// Reads the root group's completedSteps text, for example "[mergeRelations]"; nullopt means no
// step has recorded itself.
std::optional<std::string> storedRecord(const ZGraph& graph) {
    return graph.ads().getAttribute(rootGroup, Attributes::Group::completedSteps().id);
}

using Ids = std::vector<std::string>;

} // namespace

// The text is split on ';' and each name is trimmed of whitespace, Unicode spaces included. Items
// that are empty before trimming are skipped, and identity contributes no step. Duplicates are
// kept, so "mergeRelations;;mergeRelations;" gives the step twice.
TEST(ResolveSteps, NamesInTheAttributeGiveTheirSteps) {
    const struct {
        const char* transforms;
        Ids steps;
    } cases[] = {
        {"mergeRelations; identity", {"mergeRelations"}},
        {"mergeRelations", {"mergeRelations"}},
        {"identity", {}},
        {"identity;identity", {}},
        {"mergeRelations;;mergeRelations;", {"mergeRelations", "mergeRelations"}},
        {";mergeRelations", {"mergeRelations"}},
        {"\tmergeRelations\r\n; identity ", {"mergeRelations"}},
        // Unicode whitespace: an em space and a no-break space.
        {"\u2003mergeRelations\u00a0", {"mergeRelations"}},
        {";", {}},
    };
    // With ConceptMap the notation would add mergeRelations, but once the attribute names anything
    // only the named steps count, so "identity" yields nothing for both notations.
    for (const auto& c : cases) {
        // The notation's own step is not used once the attribute names anything.
        EXPECT_EQ(resolved(c.transforms, "ConceptMap"), c.steps) << c.transforms;
        EXPECT_EQ(resolved(c.transforms, "IBIS"), c.steps) << c.transforms;
    }
}

// Any unknown name fails the whole resolution, with no partial list. Names are case-sensitive,
// keep their inner spaces and are separated only by ';', so "a b" and "mergeRelations, identity"
// are each one unknown name. An item of only spaces trims to the unknown name '', unlike ";",
// whose empty items are skipped.
TEST(ResolveSteps, AnUnknownNameFailsTheWholeResolution) {
    const struct {
        const char* transforms;
        const char* name;
    } cases[] = {
        {" ; ", ""},
        {" ", ""},
        {"MergeRelations", "MergeRelations"},
        {"mergeRelations; bogus; identity", "bogus"},
        {"identity; a b", "a b"},
        {"mergeRelations, identity", "mergeRelations, identity"},
    };
    for (const auto& c : cases) {
        const ZGraph graph = withValues(c.transforms, "ConceptMap");
        // resolveTransform throws while the transform is being built, before its result is ever
        // applied, so it resolves eagerly.
        expectError([&] { (void)Notations::resolveSteps(graph, testRegistry()); }, unknown(c.name));
        expectError([&] { (void)Notations::resolveTransform(graph, testRegistry()); }, unknown(c.name));
    }
    // Checks the full description text, including its "Parsing error: " prefix, and that the
    // failure also happens when no notation is set.
    try {
        (void)Notations::resolveSteps(withValues(" ; ", std::nullopt), testRegistry());
        ADD_FAILURE() << "no error";
    } catch (const ZError& error) {
        EXPECT_EQ(error.description(), "Parsing error: Unknown transform ''. Available: mergeRelations, identity");
    }
}

// An unset or empty attribute falls back to the notation's own step: ConceptMap gives
// mergeRelations, while IBIS and CRT give nothing.
TEST(ResolveSteps, WithoutNamesTheNotationsStepRuns) {
    EXPECT_EQ(resolved(std::nullopt, "ConceptMap"), Ids{"mergeRelations"});
    EXPECT_EQ(resolved("", "ConceptMap"), Ids{"mergeRelations"});
    EXPECT_EQ(resolved(std::nullopt, "IBIS"), Ids{});
    EXPECT_EQ(resolved(std::nullopt, "CRT"), Ids{});
    // A key without an entry gives no steps and no error; keys are exact.
    EXPECT_EQ(resolved(std::nullopt, "Unknown"), Ids{});
    EXPECT_EQ(resolved(std::nullopt, "conceptmap"), Ids{});
    EXPECT_EQ(resolved(std::nullopt, " ConceptMap"), Ids{});
}

// With no notation stored, the key "IBIS" is looked up. A registry whose IBIS row carries the
// merge step gives mergeRelations for a blank graph, while an explicit "Other", which has no row,
// gives nothing.
TEST(ResolveSteps, AnUnsetNotationIsIbis) {
    const NotationRegistry ibisWithStep({NotationRegistry::rowOf<TestConceptMap>("IBIS")}, {});
    EXPECT_EQ(stepIds(Notations::resolveSteps(ZGraph(), ibisWithStep)), Ids{"mergeRelations"});
    EXPECT_EQ(stepIds(Notations::resolveSteps(withValues(std::nullopt, "Other"), ibisWithStep)), Ids{});
}

// The notation set on group g is ignored. The graph itself has none, so IBIS is used, and IBIS has
// no step in the test registry.
TEST(ResolveSteps, OnlyTheRootGroupsOwnValuesCount) {
    // A group's value is not the graph's.
    const ZGraph graph = ZGraph().add(G("g")).set(G("g"), Attributes::Group::notation().attribute(std::string("ConceptMap")));
    EXPECT_EQ(stepIds(Notations::resolveSteps(graph, testRegistry())), Ids{});
}

// A graph built from empty parts has no root group entry. A failed read of the transforms counts
// as no names, but the notation read's unknownItem error reaches the caller from both functions.
TEST(ResolveSteps, AFailingReadOfTheNotationPassesItsError) {
    // Without a root group entry neither value reads: the transforms count as none, the
    // notation's read error is thrown.
    const ZGraph bare(TypedGraph(), AttributeStore(), GroupStructure(), 1);
    expectError([&] { (void)Notations::resolveSteps(bare, testRegistry()); }, ZError::unknownItem(std::string(rootGroup)));
    expectError([&] { (void)Notations::resolveTransform(bare, testRegistry()); },
                ZError::unknownItem(std::string(rootGroup)));
}

// The one-argument overloads use NotationRegistry::builtIn(), which also knows mergeRelations and
// gives no step for an unknown notation key.
TEST(ResolveSteps, TheBuiltInRegistryIsTheDefault) {
    const ZGraph graph = withValues(std::nullopt, "NoSuchNotation");
    EXPECT_EQ(stepIds(Notations::resolveSteps(graph)), Ids{});
    EXPECT_EQ(stepIds(Notations::resolveSteps(withValues("mergeRelations", std::nullopt))), Ids{"mergeRelations"});
}

// Applying the resolved transform writes the step's id into the record of a new graph; the input
// graph keeps no record.
TEST(ResolveTransform, RunsTheResolvedSteps) {
    const ZGraph graph = withValues("mergeRelations", std::nullopt);
    const ZGraph transformed = Notations::resolveTransform(graph, testRegistry())(graph);
    EXPECT_EQ(storedRecord(transformed), "[mergeRelations]");
    EXPECT_EQ(storedRecord(graph), std::nullopt);
}

// With no steps, whether because the notation has none or because only identity is named, the
// transform returns a graph equal to its input and writes no record at all.
TEST(ResolveTransform, WithoutStepsReturnsItsInputAndRecordsNothing) {
    for (const ZGraph& graph : {withValues(std::nullopt, "IBIS"), withValues("identity", "ConceptMap")}) {
        const ZGraph transformed = Notations::resolveTransform(graph, testRegistry())(graph);
        EXPECT_EQ(transformed, graph);
        EXPECT_EQ(storedRecord(transformed), std::nullopt);
    }
}

// The wrapping step has id notationTransforms and no prerequisites. Called through callAsFunction,
// it records the resolved steps first and then its own id, or only its own id when nothing
// resolves.
TEST(NotationTransformsStep, RunsTheResolvedStepsAndRecordsItselfAfterThem) {
    const TransformStep step = Notations::notationTransformsStep(testRegistry());
    EXPECT_EQ(step.id, StepIds::notationTransforms());
    EXPECT_TRUE(step.prerequisites.empty());
    const ZGraph ran = callAsFunction(step, withValues("mergeRelations", std::nullopt));
    EXPECT_EQ(storedRecord(ran), "[mergeRelations,notationTransforms]");
    // The notation's step when nothing is named; nothing but its own id without steps.
    EXPECT_EQ(storedRecord(callAsFunction(step, withValues(std::nullopt, "ConceptMap"))),
              "[mergeRelations,notationTransforms]");
    EXPECT_EQ(storedRecord(callAsFunction(step, withValues(std::nullopt, "CRT"))), "[notationTransforms]");
}

// Resolution happens each time the step runs, on the graph it is given, so the bogus name fails
// only at call time, through the call and through the raw body alike. The body records only the
// resolved steps; appending the step's own id is done by callAsFunction. The default-registry
// step's body behaves the same.
TEST(NotationTransformsStep, ResolvesTheGraphItIsGivenWhenItRuns) {
    const TransformStep step = Notations::notationTransformsStep(testRegistry());
    const ZGraph failing = withValues("bogus", std::nullopt);
    expectError([&] { (void)callAsFunction(step, failing); }, unknown("bogus"));
    expectError([&] { (void)step.body(failing); }, unknown("bogus"));
    // The body records only the resolved steps; the step's call records its own id.
    EXPECT_EQ(storedRecord(step.body(withValues("mergeRelations", std::nullopt))), "[mergeRelations]");
    EXPECT_EQ(storedRecord(Notations::notationTransformsStep().body(withValues("mergeRelations", std::nullopt))),
              "[mergeRelations]");
}
