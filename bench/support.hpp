#pragma once
// What the benchmark programs share: element names, running the registered benchmarks, finding the
// shared peer scripts, and the figures printed after the table: the median of single runs of each
// size, which a busy machine disturbs less than means, and how the larger size compares with the
// smaller.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zgbench {

/// The prefix followed by the number: "n42". (Appending rather than `prefix + std::to_string(i)`,
/// which GCC 12 at -O3 warns about wrongly.)
inline std::string name(const char* prefix, std::int64_t i) {
    std::string text(prefix);
    text += std::to_string(i);
    return text;
}

/// Runs the benchmarks as BENCHMARK_MAIN does; false when the arguments were not understood.
inline bool runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

/// Seconds of every timed run, by size.
using RunSeconds = std::map<std::int64_t, std::vector<double>>;

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t m = values.size() / 2;
    return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

/// What one finished process took: wall seconds from its start to reaping it, processor seconds
/// (user and system), and its peak resident set.
struct ProcessRun {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakBytes = 0;
};

/// Runs the program (looked up on the PATH) with the arguments, its standard output to `output`,
/// and waits for it; nothing when it could not start or did not exit with 0. Its standard error
/// is this program's.
inline std::optional<ProcessRun> runProcess(const std::vector<std::string>& arguments,
                                            const std::filesystem::path& output = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
            ::_exit(127);
        ::close(fd);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return std::nullopt;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return ProcessRun{wall, seconds(usage.ru_utime) + seconds(usage.ru_stime),
                      static_cast<double>(usage.ru_maxrss) * 1024};
}

/// Runs `work` in a child process and waits for it; false when it failed or threw. A child's peak
/// resident set counts the memory its parent held when it was forked, so a benchmark that times
/// processes makes its large inputs this way and stays small itself.
template <typename Work>
bool inChildProcess(Work&& work) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        int code = 1;
        try {
            code = work() ? 0 : 1;
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The median of one figure over the runs.
inline double median(const std::vector<ProcessRun>& runs, double ProcessRun::*figure) {
    std::vector<double> values;
    for (const ProcessRun& run : runs)
        values.push_back(run.*figure);
    return median(std::move(values));
}

/// A size with its thousands grouped: "100,000".
inline std::string grouped(std::int64_t size) {
    const std::string digits = std::to_string(size);
    std::string text;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0)
            text.push_back(',');
        text.push_back(digits[k]);
    }
    return text;
}

/// "Median <what>: N = 10,000 in 41.0 ms (5 <what>s), N = 100,000 in ...; ratio 13.40, goal (at
/// most 15) met" for the two sizes; nothing when either was not run. Returns the larger median in
/// milliseconds, or 0.
inline double printRatio(const RunSeconds& seconds, const char* what, std::int64_t small, std::int64_t large,
                         double goal) {
    auto smallRuns = seconds.find(small);
    auto largeRuns = seconds.find(large);
    if (smallRuns == seconds.end() || largeRuns == seconds.end())
        return 0;
    const double smallMs = median(smallRuns->second) * 1e3;
    const double largeMs = median(largeRuns->second) * 1e3;
    const double ratio = largeMs / smallMs;
    std::printf("\nMedian %s: N = %s in %.1f ms (%zu %ss), N = %s in %.1f ms (%zu %ss); ratio %.2f, goal (at "
                "most %g) %s\n",
                what, grouped(small).c_str(), smallMs, smallRuns->second.size(), what, grouped(large).c_str(), largeMs,
                largeRuns->second.size(), what, ratio, goal, ratio <= goal ? "met" : "missed");
    return largeMs;
}

/// The shared peer script `file`, looked for in the "shared/bench-peers" folder beside `from` or
/// beside any folder above it (worktrees sit deeper than the main checkout).
inline std::optional<std::filesystem::path> peerScript(std::filesystem::path from, const char* file) {
    for (std::filesystem::path dir = std::move(from); !dir.empty(); dir = dir.parent_path()) {
        const auto candidate = dir / "shared" / "bench-peers" / file;
        if (std::filesystem::exists(candidate))
            return candidate;
        if (dir == dir.parent_path())
            break;
    }
    return std::nullopt;
}

} // namespace zgbench
