/*
 * Backs the model version templates with a process-wide cache of loaded models, the fatal stops,
 * the warning about absent model resources, the fit test of a model against a SQLite store, and
 * the migration run. runMigration takes steps already built by migrationSteps. It chains each
 * hop's output through a fresh temporary directory and replaces the target only after the last
 * hop. destroyStore reports its error instead of passing it on, while replaceStore passes it on.
 */
#include "legacy/model/model_version.hpp"

#include "legacy/model/loggers.hpp"
#include "objectstore/migration_manager.hpp"
#include "objectstore/model_file.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/sqlite_store.hpp"
#include "objectstore/temporary_directory.hpp"

#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>

namespace ZembrelDataModel {
namespace detail {

// The cache is keyed by path, so versions that share a file share one model. The lock covers the
// load, so concurrent first requests load a file once and run the callback once. If loading
// throws, the null entry left by operator[] stays in the map, and the next call tries again.
std::shared_ptr<const objectstore::ManagedObjectModel> cachedModel(const std::filesystem::path& file, void (*loaded)()) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const objectstore::ManagedObjectModel>> models;
    std::lock_guard lock(mutex);
    auto& model = models[file];
    if (!model) {
        model = objectstore::loadManagedObjectModel(file);
        if (loaded) loaded();
    }
    return model;
}

void stopModelNotFound(const std::string& caseName) { fatalError("model version " + caseName + " not found"); }

void stopModelUnreadable(const std::filesystem::path& file) { fatalError("cannot open model at " + file.string()); }

void warnVersionsPassedOver(const std::vector<std::string>& caseNames) {
    std::string list;
    for (const auto& name : caseNames) list += (list.empty() ? "" : ", ") + name;
    labelledLogger("com.zembrel.modelVersion")->warn("model versions without a model resource were passed over: {}", list);
}

bool modelFitsStore(const std::filesystem::path& storeURL, const objectstore::ManagedObjectModel& model) {
    try {
        return objectstore::sqliteStoreFits(storeURL, model);
    } catch (const objectstore::ObjectStoreError&) {
        // A store that cannot be read counts as not fitting, so versionOfStore moves on to the
        // next, older version.
        return false;
    }
}

void printUnknownVersion() {
    std::fputs("issue loading file. Potentially unknown file version.\n", stdout);
    std::fflush(stdout);
}

namespace {

// Checks file system identity first. When that fails or errors (for example because the target
// does not exist yet), it compares weakly canonical forms, and falls back to plain path equality
// if canonicalisation errors.
bool sameLocation(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    const auto ca = std::filesystem::weakly_canonical(a, ec);
    if (ec) return a == b;
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    return ec ? a == b : ca == cb;
}

} // namespace

void runMigration(const std::filesystem::path& sourceURL, const std::filesystem::path& targetURL,
                  const std::vector<MigrationStep>& steps, bool deleteSource, objectstore::Progress* progress) {
    const bool targetIsSource = sameLocation(sourceURL, targetURL);
    // With no hops but a different target, there is still work: replaceStore below copies the
    // source to the target unchanged.
    if (steps.empty() && targetIsSource) return;
    std::shared_ptr<objectstore::Progress> child;
    if (progress)
        child = objectstore::Progress::make(static_cast<std::int64_t>(steps.size()), *progress, progress->totalUnitCount());

    // Each hop writes a store in a private directory of its own, removed with it (also when a
    // hop fails or the process is interrupted).
    std::unique_ptr<objectstore::TemporaryDirectory> current;
    std::filesystem::path currentURL = sourceURL;
    for (const MigrationStep& step : steps) {
        if (child) child->becomeCurrent(1);
        const objectstore::MigrationManager manager(step.source, step.destination);
        if (child) child->resignCurrent();
        auto next = std::make_unique<objectstore::TemporaryDirectory>("objectstore-migration");
        const auto nextURL = next->path() / "store.sqlite";
        for (const auto& mapping : step.mappings) manager.migrateStore(currentURL, mapping, nextURL);
        // The previous directory is released only now, because currentURL pointed into it until
        // the next store was complete.
        current = std::move(next);
        currentURL = nextURL;
    }
    replaceStore(targetURL, currentURL);
    current.reset();
    // The source is destroyed only after the target has been replaced, and never when both name
    // the same store.
    if (deleteSource && !targetIsSource) destroyStore(sourceURL);
}

} // namespace detail

void destroyStore(const std::filesystem::path& url) {
    try {
        objectstore::destroySQLiteStore(url);
    } catch (const objectstore::ObjectStoreError& e) {
        std::printf("failed to destroy persistent store at %s %s\n", url.c_str(), e.what());
        std::fflush(stdout);
    }
}

void replaceStore(const std::filesystem::path& target, const std::filesystem::path& source) {
    objectstore::replaceSQLiteStore(target, source);
}

} // namespace ZembrelDataModel
