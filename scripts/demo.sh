#!/usr/bin/env bash
# Installs the dependencies, builds the release configuration (which writes the example documents
# into <build>/examples), reports what the examples contain, converts them into the build tree and
# ends by showing where the ZGL files are and the start of one. JOBS sets the build's parallelism
# (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZG_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
"$build/src/cli/zembrel2zgl" --inspect "$build/examples"
out="$(cd "$build" && pwd)/examples-zgl"
rm -rf "$out"
"$build/src/cli/zembrel2zgl" -o "$out" "$build/examples"
zgl=("$out"/*.zgl)
echo
echo "The ZGL files are in $out:"
for file in "${zgl[@]}"; do echo "  ${file##*/}"; done
echo
echo "The first lines of ${zgl[0]##*/}:"
head -n 12 "${zgl[0]}"
