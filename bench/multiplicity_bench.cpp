// The multiplicity check runs on every graph quality analysis sees, so its cost must stay close
// to linear. Goal: on a graph of N nodes and 3N edges of 50 edge types with bounds on every type,
// N = 100,000 takes at most 15 times as long as N = 10,000. The program prints the median check of
// each size and their ratio after the table, in processor time, as the other benchmarks of this
// folder do; the table counts the findings. Each batch of timed runs follows two untimed ones, for
// either size, and the batches of the two sizes take turns.
#include "support.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"
#include "notation/multiplicity.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zgraph;
using zgbench::name;

constexpr std::int64_t types = 50;

// Node i has type T(i mod 50); edge type k joins T(k) to T(k + 1 mod 50), and edge j has type
// j mod 50. Within each type the edges go round the source nodes, and round the target nodes in a
// scattered order, so that every node has three edges of its type leaving and three entering, all
// between different pairs. Every type carries all its bounds, and the graph meets them but for
// three tightened ones that each fail on N/50 nodes: 3N/50 findings.
ZGraph build(std::int64_t n) {
    namespace E = Attributes::Edge;
    namespace N = Attributes::Node;
    ZGraph g;
    for (std::int64_t t = 0; t < types; ++t) {
        const NodeTypeId type(name("T", t));
        g = std::move(g).add(type);
        g = set(std::move(g), type, N::totalOutMin(), 3);
        g = set(std::move(g), type, N::totalOutMax(), 3);
        g = set(std::move(g), type, N::totalInMin(), 2);
        g = set(std::move(g), type, N::totalInMax(), t == 0 ? 2 : 5);
    }
    std::vector<EdgeType> edgeTypes;
    for (std::int64_t k = 0; k < types; ++k) {
        edgeTypes.emplace_back(EdgeTypeId(name("k", k)), NodeTypeId(name("T", k)), NodeTypeId(name("T", (k + 1) % types)));
        const EdgeTypeId& id = edgeTypes.back().id;
        g = std::move(g).add(edgeTypes.back());
        g = set(std::move(g), id, E::perSourceMin(), 3);
        g = set(std::move(g), id, E::perSourceMax(), k == 1 ? 2 : 3);
        g = set(std::move(g), id, E::perTargetMin(), k == 2 ? 4 : 1);
        g = set(std::move(g), id, E::perTargetMax(), 6);
        g = set(std::move(g), id, E::samePairMin(), 1);
        g = set(std::move(g), id, E::samePairMax(), 1);
    }
    for (std::int64_t i = 0; i < n; ++i)
        g = std::move(g).add(NodeId(name("n", i)), NodeTypeId(name("T", i % types)));
    const std::int64_t perType = n / types;
    for (std::int64_t j = 0; j < 3 * n; ++j) {
        const std::int64_t k = j % types;
        const std::int64_t round = j / types;
        const std::int64_t from = (round % perType) * types + k;
        const std::int64_t to = ((round * 7919 + round / perType) % perType) * types + (k + 1) % types;
        g = std::move(g).add(Edge(EdgeId(name("e", j)), NodeId(name("n", from)), NodeId(name("n", to))),
                             edgeTypes[static_cast<std::size_t>(k)]);
    }
    return g;
}

zgbench::RunSeconds& checkSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}

zgbench::RunSeconds& sweepSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}

const ZGraph& graphOf(std::int64_t n) {
    static std::map<std::int64_t, ZGraph> built;
    auto found = built.find(n);
    if (found == built.end())
        found = built.emplace(n, build(n)).first;
    return found->second;
}

void BM_MultiplicityBounds(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const ZGraph& graph = graphOf(n);
    // Warm-up, alike for both sizes: the graph's tables and the allocator's free lists as a check
    // right after another leaves them.
    for (int k = 0; k < 2; ++k)
        benchmark::DoNotOptimize(GenericQualityChecks::multiplicityBounds(graph));
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        auto found = GenericQualityChecks::multiplicityBounds(graph);
        benchmark::DoNotOptimize(found);
        const std::clock_t stop = std::clock();
        state.PauseTiming(); // freeing the findings is not part of the check
        checkSeconds()[n].push_back(static_cast<double>(stop - start) / CLOCKS_PER_SEC);
        findings = found.size();
        found = {};
        state.ResumeTiming();
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.SetComplexityN(n);
}

// For scale: one sweep of the graph's edge lists in edge order, reading each edge's id and ends,
// which any check of the edges must do at least. Its ratio between the sizes is what the memory of
// the machine alone makes of ten times the data.
void BM_EdgeSweep(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const auto& lists = graphOf(n).typedGraph().graph().edges();
    auto sweep = [&] {
        std::size_t sum = 0;
        for (const auto& list : lists)
            for (const auto& record : list)
                sum += static_cast<std::size_t>(record.v) + record.weight.id.size();
        return sum;
    };
    for (int k = 0; k < 2; ++k)
        benchmark::DoNotOptimize(sweep());
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        benchmark::DoNotOptimize(sweep());
        sweepSeconds()[n].push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
}

BENCHMARK(BM_MultiplicityBounds)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9);
BENCHMARK(BM_EdgeSweep)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Repetitions(9);

} // namespace

int main(int argc, char** argv) {
    // The repetitions of both sizes run in random turns, so that a machine whose load changes
    // during the run slows both sizes alike rather than whichever ran at the busy time.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    if (!zgbench::runBenchmarks(static_cast<int>(args.size()), args.data()))
        return 1;
    zgbench::printRatio(checkSeconds(), "check", 10'000, 100'000, 15);
    if (auto small = sweepSeconds().find(10'000), large = sweepSeconds().find(100'000);
        small != sweepSeconds().end() && large != sweepSeconds().end()) {
        const double smallMs = zgbench::median(small->second) * 1e3;
        const double largeMs = zgbench::median(large->second) * 1e3;
        std::printf("For scale, one sweep of the edges: N = 10,000 in %.3f ms, N = 100,000 in %.3f ms; ratio %.2f\n",
                    smallMs, largeMs, largeMs / smallMs);
    }
    return 0;
}
