/*
 * Maps each Version to its row in versionCases by position and supplies the traits a
 * model-migration step uses. successor moves one row forward, and all() lists the rows in reverse.
 * Mapping models come from files for every version except version_1, whose mapping to version_1_5
 * is inferred. modelLoaded registers the entity classes.
 */
#include "legacy/model/version.hpp"

#include "legacy/model/entity_classes.hpp"
#include "legacy/model/z_persistent_container.hpp"

namespace ZembrelDataModel {

// Indexing by the enum value requires each case's value to equal its row position, and successor
// relies on the same rule.
std::string_view rawValue(Version version) noexcept { return versionCases[static_cast<std::size_t>(version)].rawValue; }

std::string_view caseName(Version version) noexcept { return versionCases[static_cast<std::size_t>(version)].caseName; }

// A text that matches no row's raw value yields nullopt.
std::optional<Version> versionFromRawValue(std::string_view text) noexcept {
    for (const VersionCase& c : versionCases)
        if (c.rawValue == text) return c.version;
    return std::nullopt;
}

std::vector<Version> ModelVersionTraits<Version>::all() {
    std::vector<Version> versions;
    // Walks the table backwards, so the last row comes first.
    for (auto it = versionCases.rbegin(); it != versionCases.rend(); ++it) versions.push_back(it->version);
    return versions;
}

std::optional<Version> ModelVersionTraits<Version>::successor(Version version) {
    const auto next = static_cast<std::size_t>(version) + 1;
    // The last row has no successor.
    if (next >= versionCases.size()) return std::nullopt;
    return versionCases[next].version;
}

objectstore::Bundle ModelVersionTraits<Version>::modelBundle() { return findModelBundle(modelBundleSearchDirectories()); }

std::optional<std::vector<objectstore::MappingModel>> ModelVersionTraits<Version>::mappingModelsToSuccessor(Version version) {
    if (version != Version::version_1) return mappingModelFileToSuccessor(version);
    auto inferred = objectstore::MappingModel::inferred(managedObjectModel(Version::version_1),
                                                        managedObjectModel(Version::version_1_5));
    // Inference failing is fatal, with no fallback.
    if (!inferred) fatalError("cannot infer a mapping model from version_1 to version_1_5");
    return std::vector<objectstore::MappingModel>{std::move(*inferred)};
}

void ModelVersionTraits<Version>::modelLoaded() { registerEntityClasses(); }

} // namespace ZembrelDataModel
