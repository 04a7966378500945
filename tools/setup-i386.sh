#!/usr/bin/env bash
# Makes 32-bit Windows programs runnable here, for the end-to-end runs of the
# i686 brivox_trel.exe: the i386 architecture with wine32 beside wine64, and,
# since the kernel cannot execute 32-bit ELF programs, qemu-i386 registered
# as their interpreter through binfmt_misc.
#
# qemu-user comes from bookworm-backports (version 10), pinned so that
# nothing else comes from that suite: Debian 12's own qemu 7.2 keeps one
# thread-local descriptor slot for all threads of a process, so the threads
# of a 32-bit Wine process read each other's thread data and the process
# dies or stalls (tests/emulator/README.md). qemu 10 also honours
# MAP_FIXED_NOREPLACE, for which 7.2 needed a preload library; measured
# here, a 32-bit host starts in 0.5 to 0.7 s under 7.2 with that library and
# in 0.3 to 0.4 s under 10 with it or without, so qemu-i386 is registered
# directly.
# Needs root (or sudo). Idempotent; fails with a message naming the step that
# could not be done.
set -euo pipefail
binfmt=/proc/sys/fs/binfmt_misc
entry=tarnwick-i386
interpreter=/usr/bin/qemu-i386
minimum_qemu=10.0
backports=bookworm-backports
sources=/etc/apt/sources.list.d/tarnwick-$backports.sources
pin=/etc/apt/preferences.d/tarnwick-qemu-user
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
# What earlier versions of this script installed for qemu 7.2.
old_shim_folder=/usr/local/lib/tarnwick-i386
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

# The version of qemu-user that is installed, without its epoch; empty if none.
installed_qemu() {
  installed qemu-user || return 0
  dpkg-query -W -f='${Version}' qemu-user | sed 's/^[0-9]*://'
}

new_enough() {
  dpkg --compare-versions "$1" ge "$minimum_qemu"
}

write_if_changed() {  # FILE TEXT
  if [ "$(cat "$1" 2>/dev/null)" != "$2" ]; then
    printf '%s\n' "$2" | "${sudo[@]}" tee "$1" >/dev/null || fail "writing $1 failed"
  fi
}

# 1. The backports suite, from the registry and with the keyring of the
# machine's own Debian source, and a pin that lets only qemu-user come from it.
registry=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 'Release: bookworm' |
  sort -u | head -n 1)
[ -n "$registry" ] || fail "no Debian source of bookworm is configured for apt"
[ -f "$keyring" ] || fail "$keyring (Debian's archive keyring) is missing"
write_if_changed "$sources" "# qemu-user only (see $pin), for tools/setup-i386.sh.
Types: deb
URIs: $registry
Suites: $backports
Components: main
Signed-By: $keyring"
write_if_changed "$pin" "# tools/setup-i386.sh: from $backports, qemu-user and nothing else.
Package: *
Pin: release n=$backports
Pin-Priority: -1

Package: qemu-user
Pin: release n=$backports
Pin-Priority: 990"

# 2. wine32 beside wine64, and qemu-user from backports.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386 || fail "dpkg --add-architecture i386 failed"
fi
missing=()
for package in wine32:i386 gcc-multilib; do installed "$package" || missing+=("$package"); done
qemu=$(installed_qemu)
if [ -z "$qemu" ] || ! new_enough "$qemu"; then missing+=(qemu-user); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq ||
    fail "apt-get update failed (after adding the i386 architecture and $backports)"
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null || fail "installing ${missing[*]} failed"
fi
[ -x /usr/lib/wine/wine ] || fail "/usr/lib/wine/wine (the 32-bit Wine loader) is missing"
[ -x "$interpreter" ] || fail "$interpreter is missing"
qemu=$(installed_qemu)
new_enough "$qemu" || fail "qemu-user $qemu is installed, and $minimum_qemu or later is needed" \
  "(apt-cache policy qemu-user shows where each version comes from; $pin pins it)"
running=$("$interpreter" --version | sed -n 's/^qemu-i386 version \([0-9.]*\).*/\1/p')
new_enough "$running" || fail "$interpreter reports version ${running:-(none)}; $minimum_qemu or later is needed"

# 3. qemu-i386 as the interpreter of i386 ELF programs (replacing the
# preload wrapper that qemu 7.2 needed, where that is registered).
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
[ -d "$old_shim_folder" ] && "${sudo[@]}" rm -rf "$old_shim_folder"
exit 0
