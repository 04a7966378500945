#!/usr/bin/env bash
# Every test: installs what is missing, builds each preset, and runs the unit
# tests natively, under AddressSanitizer and UndefinedBehaviorSanitizer, the
# host core's under ThreadSanitizer, the Windows checks under wine64, and
# every fuzz harness over its committed inputs and for 30 seconds with a fixed
# seed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/install-deps.sh test

jobs=$(nproc)
for preset in native sanitize tsan win64 win32; do
  echo "== build: $preset"
  cmake --preset "$preset" -DTARNWICK_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
for preset in native sanitize tsan win64; do
  echo "== test: $preset"
  ctest --preset "$preset" -j "$jobs"
done
bash fuzz/run.sh 30
