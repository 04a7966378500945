#!/usr/bin/env bash
# Makes 32-bit Windows programs runnable here, for the end-to-end run of the
# i686 brivox_trel.exe: the i386 architecture with wine32 beside wine64, and,
# since the kernel cannot execute 32-bit ELF programs, qemu-i386 registered
# as their interpreter through binfmt_misc. The interpreter is a wrapper that
# gives every 32-bit program a small preload library (noreplace_preload.c)
# without which a 32-bit Wine process takes about a minute to start under
# qemu 7.2. Needs root (or sudo). Idempotent; fails with a message naming the
# step that could not be done.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
target=/usr/local/lib/tarnwick-i386
shim=$target/noreplace_preload.so
interpreter=$target/qemu-i386-preload
binfmt=/proc/sys/fs/binfmt_misc
entry=tarnwick-i386
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

fail() {
  echo "setup-i386: $*" >&2
  echo "setup-i386: the 32-bit host cannot be tested on this machine until this is fixed" >&2
  exit 1
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# 1. wine32 beside wine64.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386 || fail "dpkg --add-architecture i386 failed"
fi
packages=(wine32:i386 qemu-user gcc-multilib)
missing=()
for package in "${packages[@]}"; do installed "$package" || missing+=("$package"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq ||
    fail "apt-get update failed (after adding the i386 architecture)"
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null || fail "installing ${missing[*]} failed"
fi
[ -x /usr/lib/wine/wine ] || fail "/usr/lib/wine/wine (the 32-bit Wine loader) is missing"
[ -x /usr/bin/qemu-i386 ] || fail "/usr/bin/qemu-i386 is missing"

# 2. The preload library and the interpreter, rebuilt when their source changed.
"${sudo[@]}" mkdir -p "$target"
if [ ! -f "$shim" ] || [ "$here/i386/noreplace_preload.c" -nt "$shim" ]; then
  scratch=$(mktemp -d)
  gcc -m32 -O2 -Wall -Wextra -shared -fPIC -o "$scratch/noreplace_preload.so" \
    "$here/i386/noreplace_preload.c" -ldl || fail "building the 32-bit preload library failed"
  "${sudo[@]}" install -m 0755 "$scratch/noreplace_preload.so" "$shim"
  rm -rf "$scratch"
fi
wrapper="#!/bin/sh
exec /usr/bin/qemu-i386 -E LD_PRELOAD=$shim \"\$@\""
if [ "$(cat "$interpreter" 2>/dev/null)" != "$wrapper" ]; then
  printf '%s\n' "$wrapper" | "${sudo[@]}" tee "$interpreter" >/dev/null
  "${sudo[@]}" chmod 0755 "$interpreter"
fi

# 3. qemu-i386, through the wrapper, as the interpreter of i386 ELF programs.
if [ ! -e "$binfmt/register" ]; then
  "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt" ||
    fail "mounting binfmt_misc on $binfmt failed (needs root in a machine that allows it)"
fi
if [ -e "$binfmt/$entry" ] && ! grep -qx "interpreter $interpreter" "$binfmt/$entry"; then
  echo -1 | "${sudo[@]}" tee "$binfmt/$entry" >/dev/null
fi
if [ ! -e "$binfmt/$entry" ]; then
  printf ':%s:M::%s:%s:%s:\n' "$entry" "$magic" "$mask" "$interpreter" |
    "${sudo[@]}" tee "$binfmt/register" >/dev/null || fail "registering $entry in $binfmt failed"
fi
grep -qx enabled "$binfmt/$entry" || fail "$binfmt/$entry is not enabled"
grep -qx enabled "$binfmt/status" || fail "binfmt_misc is disabled ($binfmt/status)"
