#!/usr/bin/env bash
# Every test: installs what is missing, builds each preset in its own build
# folder, and runs the unit tests and the replay of the fuzz corpora natively
# and under AddressSanitizer and UndefinedBehaviorSanitizer, the host core's
# tests under ThreadSanitizer, the Windows tests under wine64, the Python
# package's tests (pytest; the host client both through the relay and through
# its Windows transport against Wine's kernel32, with that transport's
# coverage), real speech (espeak-ng behind the speaking
# stand-in engine) through the speech loop and both hosts, and every fuzz
# harness over its committed inputs and for 30 seconds with a fixed seed;
# last, the naming convention over every source the builds compile. The release suite checks what a client is
# handed: the version each artifact reports, the installed tree with a
# consumer project built against it, a configure of the defaults without test
# packages, the release archive packaged from the Windows builds, unpacked
# and run under wine64, and a second release made from scratch in another
# folder, which must be the same bytes.
# The end-to-end suite runs twice: against the x86_64 build of the host and
# against the real 32-bit brivox_trel.exe (its client is the win64 build's).
# A preset whose run finds no test, or leaves an expected suite without a
# test, fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# A full run from an empty build folder writes about 9 GiB: five builds, a
# Wine prefix for each Windows suite, a second release in a temporary folder
# (on this disk too, as a rule). A disk that fills midway fails with compiler
# or Wine errors that do not name the cause, so the run stops first and says
# so; what build/ already holds counts as written.
need_kib=$((10 * 1024 * 1024))
have_kib=$(df -Pk . | awk 'NR == 2 { print $4 }')
built_kib=0
[ -d build ] && built_kib=$(du -sk build | cut -f1)
if [ $((have_kib + built_kib)) -lt "$need_kib" ]; then
  echo "test: a full run needs about $((need_kib / 1048576)) GiB on the disk of $root;" \
       "$((have_kib / 1024)) MiB are free and build/ holds $((built_kib / 1024)) MiB" >&2
  exit 1
fi

bash tools/install-deps.sh test

jobs=$(nproc)
for preset in native sanitize tsan win64 win32; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# run_tests PRESET SUITE...: runs the preset's tests (its preset fails on
# none at all), then checks that each suite, a ctest label, had tests in it.
run_tests() {
  local preset=$1 suite count
  shift
  echo "== test: $preset"
  ctest --preset "$preset" -j "$jobs"
  for suite in "$@"; do
    count=$(ctest --preset "$preset" -N -L "^${suite}\$" | sed -n 's/^Total Tests: //p')
    if [ "${count:-0}" -eq 0 ]; then
      echo "test: the $preset run has no test of the suite $suite" >&2
      exit 1
    fi
  done
}
run_tests native textprep threads host replay tools x86-32 python release
run_tests sanitize textprep threads host replay tools x86-32 release
run_tests tsan host threads
run_tests win64 textprep_dll host_e2e python_host spoken release tools
run_tests win32 release host_e2e_i686
echo "== test: release archive"
bash tests/release/archive_test.sh build/win64 build/win32
echo "== test: reproducible release"
bash tests/release/reproducible_test.sh build/win64 build/win32
bash fuzz/run.sh 30
bash tools/lint.sh build/native build/win64
