#!/usr/bin/env bash
# Builds the native preset and runs both benchmarks:
#   textprep_scaling_bench  split and numeric normalisation, time per unit at
#                           two sizes ten times apart;
#   textprep_prepare_bench  preparation: latency of one sentence (empty and
#                           large profile, both modes), throughput on a large
#                           real Russian text with the default profile, and
#                           time per unit at two sizes on adversarial inputs.
# Then prints, for every (function, input) pair, the ratio of time per unit at
# the large size to the small size (near 1 = linear), and the latency and
# throughput figures. A pair whose ratio is above the limit is measured again
# once (see below), so that a noisy neighbour or the allocator does not pass
# for superlinear growth; the table marks those pairs "(re-run)".
#
# The real text is the Russian Developer's Reference of the Debian package
# developers-reference-ru (its one-page HTML and its plain text), installed
# when missing.
#
# BENCH_MIN_TIME: minimum time per benchmark in seconds (default 0.2).
# BENCH_BUILD_DIR: build directory (default build/native).
# BENCH_RATIO_LIMIT: ratio above which a pair is measured again (default 2.5).
# Extra arguments go to both benchmark binaries (e.g. --benchmark_filter=...).
# The "Library was built as DEBUG" warning concerns the packaged benchmark
# library itself, not the code measured.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash tools/install-deps.sh bench

build_dir="${BENCH_BUILD_DIR:-$root/build/native}"
cmake --preset native -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target textprep_scaling_bench textprep_prepare_bench

out_dir="$build_dir/bench"
min_time="${BENCH_MIN_TIME:-0.2}"
ratio_limit="${BENCH_RATIO_LIMIT:-2.5}"

reference=/usr/share/developers-reference/ru
corpus="$out_dir/developers-reference.ru.txt"
{
  cat "$reference/developers-reference.html"
  gzip -dc "$reference/developers-reference.txt.gz"
} >"$corpus"
export TARNWICK_BENCH_TEXT="$corpus"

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
  python3 - "$ratio_limit" "$mode" "$out_dir/scaling.json" "$out_dir/prepare.json" "$@" <<'PY'
import json
import os
import re
import sys

limit = float(sys.argv[1])
mode = sys.argv[2]
paths = [p for p in sys.argv[3:] if os.path.exists(p)]
rerun_paths = set(sys.argv[5:])


def runs(path):
    with open(path) as f:
        for run in json.load(f)["benchmarks"]:
            if run.get("run_type", "iteration") == "iteration" and not run.get("error_occurred"):
                yield run


# (function, input) -> {size: ns per unit}; the re-runs, read last, override
# the first measurements.
scaling, source, latency, throughput, rerun = {}, {}, {}, {}, set()
for path in paths:
    for run in runs(path):
        parts = run["run_name"].split("/")
        if parts[-1].isdigit():
            key = ("/".join(parts[:-2]), parts[-2])
            scaling.setdefault(key, {})[int(parts[-1])] = run["ns_per_unit"]
            source.setdefault(key, path)
            if path in rerun_paths:
                rerun.add(key)
        elif parts[0] == "latency":
            latency[run["run_name"]] = run
        elif parts[0] == "throughput":
            throughput[run["run_name"]] = run


def ratio(per_size):
    sizes = sorted(per_size)
    if len(sizes) < 2:
        return None
    small, large = per_size[sizes[0]], per_size[sizes[-1]]
    return sizes[0], sizes[-1], small, large, (large / small if small > 0 else float("inf"))


if mode == "suspects":
    # One line per result file with pairs above the limit: the file and a
    # benchmark filter that selects those pairs.
    names = {}
    for key, per_size in scaling.items():
        r = ratio(per_size)
        if r and r[4] > limit:
            names.setdefault(source[key], []).append(re.escape(f"{key[0]}/{key[1]}/"))
    for path, patterns in names.items():
        print(f"{path} ^({'|'.join(patterns)})")
    sys.exit(0)

print()
print(f"Time per unit (ns), large size / small size; near 1 = linear, "
      f"above {limit} = superlinear.")
header = f"{'function':<15} {'input':<20} {'sizes':>14} {'small':>9} {'large':>9} {'ratio':>6}"
print(header)
print("-" * len(header))
worst = 0.0
for (function, text), per_size in scaling.items():
    r = ratio(per_size)
    if r is None:
        continue
    small_n, large_n, small, large, q = r
    worst = max(worst, q)
    flag = ("  <-- superlinear" if q > limit else "") + ("  (re-run)" if (function, text) in rerun else "")
    sizes = f"{small_n}/{large_n}"
    print(f"{function:<15} {text:<20} {sizes:>14} {small:>9.1f} {large:>9.1f} {q:>6.2f}{flag}")
print(f"worst ratio: {worst:.2f}")

if latency:
    print()
    print("Latency of tarnwick_helper_prepare, one 60-character sentence:")
    for name, run in latency.items():
        _, profile, mode_name = name.split("/")
        print(f"  {profile:<6} profile, {mode_name:<16} {run['real_time']:>9.2f} {run['time_unit']}")
for name, run in throughput.items():
    units = run["units"]
    rate = run["items_per_second"]
    print()
    print(f"Throughput ({name.split('/')[1]} profile, {units / 1e6:.2f} M units of real text): "
          f"{rate / 1e6:.2f} M units/s ({run['real_time']:.0f} {run['time_unit']} per call)")
PY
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
