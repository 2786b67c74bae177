// The transform names a graph may list in "graph.transforms".
#include "notation/transform_registry.hpp"

#include "model/attributes_node.hpp"
#include "model/zgraph_checks.hpp"
#include "notation/merge_relations.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

// This is the expected error for any name the registry does not know. It lists the two known names
// in this order.
ZError unknown(const std::string& name) {
    return ZError::parsingError("Unknown transform '" + name + "'. Available: mergeRelations, identity");
}

// Two relation nodes with one wording leading to one concept: the merge step changes this graph.
ZGraph mergeable() {
    const auto& label = Attributes::Node::label();
    return ZGraph()
        .add(NT("Relation"))
        .add(NT("Concept"))
        .add(edgeType("leads_to", "Relation", "Concept"))
        .add(N("c"), NT("Concept"))
        .add(N("r1"), NT("Relation"))
        .add(N("r2"), NT("Relation"))
        .set(N("r1"), label.attribute(std::string("is")))
        .set(N("r2"), label.attribute(std::string("is")))
        .add(edge("e1", "r1", "c"), edgeType("leads_to", "Relation", "Concept"))
        .add(edge("e2", "r2", "c"), edgeType("leads_to", "Relation", "Concept"));
}

} // namespace

TEST(TransformRegistry, ResolvesTheTwoNames) {
    // mergeRelations resolves to a step with its own step id, no prerequisites, and a body that
    // gives the same graph as applyMergeRelations.
    const auto merge = TransformRegistry::resolveStep("mergeRelations");
    ASSERT_TRUE(merge.has_value());
    EXPECT_EQ(merge->id, StepIds::mergeRelations());
    EXPECT_TRUE(merge->prerequisites.empty());
    EXPECT_EQ(merge->body(mergeable()), applyMergeRelations(mergeable()));
    // identity is a known name but has no step, so resolveStep gives nullopt rather than throwing.
    EXPECT_FALSE(TransformRegistry::resolveStep("identity").has_value());
}

TEST(TransformRegistry, NamesAreExact) {
    // Names must match exactly. Other letter case, surrounding blanks, empty or blank text, a step
    // id that is not a transform name, and a combined list all throw the same unknown-name error
    // from both resolve and resolveStep.
    for (const char* name : {"MergeRelations", "mergerelations", " mergeRelations", "identity ", "Identity", "", " ",
                             "foldGroups", "mergeRelations;identity"}) {
        expectError([&] { (void)TransformRegistry::resolveStep(name); }, unknown(name));
        expectError([&] { (void)TransformRegistry::resolve(name); }, unknown(name));
    }
    try {
        (void)TransformRegistry::resolveStep("");
        ADD_FAILURE() << "no error";
    } catch (const ZError& error) {
        EXPECT_EQ(error.description(), "Parsing error: Unknown transform ''. Available: mergeRelations, identity");
    }
}

TEST(TransformRegistry, ResolvesToTransforms) {
    const ZGraph graph = mergeable();
    // identity returns the graph unchanged and records nothing.
    EXPECT_EQ(TransformRegistry::resolve("identity")(graph), graph);
    const ZGraph merged = TransformRegistry::resolve("mergeRelations")(graph);
    // resolve("mergeRelations") both applies the merge and records the mergeRelations step on the
    // result. mergeable() is built so that the result differs from the input.
    EXPECT_EQ(merged, recordCompletion(applyMergeRelations(graph), StepIds::mergeRelations()));
    EXPECT_NE(merged, graph);
}
