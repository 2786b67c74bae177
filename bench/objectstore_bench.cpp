// Loading a large SQLite document: 100,000 nodes and 200,000 edges, opened through the legacy
// container with its one Database fetched, beside `sqlite3 FILE .dump > /dev/null` on the same
// file in the same run. Goal: the load takes at most twice the dump's time.
#include "large_document.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using zgbench::document;
using zgbench::edgeCount;

void BM_LoadLargeDocument(benchmark::State& state) {
    const auto& url = document();
    for (auto _ : state) {
        ZembrelDataModel::ZPersistentContainer container("large");
        container.load(url, "SQLite");
        bool loaded = false;
        container.loadPersistentStores([&](const auto&, const objectstore::ObjectStoreError* e) { loaded = !e; });
        const auto databases = container.viewContext().fetch({.entityName = "Database", .fetchLimit = 1});
        if (!loaded || databases.size() != 1 || databases[0]->toMany("edges").size() != edgeCount)
            state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(databases.data());
    }
}
BENCHMARK(BM_LoadLargeDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SqliteDumpOfTheSameFile(benchmark::State& state) {
    const std::string command = "sqlite3 '" + document().string() + "' .dump > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
}
BENCHMARK(BM_SqliteDumpOfTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
