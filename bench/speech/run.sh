#!/usr/bin/env bash
# Runs the speech loop's benchmark (speech_bench.py) against both builds of
# the host, each with its own build of the stand-in engine: the x86_64 one,
# and the real 32-bit brivox_trel.exe (run by qemu-i386, see
# tools/setup-i386.sh). The client is Python under Linux, reaching each host
# through the relay under wine64; the raw HostClient path runs beside Speech
# in the same run.
#   bash bench/speech/run.sh [utterances in the soak, default 10000]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
bash tools/install-deps.sh test
soak=${1:-10000}
for preset in native win64 win32; do
  cmake --preset "$preset" >/dev/null
done
cmake --build build/native --target Tarnwick_helper >/dev/null
cmake --build build/win64 --target host_relay brivox_trel fake_engine >/dev/null
cmake --build build/win32 --target brivox_trel fake_engine >/dev/null
export TARNWICK_HELPER_LIBRARY=$root/build/native/textprep/libTarnwick_helper.so
relay=$root/build/win64/tests/python/host_relay.exe
# Each host's Wine prefix lives in a build folder of its own.
mkdir -p build/win64/bench/speech build/win32/bench/speech
echo "== x86_64 host"
TARNWICK_WINE_ROOT=$root/build/win64/bench/speech python3 bench/speech/speech_bench.py \
  "$relay" build/win64/brivox_trel/brivox_trel.exe \
  build/win64/tests/host_e2e/engine/brivox_trel.dll --soak "$soak"
echo
echo "== i686 host (the deliverable), under qemu-i386"
TARNWICK_WINE_ROOT=$root/build/win32/bench/speech python3 bench/speech/speech_bench.py \
  "$relay" build/win32/brivox_trel/brivox_trel.exe \
  build/win32/tests/host_e2e/engine/brivox_trel.dll --soak "$soak"
