/*
 * Maps each CoreDataStorageError case to its name through a fixed six-entry table searched in
 * order.
 */
#include "legacy/model/core_data_storage_error.hpp"

namespace ZembrelDataModel {
namespace {

struct CaseName {
    CoreDataStorageError::Case case_;
    std::string_view name;
};

// In code order; the names are null-terminated literals (what() hands them out).
constexpr std::array<CaseName, 6> caseNames{{
    {CoreDataStorageError::Case::notImplemented, "notImplemented"},
    {CoreDataStorageError::Case::noEdge, "noEdge"},
    {CoreDataStorageError::Case::noDatabase, "noDatabase"},
    {CoreDataStorageError::Case::noCoreDataContext, "noCoreDataContext"},
    {CoreDataStorageError::Case::noMetaModel, "noMetaModel"},
    {CoreDataStorageError::Case::noDomain, "noDomain"},
}};

} // namespace

std::string_view CoreDataStorageError::caseName() const noexcept {
    for (const auto& c : caseNames)
        if (c.case_ == case_value_) return c.name;
    // A case not found in the table gives an empty view.
    return {};
}

} // namespace ZembrelDataModel
