// Undo must cost what the edits changed: N insertions of linked nodes in undo groups of ten, then
// every step undone, newest first. Goal: N = 100,000 takes at most 15 times as long as
// N = 10,000. The program prints the median run of each size and their ratio after the table.
#include "support.hpp"
#include "legacy/model/z_persistent_container.hpp"
#include "objectstore/managed_object_context.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs keyed by size and undo mode as n * 2 plus 1 when recording, so 10,000 with an undo manager
// is 20,001 and without is 20,000; main reads them after all the benchmarks have run.
std::map<std::int64_t, std::vector<double>>& runSeconds() {
    static std::map<std::int64_t, std::vector<double>> seconds;
    return seconds;
}

// The second argument chooses whether the context gets an undo manager; without one, the grouping
// calls go to a local spare the context was never given, so the time is the insertions alone.
void BM_InsertInGroupsOfTenThenUndoEachStep(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        ZembrelDataModel::ZPersistentContainer container("undo");
        container.load({}, "InMemory");
        container.loadPersistentStores({});
        auto& context = container.viewContext();
        auto& database = context.insertNewObject("Database");
        auto& type = context.insertNewObject("NodeType");
        // The database and node type are made and saved before any undo manager is set, so they
        // are not among the steps undone and stay for the check below.
        context.save();
        const bool recording = state.range(1) != 0;
        if (recording) context.setUndoManager(std::make_unique<objectstore::UndoManager>());
        objectstore::UndoManager spare;
        auto& undo = recording ? *context.undoManager() : spare;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        // Ten insertions per group, the last group shorter when n is not a multiple of ten: n = 25
        // gives groups 0 to 9, 10 to 19 and 20 to 24.
        for (std::int64_t i = 0; i < n; i += 10) {
            undo.beginUndoGrouping();
            for (std::int64_t j = i; j < i + 10 && j < n; ++j) {
                auto& node = context.insertNewObject("Node");
                node.setValue("label", "Node number " + std::to_string(j));
                node.setToOne("database", &database);
                node.setToOne("nodeType", &type);
            }
            undo.endUndoGrouping();
        }
        while (context.canUndo()) context.undo();
        // The timed span covers both the insertions and the undo loop above.
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Checked only when recording: undoing every step must leave the database with no nodes
        // and the context with no pending insertions.
        if (recording && (!database.toMany("nodes").empty() || !context.insertedObjects().empty()))
            state.SkipWithError("the insertions were not undone");

        state.PauseTiming(); // tearing the container down is not part of it
        // Same key as runSeconds describes, so both modes of one size stay apart.
        runSeconds()[n * 2 + (recording ? 1 : 0)].push_back(took.count());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Five repetitions of each of the four cases give main five runs per size and mode.
BENCHMARK(BM_InsertInGroupsOfTenThenUndoEachStep)
    ->Args({10'000, 1})
    ->Args({100'000, 1})
    ->Args({10'000, 0})
    ->Args({100'000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only the recording mode is held to the goal; the mode without an undo manager prints its
    // ratio for comparison, and either is skipped when one of its sizes did not run.
    for (const bool recording : {true, false}) {
        const auto& seconds = runSeconds();
        const auto small = seconds.find(10'000 * 2 + (recording ? 1 : 0));
        const auto large = seconds.find(100'000 * 2 + (recording ? 1 : 0));
        if (small == seconds.end() || large == seconds.end()) continue;
        const double smallMs = zgbench::median(small->second) * 1e3;
        const double largeMs = zgbench::median(large->second) * 1e3;
        const double ratio = largeMs / smallMs;
        if (recording)
            std::printf("\nMedian run: N = 10,000 in %.1f ms (%zu runs), N = 100,000 in %.1f ms (%zu runs); "
                        "ratio %.2f, goal (at most 15) %s\n",
                        smallMs, small->second.size(), largeMs, large->second.size(), ratio,
                        ratio <= 15.0 ? "met" : "missed");
        else
            std::printf("Without an undo manager (insertions only): N = 10,000 in %.1f ms, N = 100,000 in %.1f ms; "
                        "ratio %.2f\n",
                        smallMs, largeMs, ratio);
    }
    return 0;
}
