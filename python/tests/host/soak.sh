#!/usr/bin/env bash
# Longer runs of the speech loop's tests than the test command's: typing
# storms of many utterances (with and without a crash and a hang), read-all
# of many utterances (with a crash and a hang) and the other speech tests
# against the x86_64 host, then the storms and read-all against the real
# 32-bit host. Every rule is checked on every event. Run after the native,
# win64 and win32 builds.
#   bash python/tests/host/soak.sh [storm utterances, default 20000] [read-all utterances, default 100]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
storm=${1:-20000}
read_all=${2:-100}
win64=$root/build/win64
win32=$root/build/win32
export PYTHONDONTWRITEBYTECODE=1
export TARNWICK_HELPER_LIBRARY=$root/build/native/textprep/libTarnwick_helper.so
export TARNWICK_TEST_RELAY=$win64/tests/python/host_relay.exe
export TARNWICK_TEST_STORM=$storm TARNWICK_TEST_READ_ALL=$read_all
mkdir -p "$win64/tests/python/soak" "$win64/tests/python/soak_i686"

echo "== x86_64 host: storms of $storm utterances, read-all of $read_all"
TARNWICK_WINE_ROOT=$win64/tests/python/soak \
  /usr/bin/python3 -m pytest -q --durations=0 "$root/python/tests/host/test_speech.py"

echo "== i686 host: storms of $storm utterances, read-all of $read_all"
TARNWICK_WINE_ROOT=$win64/tests/python/soak_i686 \
TARNWICK_TEST_HOST=$win32/brivox_trel/brivox_trel.exe \
TARNWICK_TEST_ENGINE=$win32/tests/host_e2e/engine/brivox_trel.dll \
TARNWICK_TEST_ENGINE_WITHOUT_SET_VOLUME=$win32/tests/host_e2e/engine_without_set_volume/brivox_trel.dll \
  /usr/bin/python3 -m pytest -q --durations=0 "$root/python/tests/host/test_speech.py" \
  -k both_hosts
