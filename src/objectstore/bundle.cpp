/*
 * Finds resources on disk. open accepts only an existing directory. url joins name, extension and
 * subdirectory under it and answers only with paths that exist. Filesystem errors count as absence
 * and are never thrown.
 */
#include "objectstore/bundle.hpp"

#include <string>
#include <system_error>

namespace objectstore {

std::optional<Bundle> Bundle::open(const std::filesystem::path& url) {
    std::error_code ec;
    if (!std::filesystem::is_directory(url, ec)) return std::nullopt;
    return Bundle(url);
}

std::optional<std::filesystem::path> Bundle::url(std::string_view name, std::string_view extension,
                                                 std::string_view subdirectory) const {
    std::string file(name);
    if (!extension.empty()) file += "." + std::string(extension);
    auto candidate = (subdirectory.empty() ? url_ : url_ / subdirectory) / file;
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return std::nullopt;
    return candidate;
}

std::filesystem::path executableDirectory() {
    std::error_code ec;
    // Reads the Linux /proc link to the running executable; if that fails, the current directory
    // is returned.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

} // namespace objectstore
