#!/usr/bin/env bash
# Installs the Debian packages a job needs, only those that are missing.
#   install-deps.sh main   what the command-line tool needs
#   install-deps.sh test   everything the full test run needs
#   install-deps.sh bench  the benchmarks
#   install-deps.sh release  the Windows release archive (tools/release.sh)
#   install-deps.sh speak  text to speech through the 32-bit host (tools/speak.sh)
set -euo pipefail

# festlex-cmu, python3: the library's English pronunciations, which a Python
# script writes at build time from the CMU dictionary's files.
main=(cmake ninja-build g++ nlohmann-json3-dev festlex-cmu python3)
# googletest: GoogleTest's source, built by the cross compiler for the Windows
# tests (libgtest-dev depends on it too; named for what it is used for).
test=("${main[@]}" libgtest-dev libgmock-dev googletest g++-mingw-w64-x86-64 g++-mingw-w64-i686
      binutils-mingw-w64-x86-64 wine64 g++-multilib python3 python3-pytest
      python3-pip python3-setuptools python3-pytest-cov
      clang-14 clang-tidy-14 libclang-rt-14-dev llvm-14 pkgconf unzip binutils-mingw-w64-i686
      espeak-ng sox)
# developers-reference-ru: the large real Russian text of the prepare benchmark;
# fortunes-ru: the Russian prose of the profile-scale benchmark.
bench=("${main[@]}" libbenchmark-dev python3 developers-reference-ru fortunes-ru)
# release: the notice and the archives are written by Python scripts.
release=("${main[@]}" g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64
         binutils-mingw-w64-i686 python3)
# espeak-ng: the Russian voice of the speaking stand-in engine; sox: the
# length and the silences of what it said.
speak=("${main[@]}" googletest g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64
       wine64 python3 espeak-ng sox)

case "${1:-}" in
  main) wanted=("${main[@]}") ;;
  test) wanted=("${test[@]}") ;;
  bench) wanted=("${bench[@]}") ;;
  release) wanted=("${release[@]}") ;;
  speak) wanted=("${speak[@]}") ;;
  *) echo "usage: $0 main|test|bench|release|speak" >&2; exit 2 ;;
esac

# One query for all: each dpkg-query start costs a noticeable moment.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
  sed -n 's/ install ok installed$//p' || true)
missing=()
for package in "${wanted[@]}"; do
  if ! grep -qxF "$package" <<<"$installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# The test run and the speech command also start the real 32-bit host: wine32
# and qemu-i386 (from bookworm-backports) as the interpreter of 32-bit
# programs (it checks and only does what is missing).
if [ "$1" = test ] || [ "$1" = speak ]; then
  bash "$(dirname "${BASH_SOURCE[0]}")/setup-i386.sh"
fi
