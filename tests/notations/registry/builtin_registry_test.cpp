// The built-in registry: every row it holds is its row of the canonical table, at its canonical
// place, and it holds a row for each built-in notation that exists and for no other.
#include "notations/registry/notation_registry.hpp"

#include "foundation/diagram_logic.hpp"
#include "model/zgraph.hpp"
#include "notations/adtree/attack_defence_tree.hpp"
#include "notations/arithmetic/arithmetic.hpp"
#include "notations/bbs/bbs.hpp"
#include "notations/c4/c4.hpp"
#include "notations/causal_loop_diagram/causal_loop_diagram.hpp"
#include "notations/concept_map/concept_map.hpp"
#include "notations/crt/current_reality_tree.hpp"
#include "notations/decision_tree/decision_tree.hpp"
#include "notations/ec/evaporating_cloud.hpp"
#include "notations/frt/future_reality_tree.hpp"
#include "notations/goal_tree/goal_tree.hpp"
#include "notations/ibis/ibis.hpp"
#include "notations/impact_mapping/impact_mapping.hpp"
#include "notations/prt/prerequisite_tree.hpp"
#include "notations/timeline/timeline.hpp"
#include "notations/trt/transition_tree.hpp"
#include "notations/registry/step_resolution.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace zgraph;
using Notations::NotationRegistry;

namespace {

// The expected facts of one built-in row.
struct CanonicalRow {
    std::string_view key;
    std::string_view entryId;
    DiagramLogic diagramLogic;
    /// The id of the step the entry carries, if any.
    std::optional<std::string_view> step;
    // True only when the entry declares group types.
    bool hasGroupTypes;
};

// The sixteen rows in their canonical order: the order of `entries` and of `validNames`.
constexpr DiagramLogic none = DiagramLogic::noLogic;
constexpr DiagramLogic sufficient = DiagramLogic::sufficientCause;
constexpr DiagramLogic necessary = DiagramLogic::necessaryCondition;
// Only ConceptMap and Arithmetic carry steps, only C4 has group types, and only IBIS has an entry
// id that differs from its key.
constexpr std::array<CanonicalRow, 16> canonicalRows{{
    {"IBIS", "Ibis", none, std::nullopt, false},
    {"BBS", "BBS", none, std::nullopt, false},
    {"ImpactMapping", "ImpactMapping", none, std::nullopt, false},
    {"ConceptMap", "ConceptMap", none, "mergeRelations", false},
    {"CRT", "CRT", sufficient, std::nullopt, false},
    {"EC", "EC", necessary, std::nullopt, false},
    {"FRT", "FRT", sufficient, std::nullopt, false},
    {"PRT", "PRT", necessary, std::nullopt, false},
    {"TRT", "TRT", sufficient, std::nullopt, false},
    {"ADTree", "ADTree", sufficient, std::nullopt, false},
    {"GoalTree", "GoalTree", necessary, std::nullopt, false},
    {"CLD", "CLD", none, std::nullopt, false},
    {"DecisionTree", "DecisionTree", none, std::nullopt, false},
    {"Timeline", "Timeline", none, std::nullopt, false},
    {"C4", "C4", none, std::nullopt, true},
    {"Arithmetic", "Arithmetic", none, "arithmeticEvaluate", false},
}};

// The keys of the built-in notations, all sixteen, in canonical order: with the checks below this
// covers every row in order, `validNames` and the one extension.
const std::vector<std::string> presentKeys{
    "IBIS", "BBS", "ImpactMapping", "ConceptMap", "CRT", "EC", "FRT", "PRT", "TRT", "ADTree",
    "GoalTree", "CLD", "DecisionTree", "Timeline", "C4", "Arithmetic"};
// The extensions that exist: "Annotation" joins with the IBIS notation.
const std::vector<std::string> presentExtensions{"Annotation"};

// Returns the position of `key` in `canonicalRows` by a linear search, or nullopt when the key is
// unknown.
std::optional<std::size_t> canonicalIndex(std::string_view key) {
    for (std::size_t i = 0; i < canonicalRows.size(); ++i)
        if (canonicalRows[i].key == key)
            return i;
    return std::nullopt;
}

} // namespace

// The registry's keys must equal `presentKeys` exactly: same count, same order.
TEST(BuiltInRegistry, HoldsExactlyTheRowsOfTheExistingNotations) {
    std::vector<std::string> keys;
    for (const auto& row : NotationRegistry::builtIn().entries())
        keys.push_back(row.id);
    EXPECT_EQ(keys, presentKeys);
}

// Checks each row against its canonical row, and checks that row indices rise strictly.
TEST(BuiltInRegistry, EveryRowIsItsCanonicalRowAtItsCanonicalPlace) {
    // The index of the row before, empty for the first row.
    std::optional<std::size_t> previous;
    for (const auto& row : NotationRegistry::builtIn().entries()) {
        const auto index = canonicalIndex(row.id);
        // An unknown key stops the test, since the index is used below.
        ASSERT_TRUE(index.has_value()) << row.id << " is no built-in key";
        if (previous) {
            // A strict rise rules out both a duplicate key and a row out of place.
            EXPECT_LT(*previous, *index) << row.id << " is out of the canonical order";
        }
        previous = index;
        const CanonicalRow& canonical = canonicalRows[*index];
        const NotationEntry& entry = row.entry;
        // The entry id comes from the canonical table; for IBIS it is "Ibis" rather than the key.
        EXPECT_EQ(entry.id, NotationId(std::string(canonical.entryId))) << row.id;
        EXPECT_EQ(entry.notation, Notation(NotationId(std::string(canonical.entryId)))) << row.id;
        EXPECT_EQ(entry.diagramLogic, canonical.diagramLogic) << row.id;
        // Stops the test on a mismatch, since the next check dereferences `entry.step`.
        ASSERT_EQ(entry.step.has_value(), canonical.step.has_value()) << row.id;
        if (canonical.step) {
            EXPECT_EQ(entry.step->id.id, *canonical.step) << row.id;
        }
        // Group type definitions are present exactly when the table says so.
        EXPECT_EQ(!entry.groupTypeDefinitions.empty(), canonical.hasGroupTypes) << row.id;
        // No built-in entry has a base id or is marked dynamic.
        EXPECT_FALSE(entry.baseId.has_value()) << row.id;
        EXPECT_FALSE(entry.isDynamic) << row.id;
        // The installer must be set, that is, convert to true.
        EXPECT_TRUE(entry.install) << row.id;
        // Looking up the key returns the address of this same entry, not a copy.
        EXPECT_EQ(NotationRegistry::builtIn().entry(row.id), &entry) << row.id;
        // notationStep by key agrees with the table on whether a step exists.
        const auto step = Notations::notationStep(row.id);
        EXPECT_EQ(step.has_value(), canonical.step.has_value()) << row.id;
    }
}

// validNames joins the keys with ", ", giving "IBIS, BBS, ImpactMapping, …" in row order.
TEST(BuiltInRegistry, ValidNamesListTheKeysInRowOrder) {
    std::string expected;
    for (const auto& key : presentKeys)
        expected += (expected.empty() ? "" : ", ") + key;
    EXPECT_EQ(NotationRegistry::builtIn().validNames(), expected);
}

// The registry holds exactly the extensions listed in `presentExtensions`.
TEST(BuiltInRegistry, HoldsTheExistingExtensions) {
    std::vector<std::string> ids;
    for (const auto& extension : NotationRegistry::builtIn().extensionEntries())
        ids.push_back(extension.id);
    EXPECT_EQ(ids, presentExtensions);
}

// Eight threads reach builtIn() at once, and each must get the same registry.
TEST(BuiltInRegistry, IsBuiltOnceAlsoWhenFirstReachedFromSeveralThreads) {
    std::array<const NotationRegistry*, 8> seen{};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &NotationRegistry::builtIn(); });
    for (auto& thread : threads)
        thread.join();
    // Each address is compared after the joins with a later call.
    for (const NotationRegistry* registry : seen)
        EXPECT_EQ(registry, &NotationRegistry::builtIn());
}

// Installers share what they write across calls: the first calls, racing in several threads,
// and a later one must all give the same graph.
TEST(BuiltInRegistry, EveryNotationInstallsTheSameGraphEveryTime) {
    // For each row, four concurrent installs and one later install must all be equal.
    for (const NotationRegistry::Row& row : NotationRegistry::builtIn().entries()) {
        std::array<std::optional<ZGraph>, 4> installed;
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < installed.size(); ++i)
            threads.emplace_back([&installed, &row, i] { installed[i] = row.entry.install(ZGraph()); });
        for (auto& thread : threads)
            thread.join();
        const ZGraph again = row.entry.install(ZGraph());
        for (const std::optional<ZGraph>& graph : installed)
            EXPECT_TRUE(graph && *graph == again) << row.id;
    }
}

// A graph with the standard catalogues and nothing else, as every read, write and conversion of a
// document starts from, gets what the declaration's own installer writes on it, also when the
// first calls race in several threads.
TEST(BuiltInRegistry, EveryNotationInstallsOnTheStandardGraphWhatItsDeclarationWrites) {
    using namespace Notations;
    // Rows built from each notation's own declaration through rowOf, independent of builtIn().
    const std::vector<NotationRegistry::Row> own{
        NotationRegistry::rowOf<Ibis>("IBIS"),
        NotationRegistry::rowOf<Bbs>("BBS"),
        NotationRegistry::rowOf<ImpactMapping>("ImpactMapping"),
        NotationRegistry::rowOf<ConceptMap>("ConceptMap"),
        NotationRegistry::rowOf<CurrentRealityTree>("CRT"),
        NotationRegistry::rowOf<EvaporatingCloud>("EC"),
        NotationRegistry::rowOf<FutureRealityTree>("FRT"),
        NotationRegistry::rowOf<PrerequisiteTree>("PRT"),
        NotationRegistry::rowOf<TransitionTree>("TRT"),
        NotationRegistry::rowOf<ADTree>("ADTree"),
        NotationRegistry::rowOf<GoalTree>("GoalTree"),
        NotationRegistry::rowOf<CausalLoopDiagram>("CLD"),
        NotationRegistry::rowOf<DecisionTree>("DecisionTree"),
        NotationRegistry::rowOf<Timeline>("Timeline"),
        NotationRegistry::rowOf<C4>("C4"),
        NotationRegistry::rowOf<Arithmetic>("Arithmetic"),
    };
    // The declarations cover as many rows as the registry holds.
    ASSERT_EQ(own.size(), NotationRegistry::builtIn().entries().size());
    // A graph holding only the standard attribute catalogues.
    const ZGraph standard = ZGraph().defineStandardAttributes();
    for (const NotationRegistry::Row& row : own) {
        const NotationEntry* registered = NotationRegistry::builtIn().entry(row.id);
        ASSERT_NE(registered, nullptr) << row.id;
        // The expected graph comes from the declaration's own installer, computed before any
        // thread runs.
        const ZGraph expected = row.entry.install(standard);
        std::array<std::optional<ZGraph>, 4> installed;
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < installed.size(); ++i)
            threads.emplace_back([&installed, &standard, registered, i] { installed[i] = registered->install(standard); });
        for (auto& thread : threads)
            thread.join();
        for (const std::optional<ZGraph>& graph : installed)
            EXPECT_TRUE(graph && *graph == expected) << row.id;
        // A later call after the race must still give the same graph.
        EXPECT_TRUE(registered->install(standard) == expected) << row.id;
        // On an empty graph, too, the registry's installer and the declaration's installer agree.
        EXPECT_TRUE(registered->install(ZGraph()) == row.entry.install(ZGraph())) << row.id;
    }
}
