#!/usr/bin/env bash
# Compares the profile-scale benchmark of this tree with that of another
# commit in one run: builds textprep_profile_scale_bench from both (the other
# commit in a scratch worktree, removed at the end) and runs the two binaries
# in turn, round after round and in alternating order, so that both meet the
# same load on a shared machine. Prints, for every benchmark, the least CPU
# time per iteration of each tree and their ratio (this tree / the other).
#
#   bash bench/textprep/compare.sh [BASE [FILTER]]
#
# BASE: the commit to compare with (default main).
# FILTER: a --benchmark_filter (default: preparation with a kept profile,
#   sentence and text, with no dictionary and with 20,000 entries, and the
#   fill of 200,000 entries through the C interface).
# BENCH_ROUNDS: rounds, each running both binaries (default 5).
# BENCH_MIN_TIME: minimum time per benchmark in seconds (default 0.5).
# The prose is that of run.sh: the Russian sayings of fortunes-ru.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"

base="${1:-main}"
filter="${2:-^(dictionary/(0|20000)/(sentence|text)|fill/200000)}"
rounds="${BENCH_ROUNDS:-5}"
min_time="${BENCH_MIN_TIME:-0.5}"
base_commit=$(git rev-parse --verify "$base^{commit}")

bash tools/install-deps.sh bench

scratch=$(mktemp -d)
cleanup() {
  git worktree remove --force "$scratch/tree" >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

build() {  # build SOURCE-TREE BUILD-FOLDER
  (cd "$1" && cmake --preset bench -B "$2" >/dev/null)
  cmake --build "$2" --target textprep_profile_scale_bench >/dev/null
}

echo "building this tree and $base (${base_commit:0:12}) ..."
build "$root" "$root/build/bench"
git worktree add --detach "$scratch/tree" "$base_commit" >/dev/null 2>&1
build "$scratch/tree" "$scratch/build"

binaries=("$root/build/bench/bench/textprep/textprep_profile_scale_bench"
          "$scratch/build/bench/textprep/textprep_profile_scale_bench")
names=(this base)

prose="$scratch/fortunes.ru.txt"
find /usr/share/games/fortunes/ru -type f ! -name '*.dat' -print0 | sort -z | xargs -0 cat >"$prose"
export TARNWICK_BENCH_PROSE="$prose"

for ((round = 0; round < rounds; ++round)); do
  for k in 0 1; do
    i=$(((round + k) % 2))
    echo "round $((round + 1))/$rounds: ${names[$i]}"
    "${binaries[$i]}" --benchmark_filter="$filter" --benchmark_min_time="$min_time" \
      --benchmark_out="$scratch/${names[$i]}.$round.json" --benchmark_out_format=json \
      </dev/null >/dev/null 2>&1
  done
done

python3 - "$scratch" "$rounds" "$base" <<'PYTHON'
import json, sys
folder, rounds, base = sys.argv[1], int(sys.argv[2]), sys.argv[3]
least = {"this": {}, "base": {}}
for tree in least:
    for round_ in range(rounds):
        for run in json.load(open(f"{folder}/{tree}.{round_}.json"))["benchmarks"]:
            if run.get("run_type") != "iteration" or run.get("error_occurred"):
                continue
            name = run["name"].split("/iterations:")[0]
            seconds = run["cpu_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[run["time_unit"]]
            least[tree][name] = min(seconds, least[tree].get(name, seconds))


def shown(seconds):
    return f"{seconds * 1e3:11.3f} ms" if seconds >= 1e-3 else f"{seconds * 1e6:11.3f} us"


print(f"\nLeast CPU time per iteration over {rounds} rounds; ratio = this tree / {base}")
print(f"  {'benchmark':32} {base:>14} {'this tree':>14} {'ratio':>8}")
for name in least["base"]:
    before, after = least["base"][name], least["this"].get(name)
    if after is None:
        continue
    print(f"  {name:32} {shown(before)} {shown(after)} {after / before:8.3f}")
PYTHON
