// Building a graph document by a chain of edits, one per element, must cost what the edits
// change: linear in the size of the document, and well below what networkx, a pure-Python graph
// library, takes for the same graph. The program times the build, setting a value on every node
// and edge and reading every value back through the lookup (both walking the graph's node and
// edge ids, taken before the timed section, as the peer walks its graph's nodes and edges),
// copying a built graph, one `const&` add on it, and the `g = g.add(...)` loop; then it runs the
// networkx peer (the shared peer script, through bench/graph_build_peer.py) on the same sizes and
// prints both medians and their ratios. The build is compared twice: warm, the repetitions in one
// process, and cold, one build in each of three fresh processes per side, as a user's program
// builds; the cold processes of N = 300,000 also give the peak resident set.
// networkx runs with python's own allocator, as its users run it, which keeps freed memory in
// its arenas between repetitions; the warm repetitions here keep theirs too (mallopt), so that
// neither side's warm figure measures the pages it takes afresh. The fresh processes of the cold
// figure run with the default settings on both sides.
// Goals: the build at least 10 times as fast as networkx's warm and 8 times cold at N = 100,000
// and 300,000; 300,000 at most 3.5 times 100,000; setting at least 10 and reading at least 20
// times as fast at 100,000; at most a quarter of networkx's peak resident set at 300,000.
#include "support.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zgraph;

constexpr std::int64_t nodesPerGroup = 100;
constexpr std::int64_t attributeSize = 100'000;
constexpr std::int64_t rssSize = 300'000;

using zgbench::name;

NodeId nodeId(std::int64_t i) {
    return NodeId(name("n", i));
}
EdgeId edgeId(std::int64_t i) {
    return EdgeId(name("e", i));
}
const NodeTypeId& taskType() {
    static const NodeTypeId type("Task");
    return type;
}

// N nodes in groups of 100 under the root, and N edges: each node to the next, the last to the
// first. Every element is added by its own edit on an rvalue.
ZGraph build(std::int64_t n) {
    const NodeTypeId& type = taskType();
    const EdgeType edgeType(EdgeTypeId("next"), type, type);
    ZGraph g = ZGraph().add(type).add(edgeType);
    Group group;
    for (std::int64_t i = 0; i < n; ++i) {
        if (i % nodesPerGroup == 0) {
            group = Group(name("g", i / nodesPerGroup));
            g = std::move(g).add(group, Group::root());
        }
        g = std::move(g).add(nodeId(i), type, group);
    }
    for (std::int64_t i = 0; i < n; ++i)
        g = std::move(g).add(Edge(edgeId(i), nodeId(i), nodeId((i + 1) % n)), edgeType);
    // A lookup in each index the adds fill, as the first reader of the graph makes: the build's
    // time counts the first reader's lookups.
    if (n > 0) {
        benchmark::DoNotOptimize(g.nodeType(nodeId(n - 1)));
        benchmark::DoNotOptimize(g.group(nodeId(n - 1)));
        benchmark::DoNotOptimize(g.edgeType(edgeId(n - 1)));
        benchmark::DoNotOptimize(g.has(edgeId(n - 1)));
    }
    return g;
}

// The graph's node ids and edge ids in its own order, taken before a timed walk so that the walk,
// like the peer's over `g.nodes` and `g.edges`, makes no id text per operation, and may edit the
// graph it walks.
struct ElementIds {
    std::vector<NodeId> nodes;
    std::vector<EdgeId> edges;
};

ElementIds elementIds(const ZGraph& g) {
    ElementIds ids{g.typedGraph().nodes(), {}};
    const std::vector<Edge> edges = g.typedGraph().edges();
    ids.edges.reserve(edges.size());
    for (const Edge& edge : edges)
        ids.edges.push_back(edge.id);
    return ids;
}

// Calls `node(id)` for each node id, then `edge(id)` for each edge id.
template <typename OnNode, typename OnEdge> void forEachElement(const ElementIds& ids, OnNode&& node, OnEdge&& edge) {
    for (const NodeId& id : ids.nodes)
        node(id);
    for (const EdgeId& id : ids.edges)
        edge(id);
}

// The label "x" on every element of `ids`, nodes first, each by its own edit on an rvalue.
ZGraph setLabels(ZGraph g, const ElementIds& ids) {
    const Attribute nodeLabel = Attributes::Node::label().attribute(std::string("x"));
    const Attribute edgeLabel = Attributes::Edge::label().attribute(std::string("x"));
    forEachElement(
        ids, [&](const NodeId& node) { g = std::move(g).set(node, nodeLabel); },
        [&](const EdgeId& edge) { g = std::move(g).set(edge, edgeLabel); });
    return g;
}

// The time of every run, in seconds, by what was run and size, for the figures after the table.
std::map<std::string, zgbench::RunSeconds>& runSeconds() {
    static std::map<std::string, zgbench::RunSeconds> seconds;
    return seconds;
}

// The processor time of the run in seconds: on a machine busy with other work it is what the
// run costs, where the time on the wall also counts the waits for a processor. The peer measures
// its processor time too.
template <typename Run> double timed(Run&& run) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    run();
    return now() - start;
}

// The labelled graph of `attributeSize`, built once for the benchmarks that only read or copy.
const ZGraph& labelledGraph() {
    static const ZGraph g = [] {
        ZGraph built = build(attributeSize);
        const ElementIds ids = elementIds(built);
        return setLabels(std::move(built), ids);
    }();
    return g;
}

void BM_BuildGraphByChainedEdits(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        ZGraph g;
        runSeconds()["build"][n].push_back(timed([&] { g = build(n); }));
        benchmark::DoNotOptimize(g);
        state.PauseTiming(); // tearing the graph down is not part of building it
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

void BM_SetLabelOnEveryElement(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        ZGraph g = build(n);
        ElementIds ids = elementIds(g);
        state.ResumeTiming();
        runSeconds()["set"][n].push_back(timed([&] { g = setLabels(std::move(g), ids); }));
        benchmark::DoNotOptimize(g);
        state.PauseTiming();
        g = ZGraph();
        ids = ElementIds();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

BENCHMARK(BM_SetLabelOnEveryElement)->Arg(attributeSize)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ReadLabelOfEveryElement(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const ZGraph& g = labelledGraph();
    const ElementIds ids = elementIds(g);
    const AttributeDefinition nodeLabel = Attributes::Node::label().asDefinition();
    const AttributeDefinition edgeLabel = Attributes::Edge::label().asDefinition();
    for (auto _ : state) {
        std::size_t total = 0;
        runSeconds()["read"][n].push_back(timed([&] {
            forEachElement(
                ids, [&](const NodeId& node) { total += g.get(node, nodeLabel).size(); },
                [&](const EdgeId& edge) { total += g.get(edge, edgeLabel).size(); });
        }));
        benchmark::DoNotOptimize(total);
        if (total != static_cast<std::size_t>(2 * n))
            state.SkipWithError("a label was not read back");
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

BENCHMARK(BM_ReadLabelOfEveryElement)->Arg(attributeSize)->Unit(benchmark::kMillisecond)->Repetitions(5);

// A copy shares the collections: it costs the same whatever the size.
void BM_CopyGraph(benchmark::State& state) {
    constexpr int copies = 1000;
    const ZGraph& g = labelledGraph();
    for (auto _ : state)
        runSeconds()["copy"][state.range(0)].push_back(timed([&] {
            for (int k = 0; k < copies; ++k) {
                ZGraph copy = g;
                benchmark::DoNotOptimize(copy);
            }
        }) / copies);
    state.SetItemsProcessed(state.iterations() * copies);
}

BENCHMARK(BM_CopyGraph)->Arg(attributeSize)->Unit(benchmark::kMicrosecond);

// One node added to a kept graph: it copies the collections a node add changes, no others.
void BM_AddNodeToKeptGraph(benchmark::State& state) {
    const ZGraph& g = labelledGraph();
    const NodeId added("added");
    const Group group("g0");
    for (auto _ : state) {
        ZGraph changed;
        runSeconds()["const& add"][state.range(0)].push_back(timed([&] { changed = g.add(added, taskType(), group); }));
        benchmark::DoNotOptimize(changed);
        state.PauseTiming();
        changed = ZGraph();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_AddNodeToKeptGraph)->Arg(attributeSize)->Unit(benchmark::kMillisecond)->Repetitions(5);

// `g = g.add(...)`: every add copies the collections it changes, since the old value still holds
// them while the edit runs.
void BM_AddLoopOnLvalue(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        ZGraph g = ZGraph().add(taskType());
        runSeconds()["g = g.add loop"][n].push_back(timed([&] {
            for (std::int64_t i = 0; i < n; ++i)
                g = g.add(nodeId(i), taskType(), Group::root());
        }));
        benchmark::DoNotOptimize(g);
    }
}

BENCHMARK(BM_AddLoopOnLvalue)->Arg(5'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// ---- the figures after the table ----

double medianMs(const std::string& what, std::int64_t n) {
    const auto& runs = runSeconds()[what];
    auto found = runs.find(n);
    return found == runs.end() ? 0 : zgbench::median(found->second) * 1e3;
}

// What a process that builds one graph reports on its last line of output: "peak <bytes> cpu
// <seconds>", its peak resident set (VmHWM, which starts afresh with the process's own image) and
// the processor time of the build. Both sides report them the same way.
struct OneBuild {
    double peakBytes = 0;
    double seconds = 0;
};

// What the command's process reports; nothing when it failed.
std::optional<OneBuild> oneBuild(const std::string& command) {
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return std::nullopt;
    OneBuild build;
    const bool read = std::fscanf(out, " peak %lf cpu %lf", &build.peakBytes, &build.seconds) == 2;
    if (pclose(out) != 0 || !read)
        return std::nullopt;
    return build;
}

constexpr int freshProcesses = 3;

// The medians of the peak resident set and the build's time over `freshProcesses` processes of
// the command; nothing when one failed.
std::optional<OneBuild> freshBuilds(const std::string& command) {
    std::vector<double> peaks;
    std::vector<double> seconds;
    for (int k = 0; k < freshProcesses; ++k) {
        const auto one = oneBuild(command);
        if (!one)
            return std::nullopt;
        peaks.push_back(one->peakBytes);
        seconds.push_back(one->seconds);
    }
    return OneBuild{zgbench::median(peaks), zgbench::median(seconds)};
}

// This process's peak resident set in bytes, from /proc/self/status; 0 where that is missing.
double ownPeakResidentBytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1)
            break;
    std::fclose(status);
    return kilobytes * 1024;
}

std::string peerPrefix(const std::filesystem::path& peer) {
    return "python3 '" ZG_BENCH_DIR "/graph_build_peer.py' '" + peer.string() + "' ";
}

// The peer's medians by what and size; empty, with the reason printed, when it cannot run.
std::map<std::string, std::map<std::int64_t, double>> runPeer(const std::filesystem::path& peer) {
    std::map<std::string, std::map<std::int64_t, double>> figures;
    if (std::system("python3 -c 'import networkx' >/dev/null 2>&1") != 0) {
        std::printf("No comparison with networkx: python3 with networkx is not available\n");
        return figures;
    }
    const std::string command =
        peerPrefix(peer) + "times " + std::to_string(attributeSize) + " " + std::to_string(rssSize);
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return figures;
    char what[32];
    long long n = 0;
    double ms = 0;
    while (std::fscanf(out, "%31s %lld %lf", what, &n, &ms) == 3)
        figures[what][n] = ms;
    if (pclose(out) != 0)
        std::printf("The networkx peer failed: %s\n", command.c_str());
    return figures;
}

void printComparison(const char* what, std::int64_t n, double ours, double theirs, double goal) {
    if (ours <= 0 || theirs <= 0)
        return;
    const double ratio = theirs / ours;
    std::printf("%s, N = %s: ZGraph %.1f ms, networkx %.1f ms; networkx / ZGraph %.1f, goal (at least %g) %s\n",
                what, zgbench::grouped(n).c_str(), ours, theirs, ratio, goal, ratio >= goal ? "met" : "missed");
}

// The option that makes this program build one graph of the size given, report it as the
// peer's "build" does, and end.
constexpr const char* oneBuildOption = "--one-build";

// One build in each of `freshProcesses` fresh processes per side for each size, as a user's
// program builds; the processes of `rssSize` also give the peak resident set.
void printFreshBuilds(const std::filesystem::path& peer) {
    std::error_code noPath;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", noPath);
    for (const std::int64_t n : {std::int64_t{100'000}, rssSize}) {
        const auto ours = freshBuilds("'" + self.string() + "' " + oneBuildOption + " " + std::to_string(n));
        const auto them = freshBuilds(peerPrefix(peer) + "build " + std::to_string(n));
        if (!ours || !them) {
            std::printf("No cold build comparison at N = %s: a fresh process failed\n", zgbench::grouped(n).c_str());
            continue;
        }
        const std::string what = "Build cold (median of " + std::to_string(freshProcesses) + " fresh processes)";
        printComparison(what.c_str(), n, ours->seconds * 1e3, them->seconds * 1e3, 8);
        if (n != rssSize)
            continue;
        const double elements = 2.0 * rssSize;
        const double ratio = ours->peakBytes / them->peakBytes;
        std::printf(
            "Peak resident set building N = %s (median of the same processes): ZGraph %.0f MB (%.0f bytes per "
            "node or edge), networkx %.0f MB (%.0f bytes); ZGraph / networkx %.2f, goal (at most 0.25) %s\n",
            zgbench::grouped(rssSize).c_str(), ours->peakBytes / 1e6, ours->peakBytes / elements,
            them->peakBytes / 1e6, them->peakBytes / elements, ratio, ratio <= 0.25 ? "met" : "missed");
    }
}

void printFigures() {
    const double buildLarge = medianMs("build", 100'000);
    const double buildLarger = medianMs("build", 300'000);
    zgbench::printRatio(runSeconds()["build"], "build", 10'000, 100'000, 15);
    if (buildLarge > 0 && buildLarger > 0)
        std::printf("Median build: N = 300,000 in %.1f ms; %.2f times N = 100,000, goal (at most 3.5) %s\n", buildLarger,
                    buildLarger / buildLarge, buildLarger / buildLarge <= 3.5 ? "met" : "missed");

    if (double copy = medianMs("copy", attributeSize); copy > 0)
        std::printf("A copy of the labelled graph of N = %s: %.4f microseconds\n",
                    zgbench::grouped(attributeSize).c_str(), copy * 1e3);
    if (double constAdd = medianMs("const& add", attributeSize); constAdd > 0) {
        std::printf("One const& node add on the labelled graph of N = %s: %.3f ms",
                    zgbench::grouped(attributeSize).c_str(), constAdd);
        if (buildLarge > 0) {
            const double rvalueAdd = buildLarge / (2 * 100'000 + 100'000 / nodesPerGroup);
            std::printf(", %.0f times an average && add (%.5f ms)", constAdd / rvalueAdd, rvalueAdd);
        }
        std::printf("\n");
    }
    if (double small = medianMs("g = g.add loop", 5'000), large = medianMs("g = g.add loop", 10'000); small > 0 && large > 0)
        std::printf("g = g.add(...) loop: N = 5,000 in %.1f ms, N = 10,000 in %.1f ms; ratio %.2f\n", small, large,
                    large / small);

    const bool builtBoth = buildLarge > 0 && buildLarger > 0;
    if (!builtBoth && medianMs("set", attributeSize) <= 0 && medianMs("read", attributeSize) <= 0)
        return; // nothing ran that the peer is compared with
    const auto peer = zgbench::peerScript(ZG_BENCH_DIR, "graph_build_networkx.py");
    if (!peer) {
        std::printf("No comparison with networkx: shared/bench-peers/graph_build_networkx.py not found\n");
        return;
    }
    auto theirs = runPeer(*peer);
    if (theirs.empty())
        return;
    std::printf("\n");
    printComparison("Build warm (repetitions in one process)", 100'000, buildLarge, theirs["build"][100'000], 10);
    printComparison("Build warm (repetitions in one process)", 300'000, buildLarger, theirs["build"][300'000], 10);
    printComparison("Set a value on every node and edge", attributeSize, medianMs("set", attributeSize),
                    theirs["set"][attributeSize], 10);
    printComparison("Read every value back", attributeSize, medianMs("read", attributeSize),
                    theirs["read"][attributeSize], 20);
    if (auto b = theirs["build"].find(300'000); b != theirs["build"].end() && theirs["build"].count(100'000))
        std::printf("networkx warm: N = 300,000 %.2f times N = 100,000\n", b->second / theirs["build"][100'000]);
    if (builtBoth) // the cold builds are compared along with a run of the warm ones
        printFreshBuilds(*peer);
}

} // namespace

int main(int argc, char** argv) {
    // A fresh process of the cold build: it builds one graph and ends.
    if (argc == 3 && std::strcmp(argv[1], oneBuildOption) == 0) {
        ZGraph g;
        const double seconds = timed([&] { g = build(std::atoll(argv[2])); });
        benchmark::DoNotOptimize(g);
        std::printf("peak %.0f cpu %.6f\n", ownPeakResidentBytes(), seconds);
        return 0;
    }
    std::printf(
        "Allocator: networkx with python's own allocator (no PYTHONMALLOC or GLIBC_TUNABLES); the warm "
        "repetitions here keep freed memory (mallopt), the fresh processes of both sides run with defaults.\n");
    // Set in this process only: the fresh processes start from the defaults.
    if (mallopt(M_TRIM_THRESHOLD, 1 << 30) == 0 || mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0)
        std::printf("glibc did not take the settings that keep freed memory\n");
    if (const char* tunables = std::getenv("GLIBC_TUNABLES"))
        std::printf("But this process was started with GLIBC_TUNABLES=%s: its own figures do not have the "
                    "default settings.\n",
                    tunables);
    // The fresh processes and the peer inherit the environment, so the caller's settings go.
    unsetenv("PYTHONMALLOC");
    unsetenv("GLIBC_TUNABLES");
    std::fflush(stdout);
    if (!zgbench::runBenchmarks(argc, argv))
        return 1;
    printFigures();
    return 0;
}
