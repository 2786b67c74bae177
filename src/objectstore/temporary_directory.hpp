#pragma once
// TemporaryDirectory: a fresh private directory in the system's temporary directory, removed with
// everything in it when the object goes.
#include <filesystem>
#include <string_view>

namespace objectstore {

class TemporaryDirectory {
public:
    /// Throws std::filesystem::filesystem_error when no directory can be made.
    explicit TemporaryDirectory(std::string_view prefix = "objectstore");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace objectstore
