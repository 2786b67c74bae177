// Converting a large generated SQLite document (100,000 nodes, 200,000 edges, with clusters,
// labels and edge attributes) the way the command does (scratch copy, store load, conversion,
// export, atomic write), beside `sqlite3 FILE .dump > /dev/null` on the same file in the same run.
// Goal: the conversion takes at most twice the dump's time. Every conversion must give the same
// bytes; the program prints both medians and their ratio after the table.
#include "support.hpp"

#include "cli/atomic_write.hpp"
#include "document_generator/document_generator.hpp"
#include "legacy/import/legacy_document.hpp"
#include "legacy/import/zgl_converter.hpp"
#include "objectstore/temporary_directory.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr std::int64_t nodeCount = 100000;
constexpr std::int64_t edgeCount = 200000;

objectstore::TemporaryDirectory& directory() {
    static objectstore::TemporaryDirectory dir("conversion-bench");
    return dir;
}

const std::filesystem::path& document() {
    static const std::filesystem::path url = [] {
        const auto path = directory().path() / "large.zembrel";
        zgtest::writeGeneratedDocument({.seed = 1, .nodes = nodeCount, .edges = edgeCount}, path);
        return path;
    }();
    return url;
}

zgbench::RunSeconds seconds;
constexpr std::int64_t conversionRuns = 0;
constexpr std::int64_t dumpRuns = 1;

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ConvertLargeDocument(benchmark::State& state) {
    const auto& url = document();
    const auto destination = directory().path() / "large.zgl";
    static std::optional<std::string> first;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<ZembrelLegacyImport::ConversionResult> result;
        {
            const ZembrelLegacyImport::LegacyDocument opened(url);
            result.emplace(ZembrelLegacyImport::ZGLConverter().convert(opened));
        }
        zembrel2zgl::writeAtomically(destination, result->zgl());
        seconds[conversionRuns].push_back(since(start));
        if (!first) first = result->zgl();
        else if (*first != result->zgl()) state.SkipWithError("two conversions of the document gave different bytes");
        state.counters["MB"] = static_cast<double>(result->zgl().size()) / 1e6;
    }
}
BENCHMARK(BM_ConvertLargeDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SqliteDumpOfTheSameFile(benchmark::State& state) {
    const std::string command = "sqlite3 '" + document().string() + "' .dump > /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
        seconds[dumpRuns].push_back(since(start));
    }
}
BENCHMARK(BM_SqliteDumpOfTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (!zgbench::runBenchmarks(argc, argv)) return 1;
    const auto conversions = seconds.find(conversionRuns);
    const auto dumps = seconds.find(dumpRuns);
    if (conversions == seconds.end() || dumps == seconds.end()) return 0;
    const double conversionMs = zgbench::median(conversions->second) * 1e3;
    const double dumpMs = zgbench::median(dumps->second) * 1e3;
    const double ratio = conversionMs / dumpMs;
    std::printf("\nMedian conversion of %s nodes and %s edges: %.0f ms (%zu runs); sqlite3 .dump of the same file: "
                "%.0f ms (%zu runs); ratio %.2f, goal (at most 2) %s\n",
                zgbench::grouped(nodeCount).c_str(), zgbench::grouped(edgeCount).c_str(), conversionMs,
                conversions->second.size(), dumpMs, dumps->second.size(), ratio, ratio <= 2 ? "met" : "missed");
    return 0;
}
