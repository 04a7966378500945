#!/usr/bin/env bash
# Builds the native preset, runs the scaling benchmark and prints, for each
# (function, input) pair, the ratio of time per unit at the large size to the
# small size. A ratio near 1 means the cost grows linearly with the input.
#
# The benchmark runs twice: once as a client would see it, and once with
# glibc malloc told to keep freed memory mapped. Large result vectors are
# otherwise handed back to the kernel after every call and page-faulted in
# again on the next, which costs per byte but shows up only above a size
# threshold; the second pass separates that from the algorithm's own growth.
#
# Extra arguments go to the benchmark binary (e.g. --benchmark_filter=split).
# BENCH_MIN_TIME sets the minimum time per benchmark in seconds (default 0.2).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset native >/dev/null
cmake --build --preset native --target textprep_scaling_bench

out_dir="$root/build/native/bench"
binary="$out_dir/textprep_scaling_bench"
min_time="${BENCH_MIN_TIME:-0.2}"

echo "== pass 1: default allocator settings =="
"$binary" --benchmark_min_time="$min_time" \
  --benchmark_out="$out_dir/scaling_default.json" --benchmark_out_format=json "$@"

echo
echo "== pass 2: malloc keeps freed memory mapped =="
GLIBC_TUNABLES=glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=1073741824:glibc.malloc.top_pad=268435456 \
  "$binary" --benchmark_min_time="$min_time" \
  --benchmark_out="$out_dir/scaling_resident.json" --benchmark_out_format=json "$@" \
  >/dev/null

python3 - "$out_dir/scaling_default.json" "$out_dir/scaling_resident.json" <<'PY'
import json
import sys


def load(path):
    """(function, input) -> {units: ns per unit}, in run order."""
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    table = {}
    for run in runs:
        if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
            continue
        function, text, size = run["run_name"].split("/")
        table.setdefault((function, text), {})[int(size)] = run["ns_per_unit"]
    return table


def ratio(per_size):
    sizes = sorted(per_size)
    if len(sizes) < 2:
        return None, None, None
    small, large = per_size[sizes[0]], per_size[sizes[-1]]
    return small, large, (large / small if small > 0 else float("inf"))


default = load(sys.argv[1])
resident = load(sys.argv[2])

print()
print("Time per unit (ns), large size / small size; near 1 = linear.")
print("'resident' = second pass, freed memory kept mapped.")
header = (f"{'function':<10} {'input':<18} {'small':>9} {'large':>9} {'ratio':>7}"
          f"   {'resident':>8}")
print(header)
print("-" * len(header))
worst = worst_resident = 0.0
for key, per_size in default.items():
    small, large, r = ratio(per_size)
    if r is None:
        continue
    _, _, rr = ratio(resident.get(key, {}))
    worst = max(worst, r)
    if rr is not None:
        worst_resident = max(worst_resident, rr)
    flag = "  <-- superlinear" if (rr if rr is not None else r) > 3 else (
        "  (allocator)" if r > 2 else "")
    rr_text = f"{rr:>8.2f}" if rr is not None else f"{'-':>8}"
    print(f"{key[0]:<10} {key[1]:<18} {small:>9.2f} {large:>9.2f} {r:>7.2f}   {rr_text}{flag}")
print(f"worst ratio: {worst:.2f} (default), {worst_resident:.2f} (resident)")
PY
