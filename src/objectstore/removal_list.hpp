#pragma once
// The removal list: paths that must not outlive the process, such as scratch directories holding
// private copies of the user's documents, or a half-written output file beside its destination.
//
// Every listed path is on a fixed list that is emptied, without allocating, on SIGINT, SIGTERM,
// SIGHUP and SIGABRT (a file is unlinked; a directory's entries are unlinked, then the directory;
// then the signal's default action runs) and when the process exits through exit() or
// quick_exit(). The signal handlers are installed when the first path is listed, for each signal
// whose action is still the default one; a program that handles or ignores a signal itself keeps
// its own action (and cleans up through its destructors). The list has room for 64 paths; beyond
// that a path is removed by its owner only. Each process removes only the paths it listed (a
// forked child leaves its parent's alone).
//
// A listing only lists: its owner makes the path and removes it. Making and listing, and removing
// and unlisting, happen under RemovalSignalsBlocked, so that no signal finds a path that exists
// but is not listed.
#include <signal.h>

#include <filesystem>

namespace objectstore {

/// Keeps SIGINT, SIGTERM and SIGHUP away from the calling thread while it lives.
class RemovalSignalsBlocked {
public:
    RemovalSignalsBlocked();
    ~RemovalSignalsBlocked();
    RemovalSignalsBlocked(const RemovalSignalsBlocked&) = delete;
    RemovalSignalsBlocked& operator=(const RemovalSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

/// A path on the removal list for as long as the listing lives.
class RemovalListing {
public:
    enum class Kind { file, directory };

    RemovalListing(const std::filesystem::path& path, Kind kind);
    /// Takes the path off the list; removes nothing.
    ~RemovalListing();
    RemovalListing(const RemovalListing&) = delete;
    RemovalListing& operator=(const RemovalListing&) = delete;

private:
    int slot_ = -1;
};

} // namespace objectstore
