#pragma once
// Model versions: a family of versions of one document model, each with its model file in a
// bundle, and the migration of SQLite stores from one version to a later one, hop by hop.
//
// A family is an enumeration V with ModelVersionTraits<V> specialised:
//   all()                  every version, newest first
//   current()              the current version
//   name(v)                the model's name: the model file is "<name>.omo" or "<name>.mom"
//   caseName(v)            how messages name the version
//   modelBundle()          the bundle holding the models and the mapping model files
//   modelDirectoryName()   the versioned model directory in the bundle ("Document.momd")
// and optionally
//   successor(v)           the next version, or none (default: none)
//   mappingModelsToSuccessor(v)  the mapping passes to the successor (default: the one mapping
//                          model file from v to its successor, mappingModelToSuccessor)
//   modelLoaded()          called after a model of the family is first loaded
//
// Installation faults (a missing or unreadable model, a missing mapping model, no chain of
// successors to the target) stop the process with a fatal message; a store that cannot be
// migrated makes migrateStore throw.
#include "legacy/model/fatal_error.hpp"
#include "objectstore/bundle.hpp"
#include "objectstore/mapping_model.hpp"
#include "objectstore/model.hpp"
#include "objectstore/progress.hpp"

#include <concepts>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZembrelDataModel {

template <class V> struct ModelVersionTraits;

template <class V>
concept ModelVersion = std::equality_comparable<V> && requires(const V v) {
    { ModelVersionTraits<V>::all() } -> std::convertible_to<std::vector<V>>;
    { ModelVersionTraits<V>::current() } -> std::convertible_to<V>;
    { ModelVersionTraits<V>::name(v) } -> std::convertible_to<std::string>;
    { ModelVersionTraits<V>::caseName(v) } -> std::convertible_to<std::string>;
    { ModelVersionTraits<V>::modelBundle() } -> std::convertible_to<objectstore::Bundle>;
    { ModelVersionTraits<V>::modelDirectoryName() } -> std::convertible_to<std::string>;
};

/// One hop between neighbouring versions: the two models and the mapping passes, in order.
struct MigrationStep {
    std::shared_ptr<const objectstore::ManagedObjectModel> source;
    std::shared_ptr<const objectstore::ManagedObjectModel> destination;
    std::vector<objectstore::MappingModel> mappings;
};

namespace detail {

/// The model in the file, loaded once per process; throws ObjectStoreError.
std::shared_ptr<const objectstore::ManagedObjectModel> cachedModel(const std::filesystem::path& file, void (*loaded)());
[[noreturn]] void stopModelNotFound(const std::string& caseName);
[[noreturn]] void stopModelUnreadable(const std::filesystem::path& file);
/// One warning naming the versions whose model resource is absent.
void warnVersionsPassedOver(const std::vector<std::string>& caseNames);
/// Whether the model fits the store; false when the store cannot be read as a SQLite store.
bool modelFitsStore(const std::filesystem::path& storeURL, const objectstore::ManagedObjectModel& model);
void printUnknownVersion();
void runMigration(const std::filesystem::path& sourceURL, const std::filesystem::path& targetURL,
                  const std::vector<MigrationStep>& steps, bool deleteSource, objectstore::Progress* progress);

template <class V> std::optional<std::filesystem::path> modelFile(V version) {
    using T = ModelVersionTraits<V>;
    const objectstore::Bundle bundle = T::modelBundle();
    const std::string dir = T::modelDirectoryName();
    const std::string name = T::name(version);
    if (auto omo = bundle.url(name, "omo", dir)) return omo;
    return bundle.url(name, "mom", dir);
}

template <class V> std::shared_ptr<const objectstore::ManagedObjectModel> loadModel(const std::filesystem::path& file) {
    void (*loaded)() = nullptr;
    if constexpr (requires { ModelVersionTraits<V>::modelLoaded(); }) loaded = &ModelVersionTraits<V>::modelLoaded;
    try {
        return cachedModel(file, loaded);
    } catch (const std::exception&) {
        stopModelUnreadable(file);
    }
}

} // namespace detail

template <ModelVersion V> [[nodiscard]] std::string name(V version) { return ModelVersionTraits<V>::name(version); }

template <ModelVersion V> [[nodiscard]] std::optional<V> successor(V version) {
    if constexpr (requires { ModelVersionTraits<V>::successor(version); })
        return ModelVersionTraits<V>::successor(version);
    else
        return std::nullopt;
}

/// The version's model, loaded from the bundle once per process. Stops with "model version <case>
/// not found" when neither "<name>.omo" nor "<name>.mom" is in the model directory, and with
/// "cannot open model at <location>" when the file cannot be read.
template <ModelVersion V> [[nodiscard]] std::shared_ptr<const objectstore::ManagedObjectModel> managedObjectModel(V version) {
    const auto file = detail::modelFile(version);
    if (!file) detail::stopModelNotFound(ModelVersionTraits<V>::caseName(version));
    return detail::loadModel<V>(*file);
}

/// The mapping model file from the version to its successor in the model bundle; none without a
/// successor. Stops with "no mapping model found for <case> to <case>" when there is none.
template <ModelVersion V> [[nodiscard]] std::optional<objectstore::MappingModel> mappingModelToSuccessor(V version) {
    using T = ModelVersionTraits<V>;
    const auto next = successor(version);
    if (!next) return std::nullopt;
    auto mapping = objectstore::MappingModel::find({T::modelBundle()}, managedObjectModel(version), managedObjectModel(*next));
    if (!mapping) fatalError("no mapping model found for " + T::caseName(version) + " to " + T::caseName(*next));
    return mapping;
}

/// The default mapping passes to the successor: the one-pass list of mappingModelToSuccessor,
/// none without a successor.
template <ModelVersion V>
[[nodiscard]] std::optional<std::vector<objectstore::MappingModel>> mappingModelFileToSuccessor(V version) {
    auto mapping = mappingModelToSuccessor(version);
    if (!mapping) return std::nullopt;
    return std::vector<objectstore::MappingModel>{std::move(*mapping)};
}

/// The mapping passes from the version to its successor; none without a successor.
template <ModelVersion V>
[[nodiscard]] std::optional<std::vector<objectstore::MappingModel>> mappingModelsToSuccessor(V version) {
    if constexpr (requires { ModelVersionTraits<V>::mappingModelsToSuccessor(version); })
        return ModelVersionTraits<V>::mappingModelsToSuccessor(version);
    else
        return mappingModelFileToSuccessor(version);
}

/// The mapping model file to the successor as a one-pass list; stops with "no mapping from <case>
/// to <case>" when there is none (also when there is no successor).
template <ModelVersion V> [[nodiscard]] std::vector<objectstore::MappingModel> mappingModelsToSuccessor_(V version) {
    using T = ModelVersionTraits<V>;
    const auto next = successor(version);
    std::optional<objectstore::MappingModel> mapping;
    if (next) mapping = objectstore::MappingModel::find({T::modelBundle()}, managedObjectModel(version), managedObjectModel(*next));
    if (!mapping)
        fatalError("no mapping from " + T::caseName(version) + " to " + (next ? T::caseName(*next) : std::string("none")));
    return {std::move(*mapping)};
}

/// The newest version whose model fits the SQLite store at the location; none when the store
/// cannot be read or no model fits. Versions whose model resource is absent are passed over,
/// with one warning naming them.
template <ModelVersion V> [[nodiscard]] std::optional<V> versionOfStore(const std::filesystem::path& storeURL) {
    std::vector<std::string> passedOver;
    std::optional<V> found;
    for (const V version : ModelVersionTraits<V>::all()) {
        const auto file = detail::modelFile(version);
        if (!file) {
            passedOver.push_back(ModelVersionTraits<V>::caseName(version));
            continue;
        }
        if (detail::modelFitsStore(storeURL, *detail::loadModel<V>(*file))) {
            found = version;
            break;
        }
    }
    if (!passedOver.empty()) detail::warnVersionsPassedOver(passedOver);
    return found;
}

/// The hops from `version` to `target`: empty when they are equal. Stops with "couldn't find
/// mapping models" when the chain of successors ends before the target.
template <ModelVersion V> [[nodiscard]] std::vector<MigrationStep> migrationSteps(V version, V target) {
    std::vector<MigrationStep> steps;
    while (!(version == target)) {
        const auto next = successor(version);
        auto mappings = next ? mappingModelsToSuccessor(version) : std::nullopt;
        if (!next || !mappings) fatalError("couldn't find mapping models");
        steps.push_back({managedObjectModel(version), managedObjectModel(*next), std::move(*mappings)});
        version = *next;
    }
    return steps;
}

/// Migrates the SQLite store at `sourceURL` to `targetVersion`, writing the result to
/// `targetURL`; the source is only read. A store of no known version prints "issue loading file.
/// Potentially unknown file version." on standard output and nothing changes. Each hop writes a
/// temporary store; the target is replaced once every hop has succeeded, then the source is
/// removed when `deleteSource` asks for it and it is not the target. A failing hop, also one
/// whose objects the destination model refuses as a save would, throws its error
/// (ObjectStoreError) with its temporary stores removed, the target untouched and the source kept. With a
/// progress, a child standing for all its units counts one unit per hop.
template <ModelVersion V>
void migrateStore(const std::filesystem::path& sourceURL, const std::filesystem::path& targetURL, V targetVersion,
                  bool deleteSource, objectstore::Progress* progress = nullptr) {
    const auto sourceVersion = versionOfStore<V>(sourceURL);
    if (!sourceVersion) {
        detail::printUnknownVersion();
        return;
    }
    detail::runMigration(sourceURL, targetURL, migrationSteps(*sourceVersion, targetVersion), deleteSource, progress);
}

/// Removes the SQLite store at the location with its companions; a failure is printed on standard
/// output ("failed to destroy persistent store at <location> <error>"), not passed on.
void destroyStore(const std::filesystem::path& url);

/// Replaces the SQLite store at `target` by a copy of the store at `source`. Throws ObjectStoreError.
void replaceStore(const std::filesystem::path& target, const std::filesystem::path& source);

} // namespace ZembrelDataModel
