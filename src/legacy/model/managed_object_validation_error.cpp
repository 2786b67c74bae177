/*
 * Reads typed values from a framework error's user information and renders them as one debug text.
 * Every single reading goes through reading, which copies the stored value out or gives nothing.
 * errors wraps each detailed error, and debugDescription recurses through those wrappers when
 * detailed errors are present, instead of printing its own fields.
 */
#include "legacy/model/managed_object_validation_error.hpp"

namespace ZembrelDataModel {

namespace {

template <class T> std::optional<T> reading(const objectstore::FrameworkError& error, std::string_view key) {
    // A null result covers both a missing key and a value of another type.
    if (const auto* value = error.userInfoValue<T>(key)) return *value;
    return std::nullopt;
}

} // namespace

std::optional<std::string> ManagedObjectValidationError::key() const {
    return reading<std::string>(error_, objectstore::NSValidationKeyErrorKey);
}

std::optional<objectstore::Predicate> ManagedObjectValidationError::predicate() const {
    return reading<objectstore::Predicate>(error_, objectstore::NSValidationPredicateErrorKey);
}

objectstore::ManagedObject* ManagedObjectValidationError::validatedObject() const {
    // Here an absent reading turns into a null pointer instead of an empty optional.
    return reading<objectstore::ManagedObject*>(error_, objectstore::NSValidationObjectErrorKey).value_or(nullptr);
}

std::optional<std::string> ManagedObjectValidationError::localizedDescription() const {
    return reading<std::string>(error_, objectstore::NSLocalizedDescriptionKey);
}

std::optional<std::vector<ManagedObjectValidationError>> ManagedObjectValidationError::errors() const {
    const auto* details = error_.userInfoValue<std::vector<objectstore::FrameworkError>>(objectstore::NSDetailedErrorsKey);
    if (!details) return std::nullopt;
    // Each detailed error is copied into its own wrapper, keeping their stored order.
    return std::vector<ManagedObjectValidationError>(details->begin(), details->end());
}

std::string ManagedObjectValidationError::debugDescription() const {
    // Present detailed errors take precedence. Even an empty list gives "Multiple validation
    // errors: []", and this error's own code and domain are left out.
    if (const auto nested = errors()) {
        std::string text = "Multiple validation errors: [";
        // The separator goes only before the second and later items, so two nested errors give
        // "[A, B]".
        for (std::size_t i = 0; i < nested->size(); ++i) text += (i ? ", " : "") + (*nested)[i].debugDescription();
        return text + "]";
    }
    // Starts with a newline and an open parenthesis that nothing closes. Each reading present is
    // then appended in a fixed order.
    std::string detail = "\n(code: " + std::to_string(error_.code) + ", domain: " + error_.domain;
    if (const auto* object = validatedObject()) detail += ", object: " + object->description();
    if (const auto k = key()) detail += ", key: " + *k;
    if (const auto p = predicate()) detail += ", predicate: " + p->predicateFormat();
    if (const auto d = localizedDescription()) detail += ", description: " + *d;
    return "Validation Error: " + detail;
}

} // namespace ZembrelDataModel
