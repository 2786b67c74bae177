#pragma once
// The error of reading or writing an archived value. Archived values come from users' documents, so
// every way an archive can be damaged ends here, for that one value, instead of in a crash.
#include <exception>
#include <string>
#include <utility>
#include <variant>

namespace objectstore {

class ArchiveError : public std::exception {
public:
    enum class Case {
        /// Not a binary property list or keyed archive, or damaged inside: bad references, cycles,
        /// values of the wrong type, unreadable components, sizes beyond the limits.
        malformed,
        /// The archive holds an object of a class the reader does not accept.
        classRefused,
        /// The archive is well formed but its root is nil.
        noObject,
        /// The value has no archived form (the writer's error).
        notEncodable,
    };

    static ArchiveError malformed(const std::string& detail);
    static ArchiveError classRefused(const std::string& className, const std::string& expected);
    static ArchiveError noObject();
    static ArchiveError notEncodable(const std::string& detail);

    Case case_() const noexcept { return which_; }
    bool is(Case c) const noexcept { return which_ == c; }
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    ArchiveError(Case c, std::string description) : which_(c), description_(std::move(description)) {}
    Case which_;
    std::string description_;
};

/// A decoded or encoded value, or the error that stopped it.
template <typename T>
class ArchiveResult {
public:
    ArchiveResult(T value) : state_(std::move(value)) {}
    ArchiveResult(ArchiveError error) : state_(std::move(error)) {}

    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    /// The value; throws the error when there is none.
    const T& value() const& {
        if (!ok())
            throw std::get<1>(state_);
        return std::get<0>(state_);
    }
    T value() && {
        if (!ok())
            throw std::get<1>(state_);
        return std::move(std::get<0>(state_));
    }
    /// The error; only meaningful when !ok() (throws std::bad_variant_access otherwise).
    const ArchiveError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, ArchiveError> state_;
};

} // namespace objectstore
