#!/usr/bin/env bash
# Installs the dependencies, builds the release configuration and runs the program's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZG_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
if [ -x "$build/src/cli/zembrel2zgl" ]; then
  "$build/src/cli/zembrel2zgl" --inspect examples
else
  echo "Built the libraries in $build; the zembrel2zgl command is not part of this build yet."
fi
