#!/usr/bin/env bash
# Builds tls_entry_check.c as a 32-bit Linux program and runs it under
# qemu-i386 (or the qemu-i386 that QEMU_I386 names), with the threads' bases
# in one shared slot (as Wine's threads keep %fs, and the C library %gs) and
# with an entry of its own per thread. Prints the counts, and fails when a
# reload gave another thread's base; see README.md here for what they mean.
#   [QEMU_I386=path] bash tests/emulator/run.sh [threads [rounds]]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
qemu=${QEMU_I386:-qemu-i386}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
gcc -m32 -O2 -Wall -Wextra -pthread -static "$here/tls_entry_check.c" -o "$scratch/tls_entry_check"
"$qemu" --version | head -1
status=0
for mode in shared own; do
  "$qemu" "$scratch/tls_entry_check" "$mode" "${1:-200}" "${2:-20000}" || status=$?
done
exit "$status"
