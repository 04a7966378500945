#!/usr/bin/env bash
# Builds tls_entry_check.c as a 32-bit Linux program and runs it under
# qemu-i386, with the threads' bases in one shared slot (as Wine's threads
# keep %fs, and the C library %gs) and with an entry of its own per thread.
# Prints the counts; see README.md here for what they mean.
#   bash tests/emulator/run.sh [threads [rounds]]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
gcc -m32 -O2 -Wall -Wextra -pthread -static "$here/tls_entry_check.c" -o "$scratch/tls_entry_check"
qemu-i386 --version | head -1
for mode in shared own; do
  qemu-i386 "$scratch/tls_entry_check" "$mode" "${1:-200}" "${2:-20000}"
done
