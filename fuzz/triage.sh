#!/usr/bin/env bash
# Runs every saved finding again, alone, and says whether it reproduces.
#   fuzz/triage.sh [harness...]   default: every harness with findings
# On a busy machine a long run at the lowest priority can be starved long
# enough for a quick input to pass the time limit; such a "timeout" that runs
# quickly here is not a finding of the code under test.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source fuzz/common.sh
[ $# -gt 0 ] && harnesses=("$@") || harnesses=($(all_harnesses))

for name in "${harnesses[@]}"; do
  for artifact in build/fuzz/artifacts/"$name"/*; do
    [ -f "$artifact" ] || continue
    start=$(date +%s%N)
    build/fuzz/"${name}"_fuzzer "${limits[@]}" "$artifact" >/dev/null 2>&1
    status=$?
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ $status -eq 0 ]; then verdict="does not reproduce"; else verdict="REPRODUCES"; fi
    printf '%-8s %-60s %6d ms  %s\n' "$name" "$(basename "$artifact")" "$ms" "$verdict"
  done
done
