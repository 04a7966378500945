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
# never changes what the test run builds in build/native.
cmake --preset tool >/dev/null
cmake --build --preset tool >/dev/null

cli=build/tool/tools/tarnwick_cli
for arg in "$@"; do
  case "$arg" in --*) ;; *) exec "$cli" "$@" ;; esac  # text given, or - for stdin
done
exec "$cli" "$@" -- "<p>Встреча в 10 : 30 – 11:45, см. https://example.org/a-b/ и www.test.ru.</p> \
ФСБ и МГУ; версия 1.2.3, цена 3,5 руб. Hello world, x = 5 и 50% скидки! Молоко́ и сло́во."
