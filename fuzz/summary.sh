#!/usr/bin/env bash
# Totals the long fuzzing runs from their logs: per run the harness, CPU time,
# executions and the last coverage line, then the sums.
#   fuzz/summary.sh [log...]   default: build/fuzz/logs/long-*.log
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
[ $# -gt 0 ] && logs=("$@") || logs=(build/fuzz/logs/long-*.log)

total_cpu=0
total_runs=0
printf '%-40s %10s %12s  %s\n' log cpu_s executions coverage
for log in "${logs[@]}"; do
  [ -f "$log" ] || continue
  cpu=$(sed -n 's/^cpu_seconds: \([0-9.]*\) user \([0-9.]*\) system.*/\1 \2/p' "$log" |
        awk '{ printf "%.0f", $1 + $2 }')
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if [ -z "$runs" ]; then  # still running, or ended by a finding: the last status line
    runs=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || true)
  fi
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(echo "$last" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+(/[0-9a-zA-Z]+)?' || true)
  findings=$(echo "$last" | grep -oE 'oom/timeout/crash: [0-9/]+' || true)
  status=$(grep -oE '^end .* status [0-9]+' "$log" | grep -oE '[0-9]+$' || echo running)
  printf '%-40s %10s %12s  %s %s (status %s)\n' "$(basename "$log")" "${cpu:-?}" \
    "${runs:-?}" "${cov:-?}" "$findings" "$status"
  total_cpu=$((total_cpu + ${cpu:-0}))
  total_runs=$((total_runs + ${runs:-0}))
done
awk -v cpu="$total_cpu" -v runs="$total_runs" 'BEGIN {
  printf "total: %d CPU seconds (%.2f CPU hours), %d executions\n", cpu, cpu / 3600, runs
}'
