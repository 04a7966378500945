#!/usr/bin/env bash
# The English pronunciations' generator is deterministic: two runs with
# other hash seeds write the same bytes as the build's copy.
#
# Usage: english_pronunciations_test.sh PYTHON GENERATOR BUILT_OUTPUT INPUT...
set -euo pipefail
python=$1 generator=$2 built=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for seed in 1 2; do
  PYTHONHASHSEED=$seed "$python" "$generator" "$@" "$work/$seed.cpp"
done
cmp "$work/1.cpp" "$work/2.cpp"
cmp "$work/1.cpp" "$built"
echo "english pronunciations: the same bytes with other hash seeds and in the build"
