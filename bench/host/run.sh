#!/usr/bin/env bash
# Runs the host benchmark (host_bench.cpp) under wine64 against both builds
# of the host: the x86_64 one, and the real 32-bit brivox_trel.exe with the
# i686 stand-in engine (run by qemu-i386, see tools/setup-i386.sh). For each:
# audio throughput from the engine callback to the client beside raw pipe
# writes, and cancel latency. The client is x86_64 in both runs.
#   bash bench/host/run.sh [win64 build folder [win32 build folder]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
bash tools/install-deps.sh test
build=${1:-$root/build/win64}
build32=${2:-$root/build/win32}
cmake --preset win64 -B "$build" >/dev/null
cmake --build "$build" --target host_bench brivox_trel fake_engine >/dev/null
cmake --preset win32 -B "$build32" >/dev/null
cmake --build "$build32" --target brivox_trel fake_engine >/dev/null
bench_dir=$build/bench/host
mapfile -t paths < "$bench_dir/host_bench_args.txt"
# The Wine prefix and the benchmark's work folder live in its build folder.
cd "$bench_dir"
echo "== x86_64 host"
bash "$root/tools/wine-run.sh" "${paths[0]}" "${paths[1]}" "${paths[2]}"
echo
echo "== i686 host (the deliverable), under qemu-i386"
bash "$root/tools/wine-run.sh" "${paths[0]}" "$build32/brivox_trel/brivox_trel.exe" \
  "$build32/tests/host_e2e/engine/brivox_trel.dll"
