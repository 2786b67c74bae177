// Nesting must cost what the document holds, however deep it goes. Goal: a document whose groups
// nest N = 100,000 deep builds, exports and highlights, and a legacy document whose clusters nest
// as deep converts, each in at most 15 times the time of the same at N = 10,000. The ZGL document:
// IBIS, one labelled group per level, each holding a labelled question, with an edge from each
// question to the one a level up, written without indentation. The legacy document: one cluster per
// level, each holding a node, with an edge from each node to the one a level up. Reported per size:
// the output's size in MB, then the median of each size and their ratio, in processor time, as the
// other benchmarks of this folder do.
// Both sizes are measured alike. Freed memory stays with the process (mallopt), and one untimed run
// of each measure comes before the timed ones: otherwise only the larger size, whose buffers glibc
// maps afresh from the system every time, would pay for its pages on every run (10 to 20 µs a page
// on a virtual machine) while the smaller one reuses its memory.
#include "support.hpp"

#include "document_writer/legacy_document_writer.hpp"
#include "legacy/import/legacy_document.hpp"
#include "legacy/import/zgl_converter.hpp"
#include "objectstore/temporary_directory.hpp"
#include "zgl/zgl_exporter.hpp"
#include "zgl/zgraph_parser.hpp"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zgraph;

using zgbench::name;

// The ZGL document of each depth, made once.
const std::string& zglDocument(std::int64_t depth) {
    static std::map<std::int64_t, std::string> documents;
    auto found = documents.find(depth);
    if (found != documents.end()) return found->second;
    std::string text = "zgraph deep: IBIS \"Deep groups\" {\n";
    for (std::int64_t level = 1; level <= depth; ++level) {
        text += "group " + name("g", level) + " \"" + name("Level ", level) + "\" {\n";
        text += "node " + name("n", level) + ": Question \"" + name("Question ", level) + "\"\n";
        if (level > 1) text += "edge " + name("n", level) + " -> " + name("n", level - 1) + "\n";
    }
    for (std::int64_t level = 0; level <= depth; ++level) text += "}\n";
    return documents.emplace(depth, std::move(text)).first->second;
}

objectstore::TemporaryDirectory& directory() {
    static objectstore::TemporaryDirectory dir("depth-bench");
    return dir;
}

// The legacy document of each depth, written once.
const std::filesystem::path& legacyDocument(std::int64_t depth) {
    static std::map<std::int64_t, std::filesystem::path> documents;
    auto found = documents.find(depth);
    if (found != documents.end()) return found->second;
    zgtest::LegacyDocumentWriter doc;
    auto& question = doc.nodeType(doc.domain("IBIS"), "Question");
    objectstore::ManagedObject* cluster = nullptr;
    objectstore::ManagedObject* above = nullptr;
    for (std::int64_t level = 1; level <= depth; ++level) {
        cluster = &doc.cluster(name("Level ", level), cluster);
        auto& node = doc.node(question, name("Question ", level), cluster);
        if (above) doc.edge(node, *above);
        above = &node;
    }
    const auto url = directory().path() / (name("deep", depth) + ".zembrel");
    doc.write(url);
    return documents.emplace(depth, url).first->second;
}

enum class Measure { build, export_, highlight, convert };

zgbench::RunSeconds& seconds(Measure measure) {
    static std::map<Measure, zgbench::RunSeconds> runs;
    return runs[measure];
}

double since(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

void BM_Build(benchmark::State& state) {
    const std::int64_t depth = state.range(0);
    const std::string& text = zglDocument(depth);
    (void)ZGraphParser<>().parse(text);
    for (auto _ : state) {
        ZGraphParser<> parser;
        const std::clock_t start = std::clock();
        ZGraph graph = parser.parse(text);
        const double taken = since(start);
        state.PauseTiming(); // tearing the graph down is not part of the build
        seconds(Measure::build)[depth].push_back(taken);
        if (graph.groups().size() != static_cast<std::size_t>(depth)) state.SkipWithError("groups went missing");
        graph = ZGraph();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_Export(benchmark::State& state) {
    const std::int64_t depth = state.range(0);
    const ZGraph graph = ZGraphParser<>().parse(zglDocument(depth));
    (void)ZGLExporter().export_(graph);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        std::string written = ZGLExporter().export_(graph);
        seconds(Measure::export_)[depth].push_back(since(start));
        bytes = written.size();
        benchmark::DoNotOptimize(written);
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Highlight(benchmark::State& state) {
    const std::int64_t depth = state.range(0);
    const std::string& text = zglDocument(depth);
    (void)ZGraphParser<>().semanticHighlightHTML(text, std::nullopt);
    std::size_t bytes = 0;
    for (auto _ : state) {
        ZGraphParser<> parser;
        const std::clock_t start = std::clock();
        std::string html = parser.semanticHighlightHTML(text, std::nullopt);
        seconds(Measure::highlight)[depth].push_back(since(start));
        bytes = html.size();
        benchmark::DoNotOptimize(html);
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Convert(benchmark::State& state) {
    const std::int64_t depth = state.range(0);
    const auto& url = legacyDocument(depth);
    const auto convert = [&url] {
        const ZembrelLegacyImport::LegacyDocument opened(url);
        return ZembrelLegacyImport::ZGLConverter().convert(opened);
    };
    (void)convert();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        const ZembrelLegacyImport::ConversionResult result = convert();
        seconds(Measure::convert)[depth].push_back(since(start));
        bytes = result.zgl().size();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void depths(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
}

BENCHMARK(BM_Build)->Apply(depths);
BENCHMARK(BM_Export)->Apply(depths);
BENCHMARK(BM_Highlight)->Apply(depths);
BENCHMARK(BM_Convert)->Apply(depths);

} // namespace

int main(int argc, char** argv) {
    // Large blocks from the heap rather than fresh mappings, and freed memory kept.
    if (mallopt(M_MMAP_MAX, 0) == 0 || mallopt(M_TRIM_THRESHOLD, 1 << 30) == 0)
        std::printf("glibc did not take the settings that keep freed memory\n");
    if (!zgbench::runBenchmarks(argc, argv))
        return 1;
    zgbench::printRatio(seconds(Measure::build), "build", 10'000, 100'000, 15);
    zgbench::printRatio(seconds(Measure::export_), "export", 10'000, 100'000, 15);
    zgbench::printRatio(seconds(Measure::highlight), "highlight", 10'000, 100'000, 15);
    zgbench::printRatio(seconds(Measure::convert), "conversion", 10'000, 100'000, 15);
    return 0;
}
