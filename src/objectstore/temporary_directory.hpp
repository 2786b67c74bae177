#pragma once
// TemporaryDirectory: a fresh private directory (mode 0700) in the system's temporary directory,
// removed with everything in it when the object goes.
//
// Scratch directories hold private copies of the user's documents, so none may outlive the
// process: every live one is on the removal list (removal_list.hpp), emptied on SIGINT, SIGTERM,
// SIGHUP and SIGABRT and when the process exits through exit() or quick_exit().
#include "objectstore/removal_list.hpp"

#include <filesystem>
#include <optional>
#include <string_view>

namespace objectstore {

class TemporaryDirectory {
public:
    /// Makes "<temporary directory>/<prefix>-XXXXXX". Throws std::filesystem::filesystem_error
    /// when no directory can be made.
    explicit TemporaryDirectory(std::string_view prefix = "objectstore");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<RemovalListing> listing_;
};

} // namespace objectstore
