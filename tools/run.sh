#!/usr/bin/env bash
# The main job: installs what is missing, builds, and prepares text with the
# command-line tool. Arguments are passed on: options, then the text, or "-"
# to read it from standard input; without text it prepares a sample with
# numbers, a web address, an abbreviation, Latin words, stress marks and markup.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/install-deps.sh main

# The tool preset has a build folder of its own (build/tool), so this job
# never changes what the test run builds in build/native. The build's output
# is shown only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset tool && cmake --build --preset tool; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run: the build failed (output above)" >&2
  exit 1
fi

cli=build/tool/tools/tarnwick_cli
# Is a text given? Options that take a value are skipped with their value;
# anything else that is not an option is the text (or "-" for standard
# input), and so is everything after "--". These options need no text.
wants_text=1
has_text=0
skip=0
only_text=0
for arg in "$@"; do
  if [ "$only_text" -eq 1 ]; then
    has_text=1
  elif [ "$skip" -eq 1 ]; then
    skip=0
  else
    case "$arg" in
      --) only_text=1 ;;
      --profile | --primary-breaks | --primary-pause | --secondary-breaks | \
        --secondary-pause | --decimal-marks | --keep-words | --locale) skip=1 ;;
      --check | --help | -h | --version) wants_text=0 ;;
      -) has_text=1 ;;
      -*) ;;
      *) has_text=1 ;;
    esac
  fi
done
if [ "$has_text" -eq 1 ] || [ "$wants_text" -eq 0 ]; then
  exec "$cli" "$@"
fi
if [ "$only_text" -eq 1 ]; then
  set -- "${@:1:$#-1}"  # a "--" with nothing after it
fi
exec "$cli" "$@" -- "<p>Встреча в 10 : 30 – 11:45, см. https://example.org/a-b/ и www.test.ru.</p> \
ФСБ и МГУ; версия 1.2.3, цена 3,5 руб. Hello world, x = 5 и 50% скидки! Молоко́ и сло́во. Café ©."
