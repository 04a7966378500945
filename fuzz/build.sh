#!/usr/bin/env bash
# Builds the fuzz harnesses with clang-14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build/fuzz/ (apart from the gcc presets).
#   fuzz/build.sh [harness...]   default: every harness in fuzz/*_fuzzer.cpp
# The harness "host" is linked with the host core (brivox_trel/core), every
# other one with the text library (textprep/src). Objects are rebuilt only
# when a source, a header or this script is newer than they are.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

cxx=${CXX_FUZZ:-clang++-14}
out=build/fuzz
mkdir -p "$out/obj"

flags=(-std=c++17 -O1 -g -fno-omit-frame-pointer -Wall -Wextra -pthread
       -fsanitize=address,undefined -fno-sanitize-recover=all
       -DTARNWICK_HELPER_BUILDING -Itextprep/include -Itextprep/src -Ibrivox_trel/core -Ifuzz -Itests/support)

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  harnesses=()
  for source in fuzz/*_fuzzer.cpp; do
    name=$(basename "$source" .cpp)
    harnesses+=("${name%_fuzzer}")
  done
fi

component_of() {  # harness -> the source folder it is linked with
  if [ "$1" = host ]; then echo brivox_trel/core; else echo textprep/src; fi
}

# The newest of some headers and this script: what a target must be newer than.
newest_of() {
  ls -t "$@" "${BASH_SOURCE[0]}" | head -n 1
}
headers_of() {  # component -> its headers (the library's public one included)
  if [ "$1" = brivox_trel/core ]; then
    echo brivox_trel/core/*.h
  else
    echo textprep/include/*.h textprep/src/*.h
  fi
}
all_headers=$(newest_of textprep/include/*.h textprep/src/*.h brivox_trel/core/*.h fuzz/*.h)

needs_build() {  # target source newest-dependency
  [ ! -e "$1" ] || [ "$2" -nt "$1" ] || [ "$3" -nt "$1" ]
}

# The code under test, instrumented for coverage but without the fuzzer's
# main, once per component that a requested harness needs.
components=()
for name in "${harnesses[@]}"; do
  component=$(component_of "$name")
  case " ${components[*]} " in *" $component "*) ;; *) components+=("$component") ;; esac
done
pids=()
for component in "${components[@]}"; do
  folder="$out/obj/${component//\//_}"
  mkdir -p "$folder"
  # shellcheck disable=SC2046
  component_headers=$(newest_of $(headers_of "$component"))
  for source in "$component"/*.cpp; do
    object="$folder/$(basename "$source" .cpp).o"
    if needs_build "$object" "$source" "$component_headers"; then
      "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$source" -o "$object" &
      pids+=($!)
    fi
  done
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -eq 0 ] || { echo "fuzz build: code under test failed to compile" >&2; exit 1; }

for name in "${harnesses[@]}"; do
  source="fuzz/${name}_fuzzer.cpp"
  binary="$out/${name}_fuzzer"
  [ -f "$source" ] || { echo "fuzz build: no harness $source" >&2; exit 2; }
  component=$(component_of "$name")
  objects=("$out/obj/${component//\//_}"/*.o)
  rebuild=0
  needs_build "$binary" "$source" "$all_headers" && rebuild=1
  for object in "${objects[@]}"; do [ "$object" -nt "$binary" ] && rebuild=1; done
  if [ $rebuild -eq 1 ]; then
    echo "fuzz build: $binary" >&2
    # The harness itself is not instrumented for coverage: the fuzzer is
    # steered by the code under test alone, and the checks run at full speed.
    "$cxx" "${flags[@]}" -c "$source" -o "$out/obj/${name}_fuzzer.o"
    "$cxx" "${flags[@]}" -fsanitize=fuzzer "$out/obj/${name}_fuzzer.o" "${objects[@]}" \
      -o "$binary"
  fi
done
