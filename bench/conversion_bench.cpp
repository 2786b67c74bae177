// Converting a large generated SQLite document (100,000 nodes, 200,000 edges, with clusters,
// labels and edge attributes) the way the command does (scratch copy, store load, conversion,
// export, atomic write), beside `sqlite3 FILE .dump > /dev/null` on the same file in the same run.
// Each run is a fresh process (this program again, converting once), so that its peak resident set
// is the conversion's own and not this program's. Goals: the conversion takes at most twice the
// dump's processor time and at most twice its wall time, and its peak resident set is at most 8
// times the document's file size. Every conversion must give the same bytes; the program prints
// the medians and their ratios after the table.
#include "support.hpp"

#include "cli/atomic_write.hpp"
#include "document_generator/document_generator.hpp"
#include "legacy/import/legacy_document.hpp"
#include "legacy/import/zgl_converter.hpp"
#include "objectstore/temporary_directory.hpp"

#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zgbench::ProcessRun;

constexpr std::int64_t nodeCount = 100000;
constexpr std::int64_t edgeCount = 200000;

// The argument that makes this program convert one document and end.
constexpr std::string_view convertOnce = "--convert-once";

objectstore::TemporaryDirectory& directory() {
    static objectstore::TemporaryDirectory dir("conversion-bench");
    return dir;
}

const std::filesystem::path& document() {
    static const std::filesystem::path url = [] {
        const auto path = directory().path() / "large.zembrel";
        // By a child process: a forked run's peak counts what its parent held, and the generator's
        // objects would stay with this one.
        zgbench::inChildProcess([&path] {
            zgtest::writeGeneratedDocument({.seed = 1, .nodes = nodeCount, .edges = edgeCount}, path);
            return true;
        });
        return path;
    }();
    return url;
}

std::vector<ProcessRun> conversionRuns;
std::vector<ProcessRun> dumpRuns;

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ConvertLargeDocument(benchmark::State& state) {
    const auto& url = document();
    const auto destination = directory().path() / "large.zgl";
    static std::optional<std::string> first;
    for (auto _ : state) {
        std::filesystem::remove(destination);
        const auto run =
            zgbench::runProcess({"/proc/self/exe", std::string(convertOnce), url.string(), destination.string()});
        if (!run) {
            state.SkipWithError("the conversion failed");
            break;
        }
        conversionRuns.push_back(*run);
        const std::string zgl = contents(destination);
        if (!first) first = zgl;
        else if (*first != zgl) state.SkipWithError("two conversions of the document gave different bytes");
        state.counters["MB"] = static_cast<double>(zgl.size()) / 1e6;
        state.counters["peakMB"] = run->peakBytes / 1e6;
    }
}
BENCHMARK(BM_ConvertLargeDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SqliteDumpOfTheSameFile(benchmark::State& state) {
    const std::string url = document().string();
    for (auto _ : state) {
        const auto run = zgbench::runProcess({"sqlite3", url, ".dump"});
        if (!run) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
        dumpRuns.push_back(*run);
    }
}
BENCHMARK(BM_SqliteDumpOfTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The conversion as the command makes it, in this process.
int convert(const std::filesystem::path& url, const std::filesystem::path& destination) {
    try {
        const ZembrelLegacyImport::ConversionResult result = ZembrelLegacyImport::ZGLConverter().convert(
            std::make_unique<const ZembrelLegacyImport::LegacyDocument>(url));
        zembrel2zgl::writeAtomically(destination, result.zgl());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "conversion failed: %s\n", e.what());
        return 1;
    }
}

const char* verdict(double ratio, double goal) { return ratio <= goal ? "met" : "missed"; }

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && argv[1] == convertOnce) return convert(argv[2], argv[3]);
    if (!zgbench::runBenchmarks(argc, argv)) return 1;
    if (conversionRuns.empty() || dumpRuns.empty()) return 0;
    const double conversionWall = zgbench::median(conversionRuns, &ProcessRun::wallSeconds) * 1e3;
    const double conversionCpu = zgbench::median(conversionRuns, &ProcessRun::cpuSeconds) * 1e3;
    const double peak = zgbench::median(conversionRuns, &ProcessRun::peakBytes);
    const double dumpWall = zgbench::median(dumpRuns, &ProcessRun::wallSeconds) * 1e3;
    const double dumpCpu = zgbench::median(dumpRuns, &ProcessRun::cpuSeconds) * 1e3;
    const double fileBytes = static_cast<double>(std::filesystem::file_size(document()));
    const double cpuRatio = conversionCpu / dumpCpu;
    const double wallRatio = conversionWall / dumpWall;
    const double peakRatio = peak / fileBytes;
    std::printf("\nMedian conversion of %s nodes and %s edges (%zu runs): %.0f ms processor, %.0f ms wall, peak "
                "resident %.1f MB; sqlite3 .dump of the same file (%zu runs): %.0f ms processor, %.0f ms wall\n",
                zgbench::grouped(nodeCount).c_str(), zgbench::grouped(edgeCount).c_str(), conversionRuns.size(),
                conversionCpu, conversionWall, peak / 1e6, dumpRuns.size(), dumpCpu, dumpWall);
    std::printf("Processor time ratio %.2f, goal (at most 2) %s\n", cpuRatio, verdict(cpuRatio, 2));
    std::printf("Wall time ratio %.2f, goal (at most 2) %s\n", wallRatio, verdict(wallRatio, 2));
    std::printf("Peak resident set %.1f MB / file size %.1f MB = %.2f, goal (at most 8) %s\n", peak / 1e6,
                fileBytes / 1e6, peakRatio, verdict(peakRatio, 8));
    return 0;
}
