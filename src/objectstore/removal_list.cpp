/*
 * Keeps a fixed static table of 64 slots, each holding a path, its kind and the pid that listed
 * it. Each slot moves free → filling → live → removing → free through compare-exchange on its
 * atomic state. RemovalListing claims a slot through enlist and frees it in its destructor. Exit,
 * quick_exit and the signal handlers call removeListedPaths, which claims each live slot of this
 * process, so a handler and a destructor never both act on one slot. installCleanup runs once and
 * replaces only default signal actions.
 */
#include "objectstore/removal_list.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace objectstore {

namespace {

// MARK: - The list, read by signal handlers

constexpr int slotCount = 64;
constexpr std::size_t pathCapacity = 4096;
constexpr std::array<int, 4> cleanedSignals = {SIGINT, SIGTERM, SIGHUP, SIGABRT};

// filling keeps handlers away from a path still being copied; removing keeps a destructor from
// freeing a slot while its path is being removed.
enum SlotState : int { freeSlot = 0, fillingSlot = 1, liveSlot = 2, removingSlot = 3 };

struct Slot {
    std::atomic<int> state{freeSlot};
    // The process that listed the path: a forked child (until it execs) shares the list and the
    // handlers, and must not remove its parent's paths.
    std::atomic<pid_t> owner{0};
    bool isDirectory = false;
    // The path is held inline, counting its terminating NUL, so a handler reads it without
    // allocating.
    char path[pathCapacity];
};

Slot slots[slotCount];
// Handlers read these atomics, which must therefore never take a lock.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

// Async-signal-safe: only system calls, no allocation. Unlinks every entry of the directory (and
// empty subdirectories), then the directory; a few passes, as entries unlinked while the
// directory is being read may hide others.
void removeDirectory(const char* path) noexcept {
    // At most 8 passes; the loop stops once rmdir succeeds or a pass removes nothing.
    for (int pass = 0; pass < 8; ++pass) {
        // O_NOFOLLOW keeps a symlink at the path from being followed.
        const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) break;
        bool removedAny = false;
        alignas(dirent64) char buffer[4096];
        for (;;) {
            const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t offset = 0; offset < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
                const char* name = entry->d_name;
                const bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
                // A plain unlink is tried first, then AT_REMOVEDIR, which succeeds only for an
                // empty subdirectory; a non-empty subdirectory stays and makes the final rmdir
                // fail.
                if (!dots && (::unlinkat(fd, name, 0) == 0 || ::unlinkat(fd, name, AT_REMOVEDIR) == 0))
                    removedAny = true;
                // Records differ in length; d_reclen steps to the next one.
                offset += entry->d_reclen;
            }
        }
        ::close(fd);
        if (::rmdir(path) == 0 || !removedAny) break;
    }
}

void removeListedPaths() noexcept {
    const pid_t self = ::getpid();
    for (Slot& slot : slots) {
        if (slot.owner.load() != self) continue;
        int expected = liveSlot;
        // Only live slots are taken; a slot being filled or already freed is skipped.
        if (!slot.state.compare_exchange_strong(expected, removingSlot)) continue;
        if (slot.isDirectory)
            removeDirectory(slot.path);
        else
            ::unlink(slot.path);
        slot.state.store(freeSlot);
    }
}

extern "C" void removeListedPathsAtExit() { removeListedPaths(); }

extern "C" void onCleanedSignal(int signal) {
    // unlink, rmdir and the other calls may change errno, which the interrupted code may still
    // read.
    const int savedErrno = errno;
    removeListedPaths();
    // Then the default action: the signal, blocked while this handler runs, arrives again on return.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

void installCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : cleanedSignals) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0) continue;
            // A SA_SIGINFO handler, a handler of the program's own or SIG_IGN is left in place.
            if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
            struct sigaction cleanup {};
            cleanup.sa_handler = onCleanedSignal;
            sigemptyset(&cleanup.sa_mask);
            // All four are blocked while a handler runs, so one cleanup is never interrupted by
            // another.
            for (int other : cleanedSignals) sigaddset(&cleanup.sa_mask, other);
            cleanup.sa_flags = SA_RESTART;
            ::sigaction(signal, &cleanup, nullptr);
        }
        std::atexit(removeListedPathsAtExit);
        std::at_quick_exit(removeListedPathsAtExit);
    });
}

int enlist(const std::string& path, bool isDirectory) noexcept {
    // Room is needed for the NUL: a path of 4095 characters fits and one of 4096 does not.
    if (path.size() >= pathCapacity) return -1;
    for (int i = 0; i < slotCount; ++i) {
        int expected = freeSlot;
        if (!slots[i].state.compare_exchange_strong(expected, fillingSlot)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].isDirectory = isDirectory;
        slots[i].owner.store(::getpid());
        // Marked live only after the path and owner are written, so a handler never sees a partial
        // entry.
        slots[i].state.store(liveSlot);
        return i;
    }
    // The table is full; the listing then holds no slot.
    return -1;
}

} // namespace

RemovalSignalsBlocked::RemovalSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : cleanedSignals)
        if (signal != SIGABRT) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

RemovalSignalsBlocked::~RemovalSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

RemovalListing::RemovalListing(const std::filesystem::path& path, Kind kind) {
    installCleanup();
    slot_ = enlist(path.string(), kind == Kind::directory);
}

RemovalListing::~RemovalListing() {
    if (slot_ < 0) return;
    int expected = liveSlot;
    // Frees the slot only when it is live; if a handler is removing its path, the slot is left to
    // the handler.
    slots[slot_].state.compare_exchange_strong(expected, freeSlot);
}

} // namespace objectstore
