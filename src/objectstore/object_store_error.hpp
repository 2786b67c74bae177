#pragma once
// ObjectStoreError: every failure of the persistence layer. Loading a damaged or foreign store,
// reading a model file and misusing the object API all end here, each with a readable English
// description. Descriptions never name the store's path (callers such as the document reader add
// the user's file name themselves, and the path may be a scratch copy); `url()` carries it.
#include "objectstore/framework_error.hpp"

#include <exception>
#include <memory>
#include <filesystem>
#include <string>

namespace objectstore {

class ObjectStoreError : public std::exception {
public:
    enum class Case {
        modelNotFound,
        invalidModel,
        unknownEntity,
        unknownProperty,
        invalidValue,
        invalidOperation,
        unsupportedStoreType,
        missingStoreLocation,
        storeNotFound,
        notAStore,
        unsupportedStoreLayout,
        damagedStore,
        storeReadFailed,
        storeWriteFailed,
        readOnlyStore,
        noPersistentStore,
        validationFailed,
    };

    /// No model file at the location.
    static ObjectStoreError modelNotFound(std::filesystem::path url);
    /// A model file (or a model built in code, with an empty url) that cannot be used.
    static ObjectStoreError invalidModel(std::filesystem::path url, std::string detail);
    static ObjectStoreError unknownEntity(std::string entityName);
    static ObjectStoreError unknownProperty(std::string entityName, std::string key);
    /// A value that does not fit the attribute it is given to.
    static ObjectStoreError invalidValue(std::string entityName, std::string key, std::string detail);
    /// A call the object graph cannot honour (an object of another context, a wrong destination...).
    static ObjectStoreError invalidOperation(std::string detail);
    static ObjectStoreError unsupportedStoreType(std::string type);
    static ObjectStoreError missingStoreLocation();
    static ObjectStoreError storeNotFound(std::filesystem::path url);
    /// A file that is not a store of the expected kind at all.
    static ObjectStoreError notAStore(std::filesystem::path url, std::string detail);
    /// A store of the expected kind in a layout or layout version this layer does not read.
    static ObjectStoreError unsupportedStoreLayout(std::filesystem::path url, std::string detail);
    /// A store of the expected kind whose content cannot be trusted.
    static ObjectStoreError damagedStore(std::filesystem::path url, std::string detail);
    static ObjectStoreError storeReadFailed(std::filesystem::path url, std::string detail);
    static ObjectStoreError storeWriteFailed(std::filesystem::path url, std::string detail);
    static ObjectStoreError readOnlyStore(std::filesystem::path url);
    static ObjectStoreError noPersistentStore();
    /// Saving found objects that are not valid; the framework's error object says which.
    static ObjectStoreError validationFailed(FrameworkError error);

    Case case_() const noexcept { return case_value_; }
    /// The store or model file concerned, empty where there is none.
    const std::filesystem::path& url() const noexcept { return url_; }
    const std::string& description() const noexcept { return description_; }
    /// The validation error of validationFailed; none for the other cases.
    const FrameworkError* validationError() const noexcept { return validationError_.get(); }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    ObjectStoreError(Case c, std::filesystem::path url, std::string description);

    Case case_value_;
    std::filesystem::path url_;
    std::string description_;
    std::shared_ptr<const FrameworkError> validationError_;
};

} // namespace objectstore
