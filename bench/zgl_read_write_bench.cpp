// Reading and writing ZGL must cost what the document holds. Goal: a document of N = 100,000 nodes
// and 200,000 edges reads, and writes, in at most 15 times the time of one of N = 10,000 nodes and
// 20,000 edges. The documents are the writer's own: IBIS, the nodes in groups of 100 (every tenth
// folded, every fifth nested in the one before), each labelled, every fifth with a font size,
// every tenth with a comment line and a trailing comment; two edges per node, every third
// labelled. Reported per size: MB/s and nodes per second (processor time), then the median of
// each size and their ratio, as the other benchmarks of this folder do.
#include "support.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "notations/registry/notation_registry.hpp"
#include "zgl/zgl_exporter.hpp"
#include "zgl/zgraph_parser.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <utility>

namespace {

using namespace zgraph;

using zgbench::name;

constexpr std::int64_t groupSize = 100;

const NodeTypeId& typeOf(std::int64_t i) {
    static const NodeTypeId types[] = {NodeTypeId("Question"), NodeTypeId("Answer"), NodeTypeId("Pro"), NodeTypeId("Con")};
    return types[i % 4];
}

// Every edge ends at a question, which each IBIS node type reaches by exactly one edge type.
ZGraph build(std::int64_t nodes) {
    ZGraph g = Notations::NotationRegistry::builtIn()
                   .entry("IBIS")
                   ->install(ZGraph().defineStandardAttributes())
                   .setGraphAttribute(Attributes::Group::Id().attribute("big"))
                   .setGraphAttribute(Attributes::Group::label().attribute("A large document"));
    const Attribute folded = Attributes::Group::isFolded().attribute(true);
    const Attribute fontsize = Attributes::Node::fontsize().attribute(20.0);
    const Attribute comment = Attributes::Node::comment().attribute("a remark on this node");
    const Attribute trailing = Attributes::Node::trailingComment().attribute("checked");
    for (std::int64_t k = 0; k < nodes / groupSize; ++k) {
        const Group group(name("g", k));
        g = std::move(g).add(group, k % 5 == 4 ? Group(name("g", k - 1)) : Group::root());
        g = std::move(g).set(group, Attributes::Group::label().attribute(name("Group ", k)));
        if (k % 10 == 0) g = std::move(g).set(group, folded);
        for (std::int64_t i = k * groupSize; i < (k + 1) * groupSize; ++i) {
            const NodeId node(name("n", i));
            g = std::move(g).add(node, typeOf(i), group).set(node, Attributes::Node::label().attribute(name("Node ", i)));
            if (i % 5 == 0) g = std::move(g).set(node, fontsize);
            if (i % 10 == 0) g = std::move(g).set(node, comment).set(node, trailing);
        }
    }
    const std::int64_t questions = nodes / 4;
    std::int64_t edge = 0;
    for (std::int64_t i = 0; i < nodes; ++i) {
        for (const std::int64_t step : {1, 25}) {
            const NodeId from(name("n", i));
            const NodeId to(name("n", 4 * ((i / 4 + step) % questions)));
            const EdgeType type = g.getAllEdgeTypes(typeOf(i), typeOf(0)).front();
            const Edge e(EdgeId(name("e", ++edge)), from, to);
            g = std::move(g).add(e, type);
            if (edge % 3 == 0) g = std::move(g).set(e.id, Attributes::Edge::label().attribute(name("because ", edge)));
        }
    }
    return g;
}

// The document of each size, written once.
const std::string& document(std::int64_t nodes) {
    static std::map<std::int64_t, std::string> documents;
    auto found = documents.find(nodes);
    if (found == documents.end()) found = documents.emplace(nodes, ZGLExporter().export_(build(nodes))).first;
    return found->second;
}

zgbench::RunSeconds& parseSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}

zgbench::RunSeconds& exportSeconds() {
    static zgbench::RunSeconds seconds;
    return seconds;
}

void report(benchmark::State& state, std::int64_t nodes, std::size_t bytes, const std::vector<double>& runs) {
    const double seconds = zgbench::median(runs);
    state.counters["MB/s"] = static_cast<double>(bytes) / 1e6 / seconds;
    state.counters["nodes/s"] = static_cast<double>(nodes) / seconds;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Parse(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const std::string& text = document(n);
    std::vector<double> runs;
    for (auto _ : state) {
        ZGraphParser<> parser;
        const std::clock_t start = std::clock();
        ZGraph graph = parser.parse(text);
        const std::clock_t stop = std::clock();
        state.PauseTiming(); // tearing the graph down is not part of the read
        runs.push_back(static_cast<double>(stop - start) / CLOCKS_PER_SEC);
        if (graph.nodes().size() != static_cast<std::size_t>(n) || graph.typedGraph().counts().edges != 2 * n)
            state.SkipWithError("the document read to other nodes or edges than it holds");
        graph = ZGraph();
        state.ResumeTiming();
    }
    for (double run : runs) parseSeconds()[n].push_back(run);
    report(state, n, text.size(), runs);
}

void BM_Export(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const std::string& text = document(n);
    const ZGraph graph = ZGraphParser<>().parse(text);
    std::vector<double> runs;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        std::string written = ZGLExporter().export_(graph);
        const std::clock_t stop = std::clock();
        runs.push_back(static_cast<double>(stop - start) / CLOCKS_PER_SEC);
        if (written.size() != text.size()) state.SkipWithError("the graph read was written to another document");
        benchmark::DoNotOptimize(written);
    }
    for (double run : runs) exportSeconds()[n].push_back(run);
    report(state, n, text.size(), runs);
}

BENCHMARK(BM_Parse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Export)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    if (!zgbench::runBenchmarks(argc, argv))
        return 1;
    zgbench::printRatio(parseSeconds(), "read", 10'000, 100'000, 15);
    zgbench::printRatio(exportSeconds(), "write", 10'000, 100'000, 15);
    return 0;
}
