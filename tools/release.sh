#!/usr/bin/env bash
# Builds the Windows deliverables from scratch and writes the archive a
# driver's developer is handed, dist/tarnwick-<version>-windows.zip, with its
# SHA-256 in dist/tarnwick-<version>-windows.zip.sha256. The archive holds
# Tarnwick_helper.dll and tarnwick_cli.exe (x86_64), brivox_trel.exe (i686),
# the headers, the default profile, the profile schema and the Python package
# where the tree has them, CHANGELOG.md and a README.txt for the developer.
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

version=$(sed -n 's/^project(tarnwick VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "release: no version in CMakeLists.txt's project()" >&2; exit 1; }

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
mkdir -p "$files/include"
cp "$stage/win64/bin/Tarnwick_helper.dll" "$stage/win64/bin/tarnwick_cli.exe" \
   "$stage/win32/bin/brivox_trel.exe" "$stage/win64/share/tarnwick/"*.json "$files/"
cp "$stage/win64/include/"*.h "$files/include/"
cp CHANGELOG.md "$files/"
sed "s/@VERSION@/$version/g" tools/release_readme.txt.in > "$files/README.txt"
if [[ -d python ]]; then
  # The package's sources, without what running it left behind.
  mkdir -p "$files/python"
  tar -C python --exclude=__pycache__ --exclude='*.pyc' --exclude=.pytest_cache -cf - . |
    tar -C "$files/python" -xf -
fi

mkdir -p "$output"
rm -f "$output/$name.zip" "$output/$name.zip.sha256"
(cd "$stage" && zip -q -X -r "$output/$name.zip" "$name")
(cd "$output" && sha256sum "$name.zip" > "$name.zip.sha256")
echo "release: $output/$name.zip"
cat "$output/$name.zip.sha256"
