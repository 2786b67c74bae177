/*
 * Makes each case of ObjectStoreError through a named factory, the only path to the private
 * constructor. The factory pairs the case with the file concerned, or an empty path, and with an
 * English description that begins with the case's own wording. Only validationFailed also keeps
 * the framework error it sums up.
 */
#include "objectstore/object_store_error.hpp"

#include <utility>
#include <vector>

namespace objectstore {

ObjectStoreError::ObjectStoreError(Case c, std::filesystem::path url, std::string description)
    : case_value_(c), url_(std::move(url)), description_(std::move(description)) {}

ObjectStoreError ObjectStoreError::modelNotFound(std::filesystem::path url) {
    // The text is built from the url before the url is moved into the error; swapping these steps
    // would read a moved-from path.
    std::string text = "No model file at " + url.string();
    return {Case::modelNotFound, std::move(url), std::move(text)};
}

ObjectStoreError ObjectStoreError::invalidModel(std::filesystem::path url, std::string detail) {
    return {Case::invalidModel, std::move(url), "Invalid model: " + detail};
}

// Entity, property, value and operation errors concern no file, so their url stays empty.
ObjectStoreError ObjectStoreError::unknownEntity(std::string entityName) {
    return {Case::unknownEntity, {}, "No entity named " + entityName + " in the model"};
}

ObjectStoreError ObjectStoreError::unknownProperty(std::string entityName, std::string key) {
    return {Case::unknownProperty, {}, "Entity " + entityName + " has no property " + key};
}

ObjectStoreError ObjectStoreError::invalidValue(std::string entityName, std::string key, std::string detail) {
    return {Case::invalidValue, {}, "Invalid value for " + entityName + "." + key + ": " + detail};
}

ObjectStoreError ObjectStoreError::invalidOperation(std::string detail) {
    return {Case::invalidOperation, {}, "Invalid operation: " + detail};
}

ObjectStoreError ObjectStoreError::unsupportedStoreType(std::string type) {
    return {Case::unsupportedStoreType, {}, "Unsupported store type: " + type};
}

ObjectStoreError ObjectStoreError::missingStoreLocation() {
    return {Case::missingStoreLocation, {}, "The store description has no location"};
}

ObjectStoreError ObjectStoreError::storeNotFound(std::filesystem::path url) {
    // The description leaves the path out; callers that need it read url().
    return {Case::storeNotFound, std::move(url), "No store file at the given location"};
}

ObjectStoreError ObjectStoreError::notAStore(std::filesystem::path url, std::string detail) {
    return {Case::notAStore, std::move(url), "Not an object store: " + detail};
}

ObjectStoreError ObjectStoreError::unsupportedStoreLayout(std::filesystem::path url, std::string detail) {
    return {Case::unsupportedStoreLayout, std::move(url), "Unsupported store layout: " + detail};
}

ObjectStoreError ObjectStoreError::damagedStore(std::filesystem::path url, std::string detail) {
    return {Case::damagedStore, std::move(url), "Damaged store: " + detail};
}

ObjectStoreError ObjectStoreError::storeReadFailed(std::filesystem::path url, std::string detail) {
    return {Case::storeReadFailed, std::move(url), "Could not read the store: " + detail};
}

ObjectStoreError ObjectStoreError::storeWriteFailed(std::filesystem::path url, std::string detail) {
    return {Case::storeWriteFailed, std::move(url), "Could not write the store: " + detail};
}

ObjectStoreError ObjectStoreError::readOnlyStore(std::filesystem::path url) {
    return {Case::readOnlyStore, std::move(url), "The store was opened read-only"};
}

ObjectStoreError ObjectStoreError::noPersistentStore() {
    return {Case::noPersistentStore, {}, "The context has no persistent store to save to"};
}

ObjectStoreError ObjectStoreError::validationFailed(FrameworkError error) {
    std::string text = "Validation failed: ";
    // When the error lists detailed errors under NSDetailedErrorsKey, their descriptions are
    // joined by single spaces: with details "A." and "B." the text is "Validation failed: A. B.".
    // Otherwise the error's own description follows the prefix.
    if (const auto* details = error.userInfoValue<std::vector<FrameworkError>>(NSDetailedErrorsKey)) {
        for (std::size_t i = 0; i < details->size(); ++i) text += (i ? " " : "") + (*details)[i].localizedDescription();
    } else {
        text += error.localizedDescription();
    }
    ObjectStoreError e{Case::validationFailed, {}, std::move(text)};
    // Kept through a shared_ptr, so copies of the exception made while it is thrown or caught
    // share one framework error.
    e.validationError_ = std::make_shared<const FrameworkError>(std::move(error));
    return e;
}

} // namespace objectstore
