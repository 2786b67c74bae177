// Walking a legacy document must cost what the walk hands out: outgoingTree of the root of an
// in-memory document of N nodes, a binary tree (node i points at 2i+1 and 2i+2) with one cross edge
// per node to a node far away, so every node is reached and most are found more than once. Goal:
// N = 100,000 takes at most 15 times as long as N = 10,000. The program prints the median walk of
// each size, the time per node and their ratio after the table, in processor time, as the other
// benchmarks of this folder do. The document is built once per size, untimed; one untimed walk
// warms the caches before the timed ones. A bare sweep of every node's outgoing neighbours follows,
// for scale.
#include "support.hpp"
#include "legacy/graph/neighbourhood.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/z_persistent_container.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using namespace ZembrelDataModel;

zgbench::RunSeconds& walkSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}

zgbench::RunSeconds& sweepSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}

// The document of N nodes in memory; nodes[0] is the root of the tree.
struct Document {
    ZPersistentContainer container{"walk"};
    std::vector<Node*> nodes;

    explicit Document(std::int64_t n) {
        container.load({}, "InMemory");
        container.loadPersistentStores({});
        auto& context = container.viewContext();
        Database& database = insertObject<Database>(context);
        nodes.reserve(static_cast<std::size_t>(n));
        for (std::int64_t i = 0; i < n; ++i) {
            Node& node = insertObject<Node>(context);
            node.setDatabase(&database);
            node.setDrawingOrder(i % 97); // ties, so the stable sort has work
            nodes.push_back(&node);
        }
        const auto link = [&](std::int64_t from, std::int64_t to) {
            Edge& edge = insertObject<Edge>(context);
            edge.setDatabase(&database);
            edge.setNodeFrom(nodes[static_cast<std::size_t>(from)]);
            edge.setNodeTo(nodes[static_cast<std::size_t>(to)]);
        };
        for (std::int64_t i = 0; i < n; ++i) {
            for (const std::int64_t child : {2 * i + 1, 2 * i + 2})
                if (child < n) link(i, child);
            link(i, (i * 7919 + n / 2) % n);
        }
        context.save();
    }
};

void BM_OutgoingTree(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const Document document(n);
    Node& root = *document.nodes.front();
    benchmark::DoNotOptimize(outgoingTree(root));

    for (auto _ : state) {
        const std::clock_t start = std::clock();
        const std::vector<Node*> tree = outgoingTree(root);
        const std::clock_t stop = std::clock();
        walkSeconds()[n].push_back(static_cast<double>(stop - start) / CLOCKS_PER_SEC);
        if (tree.size() != static_cast<std::size_t>(n)) state.SkipWithError("the walk missed nodes");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_OutgoingTree)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

// For scale: what the walk cannot do without, each node's outgoing neighbours and their drawing
// orders read once, in the order the nodes were made.
void BM_SweepNeighbours(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const Document document(n);
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        std::int64_t sum = 0;
        for (const Node* node : document.nodes)
            for (const Node* next : outgoingNodes(*node)) sum += next->drawingOrder();
        benchmark::DoNotOptimize(sum);
        const std::clock_t stop = std::clock();
        sweepSeconds()[n].push_back(static_cast<double>(stop - start) / CLOCKS_PER_SEC);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_SweepNeighbours)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    if (!zgbench::runBenchmarks(argc, argv)) return 1;
    const double largeMs = zgbench::printRatio(walkSeconds(), "walk", 10'000, 100'000, 15);
    if (largeMs > 0) {
        const double smallMs = zgbench::median(walkSeconds()[10'000]) * 1e3;
        std::printf("Per node: %.3f microseconds at N = 10,000, %.3f microseconds at N = 100,000\n",
                    smallMs * 1e3 / 10'000, largeMs * 1e3 / 100'000);
    }
    zgbench::printRatio(sweepSeconds(), "sweep", 10'000, 100'000, 15);
    return 0;
}
