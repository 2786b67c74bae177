/*
 * Checks objects against their entity's rules: required attributes, required to-one relationships
 * and the count bounds of to-many relationships. Callers supply attribute presence and
 * relationship counts through callbacks, so context objects and store records share one set of
 * rules. Errors are gathered into a vector, and combinedValidationError then folds them into none,
 * one, or a multiple-errors error. validationErrorForSaving runs the checks over every record of a
 * StoreContents without naming an object.
 */
#include "objectstore/save_validation.hpp"

#include <algorithm>
#include <limits>

namespace objectstore {
namespace {

/// No upper bound: 0, or the largest count (read as a signed number it is negative or the maximum).
bool isUnbounded(std::int64_t maxCount) {
    // For example, maxCount 0, -1 or INT64_MAX each mean no limit.
    return maxCount <= 0 || maxCount == std::numeric_limits<std::int64_t>::max();
}

} // namespace

FrameworkError validationError(std::int64_t code, ManagedObject* object, const std::string& key, std::string text) {
    FrameworkError error{.code = code, .domain = std::string(NSCocoaErrorDomain)};
    // The object key is set only for a non-null object.
    if (object) error.userInfo.emplace(NSValidationObjectErrorKey, object);
    error.userInfo.emplace(NSValidationKeyErrorKey, key);
    error.userInfo.emplace(NSLocalizedDescriptionKey, std::move(text));
    return error;
}

void appendSaveRuleErrors(const EntityDescription& entity, const std::function<bool(std::size_t)>& hasValueAt,
                          const std::function<std::size_t(const RelationshipDescription&)>& related,
                          ManagedObject* object, std::vector<FrameworkError>& errors) {
    const std::string& name = entity.name();
    for (const auto& a : entity.attributes())
        if (!a.isOptional && !hasValueAt(a.index))
            errors.push_back(validationError(NSValidationMissingMandatoryPropertyError, object, a.name,
                                             name + "." + a.name + " is a required value."));
    for (const auto& rel : entity.relationships()) {
        const auto count = static_cast<std::int64_t>(related(rel));
        if (!rel.isToMany()) {
            // A to-one relationship is checked only for emptiness; no count above 1 is reported.
            if (!rel.isOptional && count == 0)
                errors.push_back(validationError(NSValidationMissingMandatoryPropertyError, object, rel.name,
                                                 name + "." + rel.name + " is a required value."));
            continue;
        }
        // An optional, empty to-many relationship passes whatever its minCount. For example, with
        // minCount 2 and optional, 0 items pass and 1 item is too few.
        if (count == 0 && rel.isOptional) continue;
        // A required to-many relationship needs at least 1 item even when minCount is 0.
        if (count < std::max<std::int64_t>(rel.minCount, rel.isOptional ? 0 : 1))
            errors.push_back(validationError(NSValidationRelationshipLacksMinimumCountError, object, rel.name,
                                             "Too few items in " + name + "." + rel.name + "."));
        else if (!isUnbounded(rel.maxCount) && count > rel.maxCount)
            errors.push_back(validationError(NSValidationRelationshipExceedsMaximumCountError, object, rel.name,
                                             "Too many items in " + name + "." + rel.name + "."));
    }
}

std::optional<FrameworkError> combinedValidationError(std::vector<FrameworkError> errors) {
    if (errors.empty()) return std::nullopt;
    // A single error is returned as it is, not wrapped.
    if (errors.size() == 1) return std::move(errors.front());
    FrameworkError multiple{.code = NSValidationMultipleErrorsError, .domain = std::string(NSCocoaErrorDomain)};
    multiple.userInfo.emplace(NSLocalizedDescriptionKey, std::string("Multiple validation errors occurred."));
    // The detailed errors keep the order in which they were appended: attributes first, then
    // relationships, object by object.
    multiple.userInfo.emplace(NSDetailedErrorsKey, std::move(errors));
    return multiple;
}

std::optional<FrameworkError> validationErrorForSaving(const StoreContents& contents) {
    std::vector<FrameworkError> errors;
    for (const ObjectRecord& r : contents.objects)
        appendSaveRuleErrors(
            *r.entity, [&r](std::size_t index) { return r.attributeValues[index].hasValue(); },
            [&](const RelationshipDescription& rel) { return r.relationshipValues[rel.index].size(); }, nullptr,
            errors);
    return combinedValidationError(std::move(errors));
}

} // namespace objectstore
