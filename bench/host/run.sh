#!/usr/bin/env bash
# Runs the host benchmark (host_bench.cpp) under wine64.
#   bash tests/host_windows/run_bench.sh [build folder of the win64 preset]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/win64}
if [[ ! -d $build ]]; then
  cmake --preset win64 -B "$build" >/dev/null
fi
cmake --build "$build" --target host_bench brivox_trel fake_engine >/dev/null
bench_dir=$build/tests/host_windows
mapfile -t paths < "$bench_dir/host_bench_args.txt"
# The Wine prefix is the one the checks of this folder use.
cd "$bench_dir"
exec bash "$root/tools/wine-run.sh" "${paths[0]}" "${paths[1]}" "${paths[2]}"
