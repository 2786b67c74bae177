// Emptying a legacy document and undoing it must cost what the document holds: reset() of a document
// with N nodes, 2N edges and N/100 clusters, then the one undo step that brings everything back.
// Goal: N = 100,000 takes at most 15 times as long as N = 10,000. The program prints the median run
// of each size and their ratio after the table.
#include "support.hpp"
#include "legacy/model/core_data_stack.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/graph.hpp"
#include "objectstore/undo_manager.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Whole runs, and their two halves for scale.
zgbench::RunSeconds& runSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}
zgbench::RunSeconds& resetSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}
zgbench::RunSeconds& undoSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}

// Linked directly, as a loaded document is: the creation helpers are not what is measured.
void fill(ZembrelDataModel::Database& db, std::int64_t n) {
    auto& context = *db.managedObjectContext();
    auto& domain = context.insertNewObject("Domain");
    domain.setToOne("database", &db);
    auto& type = context.insertNewObject("NodeType");
    type.setToOne("domain", &domain);
    std::vector<objectstore::ManagedObject*> clusters;
    for (std::int64_t c = 0; c < n / 100; ++c) {
        auto& cluster = context.insertNewObject("Cluster");
        cluster.setValue("uid", db.nextClusterID());
        cluster.setToOne("database", &db);
        clusters.push_back(&cluster);
    }
    std::vector<objectstore::ManagedObject*> nodes;
    for (std::int64_t i = 0; i < n; ++i) {
        auto& node = context.insertNewObject("Node");
        node.setValue("uid", db.nextNodeID());
        node.setValue("label", zgbench::name("Node number ", i));
        node.setToOne("nodeType", &type);
        node.setToOne("database", &db);
        node.setToOne("cluster", clusters[static_cast<std::size_t>(i / 100)]);
        nodes.push_back(&node);
    }
    for (std::int64_t i = 0; i < 2 * n; ++i) {
        auto& edge = context.insertNewObject("Edge");
        edge.setValue("uid", db.nextEdgeID());
        edge.setToOne("nodeFrom", nodes[static_cast<std::size_t>(i % n)]);
        edge.setToOne("nodeTo", nodes[static_cast<std::size_t>((i * 7919 + 1) % n)]);
        edge.setToOne("database", &db);
    }
    context.processPendingChanges();
}

void BM_ResetThenUndo(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        ZembrelDataModel::CoreDataStack stack(nullptr);
        ZembrelDataModel::Database& db = *stack.db;
        fill(db, n);
        stack.ctx().undoManager()->removeAllActions();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        ZembrelDataModel::reset(db);
        const auto resetDone = std::chrono::steady_clock::now();
        stack.ctx().undo();
        const auto end = std::chrono::steady_clock::now();
        if (db.nodes().size() != static_cast<std::size_t>(n) || db.edges().size() != static_cast<std::size_t>(2 * n))
            state.SkipWithError("the reset was not undone");

        state.PauseTiming(); // tearing the stack down is not part of it
        runSeconds()[n].push_back(std::chrono::duration<double>(end - start).count());
        resetSeconds()[n].push_back(std::chrono::duration<double>(resetDone - start).count());
        undoSeconds()[n].push_back(std::chrono::duration<double>(end - resetDone).count());
        stack.db = nullptr; // no second reset on the way out
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_ResetThenUndo)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    if (!zgbench::runBenchmarks(argc, argv)) return 1;
    zgbench::printRatio(runSeconds(), "run", 10'000, 100'000, 15);
    zgbench::printRatio(resetSeconds(), "reset", 10'000, 100'000, 15);
    zgbench::printRatio(undoSeconds(), "undo", 10'000, 100'000, 15);
    return 0;
}
