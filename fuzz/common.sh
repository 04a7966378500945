# Shared by the fuzz scripts (sourced, not run, from the repository's root).

# Per-input limits of every run: a megabyte of input, ten seconds, 4 GiB.
limits=(-max_len=1048576 -timeout=10 -rss_limit_mb=4096)

# Configures and builds a clang preset, "fuzz" (libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer, into build/fuzz/) or "coverage" (source
# coverage, into build/coverage/): every harness, or the ones named. The
# preset states every option, so the build folder keeps no other job's.
build_fuzzers() {
  local preset=$1 targets=() name
  shift
  for name in "$@"; do targets+=("${name}_fuzzer"); done
  cmake --preset "$preset" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build --preset "$preset" --target "${targets[@]}"
  else
    cmake --build --preset "$preset"
  fi
}

all_harnesses() {
  local source
  for source in fuzz/*_fuzzer.cpp; do
    source=$(basename "$source" .cpp)
    echo "${source%_fuzzer}"
  done
}

# Every committed input of a harness: its seed corpus and its long probes.
committed_inputs() {
  local folder
  for folder in fuzz/corpus/"$1" fuzz/probes/"$1"; do
    [ -d "$folder" ] && find "$folder" -type f | sort
  done
}

# The token dictionary of a harness: its own, or the library's.
dict_for() {
  if [ -f "fuzz/$1.dict" ]; then echo "fuzz/$1.dict"; else echo "fuzz/library.dict"; fi
}

# One line from a libFuzzer log: executions, coverage and corpus size.
summarize_log() {
  local runs cov
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$1" | tail -n 1 |
         grep -o '[0-9]*$' || true)
  cov=$(grep -E '^#[0-9]+' "$1" | tail -n 1 |
        grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*/[0-9a-zA-Z]*' || true)
  echo "   ok: ${runs:-?} executions, ${cov:-no coverage line}"
}
