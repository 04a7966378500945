#!/usr/bin/env bash
# Builds the Windows deliverables from scratch and writes what a driver's
# developer is handed, in dist/:
#
#   tarnwick-<version>-windows.zip  Tarnwick_helper.dll and tarnwick_cli.exe
#       (x86_64) and brivox_trel.exe (i686), stripped; the headers, the
#       default profile, the profile schema and the Python package (without
#       its tests); CHANGELOG.md, a README.txt for the developer,
#       THIRD_PARTY_NOTICES.txt (what the binaries hold of other projects,
#       with their licences) and SHA256SUMS (of every other file in it)
#   tarnwick-<version>-windows-symbols.zip  the debug information of the three
#       binaries, <file>.debug, which each binary names in .gnu_debuglink
#   <archive>.sha256 beside each archive
#
# The archives are reproducible: one commit gives the same bytes in any folder
# and at any time, on Debian 12 with the packages `tools/install-deps.sh
# release` installs. The time written anywhere is SOURCE_DATE_EPOCH (the
# commit's time unless it is set); the builds map their folders away and
# write no link time (cmake/shipped_binaries.cmake); objcopy writes
# SOURCE_DATE_EPOCH as the stripped files' PE time stamp; the archives have a
# fixed order, times and modes (tools/reproducible_zip.py).
#
#   tools/release.sh                          clean builds in build/release-win64
#                                             and build/release-win32
#   tools/release.sh --builds WIN64 WIN32 [--output DIR]
#                                             packages what two built folders hold
#                                             (the test run's win64 and win32)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

win64= win32= output=$root/dist
while [[ $# -gt 0 ]]; do
  case $1 in
    --builds) win64=$(realpath "$2") win32=$(realpath "$3"); shift 3 ;;
    --output) output=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 [--builds WIN64_BUILD WIN32_BUILD] [--output DIR]" >&2; exit 2 ;;
  esac
done

version=$(bash tools/project_version.sh)
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  if ! SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null); then
    echo "release: $root is not a git checkout; set SOURCE_DATE_EPOCH to the source's time" >&2
    exit 1
  fi
fi
export SOURCE_DATE_EPOCH

if [[ -z $win64 ]]; then
  bash tools/install-deps.sh release
  win64=$root/build/release-win64 win32=$root/build/release-win32
  rm -rf "$win64" "$win32"
  cmake --preset release-win64 >/dev/null
  cmake --build --preset release-win64
  cmake --preset release-win32 >/dev/null
  cmake --build --preset release-win32
fi

name=tarnwick-$version-windows
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$win64" --prefix "$stage/win64" >/dev/null
cmake --install "$win32" --prefix "$stage/win32" >/dev/null

files=$stage/$name
symbols=$stage/$name-symbols
mkdir -p "$files/include" "$symbols"

# Ships BINARY stripped, its debug information in the symbols folder; the
# binary names that file and its CRC-32 in a .gnu_debuglink section.
ship_binary() {  # OBJCOPY BINARY
  local objcopy=$1 binary=$2 file
  file=$(basename "$binary")
  "$objcopy" --only-keep-debug "$binary" "$symbols/$file.debug"
  "$objcopy" --strip-all --add-gnu-debuglink="$symbols/$file.debug" "$binary" "$files/$file"
}
ship_binary x86_64-w64-mingw32-objcopy "$stage/win64/bin/Tarnwick_helper.dll"
ship_binary x86_64-w64-mingw32-objcopy "$stage/win64/bin/tarnwick_cli.exe"
ship_binary i686-w64-mingw32-objcopy "$stage/win32/bin/brivox_trel.exe"

cp "$stage/win64/share/tarnwick/"*.json "$files/"
cp "$stage/win64/include/"*.h "$files/include/"
cp CHANGELOG.md "$files/"
sed "s/@VERSION@/$version/g" tools/release_readme.txt.in > "$files/README.txt"
# The package as its users take it: its sources, pyproject.toml and the
# example. Its tests need this tree's builds and stay out, as does what running
# or installing it leaves behind.
mkdir -p "$files/python"
tar -C python --exclude=./tests --exclude=./.gitignore --exclude=./build --exclude='*.egg-info' \
  --exclude=__pycache__ --exclude='*.pyc' --exclude=.pytest_cache -cf - . |
  tar -C "$files/python" -xf -

python3 tools/third_party_notices.py "$root" "$files/THIRD_PARTY_NOTICES.txt" \
  "Tarnwick_helper.dll=$win64" "tarnwick_cli.exe=$win64" "brivox_trel.exe=$win32"
(cd "$files" && find . -type f ! -path ./SHA256SUMS -printf '%P\0' | LC_ALL=C sort -z |
  xargs -0 sha256sum) > "$stage/SHA256SUMS"
mv "$stage/SHA256SUMS" "$files/"

mkdir -p "$output"
for archive in "$name" "$name-symbols"; do
  rm -f "$output/$archive.zip" "$output/$archive.zip.sha256"
  python3 tools/reproducible_zip.py "$output/$archive.zip" "$stage/$archive"
  (cd "$output" && sha256sum "$archive.zip" > "$archive.zip.sha256")
  echo "release: $output/$archive.zip"
done
cat "$output/$name.zip.sha256" "$output/$name-symbols.zip.sha256"
