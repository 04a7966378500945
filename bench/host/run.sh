#!/usr/bin/env bash
# Runs the host benchmark (host_bench.cpp) under wine64: audio throughput from
# the engine callback to the client beside raw pipe writes, and cancel latency.
#   bash bench/host/run.sh [build folder of the win64 preset]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
bash tools/install-deps.sh test
build=${1:-$root/build/win64}
cmake --preset win64 -B "$build" >/dev/null
cmake --build "$build" --target host_bench brivox_trel fake_engine >/dev/null
bench_dir=$build/bench/host
mapfile -t paths < "$bench_dir/host_bench_args.txt"
# The Wine prefix and the benchmark's work folder live in its build folder.
cd "$bench_dir"
exec bash "$root/tools/wine-run.sh" "${paths[0]}" "${paths[1]}" "${paths[2]}"
