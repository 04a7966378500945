#!/usr/bin/env bash
# The command-line tool as a user meets it: default profile, trace, standard
# input, and clear errors for a broken profile. Arguments and output are
# UTF-8 on every platform, so the Windows build (run under wine64) passes the
# same checks, Cyrillic arguments included.
#
# Usage: cli_test.sh [RUNNER...] CLI
set -u
cli=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0

# expect NAME STATUS PATTERN -- COMMAND...: the command exits with STATUS and
# its combined output matches the extended regular expression PATTERN. The
# output goes through a file, so the check waits for the command alone, not
# for helpers it leaves running (wine's) that hold on to its output.
expect() {
  local name=$1 status=$2 pattern=$3
  shift 4
  local output actual
  "$@" >"$scratch/output" 2>&1
  actual=$?
  output=$(cat "$scratch/output")
  if [ "$actual" -eq "$status" ] && grep -qE -- "$pattern" <<<"$output"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s (status %s, wanted %s /%s/)\n%s\n' "$name" "$actual" "$status" "$pattern" "$output"
  fi
}

expect "default profile" 0 '^prepared:  в\\uE000доме эфэсбэ$' -- "${cli[@]}" "в доме ФСБ"
expect "finished" 0 '^finished:  в\\u001Fдоме сло\+во$' -- "${cli[@]}" "в доме сло́во"
expect "chunks" 0 '^  400	" Как дела\?"$' -- "${cli[@]}" "Привет. Как дела?"
expect "trace names the step" 0 '^  SpellConsonantWords: эфэсбэ$' -- "${cli[@]}" --trace "ФСБ"
expect "single character" 0 '^prepared:  ка о т$' -- "${cli[@]}" --single "кот"
expect "standard input" 0 '^prepared:  10:30$' -- bash -c "echo '10 : 30' | $(printf '%q ' "${cli[@]}")-"

printf '{"dictionary": [["a"]]}' >"$scratch/pair.json"
expect "bad pair" 1 "pair.json: dictionary\[0\]: expected \[key, value\]" -- "${cli[@]}" --profile "$scratch/pair.json" x
printf '{"options": {"use_dictionary": "yes"}}' >"$scratch/option.json"
expect "bad option" 1 "option.json: options.use_dictionary: expected" -- "${cli[@]}" --profile "$scratch/option.json" x
printf '{"prepositions": ["в",]}' >"$scratch/syntax.json"
expect "bad JSON" 1 "syntax.json: not valid JSON" -- "${cli[@]}" --profile "$scratch/syntax.json" x
printf '{"unicode": [{"code": 70000}]}' >"$scratch/code.json"
expect "bad code" 1 "code.json: unicode\[0\].code: expected a code" -- "${cli[@]}" --profile "$scratch/code.json" x
printf '{"prepositionz": []}' >"$scratch/member.json"
expect "unknown member" 1 "member.json: prepositionz: unknown member" -- "${cli[@]}" --profile "$scratch/member.json" x
expect "missing file" 1 "nowhere.json: cannot open" -- "${cli[@]}" --profile "$scratch/nowhere.json" x
expect "usage" 2 "usage:" -- "${cli[@]}" --frobnicate

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
