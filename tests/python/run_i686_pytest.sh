#!/usr/bin/env bash
# Runs a pytest command against the real 32-bit host, and once more for the
# tests that failed: the emulator that runs 32-bit programs here now and then
# breaks a 32-bit Wine process with more than one thread
# (tests/emulator/README.md), so the run fails only when a test fails twice.
# Every repetition is reported, naming the tests.
#   run_i686_pytest.sh CACHE_FOLDER PYTHON -m pytest [arguments...]
set -uo pipefail
cache=$1
shift
rm -rf "$cache"
"$@" -o cache_dir="$cache"
status=$?
# 1: tests failed. Anything else (no test, a usage error) is not repeated.
if [ "$status" -ne 1 ]; then exit "$status"; fi
failed=$(python3 -c 'import json, sys; print(" ".join(json.load(open(sys.argv[1]))))' \
  "$cache/v/cache/lastfailed" 2>/dev/null || echo "(unknown)")
echo "run_i686_pytest: failed in the first run, repeated once: $failed" >&2
exec "$@" -o cache_dir="$cache" --last-failed --last-failed-no-failures none
