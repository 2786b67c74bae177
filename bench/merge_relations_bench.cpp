// Merging relation nodes must cost what the graph holds: linear in its size, whatever share of
// the relations merge. Goal: N = 100,000 relation nodes take at most 15 times as long as N =
// 10,000. The graph: N/2 pairs of equally labelled relations, each pair from its own source
// concept to its own target concept, so half the relations go. The program prints the median
// merge of each size and their ratio after the table, in processor time: on a shared machine the
// wall time of a run of a second or more measures the other programs as much as this one.
#include "support.hpp"
#include "model/attributes_node.hpp"
#include "notation/merge_relations.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

namespace {

using namespace zgraph;

using zgbench::name;

// Pair k: concept s<k> -> relations r<2k> and r<2k+1>, both labelled "leads to <k>", -> concept t<k>.
ZGraph build(std::int64_t relations) {
    const NodeTypeId concept_("Concept");
    const NodeTypeId relation("Relation");
    const EdgeType in(EdgeTypeId("in"), concept_, relation);
    const EdgeType out(EdgeTypeId("out"), relation, concept_);
    ZGraph g = ZGraph().add(concept_).add(relation).add(in).add(out);
    const AttributeDefinition& label = untypedDefinition<&Attributes::Node::label>();
    for (std::int64_t k = 0; k < relations / 2; ++k) {
        const NodeId source(name("s", k));
        const NodeId target(name("t", k));
        g = std::move(g).add(source, concept_).add(target, concept_);
        for (std::int64_t r = 2 * k; r < 2 * k + 2; ++r) {
            const NodeId node(name("r", r));
            g = std::move(g).add(node, relation).set(node, label.attributeFromString(name("leads to ", k)));
            g = std::move(g).add(Edge(EdgeId(name("in", r)), source, node), in);
            g = std::move(g).add(Edge(EdgeId(name("out", r)), node, target), out);
        }
    }
    return g;
}

zgbench::RunSeconds& mergeSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}

void BM_MergeRelations(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const ZGraph graph = build(n);
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        ZGraph merged = applyMergeRelations(graph);
        benchmark::DoNotOptimize(merged);
        const std::clock_t stop = std::clock();
        state.PauseTiming(); // tearing the result down is not part of the merge
        mergeSeconds()[n].push_back(static_cast<double>(stop - start) / CLOCKS_PER_SEC);
        if (merged.nodes().size() != graph.nodes().size() - static_cast<std::size_t>(n / 2))
            state.SkipWithError("the merge left other nodes than expected");
        merged = ZGraph();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}

BENCHMARK(BM_MergeRelations)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    if (!zgbench::runBenchmarks(argc, argv))
        return 1;
    zgbench::printRatio(mergeSeconds(), "merge", 10'000, 100'000, 15);
    return 0;
}
