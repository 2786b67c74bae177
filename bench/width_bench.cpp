// Width must cost what the document holds: one very long label, and a great many edges between the
// same two nodes. Each case comes in two sizes ten times apart (a label of 5 and 50 MB; 100,000 and
// 1,000,000 parallel edges), each as a ZGL file and as a legacy document of the same content.
// Measured as a user's processes: tools/zgl_rewrite reads the ZGL file into a graph and writes it
// back, and the zembrel2zgl command converts the legacy document; the inputs are written by a child
// process, so that their making does not count in the runs' peaks. Goals: the larger size takes at
// most 15 times the smaller's processor time (linear, as the other 10-fold goals of this folder),
// and every run's peak resident set is at most 8 times its input file.
#include "support.hpp"

#include "document_writer/legacy_document_writer.hpp"
#include "objectstore/temporary_directory.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using zgbench::ProcessRun;

namespace fs = std::filesystem;

enum class Shape { label, edges };
enum class Road { rewrite, convert };

// The two sizes of each shape: label bytes, or edges.
constexpr std::int64_t labelSizes[] = {5'000'000, 50'000'000};
constexpr std::int64_t edgeSizes[] = {100'000, 1'000'000};

objectstore::TemporaryDirectory& directory() {
    static objectstore::TemporaryDirectory dir("width-bench");
    return dir;
}

const char* shapeName(Shape shape) { return shape == Shape::label ? "label" : "edges"; }

// Plain words, so the label is written back as it stands.
std::string longLabel(std::int64_t bytes) {
    static constexpr std::string_view words = "wide label text ";
    std::string label;
    label.reserve(static_cast<std::size_t>(bytes));
    while (label.size() + words.size() <= static_cast<std::size_t>(bytes))
        label += words;
    label.append(static_cast<std::size_t>(bytes) - label.size(), 'x');
    return label;
}

struct Inputs {
    fs::path zgl;
    fs::path legacy;
};

// The case's ZGL file and legacy document, written on first use by a child process; nothing when
// that failed.
const Inputs* inputs(Shape shape, std::int64_t size) {
    static std::map<std::pair<Shape, std::int64_t>, std::optional<Inputs>> made;
    if (auto found = made.find({shape, size}); found != made.end())
        return found->second ? &*found->second : nullptr;
    const std::string stem = zgbench::name(shapeName(shape), size);
    Inputs files{directory().path() / (stem + ".zgl"), directory().path() / (stem + ".zembrel")};
    const bool written = zgbench::inChildProcess([&] {
        zgtest::LegacyDocumentWriter doc;
        auto& ibis = doc.domain("IBIS");
        std::ofstream zgl(files.zgl, std::ios::binary);
        zgl << "zgraph wide: IBIS {\n";
        if (shape == Shape::label) {
            const std::string label = longLabel(size);
            zgl << "\tnode a: Question \"" << label << "\"\n";
            doc.node(doc.nodeType(ibis, "Question"), label);
        } else {
            zgl << "\tnode a: Question \"a\"\n\tnode b: Answer \"b\"\n";
            auto& a = doc.node(doc.nodeType(ibis, "Question"), "a");
            auto& b = doc.node(doc.nodeType(ibis, "Answer"), "b");
            for (std::int64_t k = 0; k < size; ++k) {
                zgl << "\tedge a -> b\n";
                doc.edge(a, b);
            }
        }
        zgl << "}\n";
        zgl.close();
        doc.write(files.legacy);
        return static_cast<bool>(zgl);
    });
    auto& entry = made[{shape, size}];
    if (written)
        entry = std::move(files);
    return entry ? &*entry : nullptr;
}

// Every run of each road, shape and size, with its input's size.
struct Runs {
    std::vector<ProcessRun> runs;
    double inputBytes = 0;
};
std::map<std::tuple<Road, Shape, std::int64_t>, Runs> measured;

template <Road road, Shape shape>
void BM_Width(benchmark::State& state) {
    const std::int64_t size = state.range(0);
    const Inputs* in = inputs(shape, size);
    if (!in) {
        state.SkipWithError("the inputs could not be written");
        return;
    }
    const fs::path input = road == Road::rewrite ? in->zgl : in->legacy;
    const fs::path output = directory().path() / "out.zgl";
    const std::vector<std::string> command =
        road == Road::rewrite ? std::vector<std::string>{ZG_REWRITE_PROGRAM, input.string(), output.string()}
                              : std::vector<std::string>{ZG_CONVERT_PROGRAM, "--force", "-o", output.string(),
                                                         input.string()};
    Runs& runs = measured[{road, shape, size}];
    runs.inputBytes = static_cast<double>(fs::file_size(input));
    for (auto _ : state) {
        const auto run = zgbench::runProcess(command);
        if (!run) {
            state.SkipWithError("the program failed");
            break;
        }
        runs.runs.push_back(*run);
        state.counters["peakMB"] = run->peakBytes / 1e6;
    }
    state.counters["inputMB"] = runs.inputBytes / 1e6;
}

void sizes(benchmark::internal::Benchmark* benchmark, const std::int64_t (&both)[2]) {
    benchmark->Arg(both[0])->Arg(both[1])->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}
void labels(benchmark::internal::Benchmark* benchmark) { sizes(benchmark, labelSizes); }
void edges(benchmark::internal::Benchmark* benchmark) { sizes(benchmark, edgeSizes); }

BENCHMARK(BM_Width<Road::rewrite, Shape::label>)->Name("BM_RewriteZGL/label")->Apply(labels);
BENCHMARK(BM_Width<Road::convert, Shape::label>)->Name("BM_Convert/label")->Apply(labels);
BENCHMARK(BM_Width<Road::rewrite, Shape::edges>)->Name("BM_RewriteZGL/edges")->Apply(edges);
BENCHMARK(BM_Width<Road::convert, Shape::edges>)->Name("BM_Convert/edges")->Apply(edges);

const char* verdict(bool met) { return met ? "met" : "missed"; }

// "Reading and writing ZGL, label: ..." for both sizes of the case, when both ran.
void report(Road road, Shape shape, const std::int64_t (&both)[2]) {
    const auto small = measured.find({road, shape, both[0]});
    const auto large = measured.find({road, shape, both[1]});
    if (small == measured.end() || large == measured.end() || small->second.runs.empty() ||
        large->second.runs.empty())
        return;
    const double smallCpu = zgbench::median(small->second.runs, &ProcessRun::cpuSeconds);
    const double largeCpu = zgbench::median(large->second.runs, &ProcessRun::cpuSeconds);
    const double ratio = largeCpu / smallCpu;
    std::printf("\n%s, %s: %s in %.0f ms, %s in %.0f ms processor (medians); ratio %.2f, goal (at most 15) %s\n",
                road == Road::rewrite ? "Reading and writing ZGL" : "Converting", shapeName(shape),
                zgbench::grouped(both[0]).c_str(), smallCpu * 1e3, zgbench::grouped(both[1]).c_str(), largeCpu * 1e3,
                ratio, verdict(ratio <= 15));
    for (const auto& found : {small, large}) {
        const double peak = zgbench::median(found->second.runs, &ProcessRun::peakBytes);
        const double times = peak / found->second.inputBytes;
        std::printf("  %s: peak resident %.1f MB / input %.1f MB = %.2f, goal (at most 8) %s\n",
                    zgbench::grouped(std::get<2>(found->first)).c_str(), peak / 1e6, found->second.inputBytes / 1e6,
                    times, verdict(times <= 8));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!zgbench::runBenchmarks(argc, argv))
        return 1;
    report(Road::rewrite, Shape::label, labelSizes);
    report(Road::convert, Shape::label, labelSizes);
    report(Road::rewrite, Shape::edges, edgeSizes);
    report(Road::convert, Shape::edges, edgeSizes);
    return 0;
}
