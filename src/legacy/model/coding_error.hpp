#pragma once
// Errors of reading and writing the stored forms of the legacy value types (identifiers, raw-value
// enumerations, icon settings). Stored forms are property-list values; the coding path names the
// keys leading to the value at fault.
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace ZembrelDataModel {

class DecodingError : public std::exception {
public:
    enum class Case {
        /// The value is of another kind than the one expected.
        typeMismatch,
        /// A required key is missing.
        keyNotFound,
        /// The value is of the right kind but not a valid value.
        dataCorrupted,
    };

    static DecodingError typeMismatch(std::vector<std::string> codingPath, std::string debugDescription);
    static DecodingError keyNotFound(std::vector<std::string> codingPath, std::string debugDescription);
    static DecodingError dataCorrupted(std::vector<std::string> codingPath, std::string debugDescription);

    Case case_() const noexcept { return which_; }
    const std::vector<std::string>& codingPath() const noexcept { return codingPath_; }
    const std::string& debugDescription() const noexcept { return debugDescription_; }
    const std::string& description() const noexcept { return debugDescription_; }
    const char* what() const noexcept override { return debugDescription_.c_str(); }

private:
    DecodingError(Case c, std::vector<std::string> codingPath, std::string debugDescription)
        : which_(c), codingPath_(std::move(codingPath)), debugDescription_(std::move(debugDescription)) {}
    Case which_;
    std::vector<std::string> codingPath_;
    std::string debugDescription_;
};

class EncodingError : public std::exception {
public:
    enum class Case {
        /// The value has no stored form.
        invalidValue,
    };

    static EncodingError invalidValue(std::vector<std::string> codingPath, std::string debugDescription);

    Case case_() const noexcept { return Case::invalidValue; }
    const std::vector<std::string>& codingPath() const noexcept { return codingPath_; }
    const std::string& debugDescription() const noexcept { return debugDescription_; }
    const std::string& description() const noexcept { return debugDescription_; }
    const char* what() const noexcept override { return debugDescription_.c_str(); }

private:
    EncodingError(std::vector<std::string> codingPath, std::string debugDescription)
        : codingPath_(std::move(codingPath)), debugDescription_(std::move(debugDescription)) {}
    std::vector<std::string> codingPath_;
    std::string debugDescription_;
};

} // namespace ZembrelDataModel
