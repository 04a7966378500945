#!/usr/bin/env bash
# Runs the x86_64 end-to-end client against the 32-bit host; fails at once,
# saying what is missing, when this machine cannot run 32-bit programs yet.
#
# The emulator that runs 32-bit programs here (qemu-i386 7.2) makes threads of
# a 32-bit Wine process read each other's thread data now and then
# (tests/emulator/README.md), and every host runs at least two threads, so
# any scenario can die or hang in a run for reasons outside the host. A
# failed run is therefore repeated once, in a fresh process, for the tests
# that failed (after a hang: all that had not passed); the run fails only
# when a test fails twice. Every repetition is reported, naming the tests.
#   run_i686_suite.sh <client.exe> --gtest_output=xml:<name>.xml [client arguments...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
client=$1
output=$2
shift 2
if [ ! -f "$client" ]; then
  echo "run_i686_suite: $client is missing: build the win64 preset first" >&2
  exit 1
fi
if [ ! -e /proc/sys/fs/binfmt_misc/tarnwick-i386 ] || [ ! -x /usr/lib/wine/wine ]; then
  echo "run_i686_suite: 32-bit programs cannot run here yet: run tools/setup-i386.sh as root" \
       "(tools/install-deps.sh test does)" >&2
  exit 1
fi
xml=${output#--gtest_output=xml:}
# A whole run takes well under a minute; a hung host holds the client forever.
limit=200

# attempt XML [GoogleTest flags]: one run of the client, its output also
# kept in XML.log; its status.
attempt() {
  local report=$1
  shift
  rm -f "$report"
  local status=0
  timeout "$limit" bash "$root/tools/wine-run.sh" "$client" --gtest_output=xml:"$report" "$@" 2>&1 |
    tee "$report.log" || status=$?
  if [ "$status" -eq 124 ]; then
    echo "run_i686_suite: the run did not end within $limit s; its processes are ended" >&2
    WINEPREFIX=$(pwd)/wineprefix /usr/lib/wine/wineserver64 -k || true
  fi
  return "$status"
}

# The failed tests of a report as a GoogleTest filter; empty when it has none.
failed_filter() {
  python3 - "$1" <<'PYTHON'
import sys, xml.etree.ElementTree as tree
failed = []
for case in tree.parse(sys.argv[1]).iter("testcase"):
    if case.find("failure") is not None:
        failed.append(case.get("classname") + "." + case.get("name"))
print(":".join(failed))
PYTHON
}

# The suite's own filter (the scenarios it leaves out), and the other flags.
suite_filter=
args=()
for argument in "$@"; do
  case "$argument" in
    --gtest_filter=*) suite_filter=${argument#--gtest_filter=} ;;
    *) args+=("$argument") ;;
  esac
done

if attempt "$xml" "$@"; then exit 0; fi
if [ -f "$xml" ] && filter=$(failed_filter "$xml") && [ -n "$filter" ]; then
  echo "run_i686_suite: failed in the first run, repeated once: ${filter//:/ }" >&2
else
  # No report: every test that did not pass before the run was ended.
  passed=$(sed -n 's/^\[       OK \] \([^ ]*\) (.*/\1/p' "$xml.log" | paste -sd: -)
  filter=-${suite_filter#-}
  [ -n "$passed" ] && filter=$filter:$passed
  echo "run_i686_suite: the first run ended without a report; repeated once: every test but" \
       "those that passed (${passed//:/ })" >&2
fi
cp "$xml" "${xml%.xml}_first.xml" 2>/dev/null || true
attempt "$xml" --gtest_filter="$filter" "${args[@]}"
