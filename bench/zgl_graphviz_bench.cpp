// Reading a ZGL document into a graph and writing it back, as a user's process does it
// (tools/zgl_rewrite), beside Graphviz's `nop`, which parses the same graph written as DOT into its
// own graph and writes it back without layout. The documents come from the shared peer script
// zgl_dot_pair.py: N IBIS nodes and 2N edges, the nodes in nested groups (DOT: clusters) or flat,
// for N = 10,000 and 100,000, written into a temporary directory. Each case runs both programs in
// turn, each run a fresh process writing its output to a file; reported per case: the median wall
// time of each side, nop / ours, and the median peak resident set of each (wait4's ru_maxrss).
// Goals at N = 100,000: at least 3 times as fast as nop without groups and faster than nop with
// them; a peak resident set at most nop's in both.
#include "support.hpp"

#include "objectstore/temporary_directory.hpp"

#include <benchmark/benchmark.h>


#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using zgbench::ProcessRun;

namespace fs = std::filesystem;

constexpr int runsPerCase = 5;
constexpr std::int64_t goalSize = 100'000;

// What main found before the benchmarks run.
std::optional<fs::path> pairScript;
bool nopAvailable = false;

objectstore::TemporaryDirectory& directory() {
    static objectstore::TemporaryDirectory dir("zgl-graphviz-bench");
    return dir;
}

// "graph100000" with groups, "flat100000" without: the peer script's file stem.
std::string stem(std::int64_t n, bool groups) {
    return zgbench::name(groups ? "graph" : "flat", n);
}

// The peer script's pair for the case, written on first use; false when the script failed.
bool writePair(std::int64_t n, bool groups) {
    static std::map<std::string, bool> written;
    const std::string key = stem(n, groups);
    if (auto found = written.find(key); found != written.end())
        return found->second;
    std::vector<std::string> args = {"python3", pairScript->string(), std::to_string(n), directory().path().string()};
    if (!groups)
        args.push_back("--flat");
    return written[key] = zgbench::runProcess(args).has_value();
}

struct CaseRuns {
    std::vector<ProcessRun> ours;
    std::vector<ProcessRun> nop;
};

// Every run by case: size, then with groups or not.
std::map<std::pair<std::int64_t, bool>, CaseRuns>& caseRuns() {
    static std::map<std::pair<std::int64_t, bool>, CaseRuns> runs;
    return runs;
}

// Both programs in turn on one case, so that a change in the machine's load meets both sides; the
// table's time is ours.
void BM_RewriteBesideNop(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const bool groups = state.range(1) != 0;
    if (!writePair(n, groups)) {
        state.SkipWithError("zgl_dot_pair.py failed");
        return;
    }
    const fs::path base = directory().path() / stem(n, groups);
    const std::string zgl = base.string() + ".zgl";
    const std::string dot = base.string() + ".dot";
    CaseRuns& runs = caseRuns()[{n, groups}];
    for (auto _ : state) {
        const auto ours = zgbench::runProcess({ZG_REWRITE_PROGRAM, zgl, base.string() + ".rewritten.zgl"});
        if (!ours) {
            state.SkipWithError("zgl_rewrite failed");
            break;
        }
        state.SetIterationTime(ours->wallSeconds);
        runs.ours.push_back(*ours);
        if (!nopAvailable)
            continue;
        const auto nop = zgbench::runProcess({"nop", dot}, base.string() + ".nop.dot");
        if (!nop) {
            state.SkipWithError("nop failed");
            break;
        }
        runs.nop.push_back(*nop);
    }
    state.counters["MB peak"] = zgbench::median(runs.ours, &ProcessRun::peakBytes) / 1e6;
    if (!runs.nop.empty()) {
        state.counters["nop ms"] = zgbench::median(runs.nop, &ProcessRun::wallSeconds) * 1e3;
        state.counters["nop MB peak"] = zgbench::median(runs.nop, &ProcessRun::peakBytes) / 1e6;
    }
}

BENCHMARK(BM_RewriteBesideNop)
    ->ArgNames({"N", "groups"})
    ->Args({10'000, 1})
    ->Args({10'000, 0})
    ->Args({goalSize, 1})
    ->Args({goalSize, 0})
    ->UseManualTime()
    ->Iterations(runsPerCase)
    ->Unit(benchmark::kMillisecond);

const char* verdict(bool met) {
    return met ? "met" : "missed";
}

void printFigures() {
    std::printf("\n");
    for (const auto& [which, runs] : caseRuns()) {
        const auto& [n, groups] = which;
        if (runs.ours.empty())
            continue;
        const double oursMs = zgbench::median(runs.ours, &ProcessRun::wallSeconds) * 1e3;
        const double oursMB = zgbench::median(runs.ours, &ProcessRun::peakBytes) / 1e6;
        std::printf("N = %s %s groups (median of %zu runs): zgl_rewrite %.0f ms, peak %.0f MB", zgbench::grouped(n).c_str(),
                    groups ? "with" : "without", runs.ours.size(), oursMs, oursMB);
        if (runs.nop.empty()) {
            std::printf("\n");
            continue;
        }
        const double nopMs = zgbench::median(runs.nop, &ProcessRun::wallSeconds) * 1e3;
        const double nopMB = zgbench::median(runs.nop, &ProcessRun::peakBytes) / 1e6;
        const double ratio = nopMs / oursMs;
        std::printf("; nop %.0f ms, peak %.0f MB; nop / zgl_rewrite %.2f", nopMs, nopMB, ratio);
        if (n == goalSize) {
            const double timeGoal = groups ? 1 : 3;
            std::printf(", goal (at least %g) %s; peak goal (at most nop's) %s", timeGoal, verdict(ratio >= timeGoal),
                        verdict(oursMB <= nopMB));
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    pairScript = zgbench::peerScript(ZG_BENCH_DIR, "zgl_dot_pair.py");
    if (!pairScript) {
        std::printf("No comparison with nop: shared/bench-peers/zgl_dot_pair.py not found\n");
        return 0;
    }
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
        std::printf("No comparison with nop: python3, which writes the documents, is not available\n");
        return 0;
    }
    nopAvailable = std::system("command -v nop >/dev/null 2>&1") == 0;
    if (!nopAvailable)
        std::printf("No comparison with nop: nop (Debian package graphviz) is not on the PATH; zgl_rewrite alone\n");
    std::fflush(stdout);
    if (!zgbench::runBenchmarks(argc, argv))
        return 1;
    printFigures();
    return 0;
}
