#!/usr/bin/env bash
# Long fuzzing, meant for the background: each harness in turn for the given
# time, at the lowest priority, without a fixed seed.
#   fuzz/long.sh seconds [harness...]    default: every harness
#   nohup fuzz/long.sh 3600 prepare finish >/dev/null 2>&1 &
# Each harness keeps its own growing corpus in build/fuzz/long/<harness>/
# (seeded from the committed one, which is never written to), logs to
# build/fuzz/logs/long-<harness>-<start time>.log and saves findings under
# build/fuzz/artifacts/<harness>/. The fuzzing runs in a child process that is
# restarted after a finding, so that the run goes on for its whole time; on a
# busy machine the lowest priority can stretch a slow input past the time
# limit, so a timeout found here is confirmed by running it alone
# (build/fuzz/<harness>_fuzzer <file>). fuzz/summary.sh totals the logs.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

[ $# -ge 1 ] || { echo "usage: $0 seconds [harness...]" >&2; exit 2; }
seconds=$1
shift
source fuzz/common.sh
build_fuzzers fuzz "$@" || exit 1
[ $# -gt 0 ] && harnesses=("$@") || harnesses=($(all_harnesses))

mkdir -p build/fuzz/logs
for name in "${harnesses[@]}"; do
  corpus=build/fuzz/long/$name
  artifacts=build/fuzz/artifacts/$name/
  mkdir -p "$corpus" "$artifacts"
  log=build/fuzz/logs/long-$name-$(date +%Y%m%d-%H%M%S).log
  echo "start $(date -Is) $name ${seconds}s" >"$log"
  # Slow inputs are picked less often, so that long texts do not starve the
  # search; that makes the run depend on timing, which is fine here.
  /usr/bin/time -f "cpu_seconds: %U user %S system, %e elapsed" \
    nice -n 19 build/fuzz/"${name}"_fuzzer "${limits[@]}" -max_total_time="$seconds" \
      -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -entropic_scale_per_exec_time=1 -dict="$(dict_for "$name")" \
      -artifact_prefix="$artifacts" "$corpus" fuzz/corpus/"$name" >>"$log" 2>&1
  status=$?
  echo "end $(date -Is) $name status $status" >>"$log"
done
