#!/usr/bin/env bash
# Builds the native preset and runs the dictionary-size benchmark
# (textprep_replacement_set_bench) on the plain-text Russian Developer's
# Reference of the Debian package developers-reference-ru, installed when
# missing. Prints the usual benchmark output, then a table of ratios.
#
# BENCH_MIN_TIME: minimum time per benchmark in seconds (default 0.2).
# BENCH_BUILD_DIR: build directory (default build/native).
# Extra arguments go to the benchmark binary (e.g. --benchmark_filter=...).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash tools/install-deps.sh bench

build_dir="${BENCH_BUILD_DIR:-$root/build/native}"
cmake --preset native -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target textprep_replacement_set_bench

out_dir="$build_dir/bench"
text="$out_dir/developers-reference.ru.plain.txt"
gzip -dc /usr/share/developers-reference/ru/developers-reference.txt.gz >"$text"
TARNWICK_BENCH_TEXT="$text" "$out_dir/textprep_replacement_set_bench" \
  --benchmark_min_time="${BENCH_MIN_TIME:-0.2}" "$@"
