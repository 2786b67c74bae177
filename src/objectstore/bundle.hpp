#pragma once
// Resource bundles: directories of resources that ship beside the program (the document model
// lives in one), and the program's own location, where they are searched.
#include <filesystem>
#include <optional>
#include <string_view>

namespace objectstore {

class Bundle {
public:
    /// The bundle at a directory; nothing when the location is no directory.
    static std::optional<Bundle> open(const std::filesystem::path& url);

    const std::filesystem::path& bundleURL() const { return url_; }

    /// The resource `name`.`extension` in the bundle (or its subdirectory), file or directory;
    /// nothing when it does not exist.
    std::optional<std::filesystem::path> url(std::string_view name, std::string_view extension,
                                             std::string_view subdirectory = {}) const;

private:
    explicit Bundle(std::filesystem::path url) : url_(std::move(url)) {}
    std::filesystem::path url_;
};

/// The directory holding the running executable.
std::filesystem::path executableDirectory();

} // namespace objectstore
