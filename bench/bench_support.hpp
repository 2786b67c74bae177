#pragma once
// Helpers shared by the benchmark programs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zgraph::bench {

/// Runs the benchmarks the command line selects; false when it holds arguments nobody knows.
inline bool runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

/// The median, which a busy machine disturbs less than the mean.
inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t m = values.size() / 2;
    return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

/// The prefix followed by the number: element ids such as "n42". Appending rather than
/// `prefix + std::to_string(i)`, which GCC 12 at -O3 warns about wrongly.
inline std::string name(const char* prefix, std::int64_t i) {
    std::string text(prefix);
    text += std::to_string(i);
    return text;
}

} // namespace zgraph::bench
