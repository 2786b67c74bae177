// Building a graph document by a chain of edits, one per element, must cost what the edits
// change: linear in the size of the document. Goal: N = 100,000 takes at most 15 times as long as
// N = 10,000. The program prints the median build of each size and their ratio after the table;
// N = 300,000 shows how the cost goes on once the document no longer fits in the caches.
#include "bench_support.hpp"
#include "model/zgraph.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zgraph;
using bench::name;

constexpr std::int64_t nodesPerGroup = 100;

// N nodes in groups of 100 under the root, and N edges: each node to the next, the last to the
// first. Every element is added by its own edit on an rvalue.
ZGraph build(std::int64_t n) {
    const NodeTypeId type("Task");
    const EdgeType edgeType(EdgeTypeId("next"), type, type);
    ZGraph g = ZGraph().add(type).add(edgeType);
    auto nodeId = [](std::int64_t i) { return NodeId(name("n", i)); };
    Group group;
    for (std::int64_t i = 0; i < n; ++i) {
        if (i % nodesPerGroup == 0) {
            group = Group(name("g", i / nodesPerGroup));
            g = std::move(g).add(group, Group::root());
        }
        g = std::move(g).add(nodeId(i), type, group);
    }
    for (std::int64_t i = 0; i < n; ++i)
        g = std::move(g).add(Edge(EdgeId(name("e", i)), nodeId(i), nodeId((i + 1) % n)), edgeType);
    return g;
}

// The time of every build, in seconds, by size, for the figures printed after the table.
std::map<std::int64_t, std::vector<double>>& buildSeconds() {
    static std::map<std::int64_t, std::vector<double>> seconds;
    return seconds;
}

void BM_BuildGraphByChainedEdits(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ZGraph g = build(n);
        benchmark::DoNotOptimize(g);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.PauseTiming(); // tearing the graph down is not part of building it
        buildSeconds()[n].push_back(took.count());
        g = ZGraph();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
    state.SetComplexityN(n);
}

BENCHMARK(BM_BuildGraphByChainedEdits)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Complexity(benchmark::oN);

} // namespace

using zgraph::bench::median;

int main(int argc, char** argv) {
    if (!zgraph::bench::runBenchmarks(argc, argv))
        return 1;
    // Medians of single builds, which a busy machine disturbs less than means.
    const auto& seconds = buildSeconds();
    auto small = seconds.find(10'000);
    auto large = seconds.find(100'000);
    if (small == seconds.end() || large == seconds.end())
        return 0;
    const double smallMs = median(small->second) * 1e3;
    const double largeMs = median(large->second) * 1e3;
    const double ratio = largeMs / smallMs;
    std::printf("\nMedian build: N = 10,000 in %.1f ms (%zu builds), N = 100,000 in %.1f ms (%zu builds); "
                "ratio %.2f, goal (at most 15) %s\n",
                smallMs, small->second.size(), largeMs, large->second.size(), ratio, ratio <= 15.0 ? "met" : "missed");
    if (auto larger = seconds.find(300'000); larger != seconds.end()) {
        const double largerMs = median(larger->second) * 1e3;
        std::printf("Median build: N = 300,000 in %.1f ms (%zu builds); %.2f times N = 100,000\n", largerMs,
                    larger->second.size(), largerMs / largeMs);
    }
    return 0;
}
