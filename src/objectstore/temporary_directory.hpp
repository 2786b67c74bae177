#pragma once
// TemporaryDirectory: a fresh private directory (mode 0700) in the system's temporary directory,
// removed with everything in it when the object goes.
//
// Scratch directories hold private copies of the user's documents, so none may outlive the
// process: every live one is also on a fixed list that is emptied, without allocating, on
// SIGINT, SIGTERM, SIGHUP and SIGABRT (the directory's entries are unlinked, then the directory;
// then the signal's default action runs) and when the process exits through exit() or
// quick_exit(). The signal handlers are installed when the first directory is made, for each
// signal whose action is still the default one; a program that handles or ignores a signal
// itself keeps its own action (and cleans up through the destructors). The list has room for 64
// live directories; beyond that a directory is removed by its destructor only. Each process
// removes only the directories it made (a forked child leaves its parent's alone).
#include <filesystem>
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

    /// The number of this process's directories on the list, for tests.
    static int liveCount() noexcept;

private:
    std::filesystem::path path_;
    int slot_ = -1;
};

} // namespace objectstore
