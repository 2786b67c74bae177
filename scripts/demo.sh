#!/usr/bin/env bash
# Installs the dependencies, builds the release configuration (which writes the example documents
# into <build>/examples), reports what the examples contain and converts them into the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZG_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
"$build/src/cli/zembrel2zgl" --inspect "$build/examples"
rm -rf "$build/examples-zgl"
"$build/src/cli/zembrel2zgl" -o "$build/examples-zgl" "$build/examples"
