#pragma once
// CoreDataStorageError: what the legacy entities throw when the object graph lacks a piece an
// operation needs (the object's context, the document's database, a node type's domain). The cases
// carry no payload and no text of their own; what() is the case name.
#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <string_view>

namespace ZembrelDataModel {

class CoreDataStorageError : public std::exception {
public:
    /// The code of a case is its position.
    enum class Case { notImplemented, noEdge, noDatabase, noCoreDataContext, noMetaModel, noDomain };

    /// The error domain where one is needed, with code() as the code.
    static constexpr std::string_view errorDomain = "ZembrelDataModel.CoreDataStorageError";

    [[nodiscard]] static CoreDataStorageError notImplemented() { return CoreDataStorageError(Case::notImplemented); }
    [[nodiscard]] static CoreDataStorageError noEdge() { return CoreDataStorageError(Case::noEdge); }
    [[nodiscard]] static CoreDataStorageError noDatabase() { return CoreDataStorageError(Case::noDatabase); }
    [[nodiscard]] static CoreDataStorageError noCoreDataContext() { return CoreDataStorageError(Case::noCoreDataContext); }
    [[nodiscard]] static CoreDataStorageError noMetaModel() { return CoreDataStorageError(Case::noMetaModel); }
    [[nodiscard]] static CoreDataStorageError noDomain() { return CoreDataStorageError(Case::noDomain); }

    explicit CoreDataStorageError(Case c) noexcept : case_value_(c) {}

    [[nodiscard]] Case case_() const noexcept { return case_value_; }
    [[nodiscard]] int code() const noexcept { return static_cast<int>(case_value_); }
    /// "noDatabase" and so on.
    [[nodiscard]] std::string_view caseName() const noexcept;
    const char* what() const noexcept override { return caseName().data(); }

    friend bool operator==(const CoreDataStorageError& a, const CoreDataStorageError& b) noexcept {
        return a.case_value_ == b.case_value_;
    }

private:
    Case case_value_;
};

} // namespace ZembrelDataModel

template <> struct std::hash<ZembrelDataModel::CoreDataStorageError> {
    std::size_t operator()(const ZembrelDataModel::CoreDataStorageError& e) const noexcept {
        return std::hash<ZembrelDataModel::CoreDataStorageError::Case>()(e.case_());
    }
};
