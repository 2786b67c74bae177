#pragma once
// ManagedObjectValidationError: a validation error of the object store (the error a refused save
// carries), read through its user information and rendered as one debug text.
#include "objectstore/framework_error.hpp"
#include "objectstore/managed_object.hpp"
#include "objectstore/predicate.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ZembrelDataModel {

class ManagedObjectValidationError {
public:
    /// Wraps any error without examining it.
    explicit ManagedObjectValidationError(objectstore::FrameworkError error) : error_(std::move(error)) {}

    [[nodiscard]] const objectstore::FrameworkError& error() const { return error_; }

    // Readings of the user information; each is absent when its key is missing or holds a value
    // of another kind.
    /// The property that failed.
    [[nodiscard]] std::optional<std::string> key() const;
    [[nodiscard]] std::optional<objectstore::Predicate> predicate() const;
    /// The object that failed; null when absent.
    [[nodiscard]] objectstore::ManagedObject* validatedObject() const;
    [[nodiscard]] std::optional<std::string> localizedDescription() const;
    /// The detailed errors in their stored order (an empty list is present).
    [[nodiscard]] std::optional<std::vector<ManagedObjectValidationError>> errors() const;

    /// "Validation Error: \n(code: C, domain: D" and the readings present, or "Multiple validation
    /// errors: [...]" with each detailed error's text. The parenthesis stays open.
    [[nodiscard]] std::string debugDescription() const;

private:
    objectstore::FrameworkError error_;
};

} // namespace ZembrelDataModel
