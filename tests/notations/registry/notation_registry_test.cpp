// Looking notations and extensions up by key in a registry of test rows.
#include "notations/registry/notation_registry.hpp"

#include "model/zgraph_checks.hpp"
#include "notation/transform_pipeline.hpp"
#include "notations/registry/step_resolution.hpp"
#include "notations/registry/test_notations.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zgraph;
using namespace zgraph::testing;
using Notations::NotationRegistry;

// entry looks up by row key, and here the key "IBIS" differs from the entry id "Ibis". The loop
// below shows that the entry id is not a key and that a key must match exactly, with no case
// folding or trimming; an empty string simply finds nothing.
TEST(NotationRegistry, FindsAnEntryByItsExactKey) {
    const NotationRegistry& registry = testRegistry();
    const NotationEntry* ibis = registry.entry("IBIS");
    ASSERT_NE(ibis, nullptr);
    EXPECT_EQ(ibis->id, NotationId("Ibis"));
    EXPECT_EQ(ibis->notation, Notation(NotationId("Ibis")));
    // The key, not the entry id; no case folding, no trimming.
    for (const char* key : {"Ibis", "ibis", " IBIS", "IBIS ", "IBIS\n", "", "conceptmap"})
        EXPECT_EQ(registry.entry(key), nullptr) << key;
    ASSERT_NE(registry.entry("CRT"), nullptr);
    // The entry takes its diagram logic from the declaration, here TestCrt::diagramLogic.
    EXPECT_EQ(registry.entry("CRT")->diagramLogic, DiagramLogic::sufficientCause);
}

// The key is stored with a precomposed é (U+00E9) and is found through the decomposed e plus
// combining acute (U+0301), so keys compare after Unicode normalisation. The plain "Cafe" is still
// a different key: accents are not stripped.
TEST(NotationRegistry, KeysCompareUnderCanonicalEquivalence) {
    const NotationRegistry registry({NotationRegistry::rowOf<TestCrt>("Caf\u00e9")}, {});
    EXPECT_NE(registry.entry("Cafe\u0301"), nullptr);
    EXPECT_EQ(registry.entry("Cafe"), nullptr);
}

// Duplicate keys are not rejected at construction. A lookup returns the earlier row, here TestCrt
// with id "CRT".
TEST(NotationRegistry, TheFirstRowOfAKeyWins) {
    const NotationRegistry registry(
        {NotationRegistry::rowOf<TestCrt>("Same"), NotationRegistry::rowOf<TestConceptMap>("Same")}, {});
    ASSERT_NE(registry.entry("Same"), nullptr);
    EXPECT_EQ(registry.entry("Same")->id, NotationId("CRT"));
}

// entries() keeps constructor order, and each Row's id is its key ("IBIS", not the entry id
// "Ibis"). find returns the whole Row. Its entry is the same object that entry() points to, and
// its quality checks come from the declaration: one for TestIbis, none for TestCrt.
TEST(NotationRegistry, RowsKeepTheirOrderAndTheDeclarationsChecks) {
    const NotationRegistry& registry = testRegistry();
    ASSERT_EQ(registry.entries().size(), 3u);
    EXPECT_EQ(registry.entries()[0].id, "IBIS");
    EXPECT_EQ(registry.entries()[2].id, "CRT");
    const NotationRegistry::Row* ibis = registry.find("IBIS");
    ASSERT_NE(ibis, nullptr);
    EXPECT_EQ(&ibis->entry, registry.entry("IBIS"));
    ASSERT_EQ(ibis->qualityChecks.size(), 1u);
    EXPECT_EQ(ibis->qualityChecks[0](ZGraph()), findingOf(ZGraph()));
    EXPECT_TRUE(registry.find("CRT")->qualityChecks.empty());
    EXPECT_EQ(registry.find("Ibis"), nullptr);
}

// Keys are joined with ", " in row order, with nothing before the first or after the last. One row
// gives its key alone, and an empty registry gives an empty string.
TEST(NotationRegistry, ValidNamesJoinTheKeysInRowOrder) {
    EXPECT_EQ(testRegistry().validNames(), "IBIS, ConceptMap, CRT");
    EXPECT_EQ(NotationRegistry({NotationRegistry::rowOf<TestCrt>("CRT")}, {}).validNames(), "CRT");
    EXPECT_EQ(NotationRegistry({}, {}).validNames(), "");
}

// extensionEntry returns a pointer into extensionEntries() for an exact id and null for anything
// else, including a case change, a leading space or a notation key.
TEST(NotationRegistry, FindsTheExtensionByItsExactId) {
    const NotationRegistry& registry = testRegistry();
    ASSERT_EQ(registry.extensionEntries().size(), 1u);
    const ExtensionEntry* annotation = registry.extensionEntry("Annotation");
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(annotation->id, "Annotation");
    EXPECT_EQ(annotation, &registry.extensionEntries()[0]);
    for (const char* id : {"annotation", "ANNOTATION", " Annotation", "IBIS"})
        EXPECT_EQ(registry.extensionEntry(id), nullptr) << id;
    // Extensions are not notations, nor the other way round.
    EXPECT_EQ(registry.entry("Annotation"), nullptr);
}

// notationStep returns nullopt, never an error, for an entry without a step, for an unknown key
// and for a key in the wrong case; only ConceptMap's row carries a step.
TEST(NotationRegistry, NotationStepAnswersTheEntrysStepOrNone) {
    const NotationRegistry& registry = testRegistry();
    const auto merge = Notations::notationStep("ConceptMap", registry);
    ASSERT_TRUE(merge.has_value());
    EXPECT_EQ(merge->id, StepIds::mergeRelations());
    EXPECT_FALSE(Notations::notationStep("CRT", registry).has_value());
    EXPECT_FALSE(Notations::notationStep("IBIS", registry).has_value());
    EXPECT_FALSE(Notations::notationStep("Unknown", registry).has_value());
    EXPECT_FALSE(Notations::notationStep("conceptmap", registry).has_value());
}
