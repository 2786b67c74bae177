#!/usr/bin/env bash
# Installs the dependencies, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer with warnings as errors, and runs every test through CTest; then
# builds the fuzz targets with clang and fuzzes each briefly, and builds and runs the threaded test
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/check}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZG_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The fuzz targets built with clang and libFuzzer, under the same sanitizers, each fuzzed for a few
# seconds from a fixed seed on its corpus. libFuzzer adds the inputs it finds to the first folder it
# is given: a scratch folder, so the committed corpus stays as it is.
fuzz=${FUZZ_BUILD_DIR:-build/clang-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZG_SANITIZE=ON -DZG_BUILD_FUZZ=ON \
  -DZG_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
targets=()
for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
cmake --build "$fuzz" -j "$jobs" --target "${targets[@]}"
for target in "${targets[@]}"; do
  scratch="$fuzz/fuzz-runs/$target"
  rm -rf "$scratch" && mkdir -p "$scratch"
  if ! "$fuzz/fuzz/$target" -seed=1 -max_total_time=10 -timeout=60 -artifact_prefix="$scratch/" \
      "$scratch" "fuzz/corpus/$target" >"$scratch.log" 2>&1; then
    tail -n 60 "$scratch.log" >&2
    echo "fuzz: $target failed; the input is the crash-, leak- or timeout- file in $scratch/" >&2
    exit 1
  fi
  echo "fuzz: $target: $(grep -E '^Done [0-9]+ runs' "$scratch.log")"
done

# The threaded test once more under ThreadSanitizer, built alone with the libraries it needs.
tsan=${TSAN_BUILD_DIR:-build/tsan}
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZG_SANITIZE=thread \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$tsan" -j "$jobs" --target zg_concurrency_tests
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} "$tsan/tests/concurrency/zg_concurrency_tests"
