#!/usr/bin/env bash
# Runs the x86_64 end-to-end client against the 32-bit host; fails at once,
# saying what is missing, when this machine cannot run 32-bit programs yet.
#   run_i686_suite.sh <client.exe> [client arguments...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
client=$1
shift
if [ ! -f "$client" ]; then
  echo "run_i686_suite: $client is missing: build the win64 preset first" >&2
  exit 1
fi
if [ ! -e /proc/sys/fs/binfmt_misc/tarnwick-i386 ] || [ ! -x /usr/lib/wine/wine ]; then
  echo "run_i686_suite: 32-bit programs cannot run here yet: run tools/setup-i386.sh as root" \
       "(tools/install-deps.sh test does)" >&2
  exit 1
fi
exec bash "$root/tools/wine-run.sh" "$client" "$@"
