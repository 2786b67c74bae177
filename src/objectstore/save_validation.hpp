#pragma once
// The rules a save checks, shared by contexts (on the objects they save) and by the migration
// (on the objects it writes into a store of the destination model), so that a store is never
// written with objects a later save would refuse.
#include "objectstore/framework_error.hpp"
#include "objectstore/model.hpp"
#include "objectstore/store_contents.hpp"
#include "objectstore/values.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace objectstore {

class ManagedObject;

/// A validation error of NSCocoaErrorDomain naming the property and, when there is one, the object.
[[nodiscard]] FrameworkError validationError(std::int64_t code, ManagedObject* object, const std::string& key,
                                             std::string text);

/// Appends an error for each rule that an object staying in its store breaks: a required attribute
/// without a value, a required to-one relationship without an object, a to-many relationship
/// holding fewer or more objects than its bounds. `hasValueAt` tells whether the attribute at an
/// index has a value, `related` counts the objects a relationship
/// holds; `object` is named in the errors (none for objects not in a context).
void appendSaveRuleErrors(const EntityDescription& entity, const std::function<bool(std::size_t)>& hasValueAt,
                          const std::function<std::size_t(const RelationshipDescription&)>& related,
                          ManagedObject* object, std::vector<FrameworkError>& errors);

/// None for no errors, else the one error, or a multiple-errors error holding them in order.
[[nodiscard]] std::optional<FrameworkError> combinedValidationError(std::vector<FrameworkError> errors);

/// The error a save would report for these objects (every relationship filled on both sides), or
/// none.
[[nodiscard]] std::optional<FrameworkError> validationErrorForSaving(const StoreContents& contents);

} // namespace objectstore
