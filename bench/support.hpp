#pragma once
// What the benchmark programs share: element names, running the registered benchmarks, finding the
// shared peer scripts, and the figures printed after the table: the median of single runs of each
// size, which a busy machine disturbs less than means, and how the larger size compares with the
// smaller.
#include <benchmark/benchmark.h>

#include <algorithm>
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
