#pragma once
// FrameworkError: an error object as the persistence framework reports it to its callers: a code,
// a domain and user information under the framework's key names. Validation on save reports its
// failures this way (carried by ObjectStoreError), so callers read them by the framework's keys.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace objectstore {

inline constexpr std::string_view NSCocoaErrorDomain = "NSCocoaErrorDomain";

// User-information keys.
/// The property that failed (text).
inline constexpr std::string_view NSValidationKeyErrorKey = "NSValidationKeyErrorKey";
/// The predicate that failed (Predicate).
inline constexpr std::string_view NSValidationPredicateErrorKey = "NSValidationPredicateErrorKey";
/// The object that failed (ManagedObject*).
inline constexpr std::string_view NSValidationObjectErrorKey = "NSValidationObjectErrorKey";
/// A readable description (text).
inline constexpr std::string_view NSLocalizedDescriptionKey = "NSLocalizedDescriptionKey";
/// The single errors of a multiple-errors error (std::vector<FrameworkError>).
inline constexpr std::string_view NSDetailedErrorsKey = "NSDetailedErrorsKey";

// Validation codes of NSCocoaErrorDomain.
inline constexpr std::int64_t NSValidationMultipleErrorsError = 1560;
inline constexpr std::int64_t NSValidationMissingMandatoryPropertyError = 1570;
inline constexpr std::int64_t NSValidationRelationshipLacksMinimumCountError = 1580;
inline constexpr std::int64_t NSValidationRelationshipExceedsMaximumCountError = 1590;
inline constexpr std::int64_t NSValidationRelationshipDeniedDeleteError = 1600;

struct FrameworkError {
    std::int64_t code = 0;
    std::string domain{};
    /// Values of any kind; readers check the kind they expect.
    std::map<std::string, std::any, std::less<>> userInfo{};

    /// The value under the key when it is a T; none otherwise.
    template <class T> [[nodiscard]] const T* userInfoValue(std::string_view key) const {
        const auto it = userInfo.find(key);
        return it == userInfo.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    /// The text under NSLocalizedDescriptionKey, or empty.
    [[nodiscard]] std::string localizedDescription() const {
        const auto* text = userInfoValue<std::string>(NSLocalizedDescriptionKey);
        return text ? *text : std::string();
    }
};

} // namespace objectstore
