// Migrating a large SQLite document one step (100,000 nodes and 200,000 edges, read with the
// source model, mapped, written as a new store with the destination model) beside reading and
// writing the same store without mapping, in the same run. Goal: the migration takes at most
// twice the read and write.
#include "large_document.hpp"

#include "objectstore/mapping_model.hpp"
#include "objectstore/migration_manager.hpp"
#include "objectstore/sqlite_store.hpp"

#include <benchmark/benchmark.h>

namespace {

const std::shared_ptr<const objectstore::ManagedObjectModel>& model() {
    return ZembrelDataModel::ZPersistentContainer::managedObjectModel();
}

void BM_MigrateOneStep(benchmark::State& state) {
    const auto& url = zgbench::document();
    const objectstore::MigrationManager manager(model(), model());
    const auto mapping = objectstore::MappingModel::inferred(model(), model());
    if (!mapping) state.SkipWithError("no mapping");
    for (auto _ : state) {
        objectstore::TemporaryDirectory out("migration-bench");
        manager.migrateStore(url, *mapping, out.path() / "migrated.sqlite");
    }
}
BENCHMARK(BM_MigrateOneStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ReadAndWriteTheSameStore(benchmark::State& state) {
    const auto& url = zgbench::document();
    for (auto _ : state) {
        objectstore::TemporaryDirectory out("migration-bench");
        objectstore::SQLiteStore source({.url = url, .isReadOnly = true});
        const auto contents = source.readAll(*model());
        objectstore::SQLiteStore destination({.url = out.path() / "written.sqlite"});
        destination.writeAll(*model(), contents);
        if (contents.objects.size() < static_cast<std::size_t>(zgbench::nodeCount + zgbench::edgeCount))
            state.SkipWithError("the document did not read");
    }
}
BENCHMARK(BM_ReadAndWriteTheSameStore)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
