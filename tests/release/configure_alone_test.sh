#!/usr/bin/env bash
# Configures the project as a client building it for the library would: in a
# clean folder, with the options at their defaults and GoogleTest and Google
# Benchmark made unfindable. The configure must succeed and offer the library,
# the tool and the install rules.
#
# Usage: configure_alone_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cmake -S "$source" -B "$work" -G Ninja \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$work.log" 2>&1; then
  cat "$work.log"
  rm -f "$work.log"
  echo "configuring with the defaults needs a test or benchmark dependency"
  exit 1
fi
rm -f "$work.log"
targets=$(ninja -C "$work" -t targets all)
status=0
for wanted in Tarnwick_helper tarnwick_cli install; do
  if ! grep -q "^\([^:]*/\)\?$wanted:" <<< "$targets"; then
    echo "no target $wanted in the default configuration"
    status=1
  fi
done
for unwanted in textprep_tests textprep_scaling_bench; do
  if grep -q "^\([^:]*/\)\?$unwanted:" <<< "$targets"; then
    echo "the default configuration builds $unwanted"
    status=1
  fi
done
[[ $status -ne 0 ]] || echo "the defaults configure the library and the tool without test dependencies"
exit $status
