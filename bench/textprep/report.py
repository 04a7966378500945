#!/usr/bin/env python3
"""Reads the JSON results of the library's benchmarks and prints the report.

    report.py LIMIT MODE SCALING_JSON PREPARE_JSON [RERUN_JSON...]

MODE "suspects": one line per result file that holds (function, input) pairs
whose time per unit grows by more than LIMIT from the small to the large size:
the file and a benchmark filter that selects those pairs, so that run.sh can
measure them again. MODE "report": the table of ratios (re-runs override the
first measurements and are marked), then latency and throughput.
"""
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
