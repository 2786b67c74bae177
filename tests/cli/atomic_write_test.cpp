// The atomic write of an output file, ended by a signal half way.
#include "cli/atomic_write.hpp"

#include "objectstore/temporary_directory.hpp"
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t signalUnderTest = 0;

extern "C" void raiseSignalUnderTest(int) { std::raise(signalUnderTest); }

} // namespace

TEST(AtomicWrite, ASignalWhileWritingLeavesNoTemporaryFile) {
    const objectstore::TemporaryDirectory dir("atomic-write-test");
    const fs::path destination = dir.path() / "a.zgl";
    zgtest::writeFileBytes(destination, "old");
    // More writes than the removal list has room for: each gives its room back.
    for (int i = 0; i < 100; ++i) zembrel2zgl::writeAtomically(dir.path() / "b.zgl", "new");
    const std::map<std::string, std::string> before{{"a.zgl", "old"}, {"b.zgl", "new"}};
    ASSERT_EQ(zgtest::directorySnapshot(dir.path()), before);

    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t child = fork();
        if (child == 0) {
            // The write stops at a file size limit, part of the text written; the limit's signal
            // is turned into the one under test, so it arrives while the write is under way.
            signalUnderTest = signal;
            std::signal(SIGXFSZ, raiseSignalUnderTest);
            const rlimit limit{.rlim_cur = 64 * 1024, .rlim_max = 64 * 1024};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
            try {
                zembrel2zgl::writeAtomically(destination, std::string(1 << 20, 'x'));
            } catch (...) {
                _exit(4);
            }
            _exit(5);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(zgtest::directorySnapshot(dir.path()), before);
    }
}
