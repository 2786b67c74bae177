#!/usr/bin/env python3
"""Runs one benchmark program of two Release trees in turn, in one run, and prints each
benchmark's median time in both and their ratio (new / old): how a change compares with the
commit before it. Both run with their default settings.

    bench/compare_builds.py --old ../base/build/bench --new build/bench graph_build_bench \\
        --filter 'BuildGraph|SetLabel' --runs 5
"""
import argparse
import json
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path


def run_once(program: Path, benchmark_filter: str) -> dict[str, float]:
    """Each benchmark's real time in milliseconds, the median of its repetitions."""
    # The programs print tables of their own: the figures are read from the file they write.
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "out.json"
        command = [str(program), f"--benchmark_filter={benchmark_filter}", f"--benchmark_out={out}",
                   "--benchmark_out_format=json"]
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, cwd=program.parent)
        report = json.loads(out.read_text())
    times: dict[str, list[float]] = {}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for entry in report["benchmarks"]:
        if entry.get("run_type") == "aggregate":
            continue
        name = entry["run_name"]
        times.setdefault(name, []).append(entry["real_time"] * scale[entry["time_unit"]])
    return {name: statistics.median(values) for name, values in times.items()}


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", help="a program of bench/, e.g. graph_build_bench")
    parser.add_argument("--old", required=True, type=Path, help="the Release tree of the earlier commit")
    parser.add_argument("--new", required=True, type=Path, help="the Release tree of the change")
    parser.add_argument("--filter", default=".", help="--benchmark_filter for both")
    parser.add_argument("--runs", type=int, default=5, help="runs of each, taken in turn")
    args = parser.parse_args()

    sides = {"old": args.old.resolve() / "bench" / args.program, "new": args.new.resolve() / "bench" / args.program}
    for side, program in sides.items():
        if not program.is_file():
            print(f"no {side} program at {program}", file=sys.stderr)
            return 2
    results: dict[str, dict[str, list[float]]] = {"old": {}, "new": {}}
    for _ in range(args.runs):
        for side, program in sides.items():
            for name, time in run_once(program, args.filter).items():
                results[side].setdefault(name, []).append(time)

    print(f"{'benchmark':60} {'old ms':>10} {'new ms':>10} {'new/old':>8}")
    for name, old_times in results["old"].items():
        new_times = results["new"].get(name)
        if not new_times:
            continue
        old, new = statistics.median(old_times), statistics.median(new_times)
        print(f"{name:60} {old:10.2f} {new:10.2f} {new / old:8.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
