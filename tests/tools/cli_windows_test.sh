#!/usr/bin/env bash
# The Windows build of the command-line tool under wine64: its arguments are
# read as UTF-16 and its output written as UTF-8, so Cyrillic arguments, the
# profile check and the JSON output come out as on Linux. The rest of the
# tool's behaviour is the same code, checked on Linux by cli_test.sh.
#
# Usage: cli_windows_test.sh RUNNER... CLI
set -u
cli=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0

# expect NAME STATUS PATTERN -- COMMAND...: the command exits with STATUS and
# its combined output has a line matching the extended regular expression
# PATTERN. The output goes through a file, so the check waits for the command
# alone, not for helpers it leaves running (wine's) that hold on to its output.
expect() {
  local name=$1 status=$2 pattern=$3
  shift 4
  local output actual
  "$@" >"$scratch/output" 2>&1
  actual=$?
  output=$(tr -d '\r' <"$scratch/output")
  if [ "$actual" -eq "$status" ] && grep -qE -- "$pattern" <<<"$output"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s (status %s, wanted %s /%s/)\n%s\n' "$name" "$actual" "$status" "$pattern" "$output"
  fi
}

expect "Cyrillic argument" 0 '^prepared:  в\\uE000доме эфэсбэ$' -- "${cli[@]}" "в доме ФСБ"
expect "JSON output" 0 '^\{"input":"Привет\. Как дела\?",.*"chunks":\[\{"text":"Привет\.","end":7,"pause":400\}' \
  -- "${cli[@]}" --json "Привет. Как дела?"
printf '{"dictionary": [["", "x"]], "prepositionz": []}' >"$scratch/bad.json"
expect "profile check" 1 'bad\.json: error: prepositionz: unknown member$' \
  -- "${cli[@]}" --check --profile "$scratch/bad.json"
expect "version" 0 '^tarnwick_cli [0-9]+\.[0-9]+\.[0-9]+$' -- "${cli[@]}" --version

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
