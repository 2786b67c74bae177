// Folding groups must cost what the graph holds: close to linear in its size, however many groups
// fold. Goal: N = 100,000 nodes take at most 15 times as long as N = 10,000. The graph: N nodes of
// one type in N/100 folded groups of 100, and 2N edges: each node links to the next node of its own
// group and to the node 100 places on, in the next group, so half the edges cross a boundary (and
// are re-attached) and half stay inside (and go). The program prints the median fold of each size
// and their ratio after the table, in processor time, as the other benchmarks of this folder do.
// Both sizes are measured alike: after building the graph, one untimed fold brings the allocator and
// the caches to the state of a repeated fold, then a fixed number of folds is timed, so the larger
// size is not timed on its first fold only while the smaller one is timed on warm repeats.
#include "support.hpp"
#include "model/attributes_group.hpp"
#include "notation/fold_groups.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

namespace {

using namespace zgraph;

using zgbench::name;

constexpr std::int64_t groupSize = 100;

ZGraph build(std::int64_t nodes) {
    const NodeTypeId item("Item");
    const EdgeType link(EdgeTypeId("link"), item, item);
    ZGraph g = ZGraph().add(item).add(link);
    const Attribute folded = Attributes::Group::isFolded().attribute(true);
    for (std::int64_t k = 0; k < nodes / groupSize; ++k) {
        const Group group(name("g", k));
        g = std::move(g).add(group).set(group, folded);
        for (std::int64_t i = k * groupSize; i < (k + 1) * groupSize; ++i)
            g = std::move(g).add(NodeId(name("n", i)), item, group);
    }
    for (std::int64_t i = 0; i < nodes; ++i) {
        const std::int64_t group = i / groupSize;
        const NodeId from(name("n", i));
        const NodeId inside(name("n", group * groupSize + (i + 1) % groupSize));
        const NodeId across(name("n", (i + groupSize) % nodes));
        g = std::move(g).add(Edge(EdgeId(name("in", i)), from, inside), link);
        g = std::move(g).add(Edge(EdgeId(name("out", i)), from, across), link);
    }
    return g;
}

zgbench::RunSeconds& foldSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}

void BM_FoldGroups(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const ZGraph graph = build(n);
    {
        ZGraph warmUp = applyFoldingLayoutStep(graph);
        benchmark::DoNotOptimize(warmUp);
    }
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        ZGraph folded = applyFoldingLayoutStep(graph);
        benchmark::DoNotOptimize(folded);
        const std::clock_t stop = std::clock();
        state.PauseTiming(); // tearing the result down is not part of the fold
        foldSeconds()[n].push_back(static_cast<double>(stop - start) / CLOCKS_PER_SEC);
        if (folded.nodes().size() != static_cast<std::size_t>(n / groupSize) ||
            folded.typedGraph().graph().edgeCount() != n)
            state.SkipWithError("the fold left other nodes or edges than expected");
        folded = ZGraph();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}

BENCHMARK(BM_FoldGroups)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(9)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    if (!zgbench::runBenchmarks(argc, argv))
        return 1;
    zgbench::printRatio(foldSeconds(), "fold", 10'000, 100'000, 15);
    return 0;
}
