#!/usr/bin/env bash
# The fuzz part of the test run: builds the harnesses (the fuzz preset, into
# build/fuzz/), runs each over its committed inputs (seed corpus and long
# probes), then fuzzes it from the seed corpus for a short run with a fixed
# seed.
#   fuzz/run.sh [seconds] [harness...]   default: 30 seconds, every harness
# New inputs of the short run go to build/fuzz/short/<harness>/ (emptied
# first), never into the committed corpus; a finding is saved under
# build/fuzz/artifacts/<harness>/ and makes the script fail.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

seconds=${1:-30}
[ $# -gt 0 ] && shift
source fuzz/common.sh
build_fuzzers fuzz "$@"
[ $# -gt 0 ] && harnesses=("$@") || harnesses=($(all_harnesses))

mkdir -p build/fuzz/logs
failed=()
for name in "${harnesses[@]}"; do
  binary=build/fuzz/${name}_fuzzer
  artifacts=build/fuzz/artifacts/$name/
  mkdir -p "$artifacts"
  echo "== fuzz: $name (committed inputs, then ${seconds}s with seed 1)"
  log=build/fuzz/logs/short-$name.log
  if ! "$binary" "${limits[@]}" -artifact_prefix="$artifacts" $(committed_inputs "$name") \
       >"$log" 2>&1; then
    echo "   corpus run FAILED, see $log" >&2
    tail -n 30 "$log" >&2
    failed+=("$name")
    continue
  fi
  scratch=build/fuzz/short/$name
  rm -rf "$scratch"
  mkdir -p "$scratch"
  if "$binary" "${limits[@]}" -seed=1 -max_total_time="$seconds" -dict="$(dict_for "$name")" \
       -artifact_prefix="$artifacts" -print_final_stats=1 "$scratch" fuzz/corpus/"$name" \
       >>"$log" 2>&1; then
    summarize_log "$log"
  else
    echo "   fuzzing FAILED, see $log" >&2
    tail -n 40 "$log" >&2
    failed+=("$name")
  fi
done
echo "fuzz: $(( ${#harnesses[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs under build/fuzz/artifacts/)" >&2
  exit 1
fi
