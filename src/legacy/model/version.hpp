#pragma once
// Version: the twenty versions of the legacy document model, "Document" to "Document 18". Only
// the current one, "Document 18", ships in the resource bundle; the older models and the mapping
// models between versions are not known here.
#include "legacy/model/model_version.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZembrelDataModel {

enum class Version {
    version_1,
    version_1_5,
    version_1_9,
    version_2,
    version_3,
    version_4,
    version_5,
    version_6,
    version_7,
    version_8,
    version_9,
    version_10,
    version_11,
    version_12,
    version_13,
    version_14,
    version_15,
    version_16,
    version_17,
    version_18,
};

struct VersionCase {
    Version version;
    std::string_view rawValue;
    std::string_view caseName;
};

/// The one table of the versions, in declaration order (oldest first).
inline constexpr std::array<VersionCase, 20> versionCases{{
    {Version::version_1, "Document", "version_1"},
    {Version::version_1_5, "Document 1.5", "version_1_5"},
    {Version::version_1_9, "Document 1.9", "version_1_9"},
    {Version::version_2, "Document 2", "version_2"},
    {Version::version_3, "Document 3", "version_3"},
    {Version::version_4, "Document 4", "version_4"},
    {Version::version_5, "Document 5", "version_5"},
    {Version::version_6, "Document 6", "version_6"},
    {Version::version_7, "Document 7", "version_7"},
    {Version::version_8, "Document 8", "version_8"},
    {Version::version_9, "Document 9", "version_9"},
    {Version::version_10, "Document 10", "version_10"},
    {Version::version_11, "Document 11", "version_11"},
    {Version::version_12, "Document 12", "version_12"},
    {Version::version_13, "Document 13", "version_13"},
    {Version::version_14, "Document 14", "version_14"},
    {Version::version_15, "Document 15", "version_15"},
    {Version::version_16, "Document 16", "version_16"},
    {Version::version_17, "Document 17", "version_17"},
    {Version::version_18, "Document 18", "version_18"},
}};

/// The model's name, such as "Document 1.5".
[[nodiscard]] std::string_view rawValue(Version version) noexcept;
/// The case's name, such as "version_1_5", as messages write a version.
[[nodiscard]] std::string_view caseName(Version version) noexcept;
/// The version whose raw value is exactly the text; none for any other text.
[[nodiscard]] std::optional<Version> versionFromRawValue(std::string_view rawValue) noexcept;

template <> struct ModelVersionTraits<Version> {
    /// Newest first.
    static std::vector<Version> all();
    static Version current() { return Version::version_18; }
    static std::string name(Version version) { return std::string(rawValue(version)); }
    static std::string caseName(Version version) { return std::string(ZembrelDataModel::caseName(version)); }
    static std::optional<Version> successor(Version version);
    /// The resource bundle of the document model, found as the persistent container finds it.
    static objectstore::Bundle modelBundle();
    static std::string modelDirectoryName() { return "Document.momd"; }
    /// The first hop's mapping is inferred; the others are the bundle's mapping model files.
    static std::optional<std::vector<objectstore::MappingModel>> mappingModelsToSuccessor(Version version);
    /// Models of the family bind the legacy entity classes.
    static void modelLoaded();
};

static_assert(ModelVersion<Version>);

} // namespace ZembrelDataModel

template <> struct std::hash<ZembrelDataModel::Version> {
    std::size_t operator()(ZembrelDataModel::Version version) const noexcept {
        return std::hash<std::string_view>{}(ZembrelDataModel::rawValue(version));
    }
};
