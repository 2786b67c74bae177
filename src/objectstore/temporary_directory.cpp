/*
 * Makes a uniquely named directory under the system temporary directory with mkdtemp and removes
 * it with its contents when the object goes, both with RemovalSignalsBlocked held.
 */
#include "objectstore/temporary_directory.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace objectstore {

TemporaryDirectory::TemporaryDirectory(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    const RemovalSignalsBlocked blocked;
    // mkdtemp rewrites the trailing XXXXXX of the pattern in place, so pattern then names the new
    // directory; on failure errno holds the cause.
    if (!mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make a temporary directory", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
    listing_.emplace(path_, RemovalListing::Kind::directory);
}

TemporaryDirectory::~TemporaryDirectory() {
    const RemovalSignalsBlocked blocked;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    listing_.reset();
}

} // namespace objectstore
