#!/usr/bin/env bash
# Builds the bench preset and runs both benchmarks of the library:
#   textprep_scaling_bench  split and numeric normalisation, time per unit at
#                           two sizes ten times apart;
#   textprep_prepare_bench  preparation: latency of one sentence (empty and
#                           large profile, both modes), throughput on a large
#                           real Russian text with the default profile, and
#                           time per unit at two sizes on adversarial inputs;
#   textprep_profile_scale_bench
#                           preparation against the dictionary's size (0 to
#                           200,000 entries made of the prose's words) and the
#                           text's size (20 k to 1 M units), with its ratios.
# Then prints, for every (function, input) pair, the ratio of time per unit at
# the large size to the small size (near 1 = linear), and the latency and
# throughput figures. A pair whose ratio is above the limit is measured again
# once (see below), so that a noisy neighbour or the allocator does not pass
# for superlinear growth; the table marks those pairs "(re-run)".
#
# The real text is the Russian Developer's Reference of the Debian package
# developers-reference-ru (its one-page HTML and its plain text), installed
# when missing; the prose of the profile-scale benchmark is the Russian
# sayings and quotations of fortunes-ru.
#
# BENCH_MIN_TIME: minimum time per benchmark in seconds (default 0.2).
# BENCH_BUILD_DIR: build directory (default build/bench).
# BENCH_RATIO_LIMIT: ratio above which a pair is measured again (default 2.5).
# Extra arguments go to both benchmark binaries (e.g. --benchmark_filter=...).
# The "Library was built as DEBUG" warning concerns the packaged benchmark
# library itself, not the code measured.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"

bash tools/install-deps.sh bench

build_dir="${BENCH_BUILD_DIR:-$root/build/bench}"
cmake --preset bench -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target textprep_scaling_bench textprep_prepare_bench \
  textprep_profile_scale_bench

out_dir="$build_dir/bench/textprep"
min_time="${BENCH_MIN_TIME:-0.2}"
ratio_limit="${BENCH_RATIO_LIMIT:-2.5}"

reference=/usr/share/developers-reference/ru
corpus="$out_dir/developers-reference.ru.txt"
{
  cat "$reference/developers-reference.html"
  gzip -dc "$reference/developers-reference.txt.gz"
} >"$corpus"
export TARNWICK_BENCH_TEXT="$corpus"
prose="$out_dir/fortunes.ru.txt"
find /usr/share/games/fortunes/ru -type f ! -name '*.dat' -print0 | sort -z | xargs -0 cat >"$prose"
export TARNWICK_BENCH_PROSE="$prose"

run() {  # run NAME JSON [ARGS...]
  local name="$1" json="$2"
  shift 2
  rm -f "$json"  # a filter that selects nothing leaves no file behind
  "$out_dir/$name" --benchmark_min_time="$min_time" \
    --benchmark_out="$json" --benchmark_out_format=json "$@"
}

echo "== scaling: split and numeric normalisation =="
run textprep_scaling_bench "$out_dir/scaling.json" "$@"
echo
echo "== preparation (text: $(du -h "$corpus" | cut -f1) from developers-reference-ru) =="
run textprep_prepare_bench "$out_dir/prepare.json" "$@"

summary() {  # summary MODE [RERUN_JSON...]; MODE is "suspects" or "report"
  local mode="$1"
  shift
  python3 "$here/report.py" "$ratio_limit" "$mode" "$out_dir/scaling.json" \
    "$out_dir/prepare.json" "$@"
}

# Each result file's suspects are measured again by the binary that wrote it,
# with glibc malloc told to keep freed memory mapped. Large results are
# otherwise handed back to the kernel after a call and page-faulted in again
# on the next, a cost per byte that appears only above a size threshold and
# varies with the machine's load; the re-run separates it from the code's own
# growth.
resident_malloc=glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=1073741824:glibc.malloc.top_pad=268435456
reruns=()
while read -r json filter; do
  [ -n "$json" ] || continue
  name="textprep_$(basename "$json" .json)_bench"
  echo
  echo "== measuring again what looked superlinear (freed memory kept mapped): $name $filter =="
  rerun_json="${json%.json}_rerun.json"
  GLIBC_TUNABLES="$resident_malloc" \
    run "$name" "$rerun_json" "$@" --benchmark_filter="$filter" </dev/null >/dev/null 2>&1
  reruns+=("$rerun_json")
done <<<"$(summary suspects)"
summary report "${reruns[@]}"

echo
echo "== preparation against the profile's and the text's size (prose: $(du -h "$prose" | cut -f1) from fortunes-ru) =="
"$out_dir/textprep_profile_scale_bench" --benchmark_min_time="$min_time" --benchmark_repetitions=3 "$@"
