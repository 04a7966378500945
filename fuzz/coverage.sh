#!/usr/bin/env bash
# Line and branch coverage of the code under test reached by fuzz corpora.
#   fuzz/coverage.sh [harness...]   default: every library harness
# Builds the harnesses with clang's source coverage (the coverage preset, into
# build/coverage/), replays each harness's committed inputs and its long-run
# corpus (build/fuzz/long/<harness>/, when there is one) and prints llvm-cov's
# report for textprep/src (brivox_trel/core for the harness "host").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source fuzz/common.sh
[ $# -gt 0 ] && harnesses=("$@") || harnesses=(finish numeric prepare split)

build_fuzzers coverage "${harnesses[@]}"
out=build/coverage
mkdir -p "$out/profiles"
rm -f "$out"/profiles/*.profraw

binaries=()
folders=()
for name in "${harnesses[@]}"; do
  binary=$out/${name}_fuzzer
  folder=textprep/src
  [ "$name" = host ] && folder=brivox_trel/core
  case " ${folders[*]} " in *" $folder/ "*) ;; *) folders+=("$folder/") ;; esac
  binaries+=("$binary")
  inputs=(fuzz/corpus/"$name" fuzz/probes/"$name")
  [ -d build/fuzz/long/"$name" ] && inputs+=(build/fuzz/long/"$name")
  existing=()
  for dir in "${inputs[@]}"; do [ -d "$dir" ] && existing+=("$dir"); done
  LLVM_PROFILE_FILE="$out/profiles/$name-%p.profraw" \
    "$binary" -runs=0 "${limits[@]}" "${existing[@]}" >"$out/$name.log" 2>&1
done

llvm-profdata-14 merge -sparse "$out"/profiles/*.profraw -o "$out/merged.profdata"
objects=()
for binary in "${binaries[@]:1}"; do objects+=(-object "$binary"); done
llvm-cov-14 report "${binaries[0]}" "${objects[@]}" -instr-profile="$out/merged.profdata" \
  "${folders[@]}"
