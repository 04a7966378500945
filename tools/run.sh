#!/usr/bin/env bash
# The main job: installs what is missing, builds, and prepares text with the
# command-line tool. Arguments are passed on: options, then the text, or "-"
# to read it from standard input; without text it prepares a sample with
# numbers, a web address, an abbreviation, Latin words, stress marks and markup.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/install-deps.sh main
cmake --preset native -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build --preset native --target tarnwick_cli >/dev/null

cli=build/native/tools/tarnwick_cli
for arg in "$@"; do
  case "$arg" in --*) ;; *) exec "$cli" "$@" ;; esac  # text given, or - for stdin
done
exec "$cli" "$@" -- "<p>Встреча в 10 : 30 – 11:45, см. https://example.org/a-b/ и www.test.ru.</p> \
ФСБ и МГУ; версия 1.2.3, цена 3,5 руб. Hello world, x = 5 и 50% скидки! Молоко́ и сло́во."
