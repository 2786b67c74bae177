// Cycle analysis must cost in proportion to the cycles it lists, not to the open paths of a
// graph. Goal: each of three graphs is analysed in well under a second with the default limit:
// a layered graph without cycles (40 layers of 3 nodes, each node linked to every node of the next
// layer), a ring of 100,000 nodes (one cycle) and the complete directed graph of 12 nodes (more
// cycles than the limit). The program prints each graph's median time, cycles and completeness.
#include "support.hpp"
#include "model/zgraph.hpp"
#include "notation/cycle_analysis.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zgraph;
using zgbench::median;
using zgbench::name;

// `n` nodes and an edge for every pair (from, to) the predicate accepts.
template <typename Links> ZGraph build(std::int64_t n, Links links) {
    const NodeTypeId type("V");
    const EdgeType link(EdgeTypeId("link"), type, type);
    ZGraph g = ZGraph().add(type).add(link);
    for (std::int64_t i = 0; i < n; ++i)
        g = std::move(g).add(NodeId(name("n", i)), type);
    std::int64_t edges = 0;
    for (std::int64_t from = 0; from < n; ++from)
        for (std::int64_t to : links(from))
            g = std::move(g).add(Edge(EdgeId(name("e", edges++)), NodeId(name("n", from)), NodeId(name("n", to))), link);
    return g;
}

ZGraph layered() {
    constexpr std::int64_t width = 3, layers = 40;
    return build(width * layers, [](std::int64_t from) {
        std::vector<std::int64_t> next;
        if (from / width + 1 < layers)
            for (std::int64_t k = 0; k < width; ++k)
                next.push_back((from / width + 1) * width + k);
        return next;
    });
}

ZGraph ring() {
    constexpr std::int64_t n = 100'000;
    return build(n, [](std::int64_t from) { return std::vector<std::int64_t>{(from + 1) % n}; });
}

ZGraph complete() {
    constexpr std::int64_t n = 12;
    return build(n, [](std::int64_t from) {
        std::vector<std::int64_t> all;
        for (std::int64_t to = 0; to < n; ++to)
            if (to != from)
                all.push_back(to);
        return all;
    });
}

struct Figures {
    std::vector<double> seconds;
    std::size_t cycles = 0;
    bool complete = false;
};

std::map<std::string, Figures>& figures() {
    static std::map<std::string, Figures> all;
    return all;
}

void analyse(benchmark::State& state, const char* label, const ZGraph& graph) {
    Figures& mine = figures()[label];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CycleAnalysis analysis = CycleAnalysis::analyze(graph);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(analysis);
        mine.seconds.push_back(took.count());
        mine.cycles = analysis.cycles.size();
        mine.complete = analysis.complete;
    }
    state.counters["cycles"] = static_cast<double>(mine.cycles);
    state.counters["complete"] = mine.complete ? 1 : 0;
}

void BM_LayeredAcyclic(benchmark::State& state) {
    static const ZGraph graph = layered();
    analyse(state, "layered 40 x 3", graph);
}
void BM_Ring100000(benchmark::State& state) {
    static const ZGraph graph = ring();
    analyse(state, "ring of 100,000", graph);
}
void BM_Complete12(benchmark::State& state) {
    static const ZGraph graph = complete();
    analyse(state, "complete, 12 nodes", graph);
}

BENCHMARK(BM_LayeredAcyclic)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Ring100000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Complete12)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    if (!zgbench::runBenchmarks(argc, argv))
        return 1;
    std::printf("\n");
    for (const auto& [label, mine] : figures()) {
        if (mine.seconds.empty())
            continue;
        const double ms = median(mine.seconds) * 1e3;
        std::printf("Cycle analysis of the %s graph: median %.3f ms over %zu runs, %zu cycles, %s; goal (well "
                    "under a second: half a second at most) %s\n",
                    label.c_str(), ms, mine.seconds.size(), mine.cycles, mine.complete ? "complete" : "incomplete",
                    ms <= 500 ? "met" : "missed");
    }
    return 0;
}
